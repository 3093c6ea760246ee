// The profile functions of the API: files named by DOS paths (a bare name in the Windows
// directory), WIN.INI, and the targets the internal entries work on.
#include <cstring>

#include "kernel/profile.h"
#include "kernel/profile_dos_link.h"
#include "win_profile.h"

namespace {

constexpr char kWinIniName[] = "WIN.INI";

bool IsBareName(const char* name) {
  return std::strchr(name, ':') == nullptr && std::strchr(name, '\\') == nullptr && std::strchr(name, '/') == nullptr;
}

ProfileTarget WinIni() {
  std::string directory = ProfileWindowsDirectory();
  if (directory.back() != '\\') directory += '\\';
  return ProfileTargetFromDos((directory + kWinIniName).c_str());
}

}  // namespace

ProfileTarget ProfileTargetFromDos(const char* fileName) {
  ProfileTarget target;
  if (!fileName || !*fileName) return target;
  std::string path = fileName;
  if (IsBareName(fileName)) {
    std::string directory = ProfileWindowsDirectory();
    if (directory.back() != '\\') directory += '\\';
    path = directory + path;
  }
  target.name = path;
  DosResolvedPath resolved;
  if (ProfileResolveDos(path.c_str(), resolved) != 0 || resolved.hostPath.empty()) return target;
  target.hostPath = resolved.hostPath;
  target.name = resolved.dosPath.empty() ? path : resolved.dosPath;
  target.drive = ProfileDrive(resolved.drive);
  return target;
}

ProfileTarget ProfileTargetFromHost(const std::string& hostPath) {
  ProfileTarget target;
  target.hostPath = hostPath;
  target.name = hostPath;
  return target;
}

int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, int size,
                                   LPCSTR fileName) {
  return ProfileGetString(ProfileTargetFromDos(fileName), section, key, fallback, buffer, size);
}

int WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int fallback, LPCSTR fileName) {
  return ProfileGetInt(ProfileTargetFromDos(fileName), section, key, fallback);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  return ProfileWriteString(ProfileTargetFromDos(fileName), section, key, value);
}

int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, int size) {
  return ProfileGetString(WinIni(), section, key, fallback, buffer, size);
}

int WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int fallback) {
  return ProfileGetInt(WinIni(), section, key, fallback);
}

BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return ProfileWriteString(WinIni(), section, key, value);
}
