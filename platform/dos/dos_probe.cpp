// The subfolder probe behind DosHasSubdirectory: a tree that shows which folders can be
// opened further asks this of every folder it shows, so it must not cost a listing.
#include "dos/dos_probe.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "win_dos.h"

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
      struct stat info {};
      found = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
  }
  closedir(dir);
  return found;
}

EXPORT WORD DosHasSubdirectory(LPCSTR path, BOOL* has) {
  if (path == nullptr || has == nullptr) return DosFail(kDosInvalidData);
  *has = FALSE;
  DosParsedPath parsed;
  if (int code = DosParsePath(path, false, parsed)) return DosFail(static_cast<uint16_t>(code));
  std::string folder;
  if (int code = DosWalkFolders(parsed, parsed.components.size(), folder)) return DosFail(static_cast<uint16_t>(code));
  *has = DosProbeSubfolder(folder) ? TRUE : FALSE;
  return DosFail(kDosOk);
}
