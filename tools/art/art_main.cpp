// brightfell-art: draws every bitmap, icon and cursor of the system's programs and writes
// them as picture files, one folder per module, with the resource script that lists them
// and a contact sheet per module.
//
//   brightfell-art --font QUILMERE.FON --out DIR [--sheets DIR] [--desktop DIR]
//
// DIR/<module>/ receives the files and <module>_pictures.rc; the sheets go to
// DIR/sheets/<module>.png unless --sheets names another folder, the host desktop's icons
// (PNG at the icon theme's sizes) to DIR/desktop/hicolor/ unless --desktop names another.
// Exit code 0 on success, 1 when a picture or file could not be made, 2 for a wrong
// command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "art_desktop.h"
#include "art_files.h"
#include "art_output.h"
#include "art_picture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: brightfell-art --font QUILMERE.FON --out DIR [--sheets DIR] [--desktop DIR]\n";

// The generator draws in memory only, but the platform opens a machine on first use: give
// it a throw-away one so that the user's machine is never touched.
struct ScratchMachine {
  fs::path root;
  ScratchMachine() {
    char pattern[] = "/tmp/brightfell-art-XXXXXX";
    if (const char* made = mkdtemp(pattern)) {
      root = made;
      setenv("BRIGHTFELL_MACHINE", made, 1);
    }
    setenv("BRIGHTFELL_DISPLAY", "headless", 1);
  }
  ~ScratchMachine() {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }
};

// Writes `text` unless the file holds it already (its time stamp then stays).
bool WriteText(const fs::path& path, const std::string& text) {
  {
    std::ifstream old(path, std::ios::binary);
    const std::string existing((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (old && existing == text) return true;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file.flush());
}

bool MakeAll(ArtCatalogue& catalogue) {
  using Family = bool (*)(ArtCatalogue&);
  const Family families[] = {
      ArtMakeQuilmereIntro,  ArtMakeQuilmereDialogs,  ArtMakeQuilmereButtons, ArtMakeQuilmereSigns,
      ArtMakeQuilmerePanels, ArtMakeQuilmereClock,    ArtMakeQuilmereViews,   ArtMakeQuilmereFinder,
      ArtMakeQuilmereIcons,  ArtMakeProgressPictures, ArtMakeApplets,
  };
  for (Family family : families)
    if (!family(catalogue)) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string font, out, sheets, desktop;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return std::fputs(kUsage, stderr), 2;
    if (arg == "--font")
      font = argv[++i];
    else if (arg == "--out")
      out = argv[++i];
    else if (arg == "--sheets")
      sheets = argv[++i];
    else if (arg == "--desktop")
      desktop = argv[++i];
    else
      return std::fputs(kUsage, stderr), 2;
  }
  if (font.empty() || out.empty()) return std::fputs(kUsage, stderr), 2;
  if (sheets.empty()) sheets = (fs::path(out) / "sheets").string();
  if (desktop.empty()) desktop = (fs::path(out) / "desktop").string();

  ScratchMachine machine;
  if (!ArtFontsLoad(font)) {
    std::fprintf(stderr, "brightfell-art: cannot use the font file %s\n", font.c_str());
    return 1;
  }
  ArtCatalogue catalogue;
  const bool made = MakeAll(catalogue);
  ArtFontsFree();
  if (!made) {
    std::fprintf(stderr, "brightfell-art: %s\n", catalogue.error.c_str());
    return 1;
  }

  std::set<std::string> modules;
  std::error_code failed;
  for (const ArtPicture& p : catalogue.pictures) {
    modules.insert(p.module);
    const fs::path folder = fs::path(out) / p.module / p.folder;
    fs::create_directories(folder, failed);
    if (failed || !ArtWriteFile(p, (folder / p.fileName()).string())) {
      std::fprintf(stderr, "brightfell-art: cannot write %s\n", (folder / p.fileName()).c_str());
      return 1;
    }
  }
  if (std::string error; !ArtWriteDesktopIcons(catalogue, desktop, error)) {
    std::fprintf(stderr, "brightfell-art: %s\n", error.c_str());
    return 1;
  }
  fs::create_directories(sheets, failed);
  for (const std::string& module : modules) {
    const fs::path script = fs::path(out) / module / (module + "_pictures.rc");
    if (!WriteText(script, ArtResourceScript(catalogue.pictures, module))) {
      std::fprintf(stderr, "brightfell-art: cannot write %s\n", script.c_str());
      return 1;
    }
    std::string error;
    ArtFontsLoad(font);
    const bool sheet =
        ArtWriteContactSheet(catalogue.pictures, module, (fs::path(sheets) / (module + ".png")).string(), error);
    ArtFontsFree();
    if (!sheet) {
      std::fprintf(stderr, "brightfell-art: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
