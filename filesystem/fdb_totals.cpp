// Totals of a selection: sizes and counts, directories counted with everything below them,
// and the sizing mode of the copy engine's space check.
#include <algorithm>

#include "filesystem/fdb_internal.h"

namespace {

constexpr WORD kFunctionTotals = 913;
constexpr uint64_t kMaxWord = 0xFFFF;
constexpr uint64_t kMaxDword = 0xFFFFFFFFu;

struct Totals {
  uint64_t size = 0;
  uint64_t entries = 0;
  uint64_t notes = 0;
  uint64_t notedDirectories = 0;
  uint32_t unreadable = 0;
};

void Walk(LPFDBINSTANCE instance, Totals& totals);

// Reads a selected directory and totals everything below it. FALSE when it, or anything
// below it, could not be read completely.
bool TotalDirectory(LPFDBINSTANCE instance, FdbEntry& entry, Totals& totals) {
  char path[FDB_PATH_SIZE];
  if (!FdbJoinPath(instance->path, entry.name, path)) {
    entry.totalsKnown = FDB_TOTALS_UNKNOWN;
    ++totals.unreadable;
    return false;
  }
  // The whole folder, part after part: the view's listing limit is no limit of the totals.
  Totals sub;
  bool complete = true;
  char after[FDB_NAME_SIZE] = "";
  for (bool more = true; more;) {
    WORD code = 0;
    FdbSetSortOnCreate(FALSE);
    LPFDBINSTANCE below = FdbCreateInstanceAfter(path, "*.*", after, &code);
    FdbSetSortOnCreate(TRUE);
    if (!below) {
      if (after[0] == '\0') {
        entry.totalsKnown = FDB_TOTALS_UNKNOWN;
        ++totals.unreadable;
        return false;
      }
      complete = false;  // a later part could not be read
      break;
    }
    LPOFDBSELECTBYNAME(below, "*.*", 1, 1);
    Walk(below, sub);
    more = FdbContinuation(below, after) != FALSE;
    LPOFDBDELETEINSTANCE(below);
  }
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

void Walk(LPFDBINSTANCE instance, Totals& totals) {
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
    if (FdbIsDirectory(entry)) {
      if (entry.totalsKnown == FDB_TOTALS_UNKNOWN || state.sizingOn) {
        TotalDirectory(instance, entry, totals);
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

uint64_t FdbGetTotalSelected64(LPFDBINSTANCE instance, uint64_t* entries, uint64_t* notes,
                               uint64_t* notedDirectories, uint32_t* unreadable) {
  FdbCheckInstance(instance, FDB_UNIT_ENTRY, kFunctionTotals, 1, 2);
  if (!entries) FsAbnormality(FDB_UNIT_ENTRY, kFunctionTotals, 3);
  if (!notes) FsAbnormality(FDB_UNIT_ENTRY, kFunctionTotals, 4);
  if (!notedDirectories) FsAbnormality(FDB_UNIT_ENTRY, kFunctionTotals, 5);
  Totals totals;
  Walk(instance, totals);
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
