// The association records: one unbalanced search tree of Drops in "IDBLake", ordered by
// lstrcmp of the upper-cased keys (full paths, and "*." with an extension). Records are
// never unlinked: removing an association clears its valid flag, and associating the key
// again reuses its record.
#include <cstdio>
#include <cstring>

#include "filesystem/file_layer.h"
#include "icons/idb_internal.h"
#include "services/er_report.h"
#include "win_kernel.h"

namespace {

// Sets aside the icons of the association as it stood: whoever still holds them gives them
// back later through the held-icon table.
void SetAside(IdbRecord& record, WORD* inUse) {
  // Without this test a second removal would overwrite the previous handles with zeros and lose
  // track of icons that may still be held.
  if (record.icon == 0) return;
  record.previousIcon = record.icon;
  record.previousCursor = record.cursor;
  record.previousReferenceCount = record.referenceCount;
  record.icon = 0;
  record.cursor = 0;
  record.referenceCount = 0;
  // The flag is only ever raised here, so the caller has to clear it before the first call.
  if (IdbHeldCount(record.previousIcon) != 0) *inUse = 1;
}

}  // namespace

BOOL IdbUpperKey(LPCSTR path, char* out) {
  size_t length = std::strlen(path);
  // A key that is too long is refused, not cut, because two long paths could otherwise end up as
  // the same key. The limit leaves room for the terminator.
  if (length >= IDB_KEY_SIZE) return FALSE;
  std::memcpy(out, path, length + 1);
  AnsiUpper(out);
  return TRUE;
}

void IdbPathExtension(LPCSTR path, char* out) {
  out[0] = '\0';
  const char* name = path;
  // Only the last path component is searched, so C:\A.B\README has no extension although its
  // directory contains a dot.
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '\\' || *p == ':' || *p == '/') name = p + 1;
  const char* dot = std::strrchr(name, '.');
  // The length counts the dot, hence the + 1. `out` needs IDB_EXTENSION_MAX + 2 bytes; a longer
  // extension gives an empty string.
  if (dot == nullptr || std::strlen(dot) > IDB_EXTENSION_MAX + 1) return;
  std::strcpy(out, dot);
  AnsiUpper(out);
}

BOOL IdbExtensionKey(LPCSTR path, char* out) {
  char extension[IDB_EXTENSION_MAX + 2];
  IdbPathExtension(path, extension);
  // A name ending in a bare dot gives no key. C:\NOTE.TXT gives *.TXT.
  if (extension[0] != '.' || extension[1] == '\0') return FALSE;
  out[0] = '*';
  std::strcpy(out + 1, extension);
  return TRUE;
}

HDROPLET IdbFindRecord(LPCSTR key) {
  char upper[IDB_KEY_SIZE];
  if (!IdbUpperKey(key, upper)) return 0;
  HDROPLET at = Idb().root;
  while (at != 0) {
    // The lock lives for one pass of the loop, so no chain of locked records builds up on the way
    // down.
    MemDropLock lock(at);
    auto* record = lock.as<IdbRecord>();
    int order = lstrcmp(upper, record->key);
    if (order == 0) return at;
    at = order < 0 ? record->left : record->right;
  }
  return 0;
}

WORD IdbInsertKey(LPCSTR key, LPCSTR iconFile, WORD* inUse) {
  char upper[IDB_KEY_SIZE];
  // Both lengths are checked before the tree is touched, so the copies below fit and a refusal
  // changes nothing.
  if (!IdbUpperKey(key, upper) || std::strlen(iconFile) >= IDB_ICON_FILE_SIZE || Idb().lake == 0)
    return IDB_BAD_KEY_OR_NO_MEMORY;
  HDROPLET at = Idb().root, parent = 0;
  int order = 0;
  while (at != 0) {
    MemDropLock lock(at);
    auto* record = lock.as<IdbRecord>();
    order = lstrcmp(upper, record->key);
    // The handles are set aside even when the same icon file is named again, and the record is
    // left with no icon.
    if (order == 0) {
      std::strcpy(record->iconFile, iconFile);
      record->valid = 1;
      SetAside(*record, inUse);
      return IDB_OK;
    }
    // After the loop, `parent` is the last record visited and `order` the comparison with it,
    // which together tell where the new record is linked.
    parent = at;
    at = order < 0 ? record->left : record->right;
  }
  HDROPLET drop = LPOMEMALLOCDROP(Idb().lake, sizeof(IdbRecord));
  if (drop == 0) return IDB_BAD_KEY_OR_NO_MEMORY;
  {
    MemDropLock lock(drop);
    auto* record = lock.as<IdbRecord>();
    if (record == nullptr) return IDB_BAD_KEY_OR_NO_MEMORY;
    // Zeroed links make the new record a leaf, and a zero icon tells SetAside that there is
    // nothing to keep.
    std::memset(record, 0, sizeof *record);
    std::strcpy(record->key, upper);
    std::strcpy(record->iconFile, iconFile);
    record->valid = 1;
  }
  // Linked only once it is filled in, so a failed allocation or lock above leaves the tree as it
  // was.
  if (parent == 0) {
    Idb().root = drop;
  } else {
    MemDropLock lock(parent);
    (order < 0 ? lock.as<IdbRecord>()->left : lock.as<IdbRecord>()->right) = drop;
  }
  return IDB_OK;
}

BOOL IdbRemoveKey(LPCSTR key, WORD* inUse) {
  if (key == nullptr) ErReport(IDB_UNIT_REMOVAL, IDB_FN_REMOVE_KEY, 1, 0);
  if (inUse == nullptr) ErReport(IDB_UNIT_REMOVAL, IDB_FN_REMOVE_KEY, 2, 0);
  if (key == nullptr || inUse == nullptr) return FALSE;
  HDROPLET drop = IdbFindRecord(key);
  if (drop == 0) return FALSE;
  MemDropLock lock(drop);
  auto* record = lock.as<IdbRecord>();
  // Removing a key twice finds the record both times, but only the first call returns TRUE.
  BOOL stood = record->valid != 0;
  record->valid = 0;
  SetAside(*record, inUse);
  return stood;
}

namespace {

// Whether a record of the tree below `at` still associates a key with `iconFile`.
bool NamedBelow(HDROPLET at, LPCSTR iconFile) {
  while (at != 0) {
    HDROPLET left = 0;
    {
      MemDropLock lock(at);
      auto* record = lock.as<IdbRecord>();
      if (record->valid && lstrcmpi(record->iconFile, iconFile) == 0) return true;
      left = record->left;
      at = record->right;
    }
    if (NamedBelow(left, iconFile)) return true;
  }
  return false;
}

}  // namespace

BOOL IdbExactIconFile(LPCSTR path, LPSTR iconFile) {
  iconFile[0] = '\0';
  // Looks up the full path alone, with no fallback to the record of its extension. `iconFile` must
  // hold IDB_ICON_FILE_SIZE bytes and is empty on a FALSE return.
  HDROPLET drop = IdbFindRecord(path);
  if (drop == 0) return FALSE;
  MemDropLock lock(drop);
  auto* record = lock.as<IdbRecord>();
  if (!record->valid) return FALSE;
  lstrcpyn(iconFile, record->iconFile, IDB_ICON_FILE_SIZE);
  return TRUE;
}

void IdbDeleteUnusedIconFile(LPCSTR iconFile) {
  // An association being dropped must have its valid flag cleared before this call, or its own
  // record keeps the file alive. An empty name is refused because the path would then be the
  // directory itself.
  if (iconFile[0] == '\0' || Idb().iconsDirectory[0] == '\0' || NamedBelow(Idb().root, iconFile)) return;
  char path[sizeof Idb().iconsDirectory + IDB_ICON_FILE_SIZE];
  // Joined without a separator, so the directory has to bring its own trailing backslash.
  std::snprintf(path, sizeof path, "%s%s", Idb().iconsDirectory, iconFile);
  LPOFILESETQUIET();
  LPOFILEDELETE(path);
}
