// Sorting an instance: the nine sort types, applied to the order table only, directories
// and files as two separate runs.
#include <algorithm>

#include "filesystem/fdb_internal.h"
#include "win_kernel.h"

namespace {

constexpr WORD kFunctionSort = 902;

const char* Extension(const FdbEntry& entry) {
  return entry.dotPosition >= 0 ? entry.name + entry.dotPosition + 1 : "";
}

template <typename Three>
int Compare3(Three a, Three b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// The comparison of sort type `type` (0-7): negative when `a` goes first.
int CompareEntries(const FdbEntry& a, const FdbEntry& b, BYTE type) {
  switch (type) {
    case FDB_SORT_NAME:
      return lstrcmp(a.name, b.name);
    case FDB_SORT_NAME_DESC:
      return -lstrcmp(a.name, b.name);
    case FDB_SORT_EXT:
    case FDB_SORT_EXT_DESC: {
      int result = lstrcmp(Extension(a), Extension(b));
      if (result == 0) result = lstrcmp(a.name, b.name);
      return type == FDB_SORT_EXT ? result : -result;
    }
    case FDB_SORT_SIZE:
    case FDB_SORT_SIZE_DESC: {
      int result = Compare3(a.size, b.size);
      if (type == FDB_SORT_SIZE_DESC) result = -result;
      return result != 0 ? result : lstrcmp(a.name, b.name);
    }
    default: {
      int result = Compare3(a.date, b.date);
      if (result == 0) result = Compare3(a.time, b.time);
      if (type == FDB_SORT_DATE_DESC) result = -result;
      return result != 0 ? result : lstrcmp(a.name, b.name);
    }
  }
}

}  // namespace

void FdbSortResolved(LPFDBINSTANCE instance, BYTE type) {
  const FdbEntry* entries = instance->entries;
  auto less = [entries, type](WORD a, WORD b) { return CompareEntries(entries[a], entries[b], type) < 0; };
  WORD* order = instance->order;
  std::sort(order, order + instance->directoryCount, less);
  std::sort(order + instance->directoryCount, order + FdbEntryCount(instance), less);
}

int LPOFDBSORTINSTANCE(LPFDBINSTANCE instance, BYTE sortType) {
  FdbCheckInstance(instance, FDB_UNIT_SORT, kFunctionSort, 1, 2);
  if (sortType > FDB_SORT_LAST) FsAbnormality(FDB_UNIT_SORT, kFunctionSort, 3, sortType);
  if (instance->lastPosition != FDB_NO_POSITION) {
    BYTE type = sortType == FDB_SORT_OWN ? LPOFDBGETSORTTYPE(instance->path) : sortType;
    if (type > FDB_SORT_DATE_DESC) FsAbnormality(FDB_UNIT_SORT, kFunctionSort, 4, type);
    FdbSortResolved(instance, type);
  }
  if (sortType != FDB_SORT_OWN) LPOFDBSETSORTTYPE(instance->path, sortType);
  return 1;
}
