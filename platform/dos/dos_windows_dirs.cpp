// The Windows kernel's directory and file-name functions over the DOS machine:
// GetWindowsDirectory, GetSystemDirectory, GetTempDrive, GetTempFileName, OpenFile.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "dos/dos_attr.h"
#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "kernel/clock.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

constexpr const char* kWindowsDirectory = "C:\\WINDOWS";
constexpr const char* kSystemDirectory = "C:\\WINDOWS\\SYSTEM";
constexpr const char* kTempDirectory = "C:\\TEMP";
constexpr size_t kTempPrefixMax = 3;
constexpr UINT kTempUniqueMask = 0xFFFF;  // four hex digits
constexpr BYTE kDriveLetterMask = 0x7F;
constexpr WORD kOpenModeMask = 0x0073;  // access and sharing bits of a style

UINT CopyOut(const char* text, LPSTR buffer, UINT size) {
  size_t length = std::strlen(text);
  if (!buffer || size <= length) return static_cast<UINT>(length + 1);
  std::memcpy(buffer, text, length + 1);
  return static_cast<UINT>(length);
}

// The DOS folder temporary files go into: C:\TEMP, or the root of a forced drive.
std::string TempFolder(BYTE driveLetter) {
  if (driveLetter & TF_FORCEDRIVE) {
    char letter = static_cast<char>(driveLetter & kDriveLetterMask);
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') return std::string(1, letter) + ":\\";
  }
  return kTempDirectory;
}

std::string TempName(const std::string& folder, LPCSTR prefix, UINT unique) {
  std::string name = "~";
  for (size_t i = 0; prefix && prefix[i] && i < kTempPrefixMax; ++i) name += prefix[i];
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", unique & kTempUniqueMask);
  std::string path = folder;
  if (path.back() != '\\') path += '\\';
  return path + name + digits + ".TMP";
}

HFILE Fail(LPOFSTRUCT ofs, uint16_t code) {
  if (ofs) ofs->nErrCode = DosFail(code);
  return HFILE_ERROR;
}

}  // namespace

EXPORT UINT GetWindowsDirectory(LPSTR buffer, UINT size) { return CopyOut(kWindowsDirectory, buffer, size); }

EXPORT UINT GetSystemDirectory(LPSTR buffer, UINT size) { return CopyOut(kSystemDirectory, buffer, size); }

EXPORT BYTE GetTempDrive(char) { return static_cast<BYTE>(kTempDirectory[0]); }

EXPORT int GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  if (!tempFileName) return 0;
  std::string folder = TempFolder(driveLetter);
  if (unique != 0) {
    std::string name = TempName(folder, prefix, unique);
    std::snprintf(tempFileName, kDosPathMax + 1, "%s", name.c_str());
    return static_cast<int>(unique & kTempUniqueMask);
  }
  // A free number from the clock on: the first name that does not exist yet is made empty,
  // so that no other caller gets it.
  UINT start = static_cast<UINT>(ClockTickCount()) & kTempUniqueMask;
  for (UINT step = 0; step <= kTempUniqueMask; ++step) {
    UINT number = ((start + step) & kTempUniqueMask) ? ((start + step) & kTempUniqueMask) : 1;
    std::string name = TempName(folder, prefix, number);
    DosResolvedPath resolved;
    if (DosResolve(name.c_str(), resolved) != kDosOk) return 0;
    if (resolved.exists) continue;
    DosDrive* drive = DosMachineDrive(resolved.drive);
    if (!drive || DosDriveCheck(*drive, DosFaultOp::Create) != kDosOk) return 0;
    int fd = open(resolved.hostPath.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return 0;
    }
    close(fd);
    DosDirectoryNoteAdded(resolved.hostPath);
    std::snprintf(tempFileName, kDosPathMax + 1, "%s", resolved.dosPath.c_str());
    return static_cast<int>(number);
  }
  return 0;
}

EXPORT HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT ofs, UINT style) {
  if (!ofs) return HFILE_ERROR;
  std::memset(ofs, 0, sizeof *ofs);
  ofs->cBytes = static_cast<BYTE>(sizeof *ofs);
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(fileName, resolved))) return Fail(ofs, code);
  std::snprintf(ofs->szPathName, sizeof ofs->szPathName, "%s", resolved.dosPath.c_str());
  DosDrive* drive = DosMachineDrive(resolved.drive);
  ofs->fFixedDisk = drive && drive->type == DosDriveType::Fixed;
  if (style & OF_PARSE) return 0;
  if (style & OF_EXIST) {
    uint8_t attributes = 0;
    if (!resolved.exists) return Fail(ofs, kDosFileNotFound);
    if (DosAttributesRead(resolved.hostPath, attributes) != kDosOk || (attributes & kDosAttrDirectory))
      return Fail(ofs, kDosFileNotFound);
    return 1;
  }
  if (style & OF_DELETE) {
    if (uint16_t code = DosDelete(resolved.dosPath.c_str())) return Fail(ofs, code);
    return 1;
  }
  HFILE file = 0;
  uint16_t code = (style & OF_CREATE)
                      ? DosCreateFile(resolved.dosPath.c_str(), 0, &file)
                      : DosOpenFile(resolved.dosPath.c_str(), static_cast<BYTE>(style & kOpenModeMask), &file);
  if (code != kDosOk) return Fail(ofs, code);
  return file;
}
