// The tree view's windows, painting, tree clicks and the panel messages it answers. Chain
// work shared with the other views is done by resting the view's links in the ancestors
// list, letting the panel's chain helpers act, and taking the current directory back.
#include "view/vpto_view.h"

#include <cstring>

#include "filesystem/cu_track.h"
#include "filesystem/file_layer.h"
#include "services/er_report.h"
#include "foundation/fpo_pause.h"
#include "foundation/fpo_program.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "view/vpo_draw.h"
#include "view/vpo_internal.h"
#include "view/vpo_keys.h"
#include "view/vpo_messages.h"
#include "view/vpto_files.h"
#include "view/vpto_tree.h"
#include "foundation/str_format.h"
#include "icons/ae_launch.h"
#include "view/vpo_chain.h"
#include "view/vpo_drag.h"
#include "view/vplbo_internal.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_profile.h"
#include "windows.h"

namespace {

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
constexpr int kInsideLastY = 195;      // pointer y still inside the file list during a drag
constexpr int kConfineMargin = 10;
constexpr WORD kShownPathLength = 45;
constexpr UINT kMessageNoPath = 86;    // "*O   S!Path\n<%s>\ndoes not exist."
constexpr int kGhostWidth = 4;

// The file list's selection drag.
struct FileDrag {
  BOOL dragging = FALSE;
  BOOL toggleMode = FALSE;
  BOOL autoScrolled = FALSE;
  int anchor = -1;
  int lastRow = -1;
};

struct ViewState {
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
  int ghostX = -1;      // panel x of the divider's ghost, -1 none
  HBRUSH shadow = 0;    // pattern brush for the ghost
  HBITMAP shadowBitmap = 0;
  FileDrag drag;
  // The keys: whether they move in the tree (F6 switches), and the file list's focus entry
  // and the start of a Shift-extended selection, for the directory they were taken in.
  BOOL keysInTree = FALSE;
  LPFDBINSTANCE keyInstance = nullptr;
  int keyFocus = -1;
  int keyAnchor = -1;
};
ViewState& View() {
  static ViewState state;
  return state;
}

int FileWindowX() { return View().dividerX + 29; }
int FileWindowWidth() { return 600 - View().dividerX; }
int TreeWindowWidth() { return View().dividerX - 34; }

void DrawPicture(HDC target, HDC pieces, const char* name, int x, int y) {
  HBITMAP bitmap = VPOGetPicture(name);
  BOOL loaded = FALSE;
  if (bitmap == 0) {
    bitmap = LoadBitmap(Fpo().instance, name);
    loaded = bitmap != 0;
  }
  if (bitmap == 0) return;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  const HGDIOBJ before = SelectObject(pieces, bitmap);
  BitBlt(target, x, y, info.bmWidth, info.bmHeight, pieces, 0, 0, SRCCOPY);
  SelectObject(pieces, before);
  if (loaded) DeleteObject(bitmap);
}

// A dark blue frame with a black outline, gray on its left and top, white on the others.
void DrawFrame(HDC dc, int left, int right) {
  VpoFill(dc, left, kFrameTop, right, kFrameTop + kFrameHeight, RGB(0, 0, 0));
  VpoFill(dc, left + 1, kFrameTop + 1, right - 1, kFrameTop + kFrameHeight - 1, RGB(128, 128, 128));
  VpoFill(dc, left + 2, kFrameTop + 2, right - 1, kFrameTop + kFrameHeight - 1, RGB(255, 255, 255));
  VpoFill(dc, left + 2, kFrameTop + 2, right - 2, kFrameTop + kFrameHeight - 2, FPO_NAVY_RGB);
}

void DrawText(HDC dc, const char* text, int x, int y, HFONT font) {
  const HGDIOBJ before = font != 0 ? SelectObject(dc, font) : 0;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  TextOut(dc, x, y, text, lstrlen(text));
  if (font != 0) SelectObject(dc, before);
}

// A file row's name, cut `kColumnGap` columns before the widest size text would start.
void DrawFileName(HDC dc, const char* name, int x, int y) {
  const int saved = SaveDC(dc);
  if (Fpo().normalFont != 0) SelectObject(dc, Fpo().normalFont);
  const int sizeStart = kSizeRight - LOWORD(GetTextExtent(dc, kWidestSize, lstrlen(kWidestSize)));
  if (Fpo().boldFont != 0) SelectObject(dc, Fpo().boldFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const RECT cut{x + kFileNameX, y, x + sizeStart - kColumnGap, y + VPTO_ROW_HEIGHT};
  ExtTextOut(dc, x + kFileNameX, y, ETO_CLIPPED, &cut, name, static_cast<UINT>(lstrlen(name)), nullptr);
  RestoreDC(dc, saved);
}

// Keeps what a row draws inside its `width` x 13 pixels at (x, y) until RestoreDC.
int ClipToRow(HDC dc, int x, int y, int width) {
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, x, y, x + width, y + VPTO_ROW_HEIGHT);
  return saved;
}

void PaintTreeRow(HDC dc, HDC pieces, const TreeNode* node, int x, int y) {
  const int saved = ClipToRow(dc, x, y, TreeWindowWidth());
  VpoFill(dc, x, y, x + TreeWindowWidth(), y + VPTO_ROW_HEIGHT, node->current ? FPO_BLUE_RGB : FPO_NAVY_RGB);
  BOOL ending[64] = {};
  if (node->depth <= 64) {
    VptoOutlinePieces(node, ending);
    for (int level = node->depth; level >= 1; --level) {
      const char* piece = ending[level - 1] ? (node->current ? "VPOOLBON" : "VPOOLBOF")
                                            : (node->current ? "VPOOLON" : "VPOOLOF");
      DrawPicture(dc, pieces, piece, x + (level - 1) * VPTO_LEVEL_WIDTH, y);
    }
  }
  DrawPicture(dc, pieces, VptoFolderPicture(node), x + node->depth * VPTO_LEVEL_WIDTH, y + 1);
  DrawText(dc, node->name, x + node->depth * VPTO_LEVEL_WIDTH + kTreeNameGap, y, Fpo().boldFont);
  RestoreDC(dc, saved);
}

void DrawRightAligned(HDC dc, const char* text, int right, int y) {
  const HGDIOBJ before = Fpo().normalFont != 0 ? SelectObject(dc, Fpo().normalFont) : 0;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const UINT align = SetTextAlign(dc, TA_RIGHT);
  TextOut(dc, right, y, text, lstrlen(text));
  SetTextAlign(dc, align);
  if (Fpo().normalFont != 0) SelectObject(dc, before);
}

void PaintFileRow(HDC dc, HDC pieces, LPFDBINSTANCE instance, WORD position, int x, int y) {
  if (position > instance->lastPosition || instance->lastPosition == FDB_NO_POSITION) {
    ErReport(244, 2402, 1, position);
    return;
  }
  const FdbEntry& entry = instance->entries[instance->order[position]];
  const bool selected = entry.selection != 0;
  const int saved = ClipToRow(dc, x, y, FileWindowWidth());
  VpoFill(dc, x, y, x + FileWindowWidth(), y + VPTO_ROW_HEIGHT, selected ? FPO_BLUE_RGB : FPO_NAVY_RGB);
  const bool directory = (entry.attribute & DOS_ATTR_DIRECTORY) != 0;
  const bool open = directory && View().current.openEntry == static_cast<SHORT>(position);
  const char* picture = directory ? (open ? (selected ? "VPOSFOLDEROPENON" : "VPOSFOLDEROPENOFF")
                                          : (selected ? "VPOSFOLDERCLOSEON" : "VPOSFOLDERCLOSEOFF"))
                                  : VptoKindPicture(VptoFileKind(instance, position), selected);
  DrawPicture(dc, pieces, picture, x + 2, y + 1);
  DrawFileName(dc, entry.name, x, y);
  char text[kFieldTextSize] = "...";
  if (!directory) StrCreateKbString64(entry.size, text);
  DrawRightAligned(dc, text, x + kSizeRight, y);
  LPOSTRFORMATDATE(entry.date, text);
  DrawRightAligned(dc, text, x + kDateRight, y);
  LPOSTRFORMATTIME(entry.time, text);
  DrawRightAligned(dc, text, x + kTimeRight, y);
  const char* flags[VPTO_FLAG_PICTURE_MAX];
  const int count = VptoFlagPictures(entry, selected, flags);
  for (int i = 0; i < count; ++i) DrawPicture(dc, pieces, flags[i], x + kFlagsX + i * kFlagStep, y + 1);
  RestoreDC(dc, saved);
}

// Composes the whole panel into the off-screen image and copies it to the screen.
void PaintPanel(void) {
  ViewState& view = View();
  const HWND panel = VPOGetWindow();
  const HBITMAP offScreen = VPOGetImage();
  if (panel == 0 || offScreen == 0) return;
  const HDC screen = GetDC(panel);
  const HDC image = CreateCompatibleDC(screen);
  const HDC pieces = CreateCompatibleDC(screen);
  const HGDIOBJ before = SelectObject(image, offScreen);
  const int d = view.dividerX;
  DrawPicture(image, pieces, "VPOTOP", 0, 0);
  DrawPicture(image, pieces, "VPOLEFT", 0, kFrameTop);
  DrawPicture(image, pieces, "VPOBOTTOM", 0, kFrameTop + kFrameHeight);
  DrawPicture(image, pieces, "VPOONE", 27, kFrameTop);
  DrawFrame(image, 28, d);
  DrawPicture(image, pieces, "VPOFOUR", d, kFrameTop);
  DrawPicture(image, pieces, "VPOONE", d + 25, kFrameTop);
  DrawFrame(image, d + 26, kRightBorderX);
  DrawPicture(image, pieces, "VPORIGHT", kRightBorderX, kFrameTop);
  if (view.tree != 0) LPOSBOPAINT(view.tree, image);
  if (view.files != 0) LPOSBOPAINT(view.files, image);

  // File list.
  if (view.hasCurrent && view.current.instance != nullptr) {
    const LPFDBINSTANCE instance = view.current.instance;
    const WORD total = static_cast<WORD>(instance->fileCount + instance->directoryCount);
    if (total == 0) {
      BITMAP info{};
      GetObject(VPOGetPicture("VPOEMPTYFOLDER"), sizeof info, &info);
      DrawPicture(image, pieces, "VPOEMPTYFOLDER", FileWindowX() + (FileWindowWidth() - info.bmWidth) / 2,
                  kEmptyFolderY);
    }
    for (WORD row = 0; row < VPTO_PAGE_ROWS && view.current.top + row < total; ++row)
      PaintFileRow(image, pieces, instance, static_cast<WORD>(view.current.top + row), FileWindowX(),
                   kWindowY + row * VPTO_ROW_HEIGHT);
  }
  // Tree.
  const VptoDriveTree* tree = VptoTree(view.treeDrive);
  if (tree == nullptr || tree->rows.empty()) {
    DrawPicture(image, pieces, "VPONOFOLDER", kTreeWindowX + (TreeWindowWidth() - 64) / 2, kNoFolderY);
  } else {
    for (size_t row = 0; row < VPTO_PAGE_ROWS && tree->top + row < tree->rows.size(); ++row)
      PaintTreeRow(image, pieces, tree->rows[tree->top + row], kTreeWindowX,
                   kWindowY + static_cast<int>(row) * VPTO_ROW_HEIGHT);
  }
  BitBlt(screen, 0, 0, VPO_WIDTH, VPO_HEIGHT, image, 0, 0, SRCCOPY);
  for (HWND child : {view.tree, view.files}) {
    if (child == 0) continue;
    RECT place;
    GetWindowRect(child, &place);
    POINT origin = {place.left, place.top};
    ScreenToClient(panel, &origin);
    const HDC dc = GetDC(child);
    BitBlt(dc, 0, 0, place.right - place.left, place.bottom - place.top, image, origin.x, origin.y, SRCCOPY);
    ReleaseDC(child, dc);
    ValidateRect(child, nullptr);
  }
  ValidateRect(panel, nullptr);
  SelectObject(image, before);
  DeleteDC(pieces);
  DeleteDC(image);
  ReleaseDC(panel, screen);
}

void UpdateTreeBar(BOOL always) {
  VptoDriveTree* tree = VptoTree(View().treeDrive);
  if (tree == nullptr || View().tree == 0) return;
  const WORD count = static_cast<WORD>(tree->rows.size() > 0xFFFF ? 0xFFFF : tree->rows.size());
  if (!always && (count == tree->previousCount || (count <= VPTO_PAGE_ROWS && tree->previousCount <= VPTO_PAGE_ROWS)))
    return;
  if (count > VPTO_PAGE_ROWS && tree->top + VPTO_PAGE_ROWS >= count) tree->top = static_cast<WORD>(count - VPTO_PAGE_ROWS);
  if (count <= VPTO_PAGE_ROWS) tree->top = 0;
  LPOSBOCHANGEITEMTOTAL(View().tree, count == 0 ? 1 : count, tree->top);
}

void UpdateFileBar(void) {
  ViewState& view = View();
  if (view.files == 0 || !view.hasCurrent) return;
  LPOSBOCHANGEITEMTOTAL(view.files, view.current.total == 0 ? 1 : view.current.total, view.current.top);
}

// The current directory's path into the tree: the node marked, its ancestors expanded.
void SyncTree(void) {
  ViewState& view = View();
  if (!view.hasCurrent || view.current.instance == nullptr) return;
  const char* path = view.current.instance->path;
  const char letter = path[0];
  VptoDriveTree* tree = VptoTree(letter);
  if (tree == nullptr) return;
  // A removable drive's root is compared with the disk each time it is opened.
  if (tree->root && path[2] == '\0' && LPOFILEGETDRIVETYPE(letter) != DRIVE_FIXED) {
    const LPFDBINSTANCE instance = view.current.instance;
    bool same = tree->root->childrenCount == static_cast<SHORT>(instance->directoryCount);
    for (WORD i = 0; same && i < instance->directoryCount; ++i) {
      const char* name = instance->entries[instance->order[i]].name;
      bool found = false;
      for (auto& child : tree->root->children) found = found || lstrcmpi(child->name, name) == 0;
      same = found;
    }
    if (!same) VptoResetTree(letter);
  }
  view.treeDrive = letter;
  VptoExpandToPath(path);
  UpdateTreeBar(TRUE);
  UpdateFileBar();
}

// Rests the displayed link and the descendants in the ancestors list, deepest at its head.
void Rest(void) {
  ViewState& view = View();
  if (view.hasCurrent) VpoPushLink(VPO_ANCESTORS, &view.current);
  view.hasCurrent = FALSE;
  VpoLinkState link;
  while (VpoPopLink(VPO_DESCENDANTS, &link)) VpoPushLink(VPO_ANCESTORS, &link);
}

void Take(void) {
  ViewState& view = View();
  view.hasCurrent = VpoPopLink(VPO_ANCESTORS, &view.current);
}

// A panel message on the chain: done by the panel's helpers on the rested chain.
void ThroughChain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Rest();
  VpoRestingProcedure(window, message, wParam, lParam);
  Take();
  SyncTree();
  PaintPanel();
}

void RegisterClasses(void) {
  ViewState& view = View();
  view.dividerCursor = LoadCursor(Fpo().instance, "VPTDIVCUR");
  WNDCLASS lists{};
  lists.style = CS_DBLCLKS;
  lists.lpfnWndProc = VPOWNDPROC;
  lists.hInstance = Fpo().instance;
  lists.hCursor = LoadCursor(0, IDC_ARROW);
  lists.lpszClassName = VPTO_CLASS;
  WNDCLASS divider{};
  divider.lpfnWndProc = VPTODIVIDERWNDPROC;
  divider.hInstance = Fpo().instance;
  divider.hCursor = view.dividerCursor != 0 ? view.dividerCursor : LoadCursor(0, IDC_ARROW);
  divider.lpszClassName = VPTO_DIVIDER_CLASS;
  if (!RegisterClass(&lists)) ErReport(241, 2401, 1, 0);
  if (!RegisterClass(&divider)) ErReport(241, 2401, 2, 0);
  view.classesRegistered = TRUE;
}

void Create(void) {
  ViewState& view = View();
  view = ViewState{};
  RegisterClasses();
  const HWND panel = VPOGetWindow();
  const HINSTANCE instance = Fpo().instance;
  view.files = CreateWindow(VPTO_CLASS, "", WS_CHILD | WS_VISIBLE, FileWindowX(), kWindowY, FileWindowWidth(),
                            kWindowHeight, panel, 0, instance, nullptr);
  view.tree = CreateWindow(VPTO_CLASS, "", WS_CHILD | WS_VISIBLE, kTreeWindowX, kWindowY, TreeWindowWidth(),
                           kWindowHeight, panel, 0, instance, nullptr);
  view.divider = CreateWindow(VPTO_DIVIDER_CLASS, "", WS_CHILD | WS_VISIBLE, view.dividerX, kFrameTop, 4,
                              kFrameHeight, panel, 0, instance, nullptr);
  if (view.files == 0) ErReport(241, 2401, 3, 0);
  if (view.tree == 0) ErReport(241, 2401, 4, 0);
  if (view.divider == 0) ErReport(241, 2401, 5, 0);
  if (LPOSBONEW(panel, static_cast<WORD>(view.dividerX + 4), kBarY, view.files, 1, 0, VPTO_PAGE_ROWS) != 0 ||
      LPOSBONEW(panel, kTreeBarX, kBarY, view.tree, 1, 0, VPTO_PAGE_ROWS) != 0)
    ErReport(241, 2401, 6, 0);
  VptoResetAll();
  VptoSetLookAhead(GetPrivateProfileInt(VPTO_LOOKAHEAD_SECTION, VPTO_LOOKAHEAD_KEY, 1, Fpo().settingsFile) != 0);
  view.doubleClickTime = GetDoubleClickTime();
  Take();
  SyncTree();
  PaintPanel();
}

void Destroy(void) {
  ViewState& view = View();
  Rest();
  if (view.files != 0) LPOSBOFREE(view.files);
  if (view.tree != 0) LPOSBOFREE(view.tree);
  for (HWND window : {view.files, view.tree, view.divider})
    if (window != 0) DestroyWindow(window);
  if (view.classesRegistered) {
    UnregisterClass(VPTO_CLASS, Fpo().instance);
    UnregisterClass(VPTO_DIVIDER_CLASS, Fpo().instance);
  }
  if (view.dividerCursor != 0) DestroyCursor(view.dividerCursor);
  if (view.shadow != 0) DeleteObject(view.shadow);
  if (view.shadowBitmap != 0) DeleteObject(view.shadowBitmap);
  if (view.dragging || view.drag.dragging) {
    ClipCursor(nullptr);
    ReleaseCapture();
  }
  VptoResetAll();
  view = ViewState{};
}

// The current directory becomes `path` (a node the user double-clicked).
void OpenNodePath(const char* path) {
  Rest();
  VpoRebuildAlongPath(path, 0, nullptr);
  Take();
  SyncTree();
  VpoBatchSend();
  PaintPanel();
}

void TreeRelease(HWND window, int x, int y) {
  ViewState& view = View();
  if (view.releaseEndsDoubleClick) {
    view.releaseEndsDoubleClick = FALSE;
    return;
  }
  MSG waiting;
  if (FpoPauseForMessage(window, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE, view.doubleClickTime, &waiting)) return;
  if (PeekMessage(&waiting, window, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE | PM_NOYIELD)) return;
  VptoDriveTree* tree = VptoTree(view.treeDrive);
  if (tree == nullptr || y < 0) return;
  const size_t row = static_cast<size_t>(y / VPTO_ROW_HEIGHT) + tree->top;
  if (row >= tree->rows.size()) return;
  TreeNode* node = tree->rows[row];
  if (node->depth > 0 && x < node->depth * VPTO_LEVEL_WIDTH) {
    TreeNode* ancestor = node;
    const int column = x < 0 ? 0 : x / VPTO_LEVEL_WIDTH;
    while (ancestor->depth > column && ancestor->parent != nullptr) ancestor = ancestor->parent;
    VptoCollapse(ancestor);
    VptoBuildRows(view.treeDrive);
    for (size_t i = 0; i < tree->rows.size(); ++i)
      if (tree->rows[i] == ancestor && i < tree->top) tree->top = static_cast<WORD>(i == 0 ? 0 : i - 1);
  } else if (node->expanded) {
    VptoCollapse(node);
    VptoBuildRows(view.treeDrive);
  } else if (node->childrenCount != 0) {
    if (!VptoExpand(node)) {
      VptoBuildTree(view.treeDrive);
      tree->currentNode = tree->root.get();
      tree->root->current = TRUE;
    }
    VptoBuildRows(view.treeDrive);
  }
  tree->top = VptoPullBackTop(tree->top, static_cast<WORD>(tree->rows.size()));
  UpdateTreeBar(TRUE);
  PaintPanel();
}

void TreeDoubleClick(int x, int y) {
  ViewState& view = View();
  VptoDriveTree* tree = VptoTree(view.treeDrive);
  if (tree == nullptr || y < 0) return;
  const size_t row = static_cast<size_t>(y / VPTO_ROW_HEIGHT) + tree->top;
  if (row >= tree->rows.size()) return;
  TreeNode* node = tree->rows[row];
  if (x < node->depth * VPTO_LEVEL_WIDTH) return;
  char path[VPTO_PATH_SIZE];
  if (!VptoNodePath(node, path)) return;
  OpenNodePath(path);
}

void ScrollTree(WORD top) {
  VptoDriveTree* tree = VptoTree(View().treeDrive);
  if (tree == nullptr) return;
  tree->top = VptoPullBackTop(top, static_cast<WORD>(tree->rows.size()));
  PaintPanel();
}

void ApplyTreeChanges(LPARAM lParam) {
  bool touched[VPTO_DRIVE_COUNT] = {};
  for (const CUChangeRecord* record = reinterpret_cast<const CUChangeRecord*>(lParam); record != nullptr;
       record = record->next) {
    if (!VptoApplyChange(record->path, record->newName, record->kind)) ErReport(247, 2423, 1, record->kind);
    const char letter = static_cast<char>(record->path[0] & ~0x20);
    if (letter >= 'A' && letter <= 'Z') touched[letter - 'A'] = true;
  }
  for (int i = 0; i < VPTO_DRIVE_COUNT; ++i) {
    if (!touched[i]) continue;
    const char letter = static_cast<char>('A' + i);
    VptoDriveTree* tree = VptoTree(letter);
    if (!tree->root) continue;
    if (tree->currentNode == nullptr) {
      tree->currentNode = tree->root.get();
      tree->root->current = TRUE;
    }
    VptoBuildRows(letter);
    if (letter == View().treeDrive) {
      tree->top = VptoTopAround(tree->currentRow, static_cast<WORD>(tree->rows.size()));
      UpdateTreeBar(TRUE);
    }
  }
  PaintPanel();
}

// ---- The file list's mouse: press and drag selection, auto-scroll, release, note dialog.

WORD FileTotal(void) {
  const ViewState& view = View();
  if (!view.hasCurrent || view.current.instance == nullptr) return 0;
  return static_cast<WORD>(view.current.instance->fileCount + view.current.instance->directoryCount);
}

// The entry under file-list y, -1 when none.
int FileEntryAt(int y) {
  if (y < 0 || y >= kWindowHeight) return -1;
  const int entry = y / VPTO_ROW_HEIGHT + View().current.top;
  return entry < FileTotal() ? entry : -1;
}

// One file row drawn into the off-screen image and copied to the file list window.
void DrawFileRowDirect(int entry) {
  ViewState& view = View();
  const int row = entry - view.current.top;
  if (row < 0 || row >= VPTO_PAGE_ROWS || view.files == 0 || VPOGetImage() == 0) return;
  const HDC screen = GetDC(view.files);
  const HDC image = CreateCompatibleDC(screen);
  const HDC pieces = CreateCompatibleDC(screen);
  const HGDIOBJ before = SelectObject(image, VPOGetImage());
  const int y = kWindowY + row * VPTO_ROW_HEIGHT;
  PaintFileRow(image, pieces, view.current.instance, static_cast<WORD>(entry), FileWindowX(), y);
  BitBlt(screen, 0, row * VPTO_ROW_HEIGHT, FileWindowWidth(), VPTO_ROW_HEIGHT, image, FileWindowX(), y, SRCCOPY);
  SelectObject(image, before);
  DeleteDC(pieces);
  DeleteDC(image);
  ReleaseDC(view.files, screen);
}

bool EntrySelected(int entry) {
  BYTE attribute = 0;
  WORD selection = 0;
  LPOFDBGETENTRYATTRIBUTES(View().current.instance, static_cast<WORD>(entry), &attribute, &selection);
  return selection != 0;
}

void SetSelection(int entry, bool selected) {
  if (EntrySelected(entry) == selected) return;
  LPOFDBSELECTBYINDEX(View().current.instance, static_cast<WORD>(entry), selected ? 1 : 0);
  DrawFileRowDirect(entry);
}

void Toggle(int entry) { SetSelection(entry, !EntrySelected(entry)); }

bool InRange(int entry, int anchor, int pointer) {
  return (entry >= anchor && entry <= pointer) || (entry <= anchor && entry >= pointer);
}

// Brings the rows from the last row touched to `pointer` into line with the anchor.
void BringInLine(int pointer) {
  FileDrag& drag = View().drag;
  const int from = drag.lastRow;
  if (pointer == from) return;
  const int step = pointer > from ? 1 : -1;
  if (drag.toggleMode) {
    for (int entry = from + step; entry != pointer + step; entry += step) Toggle(entry);
  } else {
    const int low = from < pointer ? from : pointer;
    const int high = from < pointer ? pointer : from;
    for (int entry = low; entry <= high; ++entry) SetSelection(entry, InRange(entry, drag.anchor, pointer));
    SetSelection(drag.anchor, true);
  }
  drag.lastRow = pointer;
}

// The selection a press on `entry` starts: that entry alone, or toggled with Shift.
void FileStartSelection(WPARAM keys, int entry) {
  FileDrag& drag = View().drag;
  VpoBatchClear();
  drag.dragging = TRUE;
  drag.autoScrolled = FALSE;
  drag.toggleMode = (keys & MK_SHIFT) != 0;
  if (drag.toggleMode) {
    Toggle(entry);
  } else {
    const WORD total = FileTotal();
    for (int other = 0; other < total; ++other)
      if (other != entry) SetSelection(other, false);
    SetSelection(entry, true);
  }
  drag.anchor = entry;
  drag.lastRow = entry;
}

void FilePress(HWND window, WPARAM keys, int entry) {
  FileStartSelection(keys, entry);
  VPODragState().selectionDrag = TRUE;
  SetCapture(window);
  RECT confine;
  GetWindowRect(window, &confine);
  confine.top -= kConfineMargin;
  confine.bottom += kConfineMargin;
  ClipCursor(&confine);
}

void FileRelease(void) {
  ViewState& view = View();
  FileDrag& drag = view.drag;
  drag.dragging = FALSE;
  drag.anchor = -1;
  drag.lastRow = -1;
  VpoLinkState now = view.current;
  VpoRecount(&now);
  bool cleared = false;
  if (view.current.openEntry != VPO_NO_ENTRY &&
      !(now.selectionCount == 1 && now.singleSelection == view.current.openEntry)) {
    const int open = view.current.openEntry;
    view.current.openEntry = VPO_NO_ENTRY;
    DrawFileRowDirect(open);
    cleared = true;
  }
  if (cleared || drag.autoScrolled) {
    if (drag.autoScrolled) LPOSBOCHANGEITEMTOP(view.files, view.current.top);
    // There are no panes to the right: only the descendants are closed.
    VpoCloseList(VPO_DESCENDANTS, TRUE);
    FileSetDriveDirectory(view.current.instance->path);
  }
  const LPARAM instance = reinterpret_cast<LPARAM>(view.current.instance);
  if (now.selectionCount > view.current.selectionCount) {
    VpoBatchAppend(BPOM_SETCOUNT, now.selectionCount, instance);
  } else if (now.selectionCount < view.current.selectionCount) {
    VpoBatchAppend(BPOM_REMOVE, now.selectionCount, instance);
  } else if (now.selectionCount == 1 && now.singleSelection != view.current.singleSelection) {
    VpoBatchAppend(BPOM_REMOVE, 1, instance);
    VpoBatchAppend(BPOM_SETCOUNT, 1, instance);
  }
  view.current.total = now.total;
  view.current.selectionCount = now.selectionCount;
  view.current.singleSelection = now.singleSelection;
  VpoBatchSend();
  ClipCursor(nullptr);
  ReleaseCapture();
  VPODragState().selectionDrag = FALSE;
}

void FileMoveInside(int y) {
  const int entry = FileEntryAt(y);
  if (entry < 0 || entry == View().drag.lastRow) return;
  BringInLine(entry);
}

void FileScrollTo(WORD top) {
  ViewState& view = View();
  view.current.top = top;
  PaintPanel();
}

// The pointer left the file list above (up) or below: one row at a time while the queue
// holds nothing that ends it.
void FileAutoScroll(HWND window, bool up) {
  ViewState& view = View();
  FileDrag& drag = view.drag;
  const int total = FileTotal();
  if (total == 0) return;
  const int lastVisible =
      view.current.top + VPTO_PAGE_ROWS - 1 < total - 1 ? view.current.top + VPTO_PAGE_ROWS - 1 : total - 1;
  BringInLine(up ? view.current.top : lastVisible);
  for (;;) {
    const bool canScroll = up ? view.current.top > 0 : view.current.top + VPTO_PAGE_ROWS < total;
    if (!canScroll) return;
    const WORD newTop = static_cast<WORD>(up ? view.current.top - 1 : view.current.top + 1);
    // The bar learns the top first: the paint that follows draws its arrows and tack.
    LPOSBOCHANGEITEMTOP(view.files, newTop);
    FileScrollTo(newTop);
    drag.autoScrolled = TRUE;
    const int fresh = up ? newTop : newTop + VPTO_PAGE_ROWS - 1;
    if (drag.toggleMode) {
      Toggle(fresh);
      drag.lastRow = fresh;
    } else {
      BringInLine(fresh);
    }
    MSG message;
    while (PeekMessage(&message, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (message.message == WM_LBUTTONUP) {
        FileRelease();
        return;
      }
      if (message.message != WM_MOUSEMOVE) continue;
      const int y = static_cast<SHORT>(HIWORD(message.lParam));
      if (y >= 0 && y <= kInsideLastY) {
        FileMoveInside(y);
        return;
      }
      up = y < 0;
    }
  }
}

VptoNoteDialogProc& NoteDialog() {
  static VptoNoteDialogProc proc = nullptr;
  return proc;
}

void FileRightRelease(int entry) {
  ViewState& view = View();
  // The list view's dialog hook is the program's; the tree view may have its own.
  VptoNoteDialogProc dialog = NoteDialog() != nullptr ? NoteDialog() : Vplbo().noteDialog;
  if (dialog == nullptr) return;
  const LPFDBINSTANCE instance = view.current.instance;
  const WORD position = static_cast<WORD>(entry);
  const WORD before = LPOFDBGETNOTESTATE(instance, position);
  WORD after = before;
  if (!VpoRunNoteDialog(dialog, instance, position, &view.current.instance, &after)) return;
  if (static_cast<WORD>(instance->lastPosition + 1) != view.current.total) return;
  // Saving or deleting a note stamps the entry's date even when its note state stays: the
  // row shows the entry's date as it is now.
  LPOFDBREFRESHENTRY(instance, position);
  if (after != before) LPOFDBSETNOTESTATE(instance, position, after);
  DrawFileRowDirect(entry);
  if (after == before) return;
  if (view.current.singleSelection == entry) {
    VpoBatchAppend(BPOM_REMOVE, 1, reinterpret_cast<LPARAM>(instance));
    VpoBatchAppend(BPOM_SETCOUNT, 1, reinterpret_cast<LPARAM>(instance));
    VpoBatchSend();
  }
}

// Opens a directory entry of the file list as the new current directory, or launches a file.
void FileOpen(WORD position) {
  ViewState& view = View();
  const LPFDBINSTANCE instance = view.current.instance;
  const FdbEntry& entry = instance->entries[instance->order[position]];
  char name[FDB_NAME_SIZE];
  lstrcpy(name, entry.name);
  AnsiUpperBuff(name, static_cast<UINT>(lstrlen(name)));
  char path[FDB_PATH_SIZE];
  const size_t directoryLength = std::strlen(instance->path);
  const bool root = directoryLength > 0 && instance->path[directoryLength - 1] == '\\';
  if (directoryLength + 1 + std::strlen(name) >= sizeof path) {
    VpoTellNotOpened(instance->path, FILE_ERROR_PATH_TOO_LONG);
    return;
  }
  wsprintf(path, root ? "%s%s" : "%s\\%s", instance->path, name);
  VpoBatchClear();
  if ((entry.attribute & DOS_ATTR_DIRECTORY) == 0) {
    WORD code = 0;
    LPOAEEXECUTE(path, &code);
    return;
  }
  view.current.openEntry = static_cast<SHORT>(position);
  DrawFileRowDirect(position);
  WORD code = 0;
  LPFDBINSTANCE opened = nullptr;
  {
    VpoWaitCursor wait(path[0]);
    opened = LPOFDBCREATEINSTANCE(path, "*.*", &code);
  }
  if (opened == nullptr) {
    view.current.openEntry = VPO_NO_ENTRY;
    DrawFileRowDirect(position);
    if (code != FILE_ERROR_PATH_NOT_FOUND && code != FILE_ERROR_NOTHING_FOUND) {
      VpoTellNotOpened(path, code);
      return;
    }
    char shown[kShownPathLength + 1];
    LPOSTRFORMATPATH(path, shown, kShownPathLength);
    VpoShowMessage(IDS_VPO_PROBLEM_TITLE, kMessageNoPath, shown);
    const char rootPath[] = {instance->path[0], ':', '\0'};
    VptoResetTree(instance->path[0]);
    OpenNodePath(rootPath);
    return;
  }
  VpoCloseList(VPO_DESCENDANTS, TRUE);
  VpoPushLink(VPO_ANCESTORS, &view.current);
  view.current = VpoStateOf(opened, 0, VPO_NO_ENTRY);
  SyncTree();
  PaintPanel();
  FileSetDriveDirectory(path);
  VpoBatchSend();
}

LRESULT FileMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewState& view = View();
  FileDrag& drag = view.drag;
  if (!view.hasCurrent || view.current.instance == nullptr) return 0;
  const int y = static_cast<SHORT>(HIWORD(lParam));
  const int entry = FileEntryAt(y);
  switch (message) {
    case WM_LBUTTONDOWN:
      if (!drag.dragging && entry >= 0) FilePress(window, wParam, entry);
      return 0;
    case WM_MOUSEMOVE:
      if (!drag.dragging) return 0;
      if (y < 0 || y > kInsideLastY)
        FileAutoScroll(window, y < 0);
      else
        FileMoveInside(y);
      return 0;
    case WM_LBUTTONUP:
      if (drag.dragging) FileRelease();
      return 0;
    case WM_LBUTTONDBLCLK:
      if ((wParam & MK_SHIFT) != 0 || drag.dragging || entry < 0) return 0;
      if (view.current.selectionCount != 1 || view.current.singleSelection != entry) {
        FilePress(window, wParam, entry);
        return 0;
      }
      FileOpen(static_cast<WORD>(entry));
      return 0;
    case WM_RBUTTONUP:
      if (!drag.dragging && entry >= 0) FileRightRelease(entry);
      return 0;
    default:
      return 0;
  }
}

// ---- Keys: the file list's selection, or the tree's current folder after F6.

void FileKey(WPARAM key) {
  ViewState& view = View();
  const int total = FileTotal();
  if (view.keyInstance != view.current.instance) {
    view.keyInstance = view.current.instance;
    view.keyFocus = view.keyAnchor = view.current.singleSelection;
  }
  const int target = VpoKeyMove(key, view.keyFocus, total, 1, VPTO_PAGE_ROWS);
  if (target == VPO_KEY_NO_MOVE) return;
  const WORD top = VpoKeyTopFor(target, view.current.top, VPTO_PAGE_ROWS, total);
  if (top != view.current.top) {
    LPOSBOCHANGEITEMTOP(view.files, top);
    FileScrollTo(top);
  }
  // As a press on the anchor and a drag to the target would select, without the pointer.
  const bool extend = VpoKeyExtends() && view.keyAnchor >= 0 && view.keyAnchor < total;
  FileStartSelection(0, extend ? view.keyAnchor : target);
  if (extend) BringInLine(target);
  FileRelease();
  if (!extend) view.keyAnchor = target;
  view.keyFocus = target;
}

void OpenTreeNode(const TreeNode* node) {
  char path[VPTO_PATH_SIZE];
  if (node != nullptr && VptoNodePath(node, path)) OpenNodePath(path);
}

void TreeKey(WPARAM key) {
  ViewState& view = View();
  VptoDriveTree* tree = VptoTree(view.treeDrive);
  if (tree == nullptr || tree->rows.empty() || tree->currentNode == nullptr) return;
  TreeNode* node = tree->currentNode;
  if (key == VK_RIGHT || key == VK_LEFT) {
    if (key == VK_LEFT && !node->expanded) {
      OpenTreeNode(node->parent);
      return;
    }
    if (key == VK_LEFT) {
      VptoCollapse(node);
    } else if (node->expanded || node->childrenCount == 0 || !VptoExpand(node)) {
      return;
    }
    VptoBuildRows(view.treeDrive);
    tree->top = VptoPullBackTop(tree->top, static_cast<WORD>(tree->rows.size()));
    UpdateTreeBar(TRUE);
    PaintPanel();
    return;
  }
  const int rows = static_cast<int>(tree->rows.size());
  const int target = VpoKeyMove(key, tree->currentRow, rows, 1, VPTO_PAGE_ROWS);
  if (target == VPO_KEY_NO_MOVE || target == tree->currentRow) return;
  OpenTreeNode(tree->rows[target]);
}

void ViewKey(WPARAM key) {
  ViewState& view = View();
  if (!view.hasCurrent || view.current.instance == nullptr || view.drag.dragging || view.dragging) return;
  if (key == VK_F6) {
    view.keysInTree = !view.keysInTree;
    return;
  }
  if (VpoKeyFolder(key, view.current.instance)) return;
  if (view.keysInTree)
    TreeKey(key);
  else
    FileKey(key);
}

LRESULT CALLBACK TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewState& view = View();
  const int x = static_cast<SHORT>(LOWORD(lParam));
  const int y = static_cast<SHORT>(HIWORD(lParam));
  if (window == view.tree || window == view.files) {
    switch (message) {
      case WM_PAINT:
      case WM_ERASEBKGND:
        if (message == WM_PAINT) PaintPanel();
        return 1;
      case WM_LBUTTONDOWN:
        if (window == view.tree) view.releaseEndsDoubleClick = FALSE;
        if (window == view.files) return FileMouse(window, message, wParam, lParam);
        return 0;
      case WM_MOUSEMOVE:
      case WM_RBUTTONUP:
        if (window == view.files) return FileMouse(window, message, wParam, lParam);
        return 0;
      case WM_LBUTTONUP:
        if (window == view.tree) TreeRelease(window, x, y);
        if (window == view.files) return FileMouse(window, message, wParam, lParam);
        return 0;
      case WM_LBUTTONDBLCLK:
        if (window == view.tree) {
          view.releaseEndsDoubleClick = TRUE;
          TreeDoubleClick(x, y);
          return 0;
        }
        return FileMouse(window, message, wParam, lParam);
      case SBOM_SCROLLTO:
        if (window == view.tree) {
          ScrollTree(static_cast<WORD>(wParam));
        } else if (view.hasCurrent) {
          FileScrollTo(static_cast<WORD>(wParam));
        }
        return 0;
      default:
        return DefWindowProc(window, message, wParam, lParam);
    }
  }
  VpoLinkState deepest;
  switch (message) {
    case VPOM_SETVIEW:
      Create();
      return 0;
    case VPOM_DEACTIVATE:
      Destroy();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      PaintPanel();
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
      if (view.drag.dragging && view.files != 0) {
        POINT point = {x, y};
        ClientToScreen(window, &point);
        ScreenToClient(view.files, &point);
        return FileMouse(view.files, message, wParam, MAKELPARAM(point.x, point.y));
      }
      return 0;
    case VPOM_SHIFTBACK:
    case VPOM_SHIFTFORWARD:
      return 0;
    case VPOM_SELECTDRIVE: {
      const char letter = static_cast<char>(wParam & 0xFF);
      char remembered[VPTO_PATH_SIZE] = "";
      LPOFDBGETDISKPATH(letter, remembered);
      FileFindRecord probe{};
      LPOFILESETQUIET();
      const bool gone = remembered[0] != '\0' && remembered[2] != '\0' &&
                        LPOFILEFINDFIRST(remembered, DOS_ATTR_DIRECTORY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM, &probe) != 0;
      if (gone || (letter & ~0x20) == view.treeDrive) VptoResetTree(letter);
      ThroughChain(window, message, wParam, lParam);
      return 0;
    }
    case VPOM_OPENPATH:
    case VPOM_REOPEN:
    case VPOM_OPENINSTANCE:
    case VPOM_SELECTBYNAME:
    case VPOM_SETSORT:
    case VPOM_DESELECTUPTO:
    case VPOM_REMOVEUPTO:
      ThroughChain(window, message, wParam, lParam);
      return 0;
    case VPOM_GETINSTANCE:
      if (VpoDeepestDescendant(&deepest)) return reinterpret_cast<LRESULT>(deepest.instance);
      return view.hasCurrent ? reinterpret_cast<LRESULT>(view.current.instance) : 0;
    case VPOM_GETTOP:
      if (VpoDeepestDescendant(&deepest)) return deepest.top;
      return view.hasCurrent ? view.current.top : 0;
    case VPOM_TREECHANGES:
      ApplyTreeChanges(lParam);
      return 0;
    case WM_KEYDOWN:
      ViewKey(wParam);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void VPTOSetNoteDialogProc(VptoNoteDialogProc proc) { NoteDialog() = proc; }

namespace {

void SetViewCursor(HCURSOR cursor) {
  if (View().files != 0) SetClassWord(View().files, GCW_HCURSOR, static_cast<WORD>(cursor));
}

WORD DisplayedLinks(VpoLinkState* links, WORD capacity) {
  if (!View().hasCurrent || capacity == 0) return 0;
  links[0] = View().current;
  return 1;
}

}  // namespace

const VpoView* VptoView(void) {
  static const VpoView view{TreeViewProcedure, SetViewCursor, DisplayedLinks};
  return &view;
}

HWND VptoTreeWindow(void) { return View().tree; }
HWND VptoFileWindow(void) { return View().files; }
WORD VptoDividerX(void) { return View().tree != 0 ? View().dividerX : 0; }

namespace {

constexpr DWORD kRopPatternAndScreen = 0x00A000C9u;  // destination AND pattern

int ClampDivider(int x) { return x < kDividerMin ? kDividerMin : (x > kDividerMax ? kDividerMax : x); }

// Puts back the strip under the ghost from the off-screen image.
void EraseGhost(HDC panel) {
  ViewState& view = View();
  if (view.ghostX < 0 || VPOGetImage() == 0) return;
  const HDC image = CreateCompatibleDC(panel);
  const HGDIOBJ before = SelectObject(image, VPOGetImage());
  BitBlt(panel, view.ghostX, kWindowY, kGhostWidth, kWindowHeight, image, view.ghostX, kWindowY, SRCCOPY);
  SelectObject(image, before);
  DeleteDC(image);
  view.ghostX = -1;
}

void DrawGhost(int x) {
  ViewState& view = View();
  const HDC panel = GetDC(VPOGetWindow());
  EraseGhost(panel);
  const HGDIOBJ before = SelectObject(panel, view.shadow != 0 ? view.shadow : GetStockObject(GRAY_BRUSH));
  PatBlt(panel, x, kWindowY, kGhostWidth, kWindowHeight, kRopPatternAndScreen);
  SelectObject(panel, before);
  ReleaseDC(VPOGetWindow(), panel);
  view.ghostX = x;
}

void EndDividerDrag(void) {
  ViewState& view = View();
  const HDC panel = GetDC(VPOGetWindow());
  EraseGhost(panel);
  ReleaseDC(VPOGetWindow(), panel);
  if (view.shadow != 0) DeleteObject(view.shadow);
  if (view.shadowBitmap != 0) DeleteObject(view.shadowBitmap);
  view.shadow = 0;
  view.shadowBitmap = 0;
  view.dragging = FALSE;
  ClipCursor(nullptr);
  ReleaseCapture();
}

}  // namespace

LRESULT CALLBACK VPTODIVIDERWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewState& view = View();
  const int x = static_cast<SHORT>(LOWORD(lParam));
  switch (message) {
    case WM_PAINT: {
      ValidateRect(window, nullptr);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (view.dragging) return 0;
      view.dragging = TRUE;
      view.dragStartX = x;
      view.ghostX = -1;
      // The pointer may only travel along its row, as far as keeps D within its bounds.
      POINT press = {x, static_cast<SHORT>(HIWORD(lParam))};
      ClientToScreen(window, &press);
      RECT line = {press.x - (view.dividerX - kDividerMin), press.y, press.x + (kDividerMax - view.dividerX) + 1,
                   press.y + 1};
      ClipCursor(&line);
      SetCapture(window);
      view.shadowBitmap = LoadBitmap(Fpo().instance, "FDBSHADOW");
      view.shadow = view.shadowBitmap != 0 ? CreatePatternBrush(view.shadowBitmap) : 0;
      PaintPanel();
      return 0;
    }
    case WM_MOUSEMOVE:
      if (view.dragging) DrawGhost(ClampDivider(view.dividerX + x - view.dragStartX));
      return 0;
    case WM_LBUTTONUP: {
      if (!view.dragging) {
        if (VPODragState().panelDrag) VpoEndForeignDrag();
        return 0;
      }
      EndDividerDrag();
      view.dividerX = static_cast<WORD>(ClampDivider(view.dividerX + x - view.dragStartX));
      MoveWindow(view.files, FileWindowX(), kWindowY, FileWindowWidth(), kWindowHeight, FALSE);
      SBOMoveBar(view.files, static_cast<WORD>(view.dividerX + 4), kBarY);
      MoveWindow(view.tree, kTreeWindowX, kWindowY, TreeWindowWidth(), kWindowHeight, FALSE);
      MoveWindow(window, view.dividerX, kFrameTop, 4, kFrameHeight, FALSE);
      PaintPanel();
      return 0;
    }
    case WM_RBUTTONDOWN:
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
