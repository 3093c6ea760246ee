// The profile (settings file) functions behind win_profile.h, for the platform's own use:
// the same rules on a file named by its host path (the machine's files, tests), and the
// store that reads, caches and rewrites the files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kernel/ini_document.h"
#include "win_types.h"

struct DosDrive;

// The file a profile call works on.
struct ProfileTarget {
  std::string hostPath;       // empty: the name did not resolve (reads give defaults, writes fail)
  std::string name;           // as messages show it: the DOS path, else the host path
  DosDrive* drive = nullptr;  // the DOS drive holding it; its protection and faults apply
};

// A target for a file named by a DOS path; a bare name (no drive, no '\' or '/') lies in
// the Windows directory. The target is unresolved when the path does not resolve.
ProfileTarget ProfileTargetFromDos(const char* fileName);
// A target for a host file outside the DOS view: no drive rules apply.
ProfileTarget ProfileTargetFromHost(const std::string& hostPath);

// GetPrivateProfileString, GetPrivateProfileInt and WritePrivateProfileString on `target`.
int ProfileGetString(const ProfileTarget& target, LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, int size);
int ProfileGetInt(const ProfileTarget& target, LPCSTR section, LPCSTR key, int fallback);
BOOL ProfileWriteString(const ProfileTarget& target, LPCSTR section, LPCSTR key, LPCSTR value);

// --- the store -----------------------------------------------------------------------

// Files above this size are read only up to it, and never rewritten (that would lose the
// rest).
constexpr uint64_t kProfileMaxFileBytes = 16u << 20;

enum class ProfileFileState : uint8_t { Present, Missing, Unreadable, TooLarge };

struct ProfileSnapshot {
  std::shared_ptr<const IniDocument> document;  // never null; empty when not Present
  std::shared_ptr<const IniIndex> index;        // never null; of `document`
  ProfileFileState state = ProfileFileState::Missing;
};

// The file's current content: from the cache when the file is unchanged since it was read,
// else read. The first bad line of a file is reported on standard error once for as long
// as the file's bad lines stay the same.
ProfileSnapshot ProfileStoreRead(const ProfileTarget& target);

// Edits the file under the store's lock: `edit` gets a copy of the current content and
// says whether it changed anything; a change is written aside and renamed over the file.
// False when the file may not or could not be written; the file is then as it was.
enum class ProfileEditResult : uint8_t { Unchanged, Changed };
bool ProfileStoreEdit(const ProfileTarget& target, const std::function<ProfileEditResult(IniDocument&)>& edit);

// Drops every cached file (the machine was closed, or a test starts afresh); the next read
// of each file goes to the file.
void ProfileStoreForget();
