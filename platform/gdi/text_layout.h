// Measuring and drawing runs of ANSI text with a realised font: the shared core of
// TextOut, ExtTextOut, DrawText and the extent functions.
#pragma once

#include <string_view>

#include "gdi/font_match.h"
#include "win_font.h"

struct GdiDc;

// Advance of character `c`, an emboldened font's one pixel wider.
int TextCharAdvance(const FontRealized& font, unsigned char c);

// Width of `text` with `extra` pixels after every character.
int TextWidth(const FontRealized& font, std::string_view text, int extra);

// Line height: the cell, and the external leading when asked.
int TextLineHeight(const FontRealized& font, bool externalLeading);

// Draws the ink of `text` with the cell's top-left at logical (x, y): each character then
// advances by dx[i] when `dx` is given, else by its advance plus `extra`. Underline and
// strike-out lines of the font are drawn across the run. Ink stays within the DC's clip and
// `clip` when given. The x after the run.
int TextDrawRun(GdiDc& dc, const FontRealized& font, int x, int y, std::string_view text, const int* dx, int extra,
                const RECT* clip);

// A horizontal line of ink `width` pixels long, one pixel high, at logical (x, y).
void TextDrawLine(GdiDc& dc, int x, int y, int width, const RECT* clip);
