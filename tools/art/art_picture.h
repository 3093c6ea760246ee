// The pictures the generator makes: each one named, sized and of one kind, with the
// pixels it was drawn with. Families add their pictures to one catalogue; the writers turn
// the catalogue into files, resource scripts and contact sheets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "art_canvas.h"

enum class ArtKind : uint8_t {
  Bitmap16,    // 4-bit BMP in the 16 VGA colours
  Bitmap256,   // 8-bit BMP with a palette of the picture's own colours
  BitmapRle4,  // 4-bit BMP in the VGA colours, run-length encoded
  Icon,        // ICO: a 16-colour and a 256-colour image with their AND masks
  Cursor,      // CUR: one monochrome image with its AND mask and hot spot
};

// The colour of icon and cursor canvases that stays transparent (not a VGA colour, so that
// no drawn colour is ever taken for it).
inline constexpr COLORREF kArtClear = RGB(0x12, 0x34, 0x56);
// The same colour as the canvas's pixels hold it (0x00RRGGBB).
inline constexpr uint32_t kArtClearPixel = 0x123456;

struct ArtPicture {
  std::string module;  // "quilmere", "mulcher", ...
  std::string name;    // resource name as the programs load it
  std::string folder;  // below the module's folder; "" for resources
  ArtKind kind = ArtKind::Bitmap16;
  int width = 0;
  int height = 0;
  int hotX = 0, hotY = 0;        // cursors
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down
  std::vector<uint32_t> rich;    // icons: the 256-colour image (else empty)
  bool resource() const { return folder.empty(); }
  std::string fileName() const;
};

// Draws one picture: `rich` is true for the 256-colour image of an icon.
using ArtDraw = std::function<void(ArtCanvas& canvas, bool rich)>;

struct ArtCatalogue {
  std::vector<ArtPicture> pictures;
  std::string error;
};

// Draws and adds a picture; false (with catalogue.error) when the canvas cannot be made.
bool ArtAdd(ArtCatalogue& catalogue, const std::string& module, const std::string& name, ArtKind kind, int width,
            int height, const ArtDraw& draw);
// As ArtAdd for a cursor with its hot spot.
bool ArtAddCursor(ArtCatalogue& catalogue, const std::string& module, const std::string& name, int hotX, int hotY,
                  const ArtDraw& draw);
// A picture that is a file of the program's folder (not a resource), below `folder`.
bool ArtAddFile(ArtCatalogue& catalogue, const std::string& module, const std::string& folder, const std::string& name,
                ArtKind kind, int width, int height, const ArtDraw& draw);

// The families of pictures, one per source file.
bool ArtMakeQuilmereButtons(ArtCatalogue& catalogue);
bool ArtMakeQuilmereDialogs(ArtCatalogue& catalogue);
bool ArtMakeQuilmereSigns(ArtCatalogue& catalogue);
bool ArtMakeQuilmerePanels(ArtCatalogue& catalogue);
bool ArtMakeQuilmereClock(ArtCatalogue& catalogue);
bool ArtMakeQuilmereViews(ArtCatalogue& catalogue);
bool ArtMakeQuilmereIcons(ArtCatalogue& catalogue);
bool ArtMakeQuilmereIntro(ArtCatalogue& catalogue);
bool ArtMakeQuilmereFinder(ArtCatalogue& catalogue);
bool ArtMakeProgressPictures(ArtCatalogue& catalogue);
bool ArtMakeApplets(ArtCatalogue& catalogue);
