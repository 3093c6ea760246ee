// Pictograms shared by icons, cursors and the small file-kind pictures: each draws one
// object of the system (folder, document, program window, drive ...) into a box.
#pragma once

#include "art_canvas.h"

enum class ArtDriveKind { Removable, Hard, Network, Ram, FiveInch, ThreeInch, CdRom };

// `rich` adds shading in colours beyond the 16 of VGA (256-colour icons).
void ArtGlyphFolder(ArtCanvas& c, int x, int y, bool open, bool rich);
void ArtGlyphDocument(ArtCanvas& c, int x, int y, COLORREF band, bool rich);
void ArtGlyphWindow(ArtCanvas& c, int x, int y, bool rich);
void ArtGlyphDosPrompt(ArtCanvas& c, int x, int y, bool rich);
void ArtGlyphGroup(ArtCanvas& c, int x, int y, bool rich);
void ArtGlyphDrive(ArtCanvas& c, int x, int y, ArtDriveKind kind, bool busy, bool rich);
// A 32 x 32 hourglass, optionally with the network's cable underneath.
void ArtGlyphHourglass(ArtCanvas& c, int x, int y, bool network);
