// The faces the platform can draw: the platform's own font files (System, MS Sans Serif,
// Fixedsys, found in the platform's font folder on first use) and the files programs add
// with AddFontResource, each with its count of uses.
//
// The platform's font folder is $BRIGHTFELL_FONTS when set, else fonts/ beside
// libplatform.so (where the build puts them). When neither holds a usable font, a plain
// built-in face stands in so that text calls still measure and draw (boxes).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/font_file.h"

using FontFaceRef = std::shared_ptr<const FontFace>;

// The platform's own font files, in the order the platform prefers them.
inline constexpr const char* kFontPlatformFiles[] = {"SYSTEM.FON", "SSERIF.FON", "FIXEDSYS.FON"};

// Adds the faces of the font file at `hostPath` (another use when it is added already).
// The number of faces added, 0 with `status` saying why nothing was added.
int FontRegistryAddFile(const std::string& hostPath, FontFileStatus& status);
// Ends one use of the file at `hostPath`; false when it was not added.
bool FontRegistryRemoveFile(const std::string& hostPath);

// Every face that can be matched: the added files' in the order they were added, then the
// platform's own. Never empty.
std::vector<FontFaceRef> FontRegistryFaces();
// Counts every change of the added files, so that realised fonts know to match again.
uint64_t FontRegistryGeneration();

// The folder of the platform's font files.
std::string FontPlatformDirectory();

// Forgets every added file and the platform's fonts (loaded again on next use). For tests.
void FontRegistryReset();
