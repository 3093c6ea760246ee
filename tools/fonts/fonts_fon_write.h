// Encoding bitmap strikes as Windows font files: each strike as an FNT resource (version
// 2.0 or 3.0), the set of them in the 16-bit executable container (MZ stub, NE header,
// resource table with a font directory and the fonts) that makes a .FON file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fonts_strike.h"

// The FNT resource of `strike`.
std::vector<uint8_t> FntEncode(const FontStrike& strike);

// A .FON file holding `strikes`; `moduleName` is the module's resident name ("QUILMERE"),
// `description` what the file says it is ("Ziziviruzo 8").
std::vector<uint8_t> FonEncode(const std::vector<FontStrike>& strikes, const std::string& moduleName,
                               const std::string& description);
