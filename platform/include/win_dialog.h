// Dialogs and the standard controls: dialog boxes made from the templates in a module's
// resources (modal and modeless), the dialog manager (focus, tab stops, the default push
// button, the keyboard interface and WM_GETDLGCODE), and the control classes "BUTTON",
// "STATIC" and "EDIT".
//
// Parameter packings are those of Windows 3.x: WM_COMMAND from a control carries the control
// id in wParam and MAKELPARAM(control window, notification code) in lParam; EM_SETSEL takes
// MAKELPARAM(start, end) in lParam and EM_GETSEL answers MAKELONG(start, end); WM_CTLCOLOR
// carries the DC in wParam and MAKELPARAM(control window, CTLCOLOR_*) in lParam.
//
// Dialog units: x * cxChar / 4 and y * cyChar / 8 pixels, where cxChar is the average
// character width and cyChar the height of the dialog's font (the template's FONT, else the
// system font).
#pragma once

#include "win_types.h"
#include "win_user.h"

// ---- Procedures ------------------------------------------------------------------------------
typedef BOOL(CALLBACK* DLGPROC)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Dialog answers --------------------------------------------------------------------------
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// ---- Dialog styles (the low word of a template's style) --------------------------------------
#define DS_ABSALIGN 0x0001L  // x, y are screen coordinates
#define DS_SYSMODAL 0x0002L
#define DS_LOCALEDIT 0x0020L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L  // no WM_ENTERIDLE to the owner while the modal loop waits

// The window extra bytes a program's own dialog class must reserve (its procedure being
// DefDlgProc), and what the first of them hold.
#define DLGWINDOWEXTRA 30
#define DWL_MSGRESULT 0  // a handled message's result, when the dialog procedure sets it
#define DWL_DLGPROC 4    // reserved: the dialog procedure is kept by the dialog manager
#define DWL_USER 8       // free for the program

// The standard dialog class (the class of templates without CLASS).
#define WC_DIALOG "#32770"

// WM_ENTERIDLE wParam: the modal loop of a dialog box waits.
#define MSGF_DIALOGBOX 0

// ---- Dialog manager messages ------------------------------------------------------------------
#define DM_GETDEFID (WM_USER + 0)  // MAKELONG(id, DC_HASDEFID), or 0 when there is none
#define DM_SETDEFID (WM_USER + 1)  // wParam: the id of the new default push button
#define DC_HASDEFID 0x534B

// ---- Button styles, notifications and messages ------------------------------------------------
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L

#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)  // BST_* bits
#define BM_SETSTATE (WM_USER + 3)  // wParam: TRUE highlights (shows the button pressed)
#define BM_SETSTYLE (WM_USER + 4)  // wParam: the new BS_* style; lParam: TRUE redraws
#define BST_CHECKED 0x0001
#define BST_FOCUS 0x0008
#define BST_PUSHED 0x0004

// ---- Static styles and messages ---------------------------------------------------------------
#define SS_LEFT 0x00L  // word-wrapped, left-aligned
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL  // one line per line of text, clipped
#define SS_NOPREFIX 0x80L        // '&' is shown, not taken as a mnemonic mark

#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// ---- Edit styles, notifications and messages --------------------------------------------------
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

#define EM_GETSEL (WM_USER + 0)  // MAKELONG(start, end)
// lParam MAKELPARAM(start, end); end -1: to the end, start -1: no selection
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)     // lParam: RECT* that gets the formatting rectangle
#define EM_LINESCROLL (WM_USER + 6)  // lParam: MAKELPARAM(lines down, characters right)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)   // wParam: line (-1: the caret's); the first character
#define EM_LINELENGTH (WM_USER + 17)  // wParam: a character of the line
#define EM_REPLACESEL (WM_USER + 18)  // lParam: the new text
#define EM_GETLINE (WM_USER + 20)     // wParam: line; lParam: buffer whose first WORD is its size
#define EM_LIMITTEXT (WM_USER + 21)   // wParam: the most characters (0: 65535)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_LINEFROMCHAR (WM_USER + 25)  // wParam: a character (-1: the caret's line)
#define EM_GETFIRSTVISIBLELINE (WM_USER + 30)
#define EM_SETREADONLY (WM_USER + 31)

extern "C" {

// ---- Dialog boxes ------------------------------------------------------------------------------
// Modal: runs the dialog until EndDialog and gives EndDialog's result; -1 when the template
// is missing or does not parse, its class is unknown or a control cannot be created. The
// owner (the top-level window of `owner`) is disabled meanwhile.
EXPORT int WINAPI DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
EXPORT int WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
// From a template in global memory (its size bounds the parse).
EXPORT int WINAPI DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc);
EXPORT int WINAPI DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc,
                                         LPARAM initParam);
// Modeless: the dialog window, or 0 for the failures above.
EXPORT HWND WINAPI CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc);
EXPORT HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                                     LPARAM initParam);
// From a template in memory: `dialogTemplate` is read up to the template's own end, at most
// 64 KB.
EXPORT HWND WINAPI CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc);
EXPORT HWND WINAPI CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc,
                                             LPARAM initParam);
// Ends a modal dialog with `result` once the message being handled is done.
EXPORT void WINAPI EndDialog(HWND dialog, int result);

// ---- The dialog manager -------------------------------------------------------------------------
EXPORT LRESULT WINAPI DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE when `msg` was for the dialog (or one of its controls) and has been handled: keyboard
// navigation done, or the message translated and dispatched.
EXPORT BOOL WINAPI IsDialogMessage(HWND dialog, MSG* msg);
// The next (or previous) control with WS_TABSTOP after `control` (0: from the start),
// visible and enabled, going round; `control` itself when there is no other.
EXPORT HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) control of `control`'s WS_GROUP group, going round within it.
EXPORT HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Converts `rect` from the dialog's units to pixels.
EXPORT void WINAPI MapDialogRect(HWND dialog, RECT* rect);
// The system font's dialog base units: width in the low word, height in the high word.
EXPORT DWORD WINAPI GetDialogBaseUnits(void);

// ---- Controls of a dialog -------------------------------------------------------------------------
EXPORT HWND WINAPI GetDlgItem(HWND dialog, int id);
EXPORT int WINAPI GetDlgCtrlID(HWND control);
EXPORT void WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text);
EXPORT int WINAPI GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
EXPORT void WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The control's text as a decimal number (spaces around it allowed); *translated FALSE and
// 0 when it is none or does not fit 16 bits (signed: -32768..32767, else 0..65535).
EXPORT UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
EXPORT LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT void WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
EXPORT UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);

// The dotted focus rectangle, drawn by inverting every other pixel of its outline (drawing
// it twice takes it away).
EXPORT void WINAPI DrawFocusRect(HDC hdc, const RECT* rect);

}  // extern "C"
