// Writing an icon out as a single-image 16-colour `.ICO` file, and names for new icon files
// in the icons directory.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "filesystem/file_layer.h"
#include "services/le_bytes.h"
#include "services/fpo_program.h"
#include "icons/idb_internal.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

constexpr uint32_t kIcoFileHeaderSize = 22;  // header and its one directory entry
constexpr uint32_t kColoursWritten = 16;
constexpr uint32_t kBitsWritten = 4;
constexpr WORD kFindAttributes = 0x17;  // read-only, hidden, system, directories
constexpr unsigned kCounterMax = 100;
constexpr size_t kNameMax = 8;

bool WriteAll(LPFILERECORD record, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    // The layer takes its count as a WORD, so large blocks go in pieces: 70000 bytes are written
    // as 32768, 32768 and 4464. A short write counts as a failure.
    WORD want = count > 0x8000 ? 0x8000 : static_cast<WORD>(count);
    WORD done = 0;
    if (LPOFILEWRITE(record, bytes, want, &done) != 0 || done != want) return false;
    bytes += done;
    count -= done;
  }
  return true;
}

// Owns the drawing objects of one export, so every early return gives them back. The memory DC
// goes first, because GDI does not delete a bitmap that is still selected into a DC.
struct DrawScope {
  HDC screen = 0;
  HDC memory = 0;
  HBITMAP bitmaps[4] = {};
  ~DrawScope() {
    if (memory != 0) DeleteDC(memory);
    for (HBITMAP bitmap : bitmaps)
      if (bitmap != 0) DeleteObject(bitmap);
    if (screen != 0) ReleaseDC(Fpo().frame, screen);
  }
};

// Draws `icon` onto `bitmap` filled by `fill` first.
void DrawOnto(HDC memory, HBITMAP bitmap, DWORD fill, HICON icon, int width, int height) {
  HoldSelection held(memory, bitmap);
  PatBlt(memory, 0, 0, width, height, fill);
  DrawIcon(memory, 0, 0, icon);
}

}  // namespace

EXPORT WORD LPOIDBICONTOICO(HICON icon, LPCSTR path) {
  if (path == nullptr) {
    ErReport(IDB_UNIT_FILES, IDB_FN_ICON_TO_ICO, 1, 0);
    return 0;
  }
  // The size comes from the shared icon state, not from `icon` itself.
  const int width = Idb().iconWidth, height = Idb().iconHeight;
  DrawScope draw;
  draw.screen = GetDC(Fpo().frame);
  draw.memory = CreateCompatibleDC(draw.screen);
  HBITMAP& colour = draw.bitmaps[0];
  colour = CreateCompatibleBitmap(draw.screen, width, height);
  if (colour == 0) ErReport(IDB_UNIT_FILES, IDB_FN_ICON_TO_ICO, 2, colour);
  // These three are monochrome. A failure is reported with the number 3, 4 or 5, and the loop goes
  // on; the test below then ends the export.
  for (int i = 1; i < 4; ++i) {
    draw.bitmaps[i] = CreateBitmap(width, height, 1, 1, nullptr);
    if (draw.bitmaps[i] == 0) ErReport(IDB_UNIT_FILES, IDB_FN_ICON_TO_ICO, static_cast<WORD>(2 + i), 0);
  }
  HBITMAP onWhite = draw.bitmaps[1], onBlack = draw.bitmaps[2], mask = draw.bitmaps[3];
  if (draw.memory == 0 || colour == 0 || onWhite == 0 || onBlack == 0 || mask == 0) return 0;

  // The picture over black; the mask where drawing over white and over black differ.
  DrawOnto(draw.memory, colour, BLACKNESS, icon, width, height);
  // An opaque pixel covers the fill and comes out the same both times. A transparent one lets the
  // fill show through, white here and black in the next call.
  DrawOnto(draw.memory, onWhite, WHITENESS, icon, width, height);
  DrawOnto(draw.memory, onBlack, BLACKNESS, icon, width, height);
  std::vector<COLORREF> white(static_cast<size_t>(width) * height);
  {
    HoldSelection held(draw.memory, onWhite);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) white[static_cast<size_t>(y) * width + x] = GetPixel(draw.memory, x, y);
    // One DC holds one bitmap at a time, so the pixels are first read into arrays and compared
    // only after the mask bitmap is selected.
    held.Switch(onBlack);
    std::vector<COLORREF> black(white.size());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) black[static_cast<size_t>(y) * width + x] = GetPixel(draw.memory, x, y);
    held.Switch(mask);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        size_t at = static_cast<size_t>(y) * width + x;
        // White is stored as a 1 bit in the mask, which in an icon means that the screen shows
        // through.
        SetPixel(draw.memory, x, y, white[at] != black[at] ? RGB(255, 255, 255) : RGB(0, 0, 0));
      }
  }

  // The image block: header, 16 colours, colour bits, mask bits (rows bottom-up).
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + kColoursWritten * sizeof(RGBQUAD), 0);
  // The header and its 16 colours share one buffer of 40 + 64 = 104 bytes, which is written to the
  // file as it stands.
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = kBitsWritten;
  header->biCompression = BI_RGB;
  // The palette is put back after the last GetDIBits call; there must be no return in between, as
  // DrawScope does not restore it.
  HPALETTE palette = SelectPalette(draw.screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  // Without a bits buffer this call only fills in the header. The fields that matter are therefore
  // set again before the real reads.
  GetDIBits(draw.screen, colour, 0, static_cast<UINT>(height), nullptr, reinterpret_cast<BITMAPINFO*>(info.data()),
            DIB_RGB_COLORS);
  header->biBitCount = kBitsWritten;  // in case the query changed it
  header->biClrUsed = 0;
  // DIB rows are padded to 4 bytes. A 32 x 32 icon takes 16 * 32 = 512 colour bytes and 4 * 32 =
  // 128 mask bytes.
  uint32_t colourSize = static_cast<uint32_t>(IdbDibStride(width, kBitsWritten) * height);
  uint32_t maskSize = static_cast<uint32_t>(IdbDibStride(width, 1) * height);
  header->biSizeImage = colourSize;
  std::vector<uint8_t> colourBits(colourSize), maskBits(maskSize);
  int colourRows = GetDIBits(draw.screen, colour, 0, static_cast<UINT>(height), colourBits.data(),
                             reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  std::vector<uint8_t> maskInfo(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD), 0);
  // The mask is read with its own header and two-colour table, because GetDIBits writes the colour
  // table too and would spoil the 16 colours meant for the file.
  auto* maskHeader = reinterpret_cast<BITMAPINFOHEADER*>(maskInfo.data());
  *maskHeader = *header;
  maskHeader->biBitCount = 1;
  maskHeader->biSizeImage = maskSize;
  int maskRows = GetDIBits(draw.screen, mask, 0, static_cast<UINT>(height), maskBits.data(),
                           reinterpret_cast<BITMAPINFO*>(maskInfo.data()), DIB_RGB_COLORS);
  SelectPalette(draw.screen, palette, FALSE);
  // Fewer rows than asked for would mean a partly empty image, so nothing is written then.
  if (colourRows != height || maskRows != height) return 0;
  header->biBitCount = kBitsWritten;
  header->biSizeImage = colourSize + maskSize;
  // An icon's header counts the colour and mask rows together, 64 for a 32-pixel icon. This has to
  // wait until both reads are done, since they need the real height.
  header->biHeight = 2 * height;
  header->biClrUsed = 0;

  uint32_t blockSize = static_cast<uint32_t>(info.size()) + colourSize + maskSize;
  uint8_t fileHeader[kIcoFileHeaderSize] = {};
  LePut16(fileHeader + 2, 1);
  LePut16(fileHeader + 4, 1);
  // The directory entry starts at byte 6 and has one byte for each side. A side of 256 wraps to 0,
  // which is how the format spells 256.
  fileHeader[6] = static_cast<uint8_t>(width);
  fileHeader[7] = static_cast<uint8_t>(height);
  fileHeader[8] = kColoursWritten;
  LePut32(fileHeader + 14, blockSize);
  // The image block follows the headers directly, so its offset equals their size: 6 bytes of file
  // header plus a 16-byte entry.
  LePut32(fileHeader + 18, kIcoFileHeaderSize);

  LPFILERECORD record = nullptr;
  // The file is created only when all bits are in memory, so a failure while drawing never touches
  // `path`.
  if (LPOFILECREATE(path, 0, &record) != 0 || record == nullptr) return 0;
  bool written = WriteAll(record, fileHeader, sizeof fileHeader) && WriteAll(record, info.data(), info.size()) &&
                 WriteAll(record, colourBits.data(), colourBits.size()) &&
                 WriteAll(record, maskBits.data(), maskBits.size());
  // A close that fails may have lost what was written: it counts as a failed write.
  if (LPOFILECLOSE(record, 0) != 0) written = false;
  // A partly written icon file is not left behind; the deletion's own result is ignored.
  if (!written) {
    LPOFILESETQUIET();
    LPOFILEDELETE(path);
    return 0;
  }
  return 1;
}

BOOL IdbNewIconFileNameAt(LPSTR buffer, unsigned hour, unsigned minute, unsigned second) {
  if (buffer == nullptr) {
    ErReport(IDB_UNIT_NEW_NAME, IDB_FN_NEW_NAME, 1, 0);
    return FALSE;
  }
  buffer[0] = '\0';
  for (unsigned counter = 0; counter < kCounterMax; ++counter) {
    char name[32];
    // The numbers are not padded: 9:07:05 with counter 0 gives 5790.
    std::snprintf(name, sizeof name, "%u%u%u%u", second, minute, hour, counter);
    // The name must stay a DOS name: eight characters before the extension.
    if (std::strlen(name) > kNameMax) return FALSE;
    char path[IDB_NEW_NAME_SIZE + 16];
    int length = std::snprintf(path, sizeof path, "%s%s.ICO", Idb().iconsDirectory, name);
    // `buffer` must hold IDB_NEW_NAME_SIZE bytes; a longer path is refused, not cut.
    if (length < 0 || length >= IDB_NEW_NAME_SIZE) return FALSE;
    FileFindRecord found;
    LPOFILESETQUIET();
    // Zero means that something of this name exists, hidden files and directories included, so the
    // next counter is tried. Other results count as a free name.
    if (LPOFILEFINDFIRST(path, kFindAttributes, &found) == 0) continue;
    std::strcpy(buffer, path);
    return TRUE;
  }
  // All the counters are taken; `buffer` is still the empty string set at the start.
  return FALSE;
}

// Supplies the local time to IdbNewIconFileNameAt. The name is not reserved: until a file is
// created under it, another call in the same second can return it again.
BOOL IdbNewIconFileName(LPSTR buffer) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return IdbNewIconFileNameAt(buffer, static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                              static_cast<unsigned>(local.tm_sec));
}
