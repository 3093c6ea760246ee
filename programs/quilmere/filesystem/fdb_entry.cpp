// An instance's references and copies, its header figures, and the accessors of its
// entries by display position.
#include <algorithm>
#include <cstring>

#include "filesystem/fdb_internal.h"
#include "filesystem/file_layer.h"
#include "win_kernel.h"

namespace {

constexpr uint64_t kMaxDword = 0xFFFFFFFFu;
constexpr WORD kSecondsMask = 0x001F;
constexpr WORD kListMask = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;

// The entry at `position` after the usual checks of an accessor of function `function`.
FdbEntry& Entry(LPFDBINSTANCE instance, WORD position, WORD function) {
  FdbCheckInstance(instance, FDB_UNIT_ENTRY, function, 1, 2);
  return FdbEntryAt(instance, position, FDB_UNIT_ENTRY, function, 4);
}

template <typename T>
void Need(T* pointer, WORD function, WORD checkpoint) {
  if (!pointer) FsAbnormality(FDB_UNIT_ENTRY, function, checkpoint);
}

}  // namespace

int LPOFDBDELETEINSTANCE(LPFDBINSTANCE instance) {
  FdbCheckInstance(instance, FDB_UNIT_INSTANCE, 903, 1, 2);
  if (--instance->references == 0) {
    HGLOBAL memory = instance->memory;
    instance->tag = 0;
    GlobalUnlock(memory);
    GlobalFree(memory);
  }
  return 1;
}

int LPOFDBLOCKINSTANCE(LPFDBINSTANCE instance) {
  FdbCheckInstance(instance, FDB_UNIT_INSTANCE, 908, 1, 2);
  ++instance->references;
  return 1;
}

LPFDBINSTANCE LPOFDBDUPLICATEINSTANCE(LPFDBINSTANCE instance) {
  FdbCheckInstance(instance, FDB_UNIT_INSTANCE, 909, 1, 2);
  std::vector<FdbEntry> directories(instance->entries, instance->entries + instance->directoryCount);
  std::vector<FdbEntry> files(instance->entries + instance->directoryCount,
                              instance->entries + FdbEntryCount(instance));
  for (auto* list : {&directories, &files})
    for (FdbEntry& entry : *list) entry.icon = entry.cursor = entry.userData = 0;
  LPFDBINSTANCE copy = FdbBuildInstance(*instance, directories, files);
  if (copy) std::memcpy(copy->order, instance->order, FdbEntryCount(instance) * sizeof(WORD));
  return copy;
}

int LPOFDBGETINSTANCEINFO(LPFDBINSTANCE instance, WORD* files, WORD* directories, WORD* selected, DWORD* selectedSize) {
  Need(instance, 901, 1);
  Need(files, 901, 2);
  Need(directories, 901, 3);
  Need(selected, 901, 4);
  Need(selectedSize, 901, 5);
  if (instance->tag != FDB_TAG) FsAbnormality(FDB_UNIT_ENTRY, 901, 5);
  *files = instance->fileCount;
  *directories = instance->directoryCount;
  *selected = instance->selectedCount;
  *selectedSize = static_cast<DWORD>(std::min(instance->selectedSize, kMaxDword));
  return 1;
}

int LPOFDBGETINSTANCEPATH(LPFDBINSTANCE instance, LPSTR path) {
  Need(instance, 902, 1);
  Need(path, 902, 2);
  if (instance->tag != FDB_TAG) FsAbnormality(FDB_UNIT_ENTRY, 902, 3);
  lstrcpyn(path, instance->path, FDB_PATH_SIZE);
  return 1;
}

int LPOFDBGETENTRYNAME(LPFDBINSTANCE instance, WORD position, LPSTR name) {
  Need(name, 903, 3);
  lstrcpyn(name, Entry(instance, position, 903).name, FDB_NAME_SIZE);
  return 1;
}

int LPOFDBGETENTRYATTRIBUTES(LPFDBINSTANCE instance, WORD position, BYTE* attribute, WORD* selection) {
  Need(attribute, 904, 3);
  Need(selection, 904, 3);
  const FdbEntry& entry = Entry(instance, position, 904);
  *attribute = entry.attribute;
  *selection = entry.selection;
  return 1;
}

int LPOFDBGETENTRYDATETIME(LPFDBINSTANCE instance, WORD position, DWORD* dateTime) {
  Need(dateTime, 905, 3);
  const FdbEntry& entry = Entry(instance, position, 905);
  *dateTime = (static_cast<DWORD>(entry.date) << 16) | (entry.time & ~kSecondsMask);
  return 1;
}

int LPOFDBGETENTRYSIZE(LPFDBINSTANCE instance, WORD position, DWORD* size) {
  Need(size, 906, 3);
  *size = static_cast<DWORD>(std::min(Entry(instance, position, 906).size, kMaxDword));
  return 1;
}

uint64_t FdbGetEntrySize64(LPFDBINSTANCE instance, WORD position) { return Entry(instance, position, 906).size; }

int LPOFDBGETFOLDERSIZE(LPFDBINSTANCE instance, WORD position, DWORD* size) {
  Need(size, 907, 3);
  Entry(instance, position, 907);
  *size = 0;
  return 1;
}

void LPOFDBSETCURSORANDICON(LPFDBINSTANCE instance, WORD position, HCURSOR cursor, HICON icon) {
  FdbEntry& entry = Entry(instance, position, 910);
  entry.cursor = cursor;
  entry.icon = icon;
}

HICON LPOFDBGETCURSORANDICON(LPFDBINSTANCE instance, WORD position, HCURSOR* cursor, HICON* icon) {
  Need(cursor, 911, 3);
  Need(icon, 911, 3);
  const FdbEntry& entry = Entry(instance, position, 911);
  *cursor = entry.cursor;
  *icon = entry.icon;
  return entry.icon;
}

WORD LPOFDBSETUSERDATA(LPFDBINSTANCE instance, WORD position, WORD value) {
  Entry(instance, position, 914).userData = value;
  return value;
}

void LPOFDBGETUSERDATA(LPFDBINSTANCE instance, WORD position, WORD* value) {
  Need(value, 915, 3);
  *value = Entry(instance, position, 915).userData;
}

WORD LPOFDBGETNOTESTATE(LPFDBINSTANCE instance, WORD position) { return Entry(instance, position, 916).noteState; }

WORD LPOFDBSETNOTESTATE(LPFDBINSTANCE instance, WORD position, WORD state) {
  FdbEntry& entry = Entry(instance, position, 917);
  if (entry.noteState && !state) --instance->notedCount;
  if (!entry.noteState && state) ++instance->notedCount;
  entry.noteState = state;
  return state;
}

int LPOFDBREFRESHENTRY(LPFDBINSTANCE instance, WORD position) {
  FdbEntry& entry = Entry(instance, position, 918);
  char path[FDB_PATH_SIZE];
  if (!FdbJoinPath(instance->path, entry.name, path)) return 0;
  FileFindRecord record{};
  LPOFILESETQUIET();
  if (FileFindFirst(path, kListMask, &record) != 0) return 0;
  if (!FdbIsDirectory(entry)) {
    const uint64_t size = FileFoundSize(instance->path, record);
    if (entry.selection) instance->selectedSize = instance->selectedSize - entry.size + size;
    entry.size = size;
  }
  entry.date = record.date;
  entry.time = record.time;
  entry.attribute = record.attribute;
  return 1;
}
