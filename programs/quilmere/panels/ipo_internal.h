// The information panel's own state, shared by its line computation and its window.
#pragma once

#include "panels/ipo_info.h"

#define IPO_MAX_PIECES 7
#define IPO_DRIVE_PIECES 3
#define IPO_PIECE_TEXT_SIZE 40
#define IPO_SIZE_BUTTON_PIECE 5  // the piece the size button takes
#define IPO_SIZE_BUTTON_WIDTH 63
#define IPO_SIZE_BUTTON_HEIGHT 13
#define IPO_LINE_AREA 628  // the width the line is centred in
#define IPO_LINE_MARGIN 5  // left of the centred area
#define IPO_TEXT_Y 6

struct IpoPiece {
  char text[IPO_PIECE_TEXT_SIZE];
  BOOL bold;
  int width;
};

struct IpoState {
  HWND window;
  BOOL registered;
  HBITMAP background;  // "IPO"
  HBITMAP buttonOn;    // "IPOPBON"
  HBITMAP buttonOff;   // "IPOPBOF"
  HBITMAP offscreen;
  IpoSummary summary;
  char driveShown;  // 0 until the first drive part
  BOOL something;   // there is a line to show
  IpoPiece pieces[IPO_MAX_PIECES];
  WORD pieceCount;  // 0, 3 or 7
  int x;            // of the line, before the margin
  BOOL buttonShown;
  BOOL buttonPressed;
  int buttonX;  // in the panel, where the last paint put the button
  IpoLinks links;
};
IpoState& Ipo(void);

// The drive part: the free space of `driveLetter`. FALSE (the line unchanged) when the
// free space cannot be read.
BOOL IpoComputeDrivePart(char driveLetter);
// The selection part from the summary (the drive part first when the drive changed).
void IpoComputeSelectionPart(void);
// The size button was pressed: the total with the folders takes its place.
void IpoComputeFolderTotal(void);
// The widths of the pieces in their fonts, and the line's x.
void IpoMeasure(void);

// Composes the panel's picture and copies it to the panel.
void IpoPaint(void);
