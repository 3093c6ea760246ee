// The subfolder probes behind DosHasSubdirectory and DosEnumSubdirectories: a tree that
// shows which folders can be opened further asks the first of every folder it shows, and a
// search through a drive asks the second of every folder it passes, so neither may cost a
// listing with the status of every entry.
#include "dos/dos_probe.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "dos/dos_attr.h"
#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "win_dos.h"

// Reading ends at the first subfolder. The optional count takes in hidden names and the entry that
// ended the search, but not "." and "..".
bool DosProbeSubfolder(const std::string& hostFolder, size_t* entriesRead) {
  if (entriesRead != nullptr) *entriesRead = 0;
  DIR* dir = opendir(hostFolder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (entriesRead != nullptr) ++*entriesRead;
    if (DosDirectoryHidesName(entry->d_name)) continue;
    if (entry->d_type == DT_DIR) {
      found = true;
    } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      // The directory entry alone does not settle these two types. The flags of 0 make the status
      // follow links, so a link to a folder counts and a broken link is passed over.
      struct stat info {};
      found = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
  }
  closedir(dir);
  return found;
}

bool DosProbeSubfolders(const std::string& hostFolder, uint16_t mask, std::vector<std::string>& dosNames) {
  dosNames.clear();
  DIR* dir = opendir(hostFolder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::string> hostNames;
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (DosDirectoryHidesName(entry->d_name)) continue;
    // Plain files are dropped by entry type, without a status call. Real folders do need one here,
    // because their attributes are worked out from it.
    if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, 0) != 0 || !S_ISDIR(info.st_mode)) continue;
    const uint8_t selective = kDosAttrHidden | kDosAttrSystem;
    // A hidden or system folder is kept only if the mask allows each such bit it has. With a mask
    // of 0 both kinds are left out; a folder that is hidden and system stays out when only hidden
    // is asked for.
    if ((DosAttributesOf(hostFolder + "/" + entry->d_name, info) & selective & ~mask) != 0) continue;
    hostNames.emplace_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& hostName : hostNames) {
    std::string dosName = DosDirectoryNameOf(hostFolder, hostName);
    // An entry without a DOS name cannot be reached by a DOS path, so it is not reported.
    if (!dosName.empty()) dosNames.push_back(std::move(dosName));
  }
  // readdir gives no fixed order; sorting makes the result repeatable.
  std::sort(dosNames.begin(), dosNames.end());
  return true;
}

EXPORT WORD DosEnumSubdirectories(LPCSTR path, WORD attributes, DosNameProc proc, LPARAM data) {
  if (path == nullptr || proc == nullptr) return DosFail(kDosInvalidData);
  DosParsedPath parsed;
  if (int code = DosParsePath(path, false, parsed)) return DosFail(static_cast<uint16_t>(code));
  std::string folder;
  if (int code = DosWalkFolders(parsed, parsed.components.size(), folder)) return DosFail(static_cast<uint16_t>(code));
  std::vector<std::string> names;
  if (!DosProbeSubfolders(folder, attributes, names)) return DosFail(kDosPathNotFound);
  // The names are complete and the directory is closed before the first callback, so the callback
  // may itself change the folder. A zero return ends the listing early, and the call still
  // succeeds.
  for (const std::string& name : names)
    if (!proc(name.c_str(), data)) break;
  return DosFail(kDosOk);
}

EXPORT WORD DosHasSubdirectory(LPCSTR path, BOOL* has) {
  if (path == nullptr || has == nullptr) return DosFail(kDosInvalidData);
  *has = FALSE;
  DosParsedPath parsed;
  // The answer is already FALSE here, so it is set even when the path turns out to be bad.
  if (int code = DosParsePath(path, false, parsed)) return DosFail(static_cast<uint16_t>(code));
  std::string folder;
  if (int code = DosWalkFolders(parsed, parsed.components.size(), folder)) return DosFail(static_cast<uint16_t>(code));
  *has = DosProbeSubfolder(folder) ? TRUE : FALSE;
  // A folder that was walked to but cannot be opened for reading gives FALSE with success, whereas
  // DosEnumSubdirectories answers path not found.
  return DosFail(kDosOk);
}
