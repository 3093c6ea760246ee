// The tree view's state and the helpers its files share: painting (vpto_paint.cpp), the
// mouse (vpto_mouse.cpp), and the panel messages, keys and divider (vpto_view.cpp).
#pragma once

#include "view/vpo_internal.h"
#include "view/vpto_view.h"
#include "win_gdi.h"

constexpr WORD kDividerStart = 196;
constexpr WORD kDividerMin = 196;
constexpr WORD kDividerMax = 360;
constexpr int kTreeBarX = 6;
constexpr int kBarY = 6;
constexpr int kFrameTop = 6;
constexpr int kFrameHeight = 201;
constexpr int kWindowY = 9;
constexpr int kWindowHeight = 195;
constexpr int kTreeWindowX = 31;
constexpr int kRightBorderX = 632;
constexpr int kNoFolderY = 77;
constexpr int kEmptyFolderY = 83;
constexpr int kTreeNameGap = 20;
constexpr int kFileNameX = 21;
constexpr int kSizeRight = 176;
constexpr int kDateRight = 256;
constexpr int kTimeRight = 304;
constexpr int kFlagsX = 308;
// Blank pixel columns kept between a row's texts, and the widest text the size column holds
// (digits are all one width in the program font): a name is cut where that text would start.
constexpr int kColumnGap = 3;
constexpr const char* kWidestSize = "9999,999.99";
constexpr int kFlagStep = 20;
constexpr size_t kFieldTextSize = 32;
constexpr int kInsideLastY = 195;  // pointer y still inside the file list during a drag
constexpr int kConfineMargin = 10;
constexpr WORD kShownPathLength = 45;
constexpr UINT kMessageNoPath = 86;  // "*O   S!Path\n<%s>\ndoes not exist."
constexpr int kGhostWidth = 4;

// The file list's selection drag.
struct VptoFileDrag {
  BOOL dragging = FALSE;
  BOOL toggleMode = FALSE;
  BOOL autoScrolled = FALSE;
  int anchor = -1;
  int lastRow = -1;
};

struct VptoState {
  HWND tree = 0;
  HWND files = 0;
  HWND divider = 0;
  WORD dividerX = kDividerStart;
  VpoLinkState current{};
  BOOL hasCurrent = FALSE;
  char treeDrive = 0;
  UINT doubleClickTime = 0;
  // The release that ends a double click on the tree is not a click of its own: it would
  // collapse the folder the double click has just opened.
  BOOL releaseEndsDoubleClick = FALSE;
  HCURSOR dividerCursor = 0;
  BOOL classesRegistered = FALSE;
  BOOL dragging = FALSE;
  int dragStartX = 0;
  int ghostX = -1;    // panel x of the divider's ghost, -1 none
  HBRUSH shadow = 0;  // pattern brush for the ghost
  HBITMAP shadowBitmap = 0;
  VptoFileDrag drag;
  // The keys: whether they move in the tree (F6 switches), and the file list's focus entry
  // and the start of a Shift-extended selection, for the directory they were taken in.
  BOOL keysInTree = FALSE;
  LPFDBINSTANCE keyInstance = nullptr;
  int keyFocus = -1;
  int keyAnchor = -1;
};
VptoState& Vpto(void);

// Painting (vpto_paint.cpp).
int VptoFileWindowX(void);
int VptoFileWindowWidth(void);
int VptoTreeWindowWidth(void);
// Composes the whole panel into the off-screen image and copies it to the screen.
void VptoPaintPanel(void);
void VptoUpdateTreeBar(BOOL always);
void VptoUpdateFileBar(void);
// One file row drawn into the off-screen image and copied to the file list window.
void VptoDrawFileRow(int entry);

// The mouse (vpto_mouse.cpp): tree clicks, and the file list's press and drag selection,
// auto-scroll, release and note dialog.
void VptoTreeRelease(HWND window, int x, int y);
void VptoTreeDoubleClick(int x, int y);
LRESULT VptoFileMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void VptoFileScrollTo(WORD top);
WORD VptoFileTotal(void);
// The selection a press on `entry` starts: that entry alone, or toggled with Shift.
void VptoFileStartSelection(WPARAM keys, int entry);
// Brings the rows from the last row touched to `pointer` into line with the anchor.
void VptoBringInLine(int pointer);
void VptoFileRelease(void);
VptoNoteDialogProc& VptoNoteDialog(void);

// The chain (vpto_view.cpp).
// The current directory's path into the tree: the node marked, its ancestors expanded.
void VptoSyncTree(void);
// Rests the displayed link and the descendants in the ancestors list, deepest at its head.
void VptoRest(void);
void VptoTake(void);
// The current directory becomes `path` (a node the user double-clicked).
void VptoOpenNodePath(const char* path);
