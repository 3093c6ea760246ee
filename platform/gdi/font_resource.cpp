// AddFontResource and RemoveFontResource: font files named by DOS paths.
#include <cstdio>

#include "dos/dos_machine.h"
#include "gdi/font_registry.h"
#include "win_font.h"

namespace {

// The host file behind the DOS path `fileName`; false when it names no existing file.
bool HostFileOf(LPCSTR fileName, std::string& hostPath) {
  // A module handle in place of a name would add a loaded module's fonts: no module holds
  // fonts here.
  if (!fileName || IS_INTRESOURCE(fileName)) return false;
  DosResolvedPath resolved;
  if (DosResolve(fileName, resolved) != 0 || !resolved.exists) return false;
  hostPath = resolved.hostPath;
  return true;
}

}  // namespace

extern "C" {

int WINAPI AddFontResource(LPCSTR fileName) {
  std::string hostPath;
  if (!HostFileOf(fileName, hostPath)) return 0;
  FontFileStatus status = FontFileStatus::Ok;
  const int added = FontRegistryAddFile(hostPath, status);
  if (added == 0) std::fprintf(stderr, "brightfell: AddFontResource(%s): %s\n", fileName, FontFileStatusText(status));
  return added;
}

BOOL WINAPI RemoveFontResource(LPCSTR fileName) {
  std::string hostPath;
  if (!HostFileOf(fileName, hostPath)) return FALSE;
  return FontRegistryRemoveFile(hostPath) ? TRUE : FALSE;
}

}  // extern "C"
