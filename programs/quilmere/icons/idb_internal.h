// What the icon database's files share: the display facts, the association records, the
// table of held icons, and making icons from unpacked images.
#pragma once

#include <vector>

#include "icons/idb_database.h"
#include "icons/idb_parse.h"
#include "services/mem_lake.h"

// Abnormality numbers of the icon database.
#define IDB_UNIT_ASSOCIATION 154
#define IDB_UNIT_REMOVAL 155
#define IDB_UNIT_ICONS 157
#define IDB_UNIT_FILES 158
#define IDB_UNIT_NEW_NAME 441
#define IDB_FN_ASSOCIATE 1501
#define IDB_FN_DISASSOCIATE 1502
#define IDB_FN_DELETE_EXACT 1503
#define IDB_FN_MOVE_EXACT 1504
#define IDB_FN_REMOVE_KEY 1503
#define IDB_FN_GET_ICON 1501
#define IDB_FN_RELEASE_ICON 1502
#define IDB_FN_ICON_TO_ICO 1510
#define IDB_FN_ICONS_FROM_EXE 1512
#define IDB_FN_ICON_FROM_ICO 1513
#define IDB_FN_NEW_NAME 4401

// One association, a Drop of "IDBLake" (116 bytes). The icon and cursor are the ones loaded
// for the association as it stands; how many hold them is kept in the held-icon table.
#pragma pack(push, 1)
struct IdbRecord {
  char key[IDB_KEY_SIZE];
  char iconFile[IDB_ICON_FILE_SIZE];
  WORD referenceCount;
  WORD previousReferenceCount;
  HICON icon;
  HCURSOR cursor;
  HICON previousIcon;
  HCURSOR previousCursor;
  WORD valid;
  HDROPLET left;
  HDROPLET right;
};
#pragma pack(pop)
static_assert(sizeof(IdbRecord) == 116, "an association record is 116 bytes");

struct IdbState {
  HLAKE lake = 0;
  HDROPLET root = 0;
  WORD displayColours = 0;
  int iconWidth = 0;
  int iconHeight = 0;
  char iconsDirectory[IDB_KEY_SIZE + IDB_ICON_FILE_SIZE] = {};
  IdbAssociationTest associationTest = nullptr;
};
IdbState& Idb(void);

// --- records (idb_records.cpp) ---------------------------------------------------------------
// The record of `key` (upper-cased here; at most IDB_KEY_SIZE - 1 characters), 0 when none.
HDROPLET IdbFindRecord(LPCSTR key);
// Sets the association of `key`; IDB_OK or IDB_BAD_KEY_OR_NO_MEMORY (key too long, no memory).
WORD IdbInsertKey(LPCSTR key, LPCSTR iconFile, WORD* inUse);
// Clears the association of `key`; TRUE when it stood until now.
BOOL IdbRemoveKey(LPCSTR key, WORD* inUse);
// `path` upper-cased into `out` (IDB_KEY_SIZE); FALSE when it does not fit.
BOOL IdbUpperKey(LPCSTR path, char* out);
// "*." + the extension of `path` (without its dot) into `out`; FALSE when it has none.
BOOL IdbExtensionKey(LPCSTR path, char* out);
// The upper-cased extension of `path` with its dot ("" when none) into `out` (5 bytes).
void IdbPathExtension(LPCSTR path, char* out);

// --- held icons (idb_held.cpp) -----------------------------------------------------------------
// Icons handed out under a count: association icons and icons read with a drag cursor.
void IdbHoldIcon(HICON icon, HCURSOR cursor);
// TRUE when `icon` is counted: one holder fewer, and at zero icon and cursor are destroyed
// (and `destroyed` is set).
BOOL IdbDropHeldIcon(HICON icon, BOOL* destroyed);
WORD IdbHeldCount(HICON icon);
// Destroys every icon still held (shut-down).
void IdbDestroyHeldIcons(void);

// --- making icons (idb_build.cpp) -----------------------------------------------------------
// The icon (and, when `cursor` is not null, its drag cursor) of the system icon size made
// from an unpacked image. 0 when the screen refuses a bitmap.
HICON IdbMakeIcon(const IdbPicture& picture, HWND owner, HINSTANCE instance, HCURSOR* cursor);

// --- files (idb_files.cpp) ------------------------------------------------------------------
// An open file read through the DOS file layer.
struct IdbFileSource {
  void* record = nullptr;  // LPFILERECORD
  IdbSource source{};
};
BOOL IdbFileOpen(LPCSTR path, BOOL quiet, IdbFileSource& file);
void IdbFileClose(IdbFileSource& file);

// The icon of an `.ICO` file (with its cursor when `cursor` is not null); 0 when none.
HICON IdbIconFromIcoFile(LPCSTR path, HWND owner, HINSTANCE instance, HCURSOR* cursor);

// The icons of a program. `opened` FALSE when the file could not be opened; `windows` TRUE
// for a Windows program.
struct IdbProgramResult {
  BOOL opened = FALSE;
  BOOL windows = FALSE;
};
// The best icon (and cursor), 0 when the program gives none.
HICON IdbBestProgramIcon(LPCSTR path, HWND owner, HINSTANCE instance, HCURSOR* cursor, IdbProgramResult& result);

// --- new icon file names (idb_write.cpp) ----------------------------------------------------------
// IdbNewIconFileName at a given time of day.
BOOL IdbNewIconFileNameAt(LPSTR buffer, unsigned hour, unsigned minute, unsigned second);

// --- modules of this machine (idb_module.cpp) ------------------------------------------------
// The loaded module whose file is `path` (DOS form), 0 when none is.
HINSTANCE IdbLoadedModule(LPCSTR path);
// The icon resources compiled into `module` (groups and images, bytes in memory).
void IdbModuleIcons(HINSTANCE module, IdbProgramIcons& icons);
