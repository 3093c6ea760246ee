// brightfell-fonts: builds the bitmap font files of the system from the distribution's
// outline fonts.
//
//   brightfell-fonts --outlines DIR --out DIR [--preview FILE.png [--zoom N]]
//
// Writes QUILMERE.FON (the shell's face "Ziziviruzo") and the platform's own fonts:
// SYSTEM.FON ("System", captions, menus and message boxes), SSERIF.FON ("MS Sans Serif",
// the dialog font) and FIXEDSYS.FON ("Fixedsys", the fixed-pitch font).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fonts_fon_write.h"
#include "fonts_preview.h"
#include "fonts_render.h"

namespace {

constexpr uint8_t kFamilySwiss = 0x20;
constexpr uint8_t kFamilyModern = 0x30;
constexpr int kWeightNormal = 400;
constexpr int kWeightBold = 700;

struct FontFileSpec {
  const char* fileName;
  const char* moduleName;
  const char* description;
  std::vector<StrikeRequest> strikes;  // outlineFile holds the outline's file name only
};

std::vector<FontFileSpec> FontFiles() {
  return {
      {"QUILMERE.FON",
       "QUILMERE",
       "Ziziviruzo 8",
       {{"DejaVuSansCondensed.ttf", "Ziziviruzo", 13, 8, kWeightNormal, kFamilySwiss, 0, kFntVersion3},
        {"DejaVuSansCondensed-Bold.ttf", "Ziziviruzo", 13, 8, kWeightBold, kFamilySwiss, 0, kFntVersion3, true}}},
      {"SYSTEM.FON",
       "SYSTEM",
       "System 10",
       {{"DejaVuSans-Bold.ttf", "System", 16, 10, kWeightBold, kFamilySwiss, 0, kFntVersion2}}},
      {"SSERIF.FON",
       "SSERIF",
       "MS Sans Serif 8",
       {{"DejaVuSans.ttf", "MS Sans Serif", 13, 8, kWeightNormal, kFamilySwiss, 0, kFntVersion2},
        {"DejaVuSans-Bold.ttf", "MS Sans Serif", 13, 8, kWeightBold, kFamilySwiss, 0, kFntVersion2}}},
      {"FIXEDSYS.FON",
       "FIXEDSYS",
       "Fixedsys 9",
       {{"DejaVuSansMono.ttf", "Fixedsys", 15, 9, kWeightNormal, kFamilyModern, 8, kFntVersion2}}},
  };
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Usage() {
  std::fprintf(stderr, "usage: brightfell-fonts --outlines DIR --out DIR [--preview FILE.png [--zoom N]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outlines, out, preview;
  int zoom = 1;
  for (int i = 1; i < argc; ++i) {
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (!std::strcmp(argv[i], "--outlines") && (v = value())) {
      outlines = v;
    } else if (!std::strcmp(argv[i], "--out") && (v = value())) {
      out = v;
    } else if (!std::strcmp(argv[i], "--preview") && (v = value())) {
      preview = v;
    } else if (!std::strcmp(argv[i], "--zoom") && (v = value())) {
      zoom = std::atoi(v);
    } else {
      return Usage();
    }
  }
  if (outlines.empty() || out.empty() || zoom < 1) return Usage();

  std::vector<FontStrike> all;
  for (const FontFileSpec& file : FontFiles()) {
    std::vector<FontStrike> strikes;
    for (StrikeRequest request : file.strikes) {
      request.outlineFile = outlines + "/" + request.outlineFile;
      FontStrike strike;
      std::string error;
      if (!RenderStrike(request, strike, error)) {
        std::fprintf(stderr, "brightfell-fonts: %s: %s\n", file.fileName, error.c_str());
        return 1;
      }
      strikes.push_back(strike);
    }
    std::string path = out + "/" + file.fileName;
    if (!WriteFile(path, FonEncode(strikes, file.moduleName, file.description))) {
      std::fprintf(stderr, "brightfell-fonts: cannot write %s\n", path.c_str());
      return 1;
    }
    all.insert(all.end(), strikes.begin(), strikes.end());
  }
  if (!preview.empty() && !WritePreview(all, zoom, preview)) {
    std::fprintf(stderr, "brightfell-fonts: cannot write %s\n", preview.c_str());
    return 1;
  }
  return 0;
}
