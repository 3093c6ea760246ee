// The storage slate's item table: drives, applets, folders and files in that order, the
// folder and file blocks kept sorted by display name, their texts in "BPO Lake".
#include <cstdio>
#include <cstring>

#include "services/drv_pictures.h"
#include "services/fpo_program.h"
#include "icons/idb_database.h"
#include "panels/spo_internal.h"
#include "services/er_report.h"
#include "filesystem/file_layer.h"
#include "win_dos.h"
#include "win_dosfile.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_profile.h"

namespace {

constexpr char kDriveLabel[] = "Drive %c:";

HDROPLET NewText(LPCSTR text) {
  const size_t length = std::strlen(text);
  const HDROPLET drop = LPOMEMALLOCDROP(Spo().lake, static_cast<WORD>(length + 1));
  if (drop == 0) return 0;
  auto* bytes = static_cast<char*>(LPOMEMLOCKDROP(drop));
  std::memcpy(bytes, text, length + 1);
  LPOMEMUNLOCKDROP(drop);
  return drop;
}

void CopyText(HDROPLET drop, LPSTR buffer, int size) {
  if (size <= 0) return;
  buffer[0] = '\0';
  if (drop == 0) return;
  const auto* bytes = static_cast<const char*>(LPOMEMLOCKDROP(drop));
  lstrcpyn(buffer, bytes, size);
  LPOMEMUNLOCKDROP(drop);
}

// The last component of `path` ("C:\DOCS\README.TXT" gives "README.TXT"); a path without a
// backslash is its own name.
LPCSTR NamePart(LPCSTR path) {
  LPCSTR backslash = std::strrchr(path, '\\');
  return backslash != nullptr ? backslash + 1 : path;
}

// Where the block of `type` begins: the first slot of that type or a later one.
int BlockStart(WORD type) {
  const SpoState& s = Spo();
  for (int i = 0; i <= s.lastIndex; ++i)
    if (s.items[i].type >= type) return i;
  return s.lastIndex + 1;
}

// The order of the folder and file blocks: display name, then full path.
int Compare(LPCSTR pathA, LPCSTR pathB) {
  const int byName = lstrcmp(NamePart(pathA), NamePart(pathB));
  return byName != 0 ? byName : lstrcmp(pathA, pathB);
}

// The index of the `type` item with exactly `path`, -1 when none.
int Find(WORD type, LPCSTR path) {
  const SpoState& s = Spo();
  char text[SPO_PATH_SIZE];
  for (int i = 0; i <= s.lastIndex; ++i) {
    if (s.items[i].type != type) continue;
    CopyText(s.items[i].text, text, sizeof text);
    // DOS paths ignore case: C:\DOCS and C:\Docs (as the views spell it) are one folder.
    if (lstrcmpi(text, path) == 0) return i;
  }
  return -1;
}

// Opens slot `at` by moving the items from there on one slot down.
void OpenSlot(int at) {
  SpoState& s = Spo();
  for (int i = s.lastIndex; i >= at; --i) s.items[i + 1] = s.items[i];
  s.items[at] = SpoItem{};
  ++s.lastIndex;
}

// Where a new item of `type` with `path` goes: its sorted place within its block.
int SortedPlace(WORD type, LPCSTR path) {
  const SpoState& s = Spo();
  const int start = BlockStart(type);
  const int count = type == SPO_TYPE_FOLDER ? s.folders : s.files;
  char text[SPO_PATH_SIZE];
  for (int i = start; i < start + count; ++i) {
    if (s.items[i].type != SPO_TYPE_FOLDER && s.items[i].type != SPO_TYPE_FILE)
      ErReport(SPO_UNIT_TABLE, SPO_FN_SORT, SPO_CHECK_SORT_TYPE, s.items[i].type);
    CopyText(s.items[i].text, text, sizeof text);
    if (Compare(path, text) < 0) return i;
  }
  return start + count;
}

bool Usable(LPCSTR path) {
  const size_t length = path != nullptr ? std::strlen(path) : 0;
  return length > 0 && length < SPO_PATH_SIZE;
}

// Adds a folder or file item; its index, -1 when it could not be added.
int Add(WORD type, LPCSTR path) {
  SpoState& s = Spo();
  if (!Usable(path)) return -1;
  const int existing = Find(type, path);
  if (existing >= 0) return existing;
  if (s.lastIndex + 1 >= SPO_SLOTS) return -1;
  const HDROPLET text = NewText(path);
  if (text == 0) return -1;
  const int at = SortedPlace(type, path);
  OpenSlot(at);
  SpoItem& item = s.items[at];
  item.type = type;
  item.text = text;
  if (type == SPO_TYPE_FOLDER) {
    item.icon = LoadIcon(Fpo().instance, "FOLDREGICO");
    item.hoverIcon = LoadIcon(Fpo().instance, "FOLDANIICO");
    item.cursor = LoadCursor(Fpo().instance, "FOLDREGCUR");
    ++s.folders;
  } else {
    HCURSOR cursor = 0;
    item.icon = LPOIDBGETICON(s.window != 0 ? s.window : Fpo().frame, Fpo().instance, path, &cursor);
    item.cursor = cursor;
    ++s.files;
  }
  s.changed = TRUE;
  return at;
}

void AddDrives(void) {
  SpoState& s = Spo();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    SpoItem item{};
    if (DriveGetPictures(letter, &item.driveType, &item.icon, &item.hoverIcon, &item.cursor) != 0) continue;
    char label[SPO_LABEL_SIZE];
    std::snprintf(label, sizeof label, kDriveLabel, letter);
    item.text = NewText(label);
    if (item.text == 0) return;
    item.type = SPO_TYPE_DRIVE;
    item.driveLetter = letter;
    s.items[++s.lastIndex] = item;
  }
}

void AddApplets(void) {
  SpoState& s = Spo();
  const WORD count = s.operations.appletCount();
  for (WORD index = 0; index < count && s.lastIndex + 1 < SPO_SLOTS; ++index) {
    const SvcApplet* applet = s.operations.appletAt(index);
    if (applet == nullptr || applet->getInfo == nullptr) continue;
    char name[LPO_APPLET_NAME_SIZE] = "";
    SpoItem item{};
    applet->getInfo(name, &item.icon, &item.hoverIcon);
    name[LPO_APPLET_NAME_SIZE - 1] = '\0';  // the applet may have filled all 14 bytes
    item.text = NewText(name);
    if (item.text == 0) return;
    item.type = SPO_TYPE_APPLET;
    item.appletIndex = index;
    s.items[++s.lastIndex] = item;
  }
}

// Reads "<key>1", "<key>2", ... until a key is missing or `limit` items were read. A value
// too long to be a path is passed over, not cut into a wrong one.
void ReadList(LPCSTR section, LPCSTR key, WORD type, int limit) {
  const LPCSTR file = Fpo().settingsFile;
  char name[16];
  char value[2 * SPO_PATH_SIZE];
  for (int n = 1, read = 0; read < limit && Spo().lastIndex + 1 < SPO_SLOTS; ++n) {
    std::snprintf(name, sizeof name, "%s%d", key, n);
    if (GetPrivateProfileString(section, name, "", value, sizeof value, file) == 0) return;
    ++read;
    if (Usable(value)) Add(type, value);
  }
}

// Writes one list: "<key>1" ... "<key>N" in table order, then every other key of the
// section is deleted. Writing before deleting means a write that fails part way still
// leaves a list without gaps. FALSE when a write failed.
BOOL WriteList(LPCSTR section, LPCSTR key, WORD type) {
  const SpoState& s = Spo();
  const LPCSTR file = Fpo().settingsFile;
  char name[16];
  char path[SPO_PATH_SIZE];
  int written = 0;
  for (int i = 0; i <= s.lastIndex; ++i) {
    if (s.items[i].type != type) continue;
    CopyText(s.items[i].text, path, sizeof path);
    std::snprintf(name, sizeof name, "%s%d", key, ++written);
    if (!WritePrivateProfileString(section, name, path, file)) return FALSE;
  }
  if (written == 0) return WritePrivateProfileString(section, nullptr, nullptr, file);
  char keys[2048];
  GetPrivateProfileString(section, nullptr, "", keys, sizeof keys, file);
  BOOL ok = TRUE;
  for (LPCSTR k = keys; *k != '\0'; k += std::strlen(k) + 1) {
    bool ours = false;
    for (int n = 1; n <= written && !ours; ++n) {
      std::snprintf(name, sizeof name, "%s%d", key, n);
      ours = lstrcmpi(name, k) == 0;
    }
    if (!ours && !WritePrivateProfileString(section, k, nullptr, file)) ok = FALSE;
  }
  return ok;
}

bool OnDrive(const SpoItem& item, char driveLetter) {
  char path[SPO_PATH_SIZE];
  CopyText(item.text, path, sizeof path);
  return (path[0] & ~0x20) == (driveLetter & ~0x20);
}

// Whether the item's folder or file is plainly gone: not found, or found as the other kind.
// A drive root, and any answer other than "not found", keeps the item (the drive may only be
// slow or not ready).
bool Vanished(const SpoItem& item) {
  char path[SPO_PATH_SIZE];
  CopyText(item.text, path, sizeof path);
  if (std::strlen(path) <= 3) return false;
  FileFindRecord record{};
  LPOFILESETQUIET();
  const WORD result = LPOFILEFINDFIRST(path, DOS_ATTR_DIRECTORY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM, &record);
  if (result == FILE_ERROR_NOTHING_FOUND || result == FILE_ERROR_PATH_NOT_FOUND) return true;
  if (result != 0) return false;
  const bool isDirectory = (record.attribute & DOS_ATTR_DIRECTORY) != 0;
  return item.type == SPO_TYPE_FOLDER ? !isDirectory : isDirectory;
}

}  // namespace

int SpoItemCount(void) { return Spo().lastIndex + 1; }

int SpoFindItem(WORD type, LPCSTR path) { return path != nullptr ? Find(type, path) : -1; }

const SpoItem& SpoItemAt(int index) {
  static const SpoItem kFree{SPO_TYPE_FREE, 0, 0, 0, 0, 0, 0, 0, 0};
  if (index < 0 || index >= SPO_SLOTS) return kFree;
  return Spo().items[index];
}

void SpoItemText(int index, LPSTR buffer, int size) {
  if (index < 0 || index > Spo().lastIndex) {
    if (size > 0) buffer[0] = '\0';
    return;
  }
  CopyText(Spo().items[index].text, buffer, size);
}

void SpoDisplayName(int index, LPSTR buffer, int size) {
  char text[SPO_PATH_SIZE];
  SpoItemText(index, text, sizeof text);
  const WORD type = SpoItemAt(index).type;
  lstrcpyn(buffer, type == SPO_TYPE_FOLDER || type == SPO_TYPE_FILE ? NamePart(text) : text, size);
}

int SpoFolderCount(void) { return Spo().folders; }
int SpoFileCount(void) { return Spo().files; }
int SpoFirstVisible(void) { return Spo().firstVisible; }
BOOL SpoChanged(void) { return Spo().changed; }

int SpoAddFolder(LPCSTR path) { return Add(SPO_TYPE_FOLDER, path); }
int SpoAddFile(LPCSTR path) { return Add(SPO_TYPE_FILE, path); }

void SpoRemoveItem(int index) {
  SpoState& s = Spo();
  if (index < 0 || index > s.lastIndex) return;
  SpoItem& item = s.items[index];
  if (item.type != SPO_TYPE_FOLDER && item.type != SPO_TYPE_FILE)
    ErReport(SPO_UNIT_DRAG, SPO_FN_START, SPO_CHECK_DRAG_TYPE, item.type);
  if (item.type == SPO_TYPE_FILE) {
    char path[SPO_PATH_SIZE];
    CopyText(item.text, path, sizeof path);
    if (item.icon != 0) LPOIDBRELEASEICON(path, item.icon);
    --s.files;
  } else {
    --s.folders;
  }
  if (item.text != 0) LPOMEMFREEDROP(item.text);
  for (int i = index; i < s.lastIndex; ++i) s.items[i] = s.items[i + 1];
  s.items[s.lastIndex] = SpoItem{SPO_TYPE_FREE, 0, 0, 0, 0, 0, 0, 0, 0};
  --s.lastIndex;
  s.changed = TRUE;
  if (s.firstVisible > s.lastIndex) s.firstVisible = s.lastIndex >= 0 ? 0 : SPO_NO_FIRST_VISIBLE;
  if (s.paintEnabled && SpoItemCount() <= SPO_VISIBLE_SLOTS) s.firstVisible = 0;
}

void SpoFillTable(void) {
  SpoState& s = Spo();
  for (SpoItem& item : s.items) item = SpoItem{SPO_TYPE_FREE, 0, 0, 0, 0, 0, 0, 0, 0};
  s.lastIndex = -1;
  s.folders = 0;
  s.files = 0;
  AddDrives();
  AddApplets();
  ReadList(SPO_SECTION_FOLDERS, SPO_KEY_FOLDER, SPO_TYPE_FOLDER, SPO_MAX_FOLDERS);
  ReadList(SPO_SECTION_FILES, SPO_KEY_FILE, SPO_TYPE_FILE, SPO_MAX_FILES);
  s.changed = FALSE;
}

void SpoFreeTable(void) {
  SpoState& s = Spo();
  char path[SPO_PATH_SIZE];
  for (int i = 0; i <= s.lastIndex; ++i) {
    SpoItem& item = s.items[i];
    if (item.type == SPO_TYPE_FILE && item.icon != 0) {
      CopyText(item.text, path, sizeof path);
      LPOIDBRELEASEICON(path, item.icon);
    }
    item = SpoItem{SPO_TYPE_FREE, 0, 0, 0, 0, 0, 0, 0, 0};
  }
  s.lastIndex = -1;
  s.folders = 0;
  s.files = 0;
}

void SpoWriteSettings(void) {
  SpoState& s = Spo();
  if (!s.changed) return;
  // A failed write leaves the flag set, so that the next flush tries again.
  const BOOL folders = WriteList(SPO_SECTION_FOLDERS, SPO_KEY_FOLDER, SPO_TYPE_FOLDER);
  const BOOL files = WriteList(SPO_SECTION_FILES, SPO_KEY_FILE, SPO_TYPE_FILE);
  if (folders && files) s.changed = FALSE;
}

void SpoRefreshDrive(char driveLetter) {
  SpoState& s = Spo();
  if (LPOFILEGETDRIVETYPE(driveLetter) != DRIVE_FIXED) return;
  bool visibleRemoved = false;
  for (int i = 0; i <= s.lastIndex;) {
    const SpoItem& item = s.items[i];
    const bool parked = item.type == SPO_TYPE_FOLDER || item.type == SPO_TYPE_FILE;
    if (!parked || !OnDrive(item, driveLetter) || !Vanished(item)) {
      ++i;
      continue;
    }
    for (int slot = 0; slot < SPO_VISIBLE_SLOTS; ++slot)
      if (SpoItemInSlot(slot) == i) visibleRemoved = true;
    SpoRemoveItem(i);  // the item moving into its place is looked at next
  }
  if (visibleRemoved) SpoPaintNow();
}
