// Get and set attributes: 4300h and 4301h.
#include "dos/dos_attr.h"
#include "dos/dos_error.h"
#include "dos/dos_namespace.h"
#include "dos/dos_path.h"
#include "kernel/trace.h"
#include "win_dos.h"

static WORD DosGetAttributesUntraced(LPCSTR path, WORD* attributes) {
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(path, resolved))) return DosFail(code);
  if (!resolved.exists) return DosFail(kDosFileNotFound);
  uint8_t bits = 0;
  if (uint16_t code = DosAttributesRead(resolved.realPath, bits)) return DosFail(code);
  if (attributes) *attributes = bits;
  return kDosOk;
}

EXPORT WORD DosGetAttributes(LPCSTR path, WORD* attributes) {
  return TraceDosResult("GetAttributes", path, DosGetAttributesUntraced(path, attributes));
}

static WORD DosSetAttributesUntraced(LPCSTR path, WORD attributes) {
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(path, resolved))) return DosFail(code);
  if (!resolved.exists) return DosFail(kDosFileNotFound);
  uint8_t current = 0;
  if (uint16_t code = DosAttributesRead(resolved.realPath, current)) return DosFail(code);
  bool folder = (current & kDosAttrDirectory) != 0;
  // The directory bit may come back as a search found it; it changes nothing.
  WORD refused = static_cast<WORD>(~kDosAttrChangeable & ~(folder ? kDosAttrDirectory : 0) & 0xFFFF);
  if ((attributes & refused) != 0 || resolved.dosPath.size() <= 3) return DosFail(kDosAccessDenied);
  if (uint16_t code = DosDriveWritable(*DosMachineDrive(resolved.drive))) return DosFail(code);
  if (uint16_t code = DosAttributesWrite(resolved.realPath, static_cast<uint8_t>(attributes))) return DosFail(code);
  return kDosOk;
}

EXPORT WORD DosSetAttributes(LPCSTR path, WORD attributes) {
  return TraceDosResult("SetAttributes", path, DosSetAttributesUntraced(path, attributes));
}
