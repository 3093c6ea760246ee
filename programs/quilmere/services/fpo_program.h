// The program-wide values of Quilmere: the handles, paths, sizes and flags that start-up
// makes once and that every module borrows. The frame owns every handle here and deletes
// them at shut-down; other modules never free them.
#pragma once

#include "services/path_text.h"
#include "win_types.h"

// Paths: the program directory is the module path cut after its last backslash; the
// settings and help files lie in it.
#define FPO_PATH_SIZE PATH_DOS_WIDE_SIZE        // 80 characters and the NUL
#define FPO_FILE_PATH_SIZE PATH_DOS_NAMED_SIZE  // program directory + a 12-character file name
#define FPO_SETTINGS_FILE_NAME "Quilmere.ini"
#define FPO_HELP_FILE_NAME "Quilmere.hlp"
#define FPO_FONT_FILE_NAME "QUILMERE.FON"

// The frame's fixed size: 640 pixels wide, its client area 638 x 400 below the caption.
#define FPO_FRAME_WIDTH 640
#define FPO_FRAME_EXTRA_HEIGHT 401  // added to the caption height
#define FPO_CLIENT_WIDTH 638
#define FPO_CLIENT_HEIGHT 400

#define FPO_FRAME_CLASS "FPOWClass"
#define FPO_DIALOG_CLASS "FPODLGClass"
#define FPO_FRAME_CAPTION "Fernwick Brightfell Demo"

// The fonts: face, height and weights of the title (bold) and body (normal) fonts.
#define FPO_FONT_FACE "Ziziviruzo"
#define FPO_FONT_HEIGHT 13
#define FPO_FONT_WEIGHT_BOLD 700
#define FPO_FONT_WEIGHT_NORMAL 400

#define FPO_NAVY_RGB RGB(0, 0, 128)
#define FPO_BLUE_RGB RGB(0, 0, 255)

struct FpoProgram {
  HINSTANCE instance;
  HWND frame;
  char programDirectory[FPO_PATH_SIZE];  // with its trailing backslash
  char settingsFile[FPO_FILE_PATH_SIZE];
  char helpFile[FPO_FILE_PATH_SIZE];
  int captionHeight;
  RECT frameRect;      // screen coordinates
  RECT dragRect;       // storage slate's top-left to the function buttons' bottom-right
  RECT lowerDragRect;  // lent to applets
  BOOL startupComplete;
  HCURSOR waitCursor;
  HCURSOR netWaitCursor;
  HCURSOR arrowCursor;
  HCURSOR previousCursor;
  HICON frameIcon;
  HFONT boldFont;
  HFONT normalFont;
  HBITMAP shadowBitmap;
  HBRUSH shadowBrush;
  HBRUSH navyBrush;
  HBRUSH blueBrush;
  HBITMAP dialogBackground;  // "FDBS1", the internal error report's background
  BOOL helpOpened;
  BOOL erasedOnce;  // the frame's one background erase has happened
};

// The one copy of the values.
FpoProgram& Fpo(void);

// The panel windows the frame works with, set by each panel as it is created (0 until then).
struct FpoPanels {
  HWND storageSlate;
  HWND clock;
  HWND functionButtons;
  HWND bundle;
  HWND viewPanel;
  HWND informationPanel;
};
FpoPanels& FpoPanelWindows(void);

// Forgets every value (for a fresh start; the handles are not freed).
void FpoResetProgram(void);

// The file-kind icons and cursors the views pick from, loaded at picture start-up.
enum FpoKind {
  FPO_KIND_FOLDER,
  FPO_KIND_FOLDER_ANIMATED,  // icon only
  FPO_KIND_GROUP,
  FPO_KIND_WINDOWS_PROGRAM,
  FPO_KIND_DOS_PROGRAM,
  FPO_KIND_DATA,
  FPO_KIND_ASSOCIATED_DATA,
  FPO_KIND_COM,
  FPO_KIND_BAT,
  FPO_KIND_PIF,
  FPO_KIND_COUNT
};
HICON FpoKindIcon(FpoKind kind);
HCURSOR FpoKindCursor(FpoKind kind);  // 0 for the animated folder

// Loads the icons and cursors of every kind; FALSE when one is missing.
BOOL FpoLoadKindPictures(void);

// Fills `directory` (FPO_PATH_SIZE) with `modulePath` cut after its last backslash. FALSE,
// leaving `directory` empty, when there is no backslash or the directory is longer than 80
// characters.
BOOL FpoProgramDirectoryOf(LPCSTR modulePath, LPSTR directory);
// `directory` + `fileName` into `path` (FPO_FILE_PATH_SIZE); FALSE when it would not fit.
BOOL FpoPathBeside(LPCSTR directory, LPCSTR fileName, LPSTR path);
