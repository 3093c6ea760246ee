// The icon database: an icon and a drag cursor for every directory entry the panels show,
// chosen in a fixed order (an icon associated with the exact file, else with its
// extension, else the file's own icon, else the built-in icon of its kind); associations
// to `.ICO` files in the program's ICONS\ directory, remembered in the settings file
// sections "ICOExact" and "ICOExtension"; icons read out of programs and `.ICO` files; and
// `.ICO` files written from icons. Exported under LPOIDB and lent to applets.
//
// Every icon handed out is given back with LPOIDBRELEASEICON. Icons are counted per handle:
// an icon is destroyed when its last holder gives it back, whatever associations changed in
// between, and the built-in icons are never destroyed.
#pragma once

#include "win_types.h"

// Results of the association operations.
#define IDB_OK 0
#define IDB_SETTINGS_NOT_WRITTEN 1
#define IDB_BAD_KEY_OR_NO_MEMORY 2

// LPOIDBGETEXETYPE.
#define IDB_EXE_OTHER 1
#define IDB_EXE_WINDOWS 2

#define IDB_KEY_SIZE 80        // record key: a full path or "*." and an extension, NUL included
#define IDB_ICON_FILE_SIZE 14  // record icon file: an 8.3 name, NUL included
#define IDB_EXTENSION_MAX 3
#define IDB_NEW_NAME_SIZE 80  // buffer of IdbNewIconFileName

#define IDB_SECTION_EXACT "ICOExact"
#define IDB_SECTION_EXTENSION "ICOExtension"
#define IDB_LAKE_NAME "IDBLake"
#define IDB_ICONS_FOLDER "ICONS\\"

EXPORT WORD LPOIDBICONASSOCIATE(LPCSTR key, LPCSTR iconFile, WORD* inUse);
EXPORT WORD LPOIDBICONDISASSOCIATE(LPCSTR key, WORD* inUse);
EXPORT WORD LPOIDBDELETEEXACT(LPCSTR path);
EXPORT WORD LPOIDBMOVEEXACT(LPCSTR oldPath, LPCSTR newPath);
EXPORT HICON LPOIDBGETICON(HWND owner, HINSTANCE instance, LPCSTR path, HCURSOR* cursor);
EXPORT void LPOIDBRELEASEICON(LPCSTR path, HICON icon);
EXPORT HICON LPOIDBGETDEFAULTICON(LPCSTR path, WORD isWindows);
EXPORT WORD LPOIDBGETEXETYPE(LPCSTR path);
EXPORT WORD LPOIDBGETICONSFROMEXE(LPCSTR path, HICON* icons, WORD* isWindows, WORD capacity);
EXPORT HICON LPOIDBGETICONFROMICO(LPCSTR path);
EXPORT WORD LPOIDBICONTOICO(HICON icon, LPCSTR path);

// Start-up: needs the program-wide values (instance, frame, program directory, settings
// file) and the kind icons loaded. 0, or 2 when its Lake or work buffer cannot be had.
WORD IdbInitialize(void);
// Destroys the Lake and with it every record; icons still held are destroyed too.
void IdbTerminate(void);

// A full path in the icons directory for a new `.ICO` file that does not exist yet, made
// from the time of day and a counter ("%s%u%u%u%u.ICO"), into `buffer` (IDB_NEW_NAME_SIZE).
// FALSE when no free name fits the buffer.
BOOL IdbNewIconFileName(LPSTR buffer);

// The icon file name (IDB_ICON_FILE_SIZE) of the association of exactly `path`; FALSE, with
// "" in `iconFile`, when it has none.
BOOL IdbExactIconFile(LPCSTR path, LPSTR iconFile);
// Deletes `iconFile` (a name in the icons directory) when no association names it.
void IdbDeleteUnusedIconFile(LPCSTR iconFile);

// Whether a data file has a launch association: the launch table's LPOAEASSOCIATIONEXISTS
// unless another test is set (null: that one again).
typedef WORD (*IdbAssociationTest)(LPCSTR path);
void IdbSetAssociationTest(IdbAssociationTest test);

// The display facts measured at start-up.
WORD IdbDisplayColours(void);
