// Rendering an outline font into a bitmap strike with FreeType (1-bit, hinted for
// monochrome), so that small text on the screen is crisp.
#pragma once

#include <string>

#include "fonts_strike.h"

struct StrikeRequest {
  std::string outlineFile;  // TrueType file to render
  std::string face;         // face name of the strike
  int cellHeight = 0;       // pixels, the whole cell including internal leading
  int points = 0;
  int weight = 400;
  uint8_t family = 0;
  int fixedWidth = 0;  // 0: proportional; else every glyph is this wide
  uint16_t version = kFntVersion3;
  // Keep one blank column right of every letter and digit whose ink reaches its edge: bitmap
  // fonts have no kerning, and a heavy narrow face would run letters together ("ld" as "k").
  bool letterGap = false;
};

// Renders the ANSI range 0x20-0xFF at the largest pixel size whose glyphs all fit the cell.
// False with `error` set when the outline file cannot be used.
bool RenderStrike(const StrikeRequest& request, FontStrike& out, std::string& error);
