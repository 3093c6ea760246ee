// Reading icons out of files through the DOS file layer: the picture of an `.ICO` file and
// the best icon of a program (a new-executable file, or a module of this machine).
#include "filesystem/file_layer.h"
#include "icons/idb_internal.h"
#include "win_dosfile.h"

namespace {

constexpr BYTE kOpenReadOnly = 0;
// A read's length is a WORD, so longer reads go in pieces: 70000 bytes are read as 32768, 32768
// and 4464.
constexpr WORD kReadChunk = 0x8000;

// The `read` of an IdbSource: it seeks on every call, so offsets may come in any order, and a
// short read counts as failure.
bool FileRead(const void* context, uint32_t offset, void* buffer, uint32_t count) {
  auto record = static_cast<LPFILERECORD>(const_cast<void*>(context));
  DWORD position = 0;
  LPOFILESETQUIET();
  if (LPOFILELSEEK(record, static_cast<LONG>(offset), DOS_SEEK_SET, &position) != 0 || position != offset) return false;
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    WORD want = count > kReadChunk ? kReadChunk : static_cast<WORD>(count);
    WORD done = 0;
    LPOFILESETQUIET();
    if (LPOFILEREAD(record, bytes, want, &done) != 0 || done != want) return false;
    bytes += done;
    count -= done;
  }
  return true;
}

}  // namespace

BOOL IdbFileOpen(LPCSTR path, BOOL quiet, IdbFileSource& file) {
  // Cleared before anything can fail, so IdbFileClose does nothing after a failed open.
  file = IdbFileSource{};
  LPFILERECORD record = nullptr;
  if (quiet) LPOFILESETQUIET();
  if (LPOFILEOPEN(path, kOpenReadOnly, &record) != 0 || record == nullptr) return FALSE;
  DWORD size = 0;
  LPOFILESETQUIET();
  // With size 0 the parser's bounds check refuses every non-empty read: the file opens but gives
  // no picture.
  if (LPOFILELSEEK(record, 0, DOS_SEEK_END, &size) != 0) size = 0;
  file.record = record;
  file.source = {record, size, FileRead};
  return TRUE;
}

void IdbFileClose(IdbFileSource& file) {
  if (file.record == nullptr) return;
  LPOFILESETQUIET();
  LPOFILECLOSE(static_cast<LPFILERECORD>(file.record), 0);
  file.record = nullptr;
}

HICON IdbIconFromIcoFile(LPCSTR path, HWND owner, HINSTANCE instance, HCURSOR* cursor) {
  IdbFileSource file;
  if (!IdbFileOpen(path, TRUE, file)) return 0;
  std::vector<uint8_t> image;
  bool read = IdbReadIcoImage(file.source, Idb().displayColours, Idb().iconWidth, image);
  // `image` holds its own copy of the bytes, so decoding no longer needs the file.
  IdbFileClose(file);
  IdbPicture picture;
  if (!read || !IdbDecodeImage(image, picture)) return 0;
  return IdbMakeIcon(picture, owner, instance, cursor);
}

HICON IdbBestProgramIcon(LPCSTR path, HWND owner, HINSTANCE instance, HCURSOR* cursor, IdbProgramResult& result) {
  result = IdbProgramResult{};
  IdbFileSource file;
  if (!IdbFileOpen(path, TRUE, file)) return 0;
  result.opened = TRUE;
  IdbProgramIcons icons;
  result.windows = IdbReadProgramIcons(file.source, icons);
  std::vector<uint8_t> image;
  bool chosen = false;
  if (icons.platformModule) {
    IdbFileClose(file);
    HINSTANCE module = IdbLoadedModule(path);
    // A module that is not loaded leaves both lists empty, so nothing is chosen and 0 is returned
    // with `result.windows` still TRUE.
    if (module != 0) IdbModuleIcons(module, icons);
    chosen = IdbChooseProgramImage(nullptr, icons, Idb().displayColours, image);
  } else {
    // The file must stay open until the choice is made: the lists hold only offsets and lengths,
    // and the bytes are read through `file.source`.
    chosen = result.windows && IdbChooseProgramImage(&file.source, icons, Idb().displayColours, image);
    IdbFileClose(file);
  }
  IdbPicture picture;
  if (!chosen || !IdbDecodeImage(image, picture)) return 0;
  return IdbMakeIcon(picture, owner, instance, cursor);
}
