// Small drawing steps shared by the views of the view panel: pictures at a point, filled
// rectangles and one-pixel polylines, each in a colour of its own.
#pragma once

#include "win_gdi.h"

// Copies the whole of `picture` with its top-left corner at (x, y); nothing for a null one.
void VpoDrawBitmap(HDC target, HBITMAP picture, int x, int y);
// The same for one of the panel's shared pictures, by name.
void VpoDrawPicture(HDC target, LPCSTR name, int x, int y);
// Fills left..right x top..bottom (right and bottom exclusive).
void VpoFill(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
// A one-pixel line from (x1, y1) through (x2, y2) to (x3, y3), end point exclusive.
void VpoLine(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2, int x3, int y3);
// `name` in the DC's font and colours at (x, y), cut to end before `right`: a name too wide
// keeps as many characters as fit with "..." after them.
void VpoDrawName(HDC dc, LPCSTR name, int x, int y, int right);
