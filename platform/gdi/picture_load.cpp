// LoadIcon, LoadCursor and LoadBitmap: pictures from a module's resources. Icons and cursors
// are kept per module and image so that every load of one resource shares one handle.
#include <vector>

#include "gdi/gdi_dib.h"
#include "gdi/icon_object.h"
#include "gdi/icon_stock.h"
#include "kernel/handle_table.h"
#include "kernel/resource.h"
#include "kernel/resource_group.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_module.h"

namespace {

// One loaded image of a module: the same resource bytes give the same handle while the
// module is loaded.
struct LoadedPicture {
  HINSTANCE module = 0;
  const uint8_t* image = nullptr;
  bool cursor = false;
  HANDLE handle = 0;
};

std::vector<LoadedPicture>& Loaded() {
  static std::vector<LoadedPicture> loaded;
  return loaded;
}

// Frees the pictures of modules that are no longer loaded: their bytes are gone.
void ForgetUnloadedModules() {
  auto& loaded = Loaded();
  std::erase_if(loaded, [](const LoadedPicture& p) {
    if (HandleKindOf(p.module) == HandleKind::Module && IconObjectGet(p.handle)) return false;
    IconObjectDestroyShared(p.handle);
    return true;
  });
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

HANDLE LoadGroupPicture(HINSTANCE module, LPCSTR name, bool cursor) {
  if (!module) return IconStockGet(name, cursor);
  std::span<const uint8_t> group;
  std::vector<ResourceGroupEntry> entries;
  if (!ResourceBytes(module, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, group) ||
      !ResourceGroupParse(group, cursor ? kGroupTypeCursor : kGroupTypeIcon, entries) || entries.empty())
    return 0;
  std::vector<IcoCandidate> candidates;
  for (const ResourceGroupEntry& e : entries)
    candidates.push_back(IcoCandidate{e.width, e.height, e.planes * e.bitsPerPixel});
  const int width = GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
  const int height = GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON);
  const int best = IcoChooseBest(candidates, width, height, IcoScreenDepth());
  const ResourceGroupEntry& chosen = entries[static_cast<size_t>(best)];
  std::span<const uint8_t> image;
  if (!ResourceBytes(module, MAKEINTRESOURCE(chosen.imageId), cursor ? RT_CURSOR : RT_ICON, image)) return 0;

  ForgetUnloadedModules();
  for (const LoadedPicture& p : Loaded())
    if (p.module == module && p.image == image.data() && p.cursor == cursor) return p.handle;

  POINT hotSpot{0, 0};
  if (cursor) {
    if (image.size() < kCursorHotSpotSize) return 0;
    hotSpot = POINT{Le16(image.data()), Le16(image.data() + 2)};
  }
  IcoImage picture;
  if (IcoImageDecode(image.subspan(cursor ? kCursorHotSpotSize : 0), picture) != IcoError::None) return 0;
  // The directory must describe the image it names.
  if (picture.width != chosen.width || picture.height != chosen.height) return 0;
  if (hotSpot.x >= picture.width || hotSpot.y >= picture.height) return 0;
  const HANDLE handle = IconFromImage(picture, cursor, hotSpot, width, height, true, module);
  if (handle) Loaded().push_back(LoadedPicture{module, image.data(), cursor, handle});
  return handle;
}

}  // namespace

extern "C" {

HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name) { return LoadGroupPicture(instance, name, false); }

HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name) { return LoadGroupPicture(instance, name, true); }

HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name) {
  std::span<const uint8_t> dib;
  if (!instance || !ResourceBytes(instance, name, RT_BITMAP, dib)) return 0;
  GdiDibError error;
  return GdiDibCreateBitmapFromPacked(0, dib.data(), dib.size(), error);
}

}  // extern "C"
