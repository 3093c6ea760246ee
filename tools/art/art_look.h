// The one look of the system: the VGA colours it is drawn in and the pieces every panel,
// dialog and button is made of (navy panels with bevelled edges, blue title bands, sunken
// wells, raised buttons that sink when pressed, white labels in the system font).
#pragma once

#include <string>

#include "art_canvas.h"

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kMaroon = RGB(0x80, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 0x80, 0);
inline constexpr COLORREF kOlive = RGB(0x80, 0x80, 0);
inline constexpr COLORREF kNavy = RGB(0, 0, 0x80);
inline constexpr COLORREF kPurple = RGB(0x80, 0, 0x80);
inline constexpr COLORREF kTeal = RGB(0, 0x80, 0x80);
inline constexpr COLORREF kLightGrey = RGB(0xC0, 0xC0, 0xC0);
inline constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
inline constexpr COLORREF kRed = RGB(0xFF, 0, 0);
inline constexpr COLORREF kLime = RGB(0, 0xFF, 0);
inline constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 0xFF);
inline constexpr COLORREF kMagenta = RGB(0xFF, 0, 0xFF);
inline constexpr COLORREF kCyan = RGB(0, 0xFF, 0xFF);
inline constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// Where dialogs keep their title: the band the programs centre the title in.
inline constexpr int kTitleBandTop = 8;
inline constexpr int kTitleBandHeight = 20;

// A navy panel filling the box, with a raised two-pixel edge.
void ArtPanel(ArtCanvas& c, int x, int y, int w, int h);
// A sunken well: dark upper-left edge, light lower-right edge, navy inside.
void ArtWell(ArtCanvas& c, int x, int y, int w, int h, COLORREF inside = kNavy);
// A raised plate of blue with a light edge (title bands, bars).
void ArtPlate(ArtCanvas& c, int x, int y, int w, int h, COLORREF face = kBlue);
// A dialog background of w x h: panel, title band from x 8 to w - 8 at y 8, and a faint
// rivet in each corner.
void ArtDialogBackground(ArtCanvas& c, int w, int h);
// A button filling the canvas: at rest raised blue with a white label, pressed or disabled
// sunk into navy with a light grey label one pixel down and right. `label` may hold a line
// feed for two lines.
void ArtButton(ArtCanvas& c, const std::string& label, bool pressed);
// The face of a button without label, inside (x, y, w, h); the offset the label or glyph takes.
int ArtButtonFace(ArtCanvas& c, int x, int y, int w, int h, bool pressed);
// A label of one or two lines (split at '\n') centred in the box.
void ArtLabel(ArtCanvas& c, int x, int y, int w, int h, const std::string& label, COLORREF colour, bool bold);
// A letter mark of a file attribute or kind (18 x 11 pictures): the letter in white on a
// small plate of `face`; unlit in grey on navy.
void ArtLetterMark(ArtCanvas& c, char letter, COLORREF face, bool lit);
