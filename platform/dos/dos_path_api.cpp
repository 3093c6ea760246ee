// The DOS path of a host file, for programs that meet host paths (a terminal's folder).
#include <cstring>

#include "dos/dos_machine.h"
#include "win_dos.h"

EXPORT UINT DosGetPathFromHost(LPCSTR hostPath, LPSTR buffer, UINT size) {
  const std::string dos = hostPath ? DosPathFromHost(hostPath) : std::string();
  if (dos.empty()) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  if (!buffer || size <= dos.size()) return static_cast<UINT>(dos.size() + 1);
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return static_cast<UINT>(dos.size());
}
