// The change-update tracker's bracket and its notices: which notices count (those inside an
// open bracket), whether they touched the view panel's current directory or its drive, and
// the list of changed directories kept while the tree view is active.
#include "filesystem/cu_track.h"

#include <cctype>

#include "filesystem/cu_internal.h"
#include "filesystem/fdb_instance.h"
#include "filesystem/fs_abnormal.h"
#include "win_kernel.h"

namespace {

constexpr WORD kCheckNested = 1;
constexpr WORD kCheckLake = 3;
constexpr WORD kCheckRecord = 1;
constexpr WORD kCheckNoBackslash = 1;

// Drive letters and path text compare without regard to case: DOS names are the same
// whatever case a caller spelt them in.
bool SameLetter(char first, char second) {
  return std::toupper(static_cast<unsigned char>(first)) == std::toupper(static_cast<unsigned char>(second));
}

// Whether the first `length` characters of `path` are exactly `directory`.
bool PrefixIsDirectory(LPCSTR path, int length, LPCSTR directory) {
  for (int i = 0; i < length; ++i)
    if (directory[i] == '\0' || !SameLetter(path[i], directory[i])) return false;
  return directory[length] == '\0';
}

// The length of the parent part of `path`: the characters before its last backslash.
int ParentLength(LPCSTR path) {
  int parent = -1;
  for (int i = 0; path[i] != '\0'; ++i)
    if (path[i] == '\\') parent = i;
  if (parent < 0) FsAbnormality(CU_UNIT, CU_FN_NOTE, kCheckNoBackslash);
  return parent;
}

// Whether `path` names the current directory or one of its ancestors.
bool HoldsCurrentDirectory(LPCSTR path, LPCSTR current) {
  int i = 0;
  for (; path[i] != '\0'; ++i)
    if (current[i] == '\0' || !SameLetter(path[i], current[i])) return false;
  return current[i] == '\0' || current[i] == '\\';
}

void NoteTouched(CuState& state, LPCSTR path, int parentLength, bool goneDirectory) {
  // A current directory that was removed or renamed, itself or with an ancestor, cannot be
  // kept as it is: the view reads it again like one whose entries changed.
  const bool touchesCurrent = PrefixIsDirectory(path, parentLength, state.currentPath) ||
                              (goneDirectory && HoldsCurrentDirectory(path, state.currentPath));
  if (!state.directoryTouched && touchesCurrent) {
    state.directoryTouched = TRUE;
    state.driveTouched = TRUE;
  }
  if (!state.driveTouched && SameLetter(path[0], state.currentPath[0])) state.driveTouched = TRUE;
}

void AppendRecord(CuState& state, LPCSTR path, int parentLength, WORD kind) {
  const HDROPLET drop = LPOMEMALLOCDROP(state.lake, sizeof(CUChangeRecord));
  if (drop == 0) FsAbnormality(CU_UNIT, CU_FN_RECORD, kCheckRecord);
  auto* record = static_cast<CUChangeRecord*>(LPOMEMLOCKDROP(drop));
  if (record == nullptr) FsAbnormality(CU_UNIT, CU_FN_RECORD, kCheckRecord);
  *record = CUChangeRecord{};
  lstrcpyn(record->path, path, CU_PATH_SIZE);
  if (kind == CU_KIND_RENAMED) lstrcpyn(record->newName, state.pendingNewName, CU_NAME_SIZE);
  // A path cut to the record's size keeps a parent length that points inside it.
  const int kept = lstrlen(record->path);
  record->parentLength = static_cast<WORD>(parentLength < kept ? parentLength : kept);
  record->kind = kind;
  record->ownHandle = drop;
  record->previous = state.last;
  if (state.last != nullptr)
    state.last->next = record;
  else
    state.first = record;
  state.last = record;
}

}  // namespace

CuState& Cu(void) {
  static CuState state = [] {
    CuState initial{};
    initial.keepHeldItem = 1;
    initial.reopenAllowed = TRUE;
    return initial;
  }();
  return state;
}

void CuDropChangeList(void) {
  CuState& state = Cu();
  if (state.lake != 0) LPOMEMDESTROYLAKE(state.lake);
  state.lake = 0;
  state.first = nullptr;
  state.last = nullptr;
}

BOOL CUInitialize(void) { return TRUE; }

int CUTerminate(void) {
  CuDropChangeList();
  CuState& state = Cu();
  state.active = FALSE;
  state.spanned = FALSE;
  state.changed = FALSE;  // what the last bracket saw goes with the tracker
  return 1;
}

void CUBegin(WORD keepHeldItem) {
  CuState& state = Cu();
  if (state.active) FsAbnormality(CU_UNIT, CU_FN_BEGIN, kCheckNested);
  state.spanned = TRUE;
  state.changed = FALSE;
  state.keepHeldItem = keepHeldItem;
  const CuLinks& links = state.links;
  LPFDBINSTANCE instance = nullptr;
  state.savedTop = 0;
  if (links.viewInstance != nullptr) instance = links.viewInstance();
  if (links.viewTop != nullptr) state.savedTop = links.viewTop();
  if (instance == nullptr) return;

  LPOFDBGETINSTANCEPATH(instance, state.currentPath);
  state.directoryTouched = FALSE;
  state.driveTouched = FALSE;
  state.active = TRUE;
  state.reopenAllowed = TRUE;
  state.first = nullptr;
  state.last = nullptr;
  state.treeMode = links.viewShowsTree != nullptr && links.viewShowsTree();
  if (state.treeMode) {
    state.lake = LPOMEMCREATELAKE(CU_LAKE_NAME, CU_LAKE_FLAGS, CU_LAKE_DROP_FLAGS, CU_LAKE_BLOCK_SIZE);
    if (state.lake == 0) {
      state.active = FALSE;
      FsAbnormality(CU_UNIT, CU_FN_BEGIN, kCheckLake, (static_cast<DWORD>(state.lake) << 16) | state.lake);
    }
  }
}

void CUNoteChange(LPCSTR path, WORD isDirectory, WORD kind) {
  CuState& state = Cu();
  if (path == nullptr) return;
  if (state.spanned && state.listener != nullptr) state.listener(path, isDirectory, kind, state.pendingNewName);
  if (!state.active) return;
  state.changed = TRUE;
  const bool record = state.treeMode && isDirectory != 0;
  if (state.directoryTouched && state.driveTouched && !record) return;

  const int parentLength = ParentLength(path);
  NoteTouched(state, path, parentLength, isDirectory != 0 && kind != CU_KIND_CHANGED);
  if (record) AppendRecord(state, path, parentLength, kind);
}

void CUSetPendingNewName(LPCSTR name) { lstrcpyn(Cu().pendingNewName, name != nullptr ? name : "", CU_NAME_SIZE); }

void CUSuppressReopen(void) { Cu().reopenAllowed = FALSE; }

void CUSetLinks(const CuLinks* links) { Cu().links = links != nullptr ? *links : CuLinks{}; }

CUNoticeListener CUSetNoticeListener(CUNoticeListener listener) {
  CUNoticeListener previous = Cu().listener;
  Cu().listener = listener;
  return previous;
}

BOOL CUIsOpen(void) { return Cu().active; }
BOOL CUChanged(void) { return Cu().changed; }
