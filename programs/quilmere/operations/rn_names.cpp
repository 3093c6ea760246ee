// The rename's name helpers: entry style and the check that a name fits DOS.
#include <cstring>

#include "operations/rn_internal.h"
#include "win_kernel.h"

namespace {

// Characters DOS refuses in a name besides blanks and control characters ('.' is the
// separator and is checked apart).
constexpr char kInvalidCharacters[] = "\"*+,/:;<=>?[\\]|";
constexpr unsigned char kFirstPrintable = 0x21;

// Names DOS gives to its devices, in every directory and with any extension.
constexpr const char* kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1", "COM2", "COM3",
                                        "COM4", "COM5", "COM6", "COM7", "COM8",   "COM9", "LPT1", "LPT2",
                                        "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",   "LPT8", "LPT9"};

BOOL IsNameCharacter(char c) {
  if (static_cast<unsigned char>(c) < kFirstPrintable) return FALSE;
  return std::strchr(kInvalidCharacters, c) == nullptr;
}

}  // namespace

void RnEntryStyle(LPSTR name) {
  for (char* p = name; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
}

BOOL RnIsValidName(LPCSTR name) {
  if (!name) return FALSE;
  const char* dot = std::strchr(name, '.');
  const size_t nameLength = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
  if (nameLength == 0 || nameLength > RN_NAME_PART) return FALSE;
  if (dot) {
    const size_t extensionLength = std::strlen(dot + 1);
    if (extensionLength == 0 || extensionLength > RN_EXT_PART) return FALSE;
    if (std::strchr(dot + 1, '.')) return FALSE;
  }
  for (const char* p = name; *p; ++p)
    if (p != dot && !IsNameCharacter(*p)) return FALSE;
  char base[RN_NAME_PART + 1];
  std::memcpy(base, name, nameLength);
  base[nameLength] = 0;
  for (const char* device : kDeviceNames)
    if (lstrcmpi(base, device) == 0) return FALSE;
  return TRUE;
}
