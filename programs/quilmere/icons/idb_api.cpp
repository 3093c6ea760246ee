// The icon database's operations: start-up and shut-down, associations, handing out and
// taking back icons, and the icons of programs and `.ICO` files.
#include <cstring>

#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "icons/ae_launch.h"
#include "icons/idb_internal.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

// Finds an icon for a path by trying its exact record, then its extension's record, then the file
// itself, and last a built-in icon for its kind. Associations live both in a tree of records and
// in the settings file, from which start-up fills the tree, so operations that change one also
// change the other. Icons from records or files are counted as they are handed out and must come
// back through LPOIDBRELEASEICON with the same path; built-in icons carry no count. IdbInitialize
// has to run before the tree is used, and IdbTerminate ends the use of its records and held icons.
constexpr WORD kWorkSize = 4096;         // key names of one settings section
constexpr int kValueBufferSize = 64;     // room to tell an over-long value from a fitting one
constexpr int kDepthOfManyColours = 16;  // from this depth on the colour count is held at 65535
constexpr WORD kManyColours = 65535;
constexpr WORD kLakeFlags = 2;
constexpr WORD kLakeDropFlags = 2;
constexpr WORD kLakeBlockSize = 16352;

struct SpecialExtension {
  char extension[6];
  FpoKind kind;
};
// FindSpecial compares exactly, so entries need the leading dot and capital letters.
constexpr SpecialExtension kSpecialExtensions[] = {
    {".COM", FPO_KIND_COM}, {".BAT", FPO_KIND_BAT}, {".PIF", FPO_KIND_PIF}};

IdbState gState;

const SpecialExtension* FindSpecial(const char* extension) {
  for (const SpecialExtension& special : kSpecialExtensions)
    if (std::strcmp(special.extension, extension) == 0) return &special;
  return nullptr;
}

// The built-in icons: handed out as they are and never destroyed.
bool IsSharedIcon(HICON icon) {
  // Must cover each kind that LPOIDBGETICON can hand out. A kind left out here would have its
  // built-in icon destroyed on release while others still use it.
  for (FpoKind kind : {FPO_KIND_WINDOWS_PROGRAM, FPO_KIND_FOLDER, FPO_KIND_DOS_PROGRAM, FPO_KIND_ASSOCIATED_DATA,
                       FPO_KIND_DATA, FPO_KIND_COM, FPO_KIND_BAT, FPO_KIND_PIF})
    if (FpoKindIcon(kind) == icon) return true;
  return false;
}

// The launch table's own test, unless another was set.
WORD LaunchTableTest(LPCSTR path) { return LPOAEASSOCIATIONEXISTS(path, nullptr); }

bool HasLaunchAssociation(LPCSTR path) {
  // The choice is made on each call, so setting a null test brings the launch table's own test
  // back.
  IdbAssociationTest test = gState.associationTest != nullptr ? gState.associationTest : LaunchTableTest;
  return test(path) != 0;
}

HICON KindIcon(FpoKind kind, HCURSOR* cursor) {
  if (cursor != nullptr) *cursor = FpoKindCursor(kind);
  return FpoKindIcon(kind);
}

// Reads one settings section into the tree; `prefix` goes before every key.
void LoadSection(LPCSTR section, LPCSTR prefix, size_t keyMax, char* keys) {
  const char* settings = Fpo().settingsFile;
  // A null key name asks for the names of the whole section, each ended by a zero and the list by
  // an empty name, which is what stops the loop below.
  GetPrivateProfileString(section, nullptr, "", keys, kWorkSize, settings);
  for (const char* key = keys; *key != '\0'; key += std::strlen(key) + 1) {
    char value[kValueBufferSize];
    // A value too long for the buffer comes back cut to 63 characters. That must not be below
    // IDB_ICON_FILE_SIZE, or a cut name would pass as a fitting one.
    int length = GetPrivateProfileString(section, key, "", value, sizeof value, settings);
    if (length == 0 || length >= IDB_ICON_FILE_SIZE || std::strlen(key) > keyMax) continue;
    // The prefix and keyMax together must leave room for the closing zero: "*." goes with
    // IDB_EXTENSION_MAX, and the empty prefix with IDB_KEY_SIZE - 1.
    char full[IDB_KEY_SIZE];
    std::strcpy(full, prefix);
    std::strcat(full, key);
    WORD inUse = 0;
    if (IdbInsertKey(full, value, &inUse) != IDB_OK) break;
  }
}

// The part after the first dot of an extension key ("*.TXT" -> "TXT"), null without a dot.
const char* ExtensionOfKey(LPCSTR key) {
  const char* dot = std::strchr(key, '.');
  return dot == nullptr ? nullptr : dot + 1;
}

// Hands out the icon of a valid record, loading it first; 0 when it cannot be loaded.
HICON RecordIcon(HDROPLET drop, HWND owner, HINSTANCE instance, HCURSOR* cursor) {
  MemDropLock lock(drop);
  auto* record = lock.as<IdbRecord>();
  if (!record->valid) return 0;
  // The icon is loaded at the first request and kept in the record for later ones. After a failed
  // load the field stays 0, so the next request tries the file again.
  if (record->icon == 0) {
    char path[sizeof gState.iconsDirectory + IDB_ICON_FILE_SIZE];
    std::strcpy(path, gState.iconsDirectory);
    std::strcat(path, record->iconFile);
    HCURSOR loadedCursor = 0;
    record->icon = IdbIconFromIcoFile(path, owner, instance, &loadedCursor);
    record->cursor = record->icon != 0 ? loadedCursor : 0;
    if (record->icon == 0 && loadedCursor != 0) DestroyCursor(loadedCursor);
    if (record->icon == 0) return 0;
  }
  // Two counts rise together, one for the held icon and one in the record; ReleaseFromRecord
  // lowers both.
  IdbHoldIcon(record->icon, record->cursor);
  ++record->referenceCount;
  *cursor = record->cursor;
  return record->icon;
}

// Takes one holder of `icon` off the record's counts; TRUE when the record knew the icon.
bool ReleaseFromRecord(HDROPLET drop, HICON icon) {
  // Callers pass the result of IdbFindRecord straight in, so a path without a record simply means
  // the icon is not known here.
  if (drop == 0) return false;
  MemDropLock lock(drop);
  auto* record = lock.as<IdbRecord>();
  WORD* count = nullptr;
  if (record->valid && record->icon == icon) {
    count = &record->referenceCount;
  } else if (record->previousIcon == icon) {
    count = &record->previousReferenceCount;
  } else {
    return false;
  }
  // The count is an unsigned WORD, so lowering it from 0 would turn it into 65535.
  if (*count != 0) --*count;
  BOOL destroyed = FALSE;
  IdbDropHeldIcon(icon, &destroyed);
  // A destroyed icon must not stay in the record: RecordIcon loads again only when the field is 0,
  // and would otherwise hand out a dead handle.
  if (destroyed && record->icon == icon) record->icon = record->cursor = 0, record->referenceCount = 0;
  if (destroyed && record->previousIcon == icon)
    record->previousIcon = record->previousCursor = 0, record->previousReferenceCount = 0;
  return true;
}

}  // namespace

IdbState& Idb(void) { return gState; }
WORD IdbDisplayColours(void) { return gState.displayColours; }
void IdbSetAssociationTest(IdbAssociationTest test) { gState.associationTest = test; }

WORD IdbInitialize(void) {
  // The test may be set before start-up, so it is carried across the reset of the whole state.
  IdbAssociationTest test = gState.associationTest;
  gState = IdbState{};
  gState.associationTest = test;
  gState.lake = LPOMEMCREATELAKE(IDB_LAKE_NAME, kLakeFlags, kLakeDropFlags, kLakeBlockSize);
  if (std::strlen(Fpo().programDirectory) + std::strlen(IDB_ICONS_FOLDER) < IDB_KEY_SIZE) {
    std::strcpy(gState.iconsDirectory, Fpo().programDirectory);
    std::strcat(gState.iconsDirectory, IDB_ICONS_FOLDER);
  }
  int depth = 0;
  {
    HoldWindowDC screen(0);
    depth = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  }
  // A depth of 4 gives 16 colours and 8 gives 256. At 16 the true count, 65536, no longer fits a
  // WORD, hence the fixed value.
  gState.displayColours = depth < kDepthOfManyColours ? static_cast<WORD>(1u << depth) : kManyColours;
  gState.iconWidth = GetSystemMetrics(SM_CXICON);
  gState.iconHeight = GetSystemMetrics(SM_CYICON);
  // Checked only now, so the display values above are set even when start-up fails for want of
  // memory.
  if (gState.lake == 0) return IDB_BAD_KEY_OR_NO_MEMORY;
  HDROPLET work = LPOMEMALLOCDROP(gState.lake, kWorkSize);
  if (work == 0) return IDB_BAD_KEY_OR_NO_MEMORY;
  {
    // The inner scope ends the lock before the Drop is freed. Both sections use the same buffer in
    // turn, each overwriting the names of the one before.
    MemDropLock lock(work);
    char* keys = lock.as<char>();
    LoadSection(IDB_SECTION_EXTENSION, "*.", IDB_EXTENSION_MAX, keys);
    LoadSection(IDB_SECTION_EXACT, "", IDB_KEY_SIZE - 1, keys);
  }
  LPOMEMFREEDROP(work);
  return IDB_OK;
}

void IdbTerminate(void) {
  IdbDestroyHeldIcons();
  if (gState.lake != 0) LPOMEMDESTROYLAKE(gState.lake);
  gState.lake = 0;
  // The records lived in the lake, so the root would otherwise point at memory that is gone.
  gState.root = 0;
}

EXPORT WORD LPOIDBICONASSOCIATE(LPCSTR key, LPCSTR iconFile, WORD* inUse) {
  if (key == nullptr) ErReport(IDB_UNIT_ASSOCIATION, IDB_FN_ASSOCIATE, 1, 0);
  if (iconFile == nullptr) ErReport(IDB_UNIT_ASSOCIATION, IDB_FN_ASSOCIATE, 2, 0);
  if (inUse == nullptr) ErReport(IDB_UNIT_ASSOCIATION, IDB_FN_ASSOCIATE, 3, 0);
  if (key == nullptr || iconFile == nullptr || inUse == nullptr) return IDB_BAD_KEY_OR_NO_MEMORY;
  *inUse = 0;
  // What the record or the settings line could not hold is refused before anything is
  // written, so that the file never holds a line start-up would skip.
  if (std::strlen(key) >= IDB_KEY_SIZE || iconFile[0] == '\0' || std::strlen(iconFile) >= IDB_ICON_FILE_SIZE)
    return IDB_BAD_KEY_OR_NO_MEMORY;
  BOOL written;
  // An extension key is stored without its "*.": "*.TXT" becomes the line TXT, and LoadSection
  // puts the prefix back at start-up.
  if (key[0] == '*') {
    const char* extension = ExtensionOfKey(key);
    if (extension == nullptr || extension[0] == '\0' || std::strlen(extension) > IDB_EXTENSION_MAX)
      return IDB_BAD_KEY_OR_NO_MEMORY;
    written = WritePrivateProfileString(IDB_SECTION_EXTENSION, extension, iconFile, Fpo().settingsFile);
  } else {
    written = WritePrivateProfileString(IDB_SECTION_EXACT, key, iconFile, Fpo().settingsFile);
  }
  // The tree is changed only after the settings file has taken the line, so a failed write leaves
  // the record as it was.
  if (!written) return IDB_SETTINGS_NOT_WRITTEN;
  return IdbInsertKey(key, iconFile, inUse);
}

EXPORT WORD LPOIDBICONDISASSOCIATE(LPCSTR key, WORD* inUse) {
  if (key == nullptr) ErReport(IDB_UNIT_ASSOCIATION, IDB_FN_DISASSOCIATE, 1, 0);
  if (inUse == nullptr) ErReport(IDB_UNIT_ASSOCIATION, IDB_FN_DISASSOCIATE, 2, 0);
  if (key == nullptr || inUse == nullptr) return IDB_BAD_KEY_OR_NO_MEMORY;
  *inUse = 0;
  if (key[0] == '*') {
    const char* extension = ExtensionOfKey(key);
    if (extension == nullptr) return IDB_BAD_KEY_OR_NO_MEMORY;
    // A null value deletes the line. This is done without looking for a record, whereas an exact
    // key touches the file only when it has one.
    if (!WritePrivateProfileString(IDB_SECTION_EXTENSION, extension, nullptr, Fpo().settingsFile))
      return IDB_SETTINGS_NOT_WRITTEN;
  } else {
    HDROPLET drop = IdbFindRecord(key);
    if (drop != 0) {
      if (!WritePrivateProfileString(IDB_SECTION_EXACT, key, nullptr, Fpo().settingsFile))
        return IDB_SETTINGS_NOT_WRITTEN;
    }
  }
  // The result is not looked at: a key without a record still ends in IDB_OK.
  IdbRemoveKey(key, inUse);
  return IDB_OK;
}

EXPORT WORD LPOIDBDELETEEXACT(LPCSTR path) {
  if (path == nullptr) {
    ErReport(IDB_UNIT_ASSOCIATION, IDB_FN_DELETE_EXACT, 1, 0);
    return 0;
  }
  WORD inUse = 0;
  // Here the record goes first, and the file is touched only if there was one. The result tells of
  // the record, not of the write.
  if (!IdbRemoveKey(path, &inUse)) return 0;
  WritePrivateProfileString(IDB_SECTION_EXACT, path, nullptr, Fpo().settingsFile);
  return 1;
}

EXPORT WORD LPOIDBMOVEEXACT(LPCSTR oldPath, LPCSTR newPath) {
  if (oldPath == nullptr || newPath == nullptr) {
    ErReport(IDB_UNIT_ASSOCIATION, IDB_FN_MOVE_EXACT, 1, 0);
    return 0;
  }
  HDROPLET drop = IdbFindRecord(oldPath);
  if (drop == 0) return 0;
  // The name is copied out because the old key is removed before the new association is made from
  // it.
  char iconFile[IDB_ICON_FILE_SIZE];
  {
    MemDropLock lock(drop);
    auto* record = lock.as<IdbRecord>();
    if (!record->valid) return 0;
    std::strcpy(iconFile, record->iconFile);
  }
  WritePrivateProfileString(IDB_SECTION_EXACT, oldPath, nullptr, Fpo().settingsFile);
  WORD inUse = 0;
  IdbRemoveKey(oldPath, &inUse);
  return LPOIDBICONASSOCIATE(newPath, iconFile, &inUse) == IDB_OK ? 1 : 0;
}

EXPORT HICON LPOIDBGETICON(HWND owner, HINSTANCE instance, LPCSTR path, HCURSOR* cursor) {
  if (path == nullptr) ErReport(IDB_UNIT_ICONS, IDB_FN_GET_ICON, 1, 0);
  if (owner == 0) ErReport(IDB_UNIT_ICONS, IDB_FN_GET_ICON, 2, 0);
  if (instance == 0) ErReport(IDB_UNIT_ICONS, IDB_FN_GET_ICON, 3, 0);
  if (cursor == nullptr) ErReport(IDB_UNIT_ICONS, IDB_FN_GET_ICON, 4, 0);
  if (path == nullptr || owner == 0 || instance == 0 || cursor == nullptr) return 0;
  *cursor = 0;

  HDROPLET exact = IdbFindRecord(path);
  if (exact != 0) {
    MemDropLock lock(exact);
    // An exact record that is not valid counts as absent, which lets the extension's record serve
    // the path.
    if (!lock.as<IdbRecord>()->valid) exact = 0;
  }
  HDROPLET found = exact;
  char extensionKey[IDB_KEY_SIZE];
  if (found == 0 && IdbExtensionKey(path, extensionKey)) found = IdbFindRecord(extensionKey);
  if (found != 0) {
    HICON icon = RecordIcon(found, owner, instance, cursor);
    // When the record's icon cannot be loaded, the search goes on with the file itself; after a
    // failed exact record the extension's record is not tried.
    if (icon != 0) return icon;
  }

  char extension[IDB_EXTENSION_MAX + 2];
  IdbPathExtension(path, extension);
  if (std::strcmp(extension, ".EXE") == 0) {
    IdbProgramResult result;
    HCURSOR read = 0;
    HICON icon = IdbBestProgramIcon(path, owner, instance, &read, result);
    if (icon != 0) {
      IdbHoldIcon(icon, read);
      *cursor = read;
      return icon;
    }
    // A program without a usable icon gets the built-in one for its type. If it could not even be
    // opened, the last line of the function decides.
    if (result.opened) return KindIcon(result.windows ? FPO_KIND_WINDOWS_PROGRAM : FPO_KIND_DOS_PROGRAM, cursor);
  } else if (std::strcmp(extension, ".ICO") == 0) {
    HCURSOR read = 0;
    HICON icon = IdbIconFromIcoFile(path, owner, instance, &read);
    if (icon != 0) {
      IdbHoldIcon(icon, read);
      *cursor = read;
      return icon;
    }
  } else if (const SpecialExtension* special = FindSpecial(extension)) {
    return KindIcon(special->kind, cursor);
  }
  return KindIcon(HasLaunchAssociation(path) ? FPO_KIND_ASSOCIATED_DATA : FPO_KIND_DATA, cursor);
}

EXPORT void LPOIDBRELEASEICON(LPCSTR path, HICON icon) {
  if (path == nullptr) {
    ErReport(IDB_UNIT_ICONS, IDB_FN_RELEASE_ICON, 1, 0);
    return;
  }
  if (icon == 0) return;
  // The search follows the order of LPOIDBGETICON. Each step returns once it has accounted for the
  // icon, so one release lowers the counts once.
  if (ReleaseFromRecord(IdbFindRecord(path), icon)) return;
  char extensionKey[IDB_KEY_SIZE];
  if (IdbExtensionKey(path, extensionKey) && ReleaseFromRecord(IdbFindRecord(extensionKey), icon)) return;
  // Counted icons whose record has moved on since, and icons read with a cursor.
  BOOL destroyed = FALSE;
  if (IdbDropHeldIcon(icon, &destroyed)) return;
  // Reached by icons that no count knows, which are destroyed here unless they are built in.
  if (!IsSharedIcon(icon)) DestroyIcon(icon);
}

// Judges by the extension and the caller's isWindows alone: the file is not opened, records are
// not consulted and nothing is counted, so there is nothing to release.
EXPORT HICON LPOIDBGETDEFAULTICON(LPCSTR path, WORD isWindows) {
  if (path == nullptr) {
    ErReport(IDB_UNIT_ICONS, IDB_FN_GET_ICON, 1, 0);
    return 0;
  }
  char extension[IDB_EXTENSION_MAX + 2];
  IdbPathExtension(path, extension);
  if (std::strcmp(extension, ".EXE") == 0)
    return FpoKindIcon(isWindows ? FPO_KIND_WINDOWS_PROGRAM : FPO_KIND_DOS_PROGRAM);
  if (const SpecialExtension* special = FindSpecial(extension)) return FpoKindIcon(special->kind);
  return FpoKindIcon(HasLaunchAssociation(path) ? FPO_KIND_ASSOCIATED_DATA : FPO_KIND_DATA);
}

EXPORT WORD LPOIDBGETEXETYPE(LPCSTR path) {
  if (path == nullptr) return IDB_EXE_OTHER;
  IdbFileSource file;
  // A file that cannot be opened gives the same answer as one that is not a Windows program.
  if (!IdbFileOpen(path, FALSE, file)) return IDB_EXE_OTHER;
  IdbProgramIcons icons;
  bool windows = IdbReadProgramIcons(file.source, icons);
  IdbFileClose(file);
  return windows ? IDB_EXE_WINDOWS : IDB_EXE_OTHER;
}

EXPORT WORD LPOIDBGETICONSFROMEXE(LPCSTR path, HICON* icons, WORD* isWindows, WORD capacity) {
  if (path == nullptr) ErReport(IDB_UNIT_FILES, IDB_FN_ICONS_FROM_EXE, 1, 0);
  if (icons == nullptr) ErReport(IDB_UNIT_FILES, IDB_FN_ICONS_FROM_EXE, 2, 0);
  if (isWindows == nullptr) ErReport(IDB_UNIT_FILES, IDB_FN_ICONS_FROM_EXE, 3, 0);
  if (path == nullptr || icons == nullptr || isWindows == nullptr) return 0;
  *isWindows = 0;
  IdbFileSource file;
  if (!IdbFileOpen(path, TRUE, file)) return 0;
  IdbProgramIcons found;
  *isWindows = IdbReadProgramIcons(file.source, found) ? 1 : 0;
  const IdbSource* source = &file.source;
  // For such a module the icon list is taken from the loaded copy when there is one, and the null
  // source keeps the loop from reading the open file.
  if (found.platformModule) {
    HINSTANCE module = IdbLoadedModule(path);
    if (module != 0) IdbModuleIcons(module, found);
    source = nullptr;
  }
  WORD stored = 0;
  int greatest = -1;
  std::vector<uint8_t> image;
  IdbPicture picture;
  // Icons are made only while there is room for them, so none is left undestroyed.
  for (const IdbResource& resource : found.images) {
    if (stored >= capacity) break;
    if (!IdbFetchResource(source, resource, image) || !IdbDecodeImage(image, picture)) continue;
    HICON icon = IdbMakeIcon(picture, Fpo().frame, Fpo().instance, nullptr);
    if (icon == 0) continue;
    icons[stored++] = icon;
    int measure = IdbImageMeasure(image);
    // Keeps the icon of greatest measure first; the others stay in no special order. Measures 5,
    // 9, 7 give 9, 5, 7, and a following 10 gives 10, 5, 7, 9. An equal measure does not displace
    // the earlier icon.
    if (measure > greatest) {
      greatest = measure;
      HICON first = icons[0];
      icons[0] = icons[stored - 1];
      icons[stored - 1] = first;
    }
  }
  IdbFileClose(file);
  return stored;
}

EXPORT HICON LPOIDBGETICONFROMICO(LPCSTR path) {
  if (path == nullptr) {
    ErReport(IDB_UNIT_FILES, IDB_FN_ICON_FROM_ICO, 1, 0);
    return 0;
  }
  return IdbIconFromIcoFile(path, Fpo().frame, Fpo().instance, nullptr);
}
