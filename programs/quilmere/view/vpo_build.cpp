// The chain work common to the three views: rebuilding the chain along a path, opening a
// drive, cutting the chain after a link and reading it again, and bringing the lists up to
// date after an operation that stopped early.
#include <cstring>
#include <vector>

#include "filesystem/file_layer.h"
#include "filesystem/fdb_instance.h"
#include "services/path_text.h"
#include "icons/idb_database.h"
#include "view/vpo_internal.h"
#include "win_kernel.h"

namespace {

constexpr char kAllEntries[] = "*.*";
constexpr WORD kManyFiles = 150;  // icons given back under the wait cursor beyond this
constexpr WORD kAnyEntry = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY | DOS_ATTR_READONLY;

char UpperLetter(char letter) {
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool IsDriveLetter(char letter) { return letter >= 'A' && letter <= 'Z'; }

// The path of an entry below a directory of the chain (a root is "C:").
typedef PathText<FDB_PATH_SIZE> VpoPath;

LPFDBINSTANCE ReadDirectory(LPCSTR path) {
  WORD code = 0;
  return LPOFDBCREATEINSTANCE(path, kAllEntries, &code);
}

// The display position of the directory entry `name` (case-insensitive), -1 when absent.
SHORT FindDirectory(LPFDBINSTANCE instance, LPCSTR name) {
  for (WORD position = 0; position < instance->directoryCount; ++position) {
    char entryName[FDB_NAME_SIZE];
    LPOFDBGETENTRYNAME(instance, position, entryName);
    if (lstrcmpi(entryName, name) == 0) return static_cast<SHORT>(position);
  }
  return VPO_NO_ENTRY;
}

// Moves every descendant into the ancestors list (the deepest ends at the head).
void BringDescendantsForward(void) {
  VpoLinkState state;
  while (VpoPopLink(VPO_DESCENDANTS, &state)) VpoPushLink(VPO_ANCESTORS, &state);
}

bool IsRoot(LPCSTR path) { return std::strlen(path) == 2; }

}  // namespace

BOOL VpoRebuildAlongPath(LPCSTR givenPath, WORD firstTop, const VpoLinkState* kept) {
  char path[FDB_PATH_SIZE];
  const bool wellFormed = VpoCopyBounded(givenPath, path, sizeof path) && std::strlen(path) >= 2 &&
                          IsDriveLetter(UpperLetter(path[0])) && path[1] == ':' && (path[2] == '\0' || path[2] == '\\');
  char keptPath[FDB_PATH_SIZE] = "";
  if (kept != nullptr) LPOFDBGETINSTANCEPATH(kept->instance, keptPath);
  // Gives back the caller's lock on the kept instance unless it becomes a link again.
  const auto releaseKept = [kept]() {
    if (kept != nullptr) LPOFDBDELETEINSTANCE(kept->instance);
  };
  if (!wellFormed) {
    releaseKept();
    return FALSE;
  }
  path[0] = UpperLetter(path[0]);
  if (!LPOVPOISDRIVEREADY(static_cast<BYTE>(path[0]))) {
    releaseKept();
    return FALSE;
  }
  VpoWaitCursor wait(path[0]);

  // Each directory of the path in turn: the kept instance stands for its own directory.
  bool keptUsed = false;
  const auto open = [&](LPCSTR directory) -> LPFDBINSTANCE {
    if (kept != nullptr && !keptUsed && lstrcmpi(directory, keptPath) == 0) {
      keptUsed = true;
      return kept->instance;
    }
    return ReadDirectory(directory);
  };

  char directory[FDB_PATH_SIZE] = {path[0], ':', '\0'};
  LPFDBINSTANCE current = open(directory);
  if (current == nullptr) {
    releaseKept();
    return FALSE;
  }

  VpoCloseList(VPO_DESCENDANTS, TRUE);
  VpoCloseList(VPO_ANCESTORS, TRUE);
  VpoBatchAppend(BPOM_NEWROOT, static_cast<BYTE>(path[0]), reinterpret_cast<LPARAM>(current));

  char* rest = path + 2;
  for (;;) {
    while (*rest == '\\') ++rest;
    if (*rest == '\0') break;
    char* end = std::strchr(rest, '\\');
    if (end != nullptr) *end = '\0';
    const SHORT position = std::strlen(rest) < FDB_NAME_SIZE ? FindDirectory(current, rest) : VPO_NO_ENTRY;
    if (position == VPO_NO_ENTRY) break;
    // The path carries the name as DOS keeps it, in upper case.
    char name[FDB_NAME_SIZE];
    LPOFDBGETENTRYNAME(current, static_cast<WORD>(position), name);
    AnsiUpperBuff(name, static_cast<UINT>(std::strlen(name)));
    VpoPath child;
    if (child.SetBelow(directory, name) != PATH_OK) break;
    const LPFDBINSTANCE next = open(child);
    if (next == nullptr) break;
    LPOFDBSELECTBYINDEX(current, static_cast<WORD>(position), 1);
    const VpoLinkState parent = VpoStateOf(current, 0, position);
    VpoPushLink(VPO_ANCESTORS, &parent);
    VpoBatchAppend(BPOM_SETCOUNT, parent.selectionCount, reinterpret_cast<LPARAM>(current));
    child.CopyTo(directory, sizeof directory);
    current = next;
    if (end == nullptr) break;
    rest = end + 1;
  }

  VpoLinkState deepest;
  if (kept != nullptr && current == kept->instance) {
    deepest = *kept;
    deepest.openEntry = VPO_NO_ENTRY;
    VpoRecount(&deepest);
  } else {
    deepest = VpoStateOf(current, firstTop, VPO_NO_ENTRY);
    if (!keptUsed) releaseKept();
  }
  VpoPushLink(VPO_ANCESTORS, &deepest);
  if (deepest.selectionCount != 0)
    VpoBatchAppend(BPOM_SETCOUNT, deepest.selectionCount, reinterpret_cast<LPARAM>(current));
  FileSetDriveDirectory(directory);
  VpoBatchSend();
  return TRUE;
}

BOOL VpoSelectDrive(char driveLetter, char shownDrive, WORD shownTop) {
  const char letter = UpperLetter(driveLetter);
  if (!IsDriveLetter(letter)) return FALSE;
  char path[FILE_PATH_SIZE];
  FileGetDriveDirectory(letter, path);
  return VpoRebuildAlongPath(path, UpperLetter(shownDrive) == letter ? shownTop : 0, nullptr);
}

BOOL VpoReopenLink(LPFDBINSTANCE instance) {
  const int place = VpoFindInstance(instance);
  if (place == 0) return FALSE;
  VpoLinkState state;
  if (place < 0) {
    // The links nearer the head are deeper than it: they close with the descendants.
    for (int deeper = -place - 1; deeper > 0; --deeper) {
      VpoPopLink(VPO_ANCESTORS, &state);
      VpoCloseLink(&state, TRUE);
    }
    VpoCloseList(VPO_DESCENDANTS, TRUE);
  } else {
    // The links above it move into the ancestors list; the deeper ones close.
    for (int above = place - 1; above > 0; --above) {
      VpoPopLink(VPO_DESCENDANTS, &state);
      VpoPushLink(VPO_ANCESTORS, &state);
    }
    VpoPopLink(VPO_DESCENDANTS, &state);
    VpoCloseList(VPO_DESCENDANTS, TRUE);
    VpoPushLink(VPO_ANCESTORS, &state);
  }
  VpoPopLink(VPO_ANCESTORS, &state);
  char path[FDB_PATH_SIZE];
  LPOFDBGETINSTANCEPATH(state.instance, path);
  const LPFDBINSTANCE fresh = ReadDirectory(path);
  VpoCloseLink(&state, TRUE);
  if (fresh == nullptr) {
    // Gone: the drive's root instead.
    VpoBatchSend();
    const char root[] = {path[0], ':', '\0'};
    VpoRebuildAlongPath(root, 0, nullptr);
    return TRUE;
  }
  const VpoLinkState reread = VpoStateOf(fresh, 0, VPO_NO_ENTRY);
  VpoPushLink(VPO_ANCESTORS, &reread);
  if (IsRoot(path)) VpoBatchAppend(BPOM_NEWROOT, static_cast<BYTE>(path[0]), reinterpret_cast<LPARAM>(fresh));
  FileSetDriveDirectory(path);
  VpoBatchSend();
  return TRUE;
}

BOOL VpoCurrentLink(VpoLinkState* state) {
  if (VpoDeepestDescendant(state)) return TRUE;
  return VpoReadLink(VPO_ANCESTORS, 0, state);
}

namespace {

// Whether the entry `name` of `directory` is still on the disk.
bool StillThere(LPCSTR directory, LPCSTR name) {
  VpoPath path;
  if (path.SetBelow(directory, name) != PATH_OK) return true;
  FileFindRecord record{};
  LPOFILESETQUIET();
  return LPOFILEFINDFIRST(path, kAnyEntry, &record) == 0;
}

// The processed entries below `limit`: deselected, or (for a move) removed when they have
// left the directory. An entry the move skipped or failed on is still there and only loses
// its selection, so the view never hides a file that was not moved.
void ApplyProcessed(LPFDBINSTANCE instance, WORD limit, BOOL remove) {
  if (!remove) {
    LPOFDBDESELECTRANGE(instance, limit, 0);
    return;
  }
  struct Gone {
    char name[FDB_NAME_SIZE];
    WORD isDirectory;
  };
  std::vector<Gone> gone(instance->selectedCount + 1u);
  WORD goneCount = 0;
  for (SHORT position = LPOFDBGETFIRSTSELECTEDINDEX(instance); position != VPO_NO_ENTRY && position < limit;
       position = LPOFDBGETNEXTSELECTEDINDEX(instance)) {
    Gone& entry = gone[goneCount];
    LPOFDBGETENTRYNAME(instance, static_cast<WORD>(position), entry.name);
    BYTE attribute = 0;
    WORD selection = 0;
    LPOFDBGETENTRYATTRIBUTES(instance, static_cast<WORD>(position), &attribute, &selection);
    entry.isDirectory = (attribute & DOS_ATTR_DIRECTORY) ? 1 : 0;
    if (!StillThere(instance->path, entry.name)) ++goneCount;
  }
  LPOFDBDESELECTRANGE(instance, limit, 0);
  if (goneCount != 0) {
    LPOFDBBEGINALTERINSTANCE(instance);
    for (WORD i = 0; i < goneCount; ++i) {
      WORD selection = 0;
      LPOFDBREMOVEFILEFROMINSTANCE(gone[i].name, &selection, gone[i].isDirectory);
    }
    LPOFDBENDALTERINSTANCE();
  }
}

}  // namespace

void VpoApplyProcessed(VpoLinkState* state, WORD limit, BOOL remove, LPCSTR nextPath) {
  const LPFDBINSTANCE instance = state->instance;
  const WORD before = state->selectionCount;
  ApplyProcessed(instance, limit, remove);
  if (remove && state->openEntry != VPO_NO_ENTRY) {
    // Removal renumbers the entries: the open entry is found again by its name.
    const char* slash = nextPath != nullptr ? std::strrchr(nextPath, '\\') : nullptr;
    state->openEntry = slash != nullptr ? FindDirectory(instance, slash + 1) : VPO_NO_ENTRY;
  }
  if (state->top > limit) state->top = limit;
  VpoRecount(state);
  if (state->selectionCount != before)
    VpoTellBundle(BPOM_REMOVE, state->selectionCount, reinterpret_cast<LPARAM>(instance));
}

void VpoProcessedUpTo(LPFDBINSTANCE instance, WORD limit, BOOL remove) {
  const int place = VpoFindInstance(instance);
  if (place == 0) {
    // Not shown any more: the current path again, its directory kept.
    VpoLinkState current;
    if (!VpoCurrentLink(&current)) return;
    char path[FDB_PATH_SIZE];
    LPOFDBGETINSTANCEPATH(current.instance, path);
    BringDescendantsForward();
    VpoReadLink(VPO_ANCESTORS, 0, &current);
    LPOFDBLOCKINSTANCE(current.instance);
    VpoRebuildAlongPath(path, current.top, &current);
    return;
  }
  // The next link is nearer the head in the ancestors list, further from it in the
  // descendants list.
  const VpoList list = place > 0 ? VPO_DESCENDANTS : VPO_ANCESTORS;
  const WORD index = static_cast<WORD>((place > 0 ? place : -place) - 1);
  VpoLinkState state;
  VpoReadLink(list, index, &state);
  VpoLinkState next;
  const bool hasNext = list == VPO_ANCESTORS ? index > 0 && VpoReadLink(list, static_cast<WORD>(index - 1), &next)
                                             : VpoReadLink(list, static_cast<WORD>(index + 1), &next);
  VpoApplyProcessed(&state, limit, remove, hasNext ? next.instance->path : nullptr);
  VpoWriteLink(list, index, &state);
}

void VPOReleaseEntryIcons(LPFDBINSTANCE instance) {
  if (instance == nullptr || instance->lastPosition == FDB_NO_POSITION) return;
  const bool many = instance->fileCount > kManyFiles;
  HCURSOR previous = 0;
  if (many) previous = LPOVPOSETWAITCURSOR(static_cast<BYTE>(instance->path[0]));
  for (WORD position = instance->directoryCount; position <= instance->lastPosition; ++position) {
    HCURSOR cursor = 0;
    HICON icon = 0;
    LPOFDBGETCURSORANDICON(instance, position, &cursor, &icon);
    if (icon == 0) continue;
    char name[FDB_NAME_SIZE];
    VpoPath path;
    LPOFDBGETENTRYNAME(instance, position, name);
    if (path.SetBelow(instance->path, name) == PATH_OK) LPOIDBRELEASEICON(path, icon);
    LPOFDBSETCURSORANDICON(instance, position, 0, 0);
  }
  if (many) SetCursor(previous);
}

void VPORebuildBundle(void) {
  VpoState& vpo = Vpo();
  if (vpo.mode == VPO_MODE_LIST && VpoLinkCount(VPO_DESCENDANTS) != 0) return;
  constexpr WORD kMostLinks = FDB_PATH_SIZE / 2 + 1;  // "C:" and "\x" components
  VpoLinkState displayed[kMostLinks];
  const VpoView* view = VpoActiveView();
  WORD displayedCount =
      view != nullptr && view->displayedLinks != nullptr ? view->displayedLinks(displayed, kMostLinks) : 0;
  if (displayedCount > kMostLinks) displayedCount = kMostLinks;
  // From the root: the ancestors from the tail, the displayed links, the descendants.
  std::vector<VpoLinkState> chain;
  VpoLinkState link;
  for (WORD i = VpoLinkCount(VPO_ANCESTORS); i > 0; --i)
    if (VpoReadLink(VPO_ANCESTORS, static_cast<WORD>(i - 1), &link)) chain.push_back(link);
  chain.insert(chain.end(), displayed, displayed + displayedCount);
  for (WORD i = 0; VpoReadLink(VPO_DESCENDANTS, i, &link); ++i) chain.push_back(link);
  if (chain.empty()) return;
  VpoBatchClear();
  VpoBatchAppend(BPOM_NEWROOT, static_cast<BYTE>(chain[0].instance->path[0]),
                 reinterpret_cast<LPARAM>(chain[0].instance));
  for (const VpoLinkState& each : chain)
    if (each.selectionCount != 0)
      VpoBatchAppend(BPOM_SETCOUNT, each.selectionCount, reinterpret_cast<LPARAM>(each.instance));
  VpoBatchSend();
}
