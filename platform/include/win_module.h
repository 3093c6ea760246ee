// Modules, libraries and resources: loading program and library modules, finding their
// entry points, and reading the resources compiled into them by the resource compiler.
//
// On this platform a module is a host shared object (ELF) installed under its DOS name
// (QUILMERE.EXE, SHREDDER.APP, ...). The instance handle of a module is its module handle:
// there is one data instance per module, so HINSTANCE and HMODULE values are interchangeable
// everywhere. The system modules "KERNEL", "USER", "GDI" and "DISPLAY" are the platform
// library itself.
//
// What a module can declare, each through one exported symbol (all optional):
// - its module name: BRIGHTFELL_MODULE_NAME("Mulcher"); without it the module name is the
//   file name without its extension, upper case;
// - ordinals: BRIGHTFELL_MODULE_ORDINALS = { {1, "WEP"}, {2, "LPOINITIALIZE"}, {0, NULL} };
//   GetProcAddress(module, MAKEINTRESOURCE(2)) then gives the entry exported under that name;
// - a start-up routine `LibMain` (LIBMAINPROC), called once after loading; a zero result
//   refuses the load;
// - an exit routine `WEP` (WEPPROC), called with WEP_FREE_DLL when the last FreeLibrary
//   unloads the library;
// - resources: the table the resource compiler generates (see brightfell_target_resources).
#pragma once

#include "win_types.h"

// Results of LoadLibrary below 32: the original platform's error codes.
#define LL_ERROR_OUT_OF_MEMORY 0
#define LL_ERROR_FILE_NOT_FOUND 2
#define LL_ERROR_PATH_NOT_FOUND 3
#define LL_ERROR_ACCESS_DENIED 5
#define LL_ERROR_INVALID_EXE 11  // not a loadable shared object of this machine
#define LL_ERROR_INVALID_DLL 20  // the start-up routine refused the load

// Exit types given to WEP.
#define WEP_SYSTEM_EXIT 1
#define WEP_FREE_DLL 0

// The exported name of the selector of the first 64 KB of real-mode memory in "KERNEL".
// GetProcAddress(GetModuleHandle("KERNEL"), "__0000H") answers a native pointer to the
// platform's 64 KB image of that memory (zero-filled at start; it lives as long as the
// process). A far pointer to real-mode address segment:offset inside the first 64 KB is
// that pointer + segment x 16 + offset.
#define KERNEL_LOW_MEMORY_ENTRY "__0000H"

typedef int(FAR PASCAL* LIBMAINPROC)(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
typedef int(FAR PASCAL* WEPPROC)(int exitType);

// One ordinal of a module: `name` is the exported symbol the ordinal stands for.
struct MODULEORDINAL {
  WORD ordinal;  // 1-65535; the entry {0, NULL} ends the table
  LPCSTR name;
};

#define BRIGHTFELL_MODULE_NAME(text) EXPORT const char BrightfellModuleName[] = text
#define BRIGHTFELL_MODULE_ORDINALS EXPORT const MODULEORDINAL BrightfellOrdinals[]

// Resource types as on the original platform.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

extern "C" {

// Loads the module in the file `path`: a DOS path (absolute or relative to the current
// drive and directory; ".DLL" is added when the name has no extension) or an absolute host
// path (starting with '/'). A module already loaded from the same file is not loaded again:
// its usage count goes up and its handle comes back. Result: the module handle (>= 32), or
// an LL_ERROR_* code (< 32).
EXPORT HINSTANCE WINAPI LoadLibrary(LPCSTR path);

// Lowers the usage count of a library loaded by LoadLibrary; at zero its WEP is called and
// the library is unloaded. Nothing happens for the system modules or an invalid handle.
EXPORT void WINAPI FreeLibrary(HINSTANCE module);

// The loaded module called `name` (module name, or file name with extension, without regard
// to case); NULL gives the module of the running program; an instance handle passed as
// MAKEINTRESOURCE(handle) gives its module. 0 when none.
EXPORT HMODULE WINAPI GetModuleHandle(LPCSTR name);

// Copies the module's file name (DOS form, e.g. "C:\\QUILMERE\\QUILMERE.EXE"; the host path
// when the file lies on no drive) into `buffer`, truncated to `size` - 1 characters and
// terminated. Result: the number of characters copied; 0 for an invalid module. NULL means
// the module of the running program.
EXPORT int WINAPI GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);

// How many LoadLibrary calls hold the module (1 for the system modules); 0 when invalid.
EXPORT int WINAPI GetModuleUsage(HINSTANCE module);

// The entry `name` exported by the module itself (never one of the libraries it uses), found
// by exact name first and then without regard to case; or the entry of an ordinal given as
// MAKEINTRESOURCE(ordinal). NULL when absent.
EXPORT FARPROC WINAPI GetProcAddress(HINSTANCE module, LPCSTR name);

// Procedure instances are the procedures themselves on a flat platform.
EXPORT FARPROC WINAPI MakeProcInstance(FARPROC procedure, HINSTANCE instance);
EXPORT void WINAPI FreeProcInstance(FARPROC procedure);

// The resource `name` of `type` in the module (NULL: the running program). Names and types
// are strings compared without regard to case, "#123" strings, or MAKEINTRESOURCE ids.
// 0 when absent.
EXPORT HRSRC WINAPI FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);

// Loads a found resource. On this platform the loaded resource's handle is the resource
// handle itself; each LoadResource is matched by a FreeResource. 0 when `resource` is not a
// resource of `module` (module NULL: any module).
EXPORT HGLOBAL WINAPI LoadResource(HINSTANCE module, HRSRC resource);

// The resource's bytes (read-only: they lie in the module's image), NULL when `loaded` is
// not a loaded resource.
EXPORT LPVOID WINAPI LockResource(HGLOBAL loaded);

// Always FALSE: nothing stays locked.
EXPORT BOOL WINAPI UnlockResource(HGLOBAL loaded);

// Ends one LoadResource. Result 0 on success, `loaded` itself when it was not loaded.
EXPORT HGLOBAL WINAPI FreeResource(HGLOBAL loaded);

// Size of the resource in bytes; 0 when `resource` is not a resource of `module`.
EXPORT DWORD WINAPI SizeofResource(HINSTANCE module, HRSRC resource);

// Copies string `id` of the module's string table into `buffer`, truncated to `size` - 1
// characters and terminated. Result: the number of characters copied; 0 (and an empty
// buffer where it has room) when the string is absent.
EXPORT int WINAPI LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size);

}  // extern "C"
