// Item icons: the icon a program module of this machine carries (its n-th icon group),
// turned into the device bits a group file keeps, and icons made again from those bits.
//
// The bits are read back from the drawn icon rather than from the resource: drawn on black
// the icon gives its image, and drawn on white and on black onto a monochrome bitmap the
// pixels that differ are those its mask keeps transparent.
#include <cstring>
#include <string>

#include "win_resource_image.h"
#include "pm_ico.h"
#include "pm_program.h"
#include "shared/hold_gdi.h"

namespace {

constexpr uint16_t kGroupIconType = 14;  // RT_GROUP_ICON
constexpr int kModulePathSize = 260;
constexpr size_t kIconFileMax = 65535;     // the most of an icon file that is read
constexpr HINSTANCE kLoadErrorBelow = 32;  // LoadLibrary results below are error codes

// The module's resource table: exported as the prefix and its file name's stem.
const ResourceImage* ModuleTable(HINSTANCE module) {
  char path[kModulePathSize];
  if (GetModuleFileName(module, path, sizeof path) == 0) return nullptr;
  std::string name = path;
  const size_t cut = name.find_last_of("\\/:");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  const std::string symbol = std::string(kResourceImageSymbolPrefix) + "_" + name;
  auto* table = reinterpret_cast<const ResourceImage*>(GetProcAddress(module, symbol.c_str()));
  if (table == nullptr || table->magic != kResourceImageMagic || table->version != kResourceImageVersion ||
      (table->count != 0 && table->entries == nullptr))
    return nullptr;
  return table;
}

// The `index`-th icon group of the module, loaded; 0 when it has fewer.
HICON ModuleIcon(HINSTANCE module, int index) {
  const ResourceImage* table = ModuleTable(module);
  if (table == nullptr) return 0;
  int seen = 0;
  for (uint32_t i = 0; i < table->count; ++i) {
    const ResourceImageEntry& entry = table->entries[i];
    if (entry.typeName != nullptr || entry.typeId != kGroupIconType) continue;
    if (seen++ != index) continue;
    return LoadIcon(module, entry.name != nullptr ? entry.name : MAKEINTRESOURCE(entry.nameId));
  }
  return 0;
}

// The bits of `bitmap` after `icon` was drawn on a background of `fill`.
bool DrawnBits(HDC dc, HBITMAP bitmap, HICON icon, int side, DWORD fill, std::vector<uint8_t>& bits, size_t size) {
  {
    HoldSelection held(dc, bitmap);
    PatBlt(dc, 0, 0, side, side, fill);
    DrawIcon(dc, 0, 0, icon);
  }
  bits.assign(size, 0);
  return GetBitmapBits(bitmap, static_cast<LONG>(size), bits.data()) == static_cast<LONG>(size);
}

bool BitsOfIcon(HICON icon, PmIconBits& out) {
  const int side = GetSystemMetrics(SM_CXICON);
  HoldWindowDC screen(0);
  if (screen.Get() == 0) return false;
  const unsigned planes = static_cast<unsigned>(GetDeviceCaps(screen, PLANES));
  const unsigned bitsPerPixel = static_cast<unsigned>(GetDeviceCaps(screen, BITSPIXEL));
  size_t andBytes = 0;
  size_t xorBytes = 0;
  bool ok = PmIconBitsNeeded(side, side, planes, bitsPerPixel, andBytes, xorBytes);
  HoldMemoryDC dc(screen);
  const HBITMAP colour = ok ? CreateCompatibleBitmap(screen, side, side) : 0;
  const HBITMAP mono = ok ? CreateBitmap(side, side, 1, 1, nullptr) : 0;
  std::vector<uint8_t> onBlack, onWhite;
  ok = ok && dc.Get() != 0 && colour != 0 && mono != 0 &&
       DrawnBits(dc, colour, icon, side, BLACKNESS, out.xorBits, xorBytes) &&
       DrawnBits(dc, mono, icon, side, BLACKNESS, onBlack, andBytes) &&
       DrawnBits(dc, mono, icon, side, WHITENESS, onWhite, andBytes);
  if (ok) {
    out.andBits.resize(andBytes);
    for (size_t i = 0; i < andBytes; ++i) out.andBits[i] = static_cast<uint8_t>(onBlack[i] ^ onWhite[i]);
    out.width = static_cast<uint16_t>(side);
    out.height = static_cast<uint16_t>(side);
    out.planes = static_cast<uint8_t>(planes);
    out.bitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
  }
  if (mono != 0) DeleteObject(mono);
  if (colour != 0) DeleteObject(colour);
  return ok;
}

// The icon of an icon file (.ICO, which holds one icon): its chosen image drawn into the
// screen's layout, with its own mask.
bool BitsOfIconFile(const std::string& path, PmIconBits& out) {
  HFILE file = 0;
  if (DosOpenFile(path.c_str(), DOS_ACCESS_READ | DOS_SHARE_DENYWRITE, &file) != 0) return false;
  std::vector<uint8_t> bytes(kIconFileMax);
  WORD done = 0;
  const bool read = DosReadFile(file, bytes.data(), static_cast<WORD>(bytes.size()), &done) == 0;
  DosCloseFile(file);
  if (!read) return false;
  bytes.resize(done);
  HoldWindowDC screen(0);
  if (screen.Get() == 0) return false;
  const unsigned planes = static_cast<unsigned>(GetDeviceCaps(screen, PLANES));
  const unsigned bitsPerPixel = static_cast<unsigned>(GetDeviceCaps(screen, BITSPIXEL));
  PmIcoImage image;
  size_t andBytes = 0;
  size_t xorBytes = 0;
  bool ok = PmIcoChooseImage(bytes.data(), bytes.size(), GetSystemMetrics(SM_CXICON), planes * bitsPerPixel, image) &&
            PmIconBitsNeeded(image.width, image.height, planes, bitsPerPixel, andBytes, xorBytes) &&
            image.mask.size() == andBytes;
  const HBITMAP colour = ok ? CreateCompatibleBitmap(screen, image.width, image.height) : 0;
  if (colour != 0) {
    const auto* info = reinterpret_cast<const BITMAPINFO*>(image.dib.data());
    const size_t bitsAt = sizeof(BITMAPINFOHEADER) + info->bmiHeader.biClrUsed * sizeof(RGBQUAD);
    ok = SetDIBits(screen, colour, 0, image.height, image.dib.data() + bitsAt, info, DIB_RGB_COLORS) > 0;
    out.xorBits.assign(xorBytes, 0);
    ok = ok && GetBitmapBits(colour, static_cast<LONG>(xorBytes), out.xorBits.data()) == static_cast<LONG>(xorBytes);
    DeleteObject(colour);
  } else {
    ok = false;
  }
  if (!ok) {
    out = PmIconBits();
    return false;
  }
  out.andBits = image.mask;
  out.width = static_cast<uint16_t>(image.width);
  out.height = static_cast<uint16_t>(image.height);
  out.planes = static_cast<uint8_t>(planes);
  out.bitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
  return true;
}

}  // namespace

bool PmIconBitsFromFile(const std::string& path, int index, PmIconBits& bits) {
  bits = PmIconBits();
  if (path.empty() || index < 0) return false;
  const HINSTANCE module = LoadLibrary(path.c_str());
  if (module < kLoadErrorBelow) return index == 0 && BitsOfIconFile(path, bits);
  const HICON icon = ModuleIcon(module, index);
  const bool ok = icon != 0 && BitsOfIcon(icon, bits);
  FreeLibrary(module);
  return ok;
}

HICON PmIconFromBits(const PmIconBits& bits) {
  size_t andBytes = 0;
  size_t xorBytes = 0;
  if (bits.Empty() || !PmIconBitsNeeded(bits.width, bits.height, bits.planes, bits.bitsPerPixel, andBytes, xorBytes) ||
      bits.andBits.size() < andBytes || bits.xorBits.size() < xorBytes)
    return 0;
  return CreateIcon(Pm().instance, bits.width, bits.height, bits.planes, bits.bitsPerPixel, bits.andBits.data(),
                    bits.xorBits.data());
}
