// Altering an instance: entries leave it after a move or a delete without the directory
// being read again. One alteration at a time, through the shared scratch area.
#include <cstring>

#include "filesystem/fdb_internal.h"
#include "win_kernel.h"

// The icon database takes back icons it handed out. Weak: without it there is none to give.
extern "C" __attribute__((weak)) void LPOIDBRELEASEICON(LPCSTR path, HICON icon);

void LPOFDBBEGINALTERINSTANCE(LPFDBINSTANCE instance) {
  FdbScratch& scratch = FdbGetState().scratch;
  if (scratch.altered) FsAbnormality(FDB_UNIT_INSTANCE, 910, 1);
  FdbCheckInstance(instance, FDB_UNIT_INSTANCE, 910, 2, 3);
  scratch.header = *instance;
  scratch.directories.assign(instance->entries, instance->entries + instance->directoryCount);
  scratch.files.assign(instance->entries + instance->directoryCount, instance->entries + FdbEntryCount(instance));
  scratch.altered = instance;
  LPOFDBREGISTERWILDCARD(instance->wildcard);
}

int LPOFDBREMOVEFILEFROMINSTANCE(LPCSTR name, WORD* selection, WORD isDirectory) {
  FdbScratch& scratch = FdbGetState().scratch;
  if (!scratch.altered) FsAbnormality(FDB_UNIT_INSTANCE, 911, 1);
  if (!name) FsAbnormality(FDB_UNIT_INSTANCE, 911, 2);
  if (!selection) FsAbnormality(FDB_UNIT_INSTANCE, 911, 3);
  *selection = 0;
  char wanted[FDB_NAME_SIZE];
  lstrcpyn(wanted, name, sizeof wanted);
  AnsiLowerBuff(wanted, static_cast<UINT>(std::strlen(wanted)));
  if (wanted[0]) AnsiUpperBuff(wanted, 1);
  if (!isDirectory && !LPOFDBMATCHWILDCARD(wanted)) return 0;
  std::vector<FdbEntry>& slots = isDirectory ? scratch.directories : scratch.files;
  for (auto entry = slots.begin(); entry != slots.end(); ++entry) {
    if (lstrcmp(entry->name, wanted) != 0) continue;
    *selection = entry->selection;
    if (entry->selection) {
      --scratch.header.selectedCount;
      if (!isDirectory) scratch.header.selectedSize -= entry->size;
    }
    if (!isDirectory && entry->icon && LPOIDBRELEASEICON) {
      char path[FDB_PATH_SIZE];
      if (FdbJoinPath(scratch.header.path, entry->name, path)) LPOIDBRELEASEICON(path, entry->icon);
    }
    slots.erase(entry);
    return 1;
  }
  return 0;
}

int LPOFDBENDALTERINSTANCE(void) {
  FdbScratch& scratch = FdbGetState().scratch;
  if (!scratch.altered) FsAbnormality(FDB_UNIT_INSTANCE, 912, 1);
  LPFDBINSTANCE instance = scratch.altered;
  // Only removals happened, so the entries fit the instance's own block.
  FdbEntry* entries = instance->entries;
  WORD* order = instance->order;
  HGLOBAL memory = instance->memory;
  WORD references = instance->references;
  *instance = scratch.header;
  instance->memory = memory;
  instance->references = references;
  instance->entries = entries;
  size_t directories = scratch.directories.size();
  size_t count = directories + scratch.files.size();
  // The order table stays where it was; it only gets shorter.
  instance->order = order;
  if (directories) std::memcpy(entries, scratch.directories.data(), directories * sizeof(FdbEntry));
  if (!scratch.files.empty())
    std::memcpy(entries + directories, scratch.files.data(), scratch.files.size() * sizeof(FdbEntry));
  instance->directoryCount = static_cast<WORD>(directories);
  instance->fileCount = static_cast<WORD>(scratch.files.size());
  instance->lastPosition = count ? static_cast<WORD>(count - 1) : FDB_NO_POSITION;
  instance->notedCount = 0;
  for (size_t i = 0; i < count; ++i) {
    order[i] = static_cast<WORD>(i);
    if (entries[i].noteState) ++instance->notedCount;
  }
  scratch.altered = nullptr;
  scratch.directories.clear();
  scratch.files.clear();
  LPOFDBSORTINSTANCE(instance, FDB_SORT_OWN);
  return 0;
}
