// A PNG sheet of sample text in every built strike, for a person to judge the glyphs.
#pragma once

#include <string>
#include <vector>

#include "fonts_strike.h"

// Writes `strikes` as sample lines, black on white, at `zoom` times their size. False when
// the file cannot be written.
bool WritePreview(const std::vector<FontStrike>& strikes, int zoom, const std::string& pngFile);
