// The window system of the platform: window classes, windows, messages and queues, tasks,
// painting, mouse and keyboard input, focus and activation, timers and the caret.
//
// Message numbers and parameter packings are those of Windows 3.x (WM_USER = 0x400, the
// character messages 258-263, one WM_CTLCOLOR with the control type in lParam's high word,
// signed 16-bit mouse coordinates in lParam). WPARAM, LPARAM and LRESULT are wide enough for
// a native pointer; so are the window and class "longs" (GetWindowLong, SetWindowLong, ...),
// so that window procedures can be read and replaced through them.
//
// All tasks of the session share one window system; only one task runs at a time (see
// Yield). Every call checks its handles: an unknown, stale or wrong-kind handle gives the
// call's failure result (0, FALSE or NULL), never a crash.
#pragma once

#include "win_types.h"

// ---- Procedures ------------------------------------------------------------------------------
typedef LRESULT(CALLBACK* WNDPROC)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
typedef void(CALLBACK* TIMERPROC)(HWND hwnd, UINT message, UINT id, DWORD time);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND hwnd, LPARAM lParam);

// ---- Window messages -------------------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_DEVMODECHANGE 0x001B
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_TIMECHANGE 0x001E
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_QUEUESYNC 0x0023
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_SPOOLERSTATUS 0x002A
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_COMPACTING 0x0041
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_POWER 0x0048
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_DROPFILES 0x0233
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTEISCHANGING 0x0310
#define WM_PALETTECHANGED 0x0311
#define WM_DDE_FIRST 0x03E0
#define WM_DDE_INITIATE 0x03E0
#define WM_DDE_TERMINATE 0x03E1
#define WM_DDE_ADVISE 0x03E2
#define WM_DDE_UNADVISE 0x03E3
#define WM_DDE_ACK 0x03E4
#define WM_DDE_DATA 0x03E5
#define WM_DDE_REQUEST 0x03E6
#define WM_DDE_POKE 0x03E7
#define WM_DDE_EXECUTE 0x03E8
#define WM_DDE_LAST 0x03E8
#define WM_USER 0x0400

// ---- Message parameters ----------------------------------------------------------------------
// WM_ACTIVATE wParam; lParam: other window in the low word, minimised flag in the high word.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// WM_SIZE wParam
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZENORMAL SIZE_RESTORED
#define SIZEICONIC SIZE_MINIMIZED
// WM_SHOWWINDOW lParam
#define SW_PARENTCLOSING 1
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4
// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
// WM_CTLCOLOR lParam high word (the low word is the control)
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
// Mouse message wParam flags
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
// WM_NCHITTEST results
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
// WM_SYSCOMMAND wParam (the low four bits are the system's own)
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_ICON SC_MINIMIZE
#define SC_MAXIMIZE 0xF030
#define SC_ZOOM SC_MAXIMIZE
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150
// WM_GETDLGCODE results
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- Window and class styles -----------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L  // WS_BORDER | WS_DLGFRAME
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// x of CreateWindow: let the system place (and for overlapped windows size) the window.
#define CW_USEDEFAULT ((int)(SHORT)0x8000)

// ---- Window and class words and longs --------------------------------------------------------
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GCL_MENUNAME (-8)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)
#define GCW_ATOM (-32)

// ---- ShowWindow commands ---------------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// ---- SetWindowPos ----------------------------------------------------------------------------
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)0xFFFF)    // (HWND)-1 as a 16-bit handle
#define HWND_NOTOPMOST ((HWND)0xFFFE)  // (HWND)-2 as a 16-bit handle

// ---- GetWindow -------------------------------------------------------------------------------
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// ---- PeekMessage -----------------------------------------------------------------------------
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// ---- Painting --------------------------------------------------------------------------------
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// ---- Virtual keys ----------------------------------------------------------------------------
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// '0'-'9' and 'A'-'Z' are their own virtual keys.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// The punctuation keys of the US layout.
#define VK_OEM_1 0xBA       // ; :
#define VK_OEM_PLUS 0xBB    // = +
#define VK_OEM_COMMA 0xBC   // , <
#define VK_OEM_MINUS 0xBD   // - _
#define VK_OEM_PERIOD 0xBE  // . >
#define VK_OEM_2 0xBF       // / ?
#define VK_OEM_3 0xC0       // ` ~
#define VK_OEM_4 0xDB       // [ {
#define VK_OEM_5 0xDC       // \ |
#define VK_OEM_6 0xDD       // ] }
#define VK_OEM_7 0xDE       // ' "

// Key message lParam bits (the low word is the repeat count, bits 16-23 the scan code).
#define KF_EXTENDED 0x0100  // of the high word
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000

// ---- MessageBeep -----------------------------------------------------------------------------
#define MB_OK 0x0000
#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040

// ---- System colours (GetSysColor; COLOR_x + 1 as a class background brush) ------------------
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_ENDCOLORS COLOR_BTNHIGHLIGHT

// ---- Structures ------------------------------------------------------------------------------
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // tick count when the message was made
  POINT pt;    // cursor position (screen) when the message was made
};
typedef MSG* LPMSG;

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
typedef WNDCLASS* LPWNDCLASS;

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;   // TRUE when the background still needs erasing
  RECT rcPaint;  // client coordinates
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// lParam of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
typedef WINDOWPOS* LPWINDOWPOS;

// lParam of WM_GETMINMAXINFO.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// lParam of WM_NCCALCSIZE when wParam is TRUE (the first rectangle is the one to change).
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};

extern "C" {

// ---- Window classes --------------------------------------------------------------------------
// The class atom, or 0 when the name is taken for this instance (or globally), or a field is
// out of range (negative or over 255-byte extra sizes, no procedure or name).
EXPORT ATOM WINAPI RegisterClass(const WNDCLASS* wndClass);
// FALSE when the class does not exist or a window of it still exists.
EXPORT BOOL WINAPI UnregisterClass(LPCSTR className, HINSTANCE instance);
EXPORT BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wndClass);
EXPORT int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int size);
EXPORT WORD WINAPI GetClassWord(HWND hwnd, int offset);
EXPORT WORD WINAPI SetClassWord(HWND hwnd, int offset, WORD value);
EXPORT LPARAM WINAPI GetClassLong(HWND hwnd, int offset);
EXPORT LPARAM WINAPI SetClassLong(HWND hwnd, int offset, LPARAM value);

// ---- Windows ---------------------------------------------------------------------------------
EXPORT HWND WINAPI CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                                HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
EXPORT HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
EXPORT BOOL WINAPI DestroyWindow(HWND hwnd);
EXPORT BOOL WINAPI IsWindow(HWND hwnd);
EXPORT BOOL WINAPI IsWindowVisible(HWND hwnd);
EXPORT BOOL WINAPI IsWindowEnabled(HWND hwnd);
EXPORT BOOL WINAPI IsIconic(HWND hwnd);
EXPORT BOOL WINAPI IsZoomed(HWND hwnd);
EXPORT BOOL WINAPI IsChild(HWND parent, HWND hwnd);
// The previous disabled state: nonzero when the window was disabled before.
EXPORT BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable);
// Nonzero when the window was visible before.
EXPORT BOOL WINAPI ShowWindow(HWND hwnd, int command);
EXPORT void WINAPI SetWindowText(HWND hwnd, LPCSTR text);
EXPORT int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int size);
EXPORT int WINAPI GetWindowTextLength(HWND hwnd);
EXPORT WORD WINAPI GetWindowWord(HWND hwnd, int offset);
EXPORT WORD WINAPI SetWindowWord(HWND hwnd, int offset, WORD value);
EXPORT LPARAM WINAPI GetWindowLong(HWND hwnd, int offset);
EXPORT LPARAM WINAPI SetWindowLong(HWND hwnd, int offset, LPARAM value);
EXPORT HWND WINAPI GetDesktopWindow(void);

// ---- Position and size -----------------------------------------------------------------------
EXPORT void WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
EXPORT BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
EXPORT void WINAPI BringWindowToTop(HWND hwnd);
EXPORT void WINAPI GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
// Where the window is and would be restored to. rcNormalPosition is in the parent's client
// coordinates (the screen for a top-level window), also while the window is an icon.
struct WINDOWPLACEMENT {
  UINT length;  // sizeof(WINDOWPLACEMENT), set by the caller
  UINT flags;
  UINT showCmd;  // SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or SW_SHOWNORMAL
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
EXPORT BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
EXPORT void WINAPI GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height)
EXPORT void WINAPI ClientToScreen(HWND hwnd, POINT* point);
EXPORT void WINAPI ScreenToClient(HWND hwnd, POINT* point);
EXPORT void WINAPI MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
EXPORT void WINAPI AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
EXPORT void WINAPI AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
EXPORT UINT WINAPI ArrangeIconicWindows(HWND parent);
EXPORT BOOL WINAPI OpenIcon(HWND hwnd);
EXPORT void WINAPI CloseWindow(HWND hwnd);  // minimises
EXPORT void WINAPI SwitchToThisWindow(HWND hwnd, BOOL altTab);

// ---- The window tree -------------------------------------------------------------------------
EXPORT HWND WINAPI GetParent(HWND hwnd);  // the parent of a child, the owner of a popup
EXPORT HWND WINAPI SetParent(HWND child, HWND newParent);
EXPORT HWND WINAPI GetWindow(HWND hwnd, UINT relation);
EXPORT HWND WINAPI GetTopWindow(HWND hwnd);
EXPORT HWND WINAPI GetNextWindow(HWND hwnd, UINT relation);
// Every descendant of `parent`, parents before their children; FALSE from `proc` stops.
EXPORT BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
EXPORT BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam);
EXPORT BOOL WINAPI EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam);
// The top-level window of the class and title (either may be NULL), in any task.
EXPORT HWND WINAPI FindWindow(LPCSTR className, LPCSTR windowName);
EXPORT HWND WINAPI WindowFromPoint(POINT point);
EXPORT HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point);
EXPORT HWND WINAPI GetLastActivePopup(HWND hwnd);
EXPORT BOOL WINAPI AnyPopup(void);
EXPORT HTASK WINAPI GetWindowTask(HWND hwnd);

// ---- Messages --------------------------------------------------------------------------------
EXPORT LRESULT WINAPI SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE when the window is invalid or its task's queue is full. HWND 0xFFFF posts to every
// top-level window.
EXPORT BOOL WINAPI PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT BOOL WINAPI PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT void WINAPI PostQuitMessage(int exitCode);
// FALSE for WM_QUIT, TRUE otherwise. Waits (letting other tasks run) until a message is there.
EXPORT BOOL WINAPI GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
EXPORT BOOL WINAPI PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
EXPORT BOOL WINAPI TranslateMessage(const MSG* msg);
EXPORT LRESULT WINAPI DispatchMessage(const MSG* msg);
EXPORT LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT WINAPI DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE while the running window procedure handles a message sent by another task.
EXPORT BOOL WINAPI InSendMessage(void);
EXPORT void WINAPI ReplyMessage(LRESULT result);
// Replaces the task's queue (its pending posted messages are lost) by one of `size`
// messages (1-120); FALSE for other sizes.
EXPORT BOOL WINAPI SetMessageQueue(int size);
// Returns when the task has a message (letting other tasks run meanwhile).
EXPORT void WINAPI WaitMessage(void);
// Lets every other task that is ready run once; TRUE.
EXPORT BOOL WINAPI Yield(void);
EXPORT DWORD WINAPI GetMessageTime(void);
EXPORT DWORD WINAPI GetMessagePos(void);  // x in the low word, y in the high word (screen)
EXPORT LONG WINAPI GetMessageExtraInfo(void);
// Nonzero when the task's queue holds input (mouse or keyboard) messages.
EXPORT BOOL WINAPI GetInputState(void);
// QS_* bits: the high word what waits in the task's queue now, the low word what of that
// came since the last call.
EXPORT DWORD WINAPI GetQueueStatus(UINT flags);
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLINPUT (QS_SENDMESSAGE | QS_PAINT | QS_TIMER | QS_POSTMESSAGE | QS_MOUSE | QS_KEY)

// ---- Tasks -----------------------------------------------------------------------------------
EXPORT HTASK WINAPI GetCurrentTask(void);
EXPORT BOOL WINAPI IsTask(HTASK task);
EXPORT UINT WINAPI GetNumTasks(void);

// ---- Painting --------------------------------------------------------------------------------
EXPORT HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
EXPORT void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
EXPORT HDC WINAPI GetDC(HWND hwnd);                                          // client area; NULL: the whole screen
EXPORT HDC WINAPI GetWindowDC(HWND hwnd);                                    // whole window, non-client area included
EXPORT int WINAPI ReleaseDC(HWND hwnd, HDC hdc);                             // 1 when released
EXPORT void WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // NULL: whole client
EXPORT void WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
EXPORT void WINAPI ValidateRect(HWND hwnd, const RECT* rect);
EXPORT void WINAPI ValidateRgn(HWND hwnd, HRGN region);
EXPORT void WINAPI UpdateWindow(HWND hwnd);
EXPORT BOOL WINAPI GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
EXPORT int WINAPI GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
EXPORT BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Moves the client area's pixels by (dx, dy) within `clip` (NULL: the client area) and
// invalidates (with erase) what was uncovered; `scroll` NULL scrolls the whole client area
// and moves the children with it.
EXPORT void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
EXPORT BOOL WINAPI LockWindowUpdate(HWND hwnd);
EXPORT DWORD WINAPI GetSysColor(int index);
EXPORT void WINAPI SetSysColors(int count, const int* indices, const COLORREF* colors);

// ---- Mouse, cursor and capture ---------------------------------------------------------------
EXPORT HWND WINAPI SetCapture(HWND hwnd);  // the window that had the capture
EXPORT void WINAPI ReleaseCapture(void);
EXPORT HWND WINAPI GetCapture(void);
EXPORT void WINAPI ClipCursor(const RECT* rect);  // NULL: the whole screen
EXPORT void WINAPI GetClipCursor(RECT* rect);
EXPORT void WINAPI SetCursorPos(int x, int y);
EXPORT void WINAPI GetCursorPos(POINT* point);
EXPORT HCURSOR WINAPI SetCursor(HCURSOR cursor);  // the cursor before
EXPORT HCURSOR WINAPI GetCursor(void);
EXPORT int WINAPI ShowCursor(BOOL show);  // the new display count; the cursor shows from 0 up
EXPORT UINT WINAPI GetDoubleClickTime(void);
EXPORT void WINAPI SetDoubleClickTime(UINT milliseconds);
EXPORT BOOL WINAPI SwapMouseButton(BOOL swap);

// ---- Keyboard, focus and activation ----------------------------------------------------------
// Bit 15: the key was down, bit 0: toggled, as of the last input message taken from the queue.
EXPORT int WINAPI GetKeyState(int virtualKey);
// Bit 15: down now; bit 0: pressed since the last call.
EXPORT int WINAPI GetAsyncKeyState(int virtualKey);
EXPORT void WINAPI GetKeyboardState(BYTE* state);  // 256 bytes
EXPORT void WINAPI SetKeyboardState(BYTE* state);
EXPORT HWND WINAPI SetFocus(HWND hwnd);  // the window that had the focus
EXPORT HWND WINAPI GetFocus(void);
EXPORT HWND WINAPI SetActiveWindow(HWND hwnd);  // the window that was active
EXPORT HWND WINAPI GetActiveWindow(void);
EXPORT HWND WINAPI SetSysModalWindow(HWND hwnd);
EXPORT HWND WINAPI GetSysModalWindow(void);
EXPORT void WINAPI MessageBeep(UINT type);

// ---- Timers ----------------------------------------------------------------------------------
// With a window: `id` as given (an existing timer of that window and id is reset); without:
// a new id. 0 when no timer is left.
EXPORT UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
EXPORT BOOL WINAPI KillTimer(HWND hwnd, UINT id);

// ---- Caret -----------------------------------------------------------------------------------
// `bitmap` 0: a solid caret, 1: a grey one, otherwise the bitmap's shape.
EXPORT void WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
EXPORT void WINAPI DestroyCaret(void);
EXPORT void WINAPI HideCaret(HWND hwnd);
EXPORT void WINAPI ShowCaret(HWND hwnd);
EXPORT void WINAPI SetCaretPos(int x, int y);
EXPORT void WINAPI GetCaretPos(POINT* point);
EXPORT void WINAPI SetCaretBlinkTime(UINT milliseconds);
EXPORT UINT WINAPI GetCaretBlinkTime(void);

// ---- Rectangles ------------------------------------------------------------------------------
EXPORT void WINAPI SetRect(RECT* rect, int left, int top, int right, int bottom);
EXPORT void WINAPI SetRectEmpty(RECT* rect);
EXPORT void WINAPI CopyRect(RECT* dest, const RECT* source);
EXPORT BOOL WINAPI IsRectEmpty(const RECT* rect);
EXPORT BOOL WINAPI PtInRect(const RECT* rect, POINT point);
EXPORT void WINAPI OffsetRect(RECT* rect, int dx, int dy);
EXPORT void WINAPI InflateRect(RECT* rect, int dx, int dy);
EXPORT BOOL WINAPI IntersectRect(RECT* dest, const RECT* a, const RECT* b);
EXPORT BOOL WINAPI UnionRect(RECT* dest, const RECT* a, const RECT* b);
EXPORT BOOL WINAPI SubtractRect(RECT* dest, const RECT* a, const RECT* b);
EXPORT BOOL WINAPI EqualRect(const RECT* a, const RECT* b);

}  // extern "C"
