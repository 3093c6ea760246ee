// Selection: by position, by wildcard, walking the selected positions, and deselecting or
// removing the ones a stopped operation already handled.
#include "filesystem/fdb_internal.h"

namespace {

constexpr SHORT kNone = -1;

void Count(LPFDBINSTANCE instance, const FdbEntry& entry, bool selecting) {
  if (selecting) {
    ++instance->selectedCount;
    if (!FdbIsDirectory(entry)) instance->selectedSize += entry.size;
  } else {
    --instance->selectedCount;
    if (!FdbIsDirectory(entry)) instance->selectedSize -= entry.size;
  }
}

}  // namespace

int LPOFDBSELECTBYINDEX(LPFDBINSTANCE instance, WORD position, WORD selection) {
  FdbCheckInstance(instance, FDB_UNIT_SELECT, 902, 1, 2);
  FdbEntry& entry = FdbEntryAt(instance, position, FDB_UNIT_SELECT, 902, 4);
  if ((entry.selection != 0) == (selection != 0)) {
    entry.selection = selection;
    return 1;
  }
  entry.selection = selection;
  Count(instance, entry, selection != 0);
  return 1;
}

SHORT LPOFDBSELECTBYNAME(LPFDBINSTANCE instance, LPCSTR wildcard, WORD includeDirectories, WORD selection) {
  FdbCheckInstance(instance, FDB_UNIT_SELECT, 901, 1, 2);
  if (instance->lastPosition == FDB_NO_POSITION) return kNone;
  LPOFDBREGISTERWILDCARD(wildcard);
  SHORT first = kNone;
  for (WORD position = includeDirectories ? 0 : instance->directoryCount;
       position <= instance->lastPosition && position < FdbEntryCount(instance); ++position) {
    FdbEntry& entry = instance->entries[instance->order[position]];
    if (!LPOFDBMATCHWILDCARD(entry.name)) continue;
    if (first == kNone) first = static_cast<SHORT>(position);
    if ((entry.selection != 0) == (selection != 0)) continue;
    entry.selection = selection;
    Count(instance, entry, selection != 0);
  }
  return first;
}

SHORT LPOFDBGETNEXTSELECTEDINDEX(LPFDBINSTANCE instance) {
  FdbCheckInstance(instance, FDB_UNIT_ENTRY, 908, 1, 2);
  WORD count = FdbEntryCount(instance);
  for (WORD position = instance->nextSelected; position < count; ++position) {
    if (instance->entries[instance->order[position]].selection) {
      instance->nextSelected = static_cast<WORD>(position + 1);
      return static_cast<SHORT>(position);
    }
  }
  instance->nextSelected = count;
  return kNone;
}

SHORT LPOFDBGETFIRSTSELECTEDINDEX(LPFDBINSTANCE instance) {
  FdbCheckInstance(instance, FDB_UNIT_ENTRY, 909, 1, 2);
  instance->nextSelected = 0;
  return LPOFDBGETNEXTSELECTEDINDEX(instance);
}

void LPOFDBDESELECTRANGE(LPFDBINSTANCE instance, WORD limit, WORD remove) {
  FdbCheckInstance(instance, FDB_UNIT_SELECT, 902, 1, 2);
  if (!remove) {
    for (SHORT position = LPOFDBGETFIRSTSELECTEDINDEX(instance); position != kNone && position < limit;
         position = LPOFDBGETNEXTSELECTEDINDEX(instance))
      LPOFDBSELECTBYINDEX(instance, static_cast<WORD>(position), 0);
    return;
  }
  // Names first: removal reorders the entries.
  std::vector<std::pair<std::string, WORD>> names;
  for (SHORT position = LPOFDBGETFIRSTSELECTEDINDEX(instance); position != kNone && position < limit;
       position = LPOFDBGETNEXTSELECTEDINDEX(instance)) {
    const FdbEntry& entry = instance->entries[instance->order[position]];
    names.emplace_back(entry.name, FdbIsDirectory(entry) ? 1 : 0);
  }
  LPOFDBBEGINALTERINSTANCE(instance);
  for (const auto& [name, isDirectory] : names) {
    WORD state = 0;
    LPOFDBREMOVEFILEFROMINSTANCE(name.c_str(), &state, isDirectory);
  }
  LPOFDBENDALTERINSTANCE();
}
