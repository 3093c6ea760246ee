// The entry walk: every selected entry of a directory instance and, recursively, everything
// below the selected directories, in pre-order (a directory before its contents) or
// post-order (after them). One walk at a time; its state lives in a Drop of "CPLake",
// locked from the first entry until the walk ends or is abandoned.
//
// Each level iterates its own instance by position, so the instances' own
// next-selected cursors are left to their owners.
#include <cstring>

#include "filesystem/file_layer.h"
#include "filesystem/fs_abnormal.h"
#include "operations/cp_internal.h"
#include "win_kernel.h"

namespace {

constexpr WORD kCheckNullInstance = 1;  // 232/2301: also "level limit" in the original numbering
constexpr WORD kCheckActive = 2;
constexpr char kNotesDirectory[] = "\\QUILMERE\\NOTES\\";
constexpr size_t kDriveLength = 2;  // "C:"
constexpr BYTE kDirectoryBit = 0x10;
constexpr WORD kSecondsMask = 0x001F;
constexpr WORD kDosAccessDenied = 5;  // a link leads the folder outside its drive

struct Outputs {
  LPSTR path;
  BYTE* attribute;
  WORD* noteState;
  WORD* notesDirectory;
  DWORD* dateTime;
  DWORD* size;
  LPSTR relativePath;
};

CpWalk& Walk() { return *CpGetState().walk; }

const FdbEntry& EntryOf(LPFDBINSTANCE instance, WORD position) { return instance->entries[instance->order[position]]; }

WORD EntryCount(LPFDBINSTANCE instance) {
  return instance->lastPosition == FDB_NO_POSITION ? 0 : static_cast<WORD>(instance->lastPosition + 1);
}

// The first selected position after `after` (FDB_NO_POSITION: from the start), or
// FDB_NO_POSITION when there is none.
WORD NextSelected(LPFDBINSTANCE instance, WORD after) {
  const WORD count = EntryCount(instance);
  for (WORD p = after == FDB_NO_POSITION ? 0 : static_cast<WORD>(after + 1); p < count; ++p)
    if (EntryOf(instance, p).selection != 0) return p;
  return FDB_NO_POSITION;
}

bool IsDirectory(const FdbEntry& entry) { return (entry.attribute & kDirectoryBit) != 0; }

bool Append(char* out, const char* text) {
  const size_t used = std::strlen(out);
  const size_t more = std::strlen(text);
  if (used + more >= CP_PATH_SIZE) return false;
  std::memcpy(out + used, text, more + 1);
  return true;
}

WORD InNotesDirectory(const char* levelPath) {
  return std::strlen(levelPath) > kDriveLength && lstrcmpi(levelPath + kDriveLength, kNotesDirectory) == 0 ? 1 : 0;
}

DWORD StampOf(const FdbEntry& entry) { return (static_cast<DWORD>(entry.date) << 16) | (entry.time & ~kSecondsMask); }

bool Activate() {
  CpState& state = CpGetState();
  state.walk = static_cast<CpWalk*>(LPOMEMLOCKDROP(state.walkDrop));
  std::memset(state.walk, 0, sizeof(CpWalk));
  state.walk->active = 1;
  state.walk->reached = -1;
  return true;
}

void Deactivate() {
  CpState& state = CpGetState();
  if (state.walk == nullptr) return;
  state.walk->active = 0;
  state.walk = nullptr;
  MemUnlockDropQuiet(state.walkDrop);
}

// Cuts the relative path back by its last component ("\A\B\" -> "\A\").
void CutRelative() {
  char* relative = Walk().relative;
  size_t length = std::strlen(relative);
  if (length < 2 || relative[length - 1] != '\\') FsAbnormality(CP_UNIT_WALK, CP_FN_POP, 3);
  length -= 1;
  while (length > 0 && relative[length - 1] != '\\') --length;
  relative[length] = '\0';
}

// Deletes the top level's instance and drops the level.
void PopLevel() {
  CpWalk& walk = Walk();
  if (walk.depth == 0) FsAbnormality(CP_UNIT_WALK, CP_FN_POP, 1);
  CpLevel& level = walk.levels[walk.depth];
  if (level.instance != nullptr && LPOFDBDELETEINSTANCE(level.instance) == 0) FsAbnormality(CP_UNIT_WALK, CP_FN_POP, 2);
  level.instance = nullptr;
  walk.depth = static_cast<WORD>(walk.depth - 1);
  CutRelative();
}

// Abandons the walk because `folder` could not be read (or lies too deep to be walked).
WORD GiveUp(const char* folder) {
  char failed[CP_PATH_SIZE];
  lstrcpyn(failed, folder, CP_PATH_SIZE);
  CpWalkAbandon();
  CpWalk& walk = *static_cast<CpWalk*>(LPOMEMLOCKDROP(CpGetState().walkDrop));
  lstrcpyn(walk.failedPath, failed, CP_PATH_SIZE);
  MemUnlockDropQuiet(CpGetState().walkDrop);
  return CP_WALK_UNREADABLE;
}

// The identity of the folder `path` (a root as "C:"): 0, or the file layer's code.
WORD FolderIdentity(const char* path, DosFileIdentity* identity) {
  char folder[CP_PATH_SIZE];
  lstrcpyn(folder, path, CP_PATH_SIZE);
  if (std::strlen(folder) == kDriveLength && !Append(folder, "\\")) return FILE_ERROR_PATH_TOO_LONG;
  return FileGetIdentity(folder, identity);
}

// What the walk knows of a directory before it enters it.
struct Entering {
  DosFileIdentity identity{};
  WORD identified = 0;
};

// TRUE when the directory at `position` of the top level is left out: a link leads it
// outside its drive, or into a folder the walk is already inside (which would lead round
// for ever). It is counted, so that the user is told at the end of the walk.
bool LeftOut(WORD position, Entering& entering) {
  CpWalk& walk = Walk();
  const CpLevel& level = walk.levels[walk.depth];
  const FdbEntry& entry = EntryOf(level.instance, position);
  if (!IsDirectory(entry)) return false;
  char path[CP_PATH_SIZE];
  lstrcpyn(path, level.path, CP_PATH_SIZE);
  if (!Append(path, entry.name)) return false;  // the walk gives up on it as before
  const WORD code = FolderIdentity(path, &entering.identity);
  bool out = code == kDosAccessDenied;
  if (code == 0) {
    entering.identified = 1;
    for (WORD depth = 0; depth <= walk.depth && !out; ++depth)
      out = walk.levels[depth].identified != 0 && FileSameIdentity(walk.levels[depth].identity, entering.identity);
    for (WORD above = 0; above < walk.aboveCount && !out; ++above)
      out = FileSameIdentity(walk.above[above], entering.identity);
  }
  if (!out) return false;
  if (walk.skipped++ == 0) lstrcpyn(walk.skippedPath, path, CP_PATH_SIZE);
  return true;
}

// At the end of a walk: the user learns what was left out.
void TellLeftOut() {
  const CpWalk& walk = Walk();
  if (walk.skipped == 0 || CpGetState().walkQuiet) return;
  char shown[CP_PATH_SIZE];
  CpAbbreviate(walk.skippedPath, shown);
  if (walk.skipped == 1)
    CpAsk(IDS_CP_TITLE_LEFT_OUT, IDS_CP_LEFT_OUT, static_cast<LPCSTR>(shown));
  else
    CpAsk(IDS_CP_TITLE_LEFT_OUT, IDS_CP_LEFT_OUT_MORE, static_cast<LPCSTR>(shown), static_cast<UINT>(walk.skipped - 1));
}

// A part of the folder `path` (no trailing backslash): its entries after `after`, every one
// selected. Null when it cannot be read.
LPFDBINSTANCE ReadPart(const char* path, const char* after) {
  WORD code = 0;
  LPFDBINSTANCE instance = FdbCreateInstanceAfter(path, "*.*", after, &code);
  if (instance == nullptr) return nullptr;
  // Every entry selected, position by position: selecting by name would replace the
  // program's registered wildcard.
  for (WORD p = 0; p < EntryCount(instance); ++p) LPOFDBSELECTBYINDEX(instance, p, 1);
  return instance;
}

// When the inner level's part is done and its folder holds more than one instance lists,
// puts the next part in its place: TRUE then, with the level at its start. A part that
// cannot be read ends the level as its end would (`unreadable` says so).
bool NextPart(CpLevel& level, bool& unreadable) {
  char after[FDB_NAME_SIZE];
  if (level.instance == nullptr || !FdbContinuation(level.instance, after)) return false;
  char path[CP_PATH_SIZE];
  lstrcpyn(path, level.path, CP_PATH_SIZE);
  const size_t length = std::strlen(path);
  if (length > 0 && path[length - 1] == '\\') path[length - 1] = '\0';
  LPFDBINSTANCE next = ReadPart(path, after);
  if (next == nullptr) {
    unreadable = true;
    return false;
  }
  if (LPOFDBDELETEINSTANCE(level.instance) == 0) FsAbnormality(CP_UNIT_WALK, CP_FN_POP, 2);
  level.instance = next;
  level.position = FDB_NO_POSITION;
  return true;
}

// Pushes a level for the directory `entry` of the top level (its full path `path`).
// FALSE when the walk had to be given up.
bool PushLevel(const FdbEntry& entry, const char* path, const Entering& entering) {
  CpWalk& walk = Walk();
  if (walk.depth + 1 > CP_MAX_DEPTH) return false;
  char levelPath[CP_PATH_SIZE];
  lstrcpyn(levelPath, path, CP_PATH_SIZE);
  char relative[CP_PATH_SIZE];
  lstrcpyn(relative, walk.relative, CP_PATH_SIZE);
  if (!Append(levelPath, "\\") || !Append(relative, entry.name) || !Append(relative, "\\")) return false;
  LPFDBINSTANCE instance = ReadPart(path, "");
  if (instance == nullptr) return false;
  walk.depth = static_cast<WORD>(walk.depth + 1);
  CpLevel& level = walk.levels[walk.depth];
  level = CpLevel{};
  level.instance = instance;
  level.start = 1;
  level.position = FDB_NO_POSITION;
  level.identity = entering.identity;
  level.identified = entering.identified;
  std::memcpy(level.path, levelPath, CP_PATH_SIZE);
  std::memcpy(walk.relative, relative, CP_PATH_SIZE);
  return true;
}

// Fills the outputs with the entry at `position` of level `depth`. FALSE when its path
// does not fit.
bool Describe(WORD depth, WORD position, const Outputs& out, char* fullPath) {
  CpWalk& walk = Walk();
  const CpLevel& level = walk.levels[depth];
  const FdbEntry& entry = EntryOf(level.instance, position);
  lstrcpyn(fullPath, level.path, CP_PATH_SIZE);
  if (!Append(fullPath, entry.name)) return false;
  char relative[CP_PATH_SIZE];
  lstrcpyn(relative, walk.relative, CP_PATH_SIZE);
  if (!Append(relative, entry.name)) return false;
  if (out.path) lstrcpyn(out.path, fullPath, CP_PATH_SIZE);
  if (out.relativePath) lstrcpyn(out.relativePath, relative, CP_PATH_SIZE);
  if (out.attribute) *out.attribute = entry.attribute;
  if (out.noteState) *out.noteState = entry.noteState;
  if (out.notesDirectory) *out.notesDirectory = InNotesDirectory(level.path);
  if (out.dateTime) *out.dateTime = StampOf(entry);
  const uint64_t size = IsDirectory(entry) ? 0 : entry.size;
  if (out.size) *out.size = size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(size);
  walk.lastDate = entry.date;
  walk.lastTime = entry.time;
  walk.lastSize = size;
  return true;
}

// Pre-order: gives the entry at `position` of the top level and enters it when it is a
// directory.
WORD GivePre(WORD position, const Outputs& out, const Entering& entering) {
  CpWalk& walk = Walk();
  CpLevel& level = walk.levels[walk.depth];
  level.position = position;
  if (walk.depth == 0) walk.reached = static_cast<SHORT>(position);
  char fullPath[CP_PATH_SIZE];
  if (!Describe(walk.depth, position, out, fullPath)) return GiveUp(level.path);
  const FdbEntry& entry = EntryOf(level.instance, position);
  if (IsDirectory(entry) && !PushLevel(entry, fullPath, entering)) return GiveUp(fullPath);
  return CP_WALK_ENTRY;
}

WORD NextPre(const Outputs& out) {
  CpWalk& walk = Walk();
  for (;;) {
    CpLevel& level = walk.levels[walk.depth];
    const WORD position = NextSelected(level.instance, level.start != 0 ? FDB_NO_POSITION : level.position);
    level.start = 0;
    if (position != FDB_NO_POSITION) {
      Entering entering;
      if (!LeftOut(position, entering)) return GivePre(position, out, entering);
      level.position = position;
      continue;
    }
    if (walk.depth == 0) {
      TellLeftOut();
      Deactivate();
      return CP_WALK_END;
    }
    bool unreadable = false;
    if (NextPart(level, unreadable)) {
      level.start = 1;
      continue;
    }
    if (unreadable) return GiveUp(level.path);
    PopLevel();
  }
}

WORD NextPost(const Outputs& out);

// Post-order: from the entry at `position` of the top level, enters directories until a
// file or an empty directory is reached, and gives that.
WORD DescendPost(WORD position, const Outputs& out) {
  CpWalk& walk = Walk();
  for (;;) {
    CpLevel& level = walk.levels[walk.depth];
    Entering entering;
    if (LeftOut(position, entering)) {
      level.position = position;
      position = NextSelected(level.instance, position);
      if (position == FDB_NO_POSITION) return NextPost(out);
      continue;
    }
    level.position = position;
    if (walk.depth == 0) walk.reached = static_cast<SHORT>(position);
    char fullPath[CP_PATH_SIZE];
    const FdbEntry& entry = EntryOf(level.instance, position);
    if (!IsDirectory(entry)) {
      if (!Describe(walk.depth, position, out, fullPath)) return GiveUp(level.path);
      return CP_WALK_ENTRY;
    }
    // The directory's own figures are kept in the level made for it.
    BYTE attribute = 0;
    WORD noteState = 0, notesDirectory = 0;
    DWORD dateTime = 0, size = 0;
    const Outputs saved{nullptr, &attribute, &noteState, &notesDirectory, &dateTime, &size, nullptr};
    if (!Describe(walk.depth, position, saved, fullPath)) return GiveUp(level.path);
    if (!PushLevel(entry, fullPath, entering)) return GiveUp(fullPath);
    CpLevel& inner = walk.levels[walk.depth];
    inner.attribute = attribute;
    inner.noteState = noteState;
    inner.notesDirectory = notesDirectory;
    inner.dateTime = dateTime;
    inner.size = 0;
    inner.start = 0;
    std::memcpy(inner.savedPath, fullPath, CP_PATH_SIZE);
    position = NextSelected(inner.instance, FDB_NO_POSITION);
    if (position == FDB_NO_POSITION) return NextPost(out);  // an empty directory: give it
  }
}

WORD NextPost(const Outputs& out) {
  CpWalk& walk = Walk();
  CpLevel& level = walk.levels[walk.depth];
  WORD position = NextSelected(level.instance, level.position);
  bool unreadable = false;
  if (position == FDB_NO_POSITION && walk.depth > 0 && NextPart(level, unreadable))
    position = NextSelected(level.instance, FDB_NO_POSITION);
  if (unreadable) return GiveUp(level.path);
  if (position != FDB_NO_POSITION) return DescendPost(position, out);
  if (walk.depth == 0) {
    TellLeftOut();
    Deactivate();
    return CP_WALK_END;
  }
  // The level is done: its directory follows its contents. The parent's instance still
  // holds the directory's entry at the parent level's position.
  PopLevel();
  char fullPath[CP_PATH_SIZE];
  if (!Describe(walk.depth, walk.levels[walk.depth].position, out, fullPath))
    return GiveUp(walk.levels[walk.depth].path);
  return CP_WALK_ENTRY;
}

}  // namespace

WORD CpWalkFirst(LPFDBINSTANCE instance, WORD mode, LPSTR path, BYTE* attribute, WORD* noteState, WORD* notesDirectory,
                 DWORD* dateTime, DWORD* size, LPSTR relativePath) {
  CpState& state = CpGetState();
  if (instance == nullptr) FsAbnormality(CP_UNIT_WALK, CP_FN_FIRST, kCheckNullInstance);
  if (state.walk != nullptr && state.walk->active) FsAbnormality(CP_UNIT_WALK, CP_FN_FIRST, kCheckActive);
  const WORD position = NextSelected(instance, FDB_NO_POSITION);
  if (position == FDB_NO_POSITION) return CP_WALK_END;
  char levelPath[CP_PATH_SIZE];
  lstrcpyn(levelPath, instance->path, CP_PATH_SIZE);
  if (!Append(levelPath, "\\")) {
    Activate();
    return GiveUp(instance->path);
  }
  Activate();
  CpWalk& walk = Walk();
  walk.mode = mode;
  CpLevel& level = walk.levels[0];
  level.instance = instance;
  level.start = 1;
  level.position = FDB_NO_POSITION;
  // The source folder and the folders above it, innermost first.
  DosFileIdentity chain[CP_MAX_LEVELS + 1];
  const WORD chained = FileGetFolderChain(instance->path, chain, CP_MAX_LEVELS + 1);
  level.identified = chained > 0 ? 1 : 0;
  if (chained > 0) level.identity = chain[0];
  walk.aboveCount = chained > 0 ? static_cast<WORD>(chained - 1) : 0;
  std::memcpy(walk.above, chain + 1, sizeof(DosFileIdentity) * walk.aboveCount);
  std::memcpy(level.path, levelPath, CP_PATH_SIZE);
  lstrcpyn(walk.relative, "\\", CP_PATH_SIZE);
  const Outputs out{path, attribute, noteState, notesDirectory, dateTime, size, relativePath};
  if (mode != CP_WALK_POSTORDER) return NextPre(out);
  level.start = 0;
  return DescendPost(position, out);
}

WORD CpWalkNext(LPSTR path, BYTE* attribute, WORD* noteState, WORD* notesDirectory, DWORD* dateTime, DWORD* size,
                LPSTR relativePath) {
  CpState& state = CpGetState();
  if (state.walk == nullptr || !state.walk->active) return CP_WALK_END;
  const Outputs out{path, attribute, noteState, notesDirectory, dateTime, size, relativePath};
  return state.walk->mode == CP_WALK_POSTORDER ? NextPost(out) : NextPre(out);
}

void CpWalkPop(void) {
  CpState& state = CpGetState();
  if (state.walk == nullptr || !state.walk->active || state.walk->mode != CP_WALK_PREORDER) return;
  // Only a directory given last has a level of its own to skip.
  if (state.walk->depth > 0) PopLevel();
}

void CpWalkAbandon(void) {
  CpState& state = CpGetState();
  if (state.walk == nullptr) return;
  CpWalk& walk = Walk();
  for (WORD depth = walk.depth; depth > 0; --depth) {
    CpLevel& level = walk.levels[depth];
    if (level.instance != nullptr && LPOFDBDELETEINSTANCE(level.instance) == 0) {
      Deactivate();
      FsAbnormality(CP_UNIT_WALK, CP_FN_ABANDON, 1);
    }
    level.instance = nullptr;
  }
  walk.depth = 0;
  Deactivate();
}

DWORD CpWalkLastFullStamp(void) {
  const CpWalk& walk = *static_cast<CpWalk*>(LPOMEMLOCKDROP(CpGetState().walkDrop));
  const DWORD stamp = (static_cast<DWORD>(walk.lastDate) << 16) | walk.lastTime;
  MemUnlockDropQuiet(CpGetState().walkDrop);
  return stamp;
}

uint64_t CpWalkLastSize(void) {
  const CpWalk& walk = *static_cast<CpWalk*>(LPOMEMLOCKDROP(CpGetState().walkDrop));
  const uint64_t size = walk.lastSize;
  MemUnlockDropQuiet(CpGetState().walkDrop);
  return size;
}

SHORT CpWalkReached(void) {
  const CpWalk& walk = *static_cast<CpWalk*>(LPOMEMLOCKDROP(CpGetState().walkDrop));
  const SHORT reached = walk.reached;
  MemUnlockDropQuiet(CpGetState().walkDrop);
  return reached;
}

const char* CpWalkFailedPath(void) {
  static char failed[CP_PATH_SIZE];
  const CpWalk& walk = *static_cast<CpWalk*>(LPOMEMLOCKDROP(CpGetState().walkDrop));
  lstrcpyn(failed, walk.failedPath, CP_PATH_SIZE);
  MemUnlockDropQuiet(CpGetState().walkDrop);
  return failed;
}

// --- exported -----------------------------------------------------------------------------

WORD LPOCPGETFIRSTENTRY(LPCPSOURCE source, WORD mode, LPSTR path, BYTE* attribute, WORD* noteState,
                        WORD* notesDirectory, DWORD* dateTime, DWORD* size, LPSTR relativePath) {
  if (!path || !attribute || !noteState || !notesDirectory || !dateTime || !size)
    FsAbnormality(CP_UNIT_EXPORTED, CP_FN_EXPORTED_FIRST, 2);
  LPFDBINSTANCE instance = CpSourceInstance(source, CP_UNIT_EXPORTED, CP_FN_EXPORTED_FIRST, 1);
  return CpWalkFirst(instance, mode == CP_WALK_POSTORDER ? CP_WALK_POSTORDER : CP_WALK_PREORDER, path, attribute,
                     noteState, notesDirectory, dateTime, size, relativePath);
}

WORD LPOCPGETNEXTENTRY(LPSTR path, BYTE* attribute, WORD* noteState, WORD* notesDirectory, DWORD* dateTime, DWORD* size,
                       LPSTR relativePath) {
  if (!path || !attribute || !noteState || !notesDirectory || !dateTime || !size)
    FsAbnormality(CP_UNIT_EXPORTED, CP_FN_EXPORTED_NEXT, 1);
  return CpWalkNext(path, attribute, noteState, notesDirectory, dateTime, size, relativePath);
}

WORD LPOCPPOPENTRYLEVEL(void) {
  CpWalkPop();
  return 0;
}

WORD LPOCPABORTPROCESSING(void) {
  CpWalkAbandon();
  return 0;
}
