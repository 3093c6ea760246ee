// What the generator writes besides the picture files: the resource script that lists a
// module's pictures and the contact sheet that shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "art_picture.h"

// The pictures of `module` that are resources, one statement each, in the classic form
// (NAME BITMAP "NAME.bmp"); the files lie beside the script.
std::string ArtResourceScript(const std::vector<ArtPicture>& pictures, const std::string& module);

// Writes a PNG with every picture of `module` at its size and its name beneath.
bool ArtWriteContactSheet(const std::vector<ArtPicture>& pictures, const std::string& module, const std::string& path,
                          std::string& error);

// Writes `pixels` (0x00RRGGBB, rows top-down) as a PNG: RGB, or RGBA with the pixels of the
// colour `clear` transparent.
bool ArtWritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                 std::optional<uint32_t> clear);
