// Menus and message boxes: menu objects (pop-up menus and the system menu of each window),
// their items by command or by position, pop-up menus tracked by mouse and keyboard, and the
// modal message box with its sign and buttons.
//
// Item positions count from 0; a separator is an item of its own. A command chosen from the
// system menu reaches the window as WM_SYSCOMMAND, one from TrackPopupMenu as WM_COMMAND.
#pragma once

#include "win_user.h"

// ---- Item flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState ...) -----------------------
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080

// ---- TrackPopupMenu flags ----------------------------------------------------------------------
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

// ---- MessageBox types (MB_OK and the MB_ICON* signs are in win_user.h) -------------------------
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_MODEMASK 0x3000
#define MB_NOFOCUS 0x8000
#define MB_MISCMASK 0xC000

// ---- Dialog command ids (the buttons of a message box) ------------------------------------------
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef IDABORT
#define IDABORT 3
#endif
#ifndef IDRETRY
#define IDRETRY 4
#endif
#ifndef IDIGNORE
#define IDIGNORE 5
#endif
#ifndef IDYES
#define IDYES 6
#endif
#ifndef IDNO
#define IDNO 7
#endif

extern "C" {

// ---- Menu objects ------------------------------------------------------------------------------
EXPORT HMENU WINAPI CreateMenu(void);
EXPORT HMENU WINAPI CreatePopupMenu(void);
// Destroys the menu and the pop-up menus it holds. FALSE for a handle that is no menu.
EXPORT BOOL WINAPI DestroyMenu(HMENU menu);
EXPORT BOOL WINAPI IsMenu(HMENU menu);

// `item`: a command id with MF_BYCOMMAND, a position with MF_BYPOSITION. With MF_POPUP `id` is
// the pop-up menu's handle; `text` is ignored for separators. FALSE when the item is not found.
EXPORT BOOL WINAPI AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
// Inserts before `item`; a position at or past the end appends.
EXPORT BOOL WINAPI InsertMenu(HMENU menu, UINT item, UINT flags, UINT id, LPCSTR text);
EXPORT BOOL WINAPI ModifyMenu(HMENU menu, UINT item, UINT flags, UINT id, LPCSTR text);
// Removes the item; DeleteMenu also destroys its pop-up menu, RemoveMenu leaves it.
EXPORT BOOL WINAPI DeleteMenu(HMENU menu, UINT item, UINT flags);
EXPORT BOOL WINAPI RemoveMenu(HMENU menu, UINT item, UINT flags);
// Windows 3.0 form: MF_INSERT, MF_CHANGE, MF_APPEND, MF_DELETE or MF_REMOVE selects the action.
EXPORT BOOL WINAPI ChangeMenu(HMENU menu, UINT item, LPCSTR text, UINT id, UINT flags);

// -1 for a handle that is no menu.
EXPORT int WINAPI GetMenuItemCount(HMENU menu);
// The command id at `position`; -1 (0xFFFF) for a pop-up item or a position out of range,
// 0 for a separator.
EXPORT UINT WINAPI GetMenuItemID(HMENU menu, int position);
// Characters copied (without the NUL; at most size - 1); 0 when the item is not found.
EXPORT int WINAPI GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// The item's MF_* state bits (for a pop-up item the item count in the high byte); -1 when
// the item is not found.
EXPORT UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
// The previous MF_GRAYED / MF_DISABLED bits, -1 when the item is not found.
EXPORT BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The previous MF_CHECKED bit, -1 when the item is not found.
EXPORT DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
EXPORT HMENU WINAPI GetSubMenu(HMENU menu, int position);

// The window's own copy of the standard system menu (made on first use); with `revert` the
// copy is destroyed and NULL is returned. NULL for a window without WS_SYSMENU.
EXPORT HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert);

// Shows `menu` at screen point (x, y) and tracks it until an item is chosen or the menu is
// cancelled; the chosen item's id is posted to `owner` as WM_COMMAND. `reserved` 0; `rect`
// (screen, may be NULL) is where a click does not cancel the menu.
EXPORT BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---- Message box -------------------------------------------------------------------------------
// A modal box centred on the screen with `text` (wrapped), its sign and buttons; `caption` NULL
// shows "Error". Disables the owner (MB_APPLMODAL), the task's windows (MB_TASKMODAL) or every
// window (MB_SYSTEMMODAL) while it is up. The IDx of the button chosen; 0 when the box could
// not be made.
EXPORT int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // extern "C"
