// Totals of a selection: sizes and counts, directories counted with everything below them,
// and the sizing mode of the copy engine's space check.
#include <algorithm>
#include <cstring>
#include <vector>

#include "filesystem/fdb_internal.h"
#include "filesystem/file_layer.h"

namespace {

constexpr WORD kFunctionTotals = 913;
constexpr uint64_t kMaxWord = 0xFFFF;
constexpr uint64_t kMaxDword = 0xFFFFFFFFu;
constexpr WORD kAccessDenied = 5;              // a link leads the folder outside its drive
constexpr WORD kMaxChain = FDB_PATH_SIZE / 2;  // folders a path can name above its drive's root

struct Totals {
  uint64_t size = 0;
  uint64_t entries = 0;
  uint64_t notes = 0;
  uint64_t notedDirectories = 0;
  uint32_t unreadable = 0;
};

// The folders the walk is inside and those above the folder it started in.
using Ancestors = std::vector<DosFileIdentity>;

void Walk(LPFDBINSTANCE instance, Totals& totals, Ancestors& ancestors, size_t prefix);

// Sizing mode: the entry `name` of `folder`, whose path below the walked folder is `length`
// characters, may be the longest.
void NoteLength(LPFDBINSTANCE folder, const char* name, size_t length, bool isFolder) {
  FdbState& state = FdbGetState();
  if (!state.sizingOn) return;
  for (int kind = 0; kind <= (isFolder ? 1 : 0); ++kind) {
    if (state.sizingLongest[kind] == SIZE_MAX || length <= state.sizingLongest[kind]) continue;
    state.sizingLongest[kind] = length;
    state.sizingLongestPath[kind] = std::string(folder->path) + "\\" + name;
  }
}

// Sizing mode: what lies below the folder `path` cannot be read because no path reaches it.
void NoteTooDeep(const char* path) {
  FdbState& state = FdbGetState();
  if (!state.sizingOn) return;
  for (int kind = 0; kind < 2; ++kind) {
    if (state.sizingLongest[kind] == SIZE_MAX) continue;
    state.sizingLongest[kind] = SIZE_MAX;
    state.sizingLongestPath[kind] = path;
  }
}

// TRUE when the folder `path` may be entered: a link leads it neither outside its drive
// nor back into a folder the walk is inside (which would lead round for ever).
bool MayEnter(const char* path, const Ancestors& ancestors, DosFileIdentity& identity) {
  const WORD code = FileGetIdentity(path, &identity);
  if (code == kAccessDenied) return false;
  if (code != 0) return true;  // reading it tells what is wrong
  for (const DosFileIdentity& above : ancestors)
    if (FileSameIdentity(above, identity)) return false;
  return true;
}

// Reads a selected directory and totals everything below it. FALSE when it, or anything
// below it, could not be read completely (a folder left out counts as one not read).
bool TotalDirectory(LPFDBINSTANCE instance, FdbEntry& entry, Totals& totals, Ancestors& ancestors, size_t length) {
  char path[FDB_PATH_SIZE];
  DosFileIdentity identity{};
  if (!FdbJoinPath(instance->path, entry.name, path)) {
    NoteTooDeep(instance->path);
    entry.totalsKnown = FDB_TOTALS_UNKNOWN;
    ++totals.unreadable;
    return false;
  }
  if (!MayEnter(path, ancestors, identity)) {
    // Left out as the walks leave it out: it is not one of the entries an operation meets.
    --totals.entries;
    entry.totalsKnown = FDB_TOTALS_UNKNOWN;
    ++totals.unreadable;
    return false;
  }
  // The whole folder, part after part: the view's listing limit is no limit of the totals.
  Totals sub;
  bool complete = true;
  char after[FDB_NAME_SIZE] = "";
  ancestors.push_back(identity);
  for (bool more = true; more;) {
    WORD code = 0;
    FdbSetSortOnCreate(FALSE);
    LPFDBINSTANCE below = FdbCreateInstanceAfter(path, "*.*", after, &code);
    FdbSetSortOnCreate(TRUE);
    if (!below) {
      if (code == FILE_ERROR_PATH_TOO_LONG) NoteTooDeep(path);
      if (after[0] == '\0') {
        ancestors.pop_back();
        entry.totalsKnown = FDB_TOTALS_UNKNOWN;
        ++totals.unreadable;
        return false;
      }
      complete = false;  // a later part could not be read
      break;
    }
    LPOFDBSELECTBYNAME(below, "*.*", 1, 1);
    Walk(below, sub, ancestors, length);
    more = FdbContinuation(below, after) != FALSE;
    LPOFDBDELETEINSTANCE(below);
  }
  ancestors.pop_back();
  complete = complete && sub.unreadable == 0;
  totals.size += sub.size;
  totals.entries += sub.entries;
  totals.notes += sub.notes;
  totals.notedDirectories += sub.notedDirectories;
  totals.unreadable += sub.unreadable + (complete || sub.unreadable ? 0 : 1);
  entry.size = sub.size;
  entry.entriesBelow = static_cast<DWORD>(std::min(sub.entries, kMaxDword));
  entry.notesBelow = static_cast<DWORD>(std::min(sub.notes, kMaxDword));
  entry.notedDirsBelow = static_cast<DWORD>(std::min(sub.notedDirectories, kMaxDword));
  entry.totalsKnown = complete ? FDB_TOTALS_KNOWN : FDB_TOTALS_UNKNOWN;
  return complete;
}

void Walk(LPFDBINSTANCE instance, Totals& totals, Ancestors& ancestors, size_t prefix) {
  FdbState& state = FdbGetState();
  totals.size += instance->selectedSize;
  totals.entries += instance->selectedCount;
  if (instance->notedCount) {
    totals.notes += instance->notedCount;
    totals.notedDirectories += 1;
  }
  WORD count = FdbEntryCount(instance);
  for (WORD position = 0; position < count; ++position) {
    FdbEntry& entry = instance->entries[instance->order[position]];
    if (!entry.selection) continue;
    const size_t length = prefix + 1 + std::strlen(entry.name);  // "\\NAME" more
    NoteLength(instance, entry.name, length, FdbIsDirectory(entry));
    if (FdbIsDirectory(entry)) {
      if (entry.totalsKnown == FDB_TOTALS_UNKNOWN || state.sizingOn) {
        TotalDirectory(instance, entry, totals, ancestors, length);
      } else {
        totals.size += entry.size;
        totals.entries += entry.entriesBelow;
        totals.notes += entry.notesBelow;
        totals.notedDirectories += entry.notedDirsBelow;
      }
      continue;
    }
    if (!state.sizingOn) break;  // the files' sizes are in the selected size already
    state.sizingSectors += (entry.size + state.sizingDivisor - 1) / state.sizingDivisor;
  }
}

}  // namespace

uint64_t FdbGetTotalSelected64(LPFDBINSTANCE instance, uint64_t* entries, uint64_t* notes, uint64_t* notedDirectories,
                               uint32_t* unreadable) {
  FdbCheckInstance(instance, FDB_UNIT_ENTRY, kFunctionTotals, 1, 2);
  if (!entries) FsAbnormality(FDB_UNIT_ENTRY, kFunctionTotals, 3);
  if (!notes) FsAbnormality(FDB_UNIT_ENTRY, kFunctionTotals, 4);
  if (!notedDirectories) FsAbnormality(FDB_UNIT_ENTRY, kFunctionTotals, 5);
  Totals totals;
  // The folder and every folder above it: a link back to any of them leads round.
  Ancestors ancestors(kMaxChain);
  ancestors.resize(FileGetFolderChain(instance->path, ancestors.data(), kMaxChain));
  Walk(instance, totals, ancestors, 0);
  *entries += totals.entries;
  *notes += totals.notes;
  *notedDirectories += totals.notedDirectories;
  if (unreadable) *unreadable += totals.unreadable;
  instance->totalsIncomplete = static_cast<WORD>(std::min<uint64_t>(totals.unreadable, kMaxWord));
  return totals.size;
}

DWORD LPOFDBGETTOTALSELECTED(LPFDBINSTANCE instance, WORD* entries, WORD* notes, WORD* notedDirectories) {
  FdbCheckInstance(instance, FDB_UNIT_ENTRY, kFunctionTotals, 1, 2);
  if (!entries) FsAbnormality(FDB_UNIT_ENTRY, kFunctionTotals, 3);
  if (!notes) FsAbnormality(FDB_UNIT_ENTRY, kFunctionTotals, 4);
  if (!notedDirectories) FsAbnormality(FDB_UNIT_ENTRY, kFunctionTotals, 5);
  uint64_t wideEntries = *entries, wideNotes = *notes, wideNoted = *notedDirectories;
  uint64_t size = FdbGetTotalSelected64(instance, &wideEntries, &wideNotes, &wideNoted, nullptr);
  *entries = static_cast<WORD>(std::min(wideEntries, kMaxWord));
  *notes = static_cast<WORD>(std::min(wideNotes, kMaxWord));
  *notedDirectories = static_cast<WORD>(std::min(wideNoted, kMaxWord));
  return static_cast<DWORD>(std::min(size, kMaxDword));
}

WORD LPOFDBGETNUMBERDIRSSELECTED(LPFDBINSTANCE instance, WORD* withoutTotals) {
  if (!withoutTotals) FsAbnormality(FDB_UNIT_ENTRY, 912, 1);
  FdbCheckInstance(instance, FDB_UNIT_ENTRY, 912, 2, 3);
  *withoutTotals = 0;
  WORD selected = 0;
  for (WORD position = 0; position < instance->directoryCount; ++position) {
    const FdbEntry& entry = instance->entries[instance->order[position]];
    if (!entry.selection) continue;
    ++selected;
    if (entry.totalsKnown == FDB_TOTALS_UNKNOWN) *withoutTotals = 1;
  }
  return selected;
}
