// Abnormality reports: the program's last resort when a check that should never fail does.
//
// A report names the failed check by four numbers (unit = module x 10 + n, function =
// module x 100 + n, checkpoint, extra) plus the program-wide context word. Before start-up
// is complete it shows the "Loading problem" box, sends WM_DESTROY to the frame and
// returns. After start-up it throws `ErAbnormality`: the operation that raised it is
// abandoned, everything it held is released as its stack unwinds, and the message loop
// catches it at its recovery point and shows the "Internal Error Report" window
// (`ErShowReportWindow`). The program ends when the user acknowledges that window with a
// key.
#pragma once

#include "win_types.h"

// Module numbers: the first part of every unit and function number.
enum ErModule : WORD {
  ER_MODULE_MEMORY = 1,
  ER_MODULE_FILE = 3,
  ER_MODULE_STORAGE_SLATE = 4,
  ER_MODULE_FUNCTION_BUTTONS = 5,
  ER_MODULE_BUNDLE = 6,
  ER_MODULE_PAD = 7,
  ER_MODULE_COMMAND_PAD = 8,
  ER_MODULE_DIRECTORY_INSTANCES = 9,
  ER_MODULE_VIEW_PANEL = 10,
  ER_MODULE_LIST_VIEW = 11,
  ER_MODULE_ICON_VIEW = 12,
  ER_MODULE_BITMAP = 14,
  ER_MODULE_ICON_DATABASE = 15,
  ER_MODULE_INFORMATION_PANEL = 16,
  ER_MODULE_REAL_MODE_BRIDGE = 17,
  ER_MODULE_SCROLL_BAR = 18,
  ER_MODULE_CLOCK = 20,
  ER_MODULE_LAUNCH = 21,
  ER_MODULE_MESSAGE_DIALOG = 22,
  ER_MODULE_COPY_ENGINE = 23,
  ER_MODULE_TREE_VIEW = 24,
  ER_MODULE_WORK_IN_PROGRESS = 25,
  ER_MODULE_STRINGS = 26,
  ER_MODULE_ERASER = 27,
  ER_MODULE_KEYBOARD_SELECTION = 28,
  ER_MODULE_SHELL = 29,
  ER_MODULE_CHANGE_TRACKER = 30,
  ER_MODULE_NOTES_DATABASE = 33,
  ER_MODULE_FIND_FILE = 35,
  ER_MODULE_NOTE_DIALOG = 36,
  ER_MODULE_RENAME = 38,
  ER_MODULE_VIEWS_DIALOG = 41,
  ER_MODULE_SORT_DIALOG = 42,
  ER_MODULE_SHREDDER = 43,
  ER_MODULE_ICON_DIALOG = 44,
  ER_MODULE_GROUP_DIALOG = 45,
};

// Values of the context word: the kind of the last drop operation started.
#define ER_CONTEXT_NONE 0
#define ER_CONTEXT_COPY 113
#define ER_CONTEXT_MOVE 114
#define ER_CONTEXT_MERGE 115
#define ER_CONTEXT_APPLET 116

// The extra value that means the system ran out of memory: the report window shows the
// out-of-memory text instead of numbers.
#define ER_EXTRA_OUT_OF_MEMORY 0x101

// Build identification shown in every report.
#define ER_INTERFACE_VERSION 283
#define ER_BUILD_STAMP 0x19920803UL

// The report's five arguments; thrown after start-up and caught by the message loop.
struct ErAbnormality {
  WORD context;
  WORD unit;
  WORD function;
  WORD checkpoint;
  DWORD extra;
};

// The program's own report entry (every module and applet): clears the exit-session mark,
// then reports.
EXPORT void LPOERREPORTFNDATIONABNORMALITY(WORD context, WORD unit, WORD function, WORD checkpoint, DWORD extra);
// Reports with the exit-session mark as it stands.
EXPORT void LPOERREPORTABNORMALITY(WORD context, WORD unit, WORD function, WORD checkpoint, DWORD extra);
// Clears the mark and reports the fixed sample numbers 2989, 4114, 1314, 3564, 291.
EXPORT void LPOERDUMMYENTRY(void);

// Shorthand for the program's modules: LPOERREPORTFNDATIONABNORMALITY with the current
// context word. Returns only during start-up.
void ErReport(WORD unit, WORD function, WORD checkpoint, DWORD extra);

// The program-wide context word (its address is lent to applets in the shared record).
WORD ErGetContextWord(void);
void ErSetContextWord(WORD context);
WORD* ErContextWordAddress(void);

// The exit-session mark: 1 initially, cleared by the program's own entry. It tells which
// entry a report came through; an acknowledged report ends this program only, never the
// session, whose other programs may hold unsaved work.
WORD ErGetExitSessionMark(void);
// Forgets what the reports keep (context word, mark, start-up flag, environment, last
// report), as at the program's start.
void ErResetState(void);

// The exit code of a program that an acknowledged report ended.
#define ER_EXIT_ABNORMALITY 3
// TRUE once a report's acknowledgement is ending the program.
BOOL ErEndingByReport(void);
void ErSetEndingByReport(void);

// What the reports need of the program, set by start-up as it makes each piece. Until the
// frame exists a report shows its box without an owner.
struct ErEnvironment {
  HINSTANCE instance;      // the program's module: strings and pictures
  HWND frame;              // the frame window (owner; WM_DESTROY ends the program)
  int captionHeight;       // the frame's caption height in pixels
  HFONT boldFont;          // 0: the system font
  HFONT normalFont;        // 0: the system font
  HBRUSH shadowBrush;      // 0: no drop shadow drawn
  WORD (*viewMode)(void);  // the view panel's current view (1 list, 2 icon, 3 tree); may be null
};
void ErSetEnvironment(const ErEnvironment* environment);
const ErEnvironment* ErGetEnvironment(void);
// The start-up-complete flag: from here on a report throws instead of returning.
void ErSetStartupComplete(BOOL complete);
BOOL ErIsStartupComplete(void);

// Called by the message loop's recovery point with the report it caught: shows the
// "Internal Error Report" window for it. Further reports open further windows.
void ErShowReportWindow(const ErAbnormality& report);

// The last report's arguments (zero before any).
ErAbnormality ErLastReport(void);

// Window procedures of the report window ("ERDBWClass") and its button ("ERPBWClass").
EXPORT LRESULT CALLBACK ERDBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK ERPBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
