// The tree view's windows and the panel messages it answers, its keys and its divider. Chain
// work shared with the other views is done by resting the view's links in the ancestors
// list, letting the panel's chain helpers act, and taking the current directory back.
#include "view/vpto_view.h"

#include "filesystem/cu_track.h"
#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "services/str_format.h"
#include "icons/ae_launch.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "view/vplbo_internal.h"
#include "view/vpo_chain.h"
#include "view/vpo_drag.h"
#include "view/vpo_draw.h"
#include "view/vpo_internal.h"
#include "view/vpo_keys.h"
#include "view/vpo_messages.h"
#include "view/vpto_files.h"
#include "view/vpto_internal.h"
#include "view/vpto_tree.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_profile.h"
#include "windows.h"

VptoState& Vpto(void) {
  static VptoState state;
  return state;
}

// The current directory's path into the tree: the node marked, its ancestors expanded.
void VptoSyncTree(void) {
  VptoState& view = Vpto();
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
  VptoUpdateTreeBar(TRUE);
  VptoUpdateFileBar();
}

// Rests the displayed link and the descendants in the ancestors list, deepest at its head.
void VptoRest(void) {
  VptoState& view = Vpto();
  if (view.hasCurrent) VpoPushLink(VPO_ANCESTORS, &view.current);
  view.hasCurrent = FALSE;
  VpoLinkState link;
  while (VpoPopLink(VPO_DESCENDANTS, &link)) VpoPushLink(VPO_ANCESTORS, &link);
}

void VptoTake(void) {
  VptoState& view = Vpto();
  view.hasCurrent = VpoPopLink(VPO_ANCESTORS, &view.current);
}

// The current directory becomes `path` (a node the user double-clicked).
void VptoOpenNodePath(const char* path) {
  VptoRest();
  VpoRebuildAlongPath(path, 0, nullptr);
  VptoTake();
  VptoSyncTree();
  VpoBatchSend();
  VptoPaintPanel();
}

namespace {

// A panel message on the chain: done by the panel's helpers on the rested chain.
void ThroughChain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  VptoRest();
  VpoRestingProcedure(window, message, wParam, lParam);
  VptoTake();
  VptoSyncTree();
  VptoPaintPanel();
}

void RegisterClasses(void) {
  VptoState& view = Vpto();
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
  if (!RegisterClass(&lists)) ErReport(VPTO_REPORT_UNIT_CREATE, VPTO_REPORT_CREATE, VPTO_CHECK_LIST_CLASS, 0);
  if (!RegisterClass(&divider)) ErReport(VPTO_REPORT_UNIT_CREATE, VPTO_REPORT_CREATE, VPTO_CHECK_DIVIDER_CLASS, 0);
  view.classesRegistered = TRUE;
}

void Create(void) {
  VptoState& view = Vpto();
  view = VptoState{};
  RegisterClasses();
  const HWND panel = VPOGetWindow();
  const HINSTANCE instance = Fpo().instance;
  view.files = CreateWindow(VPTO_CLASS, "", WS_CHILD | WS_VISIBLE, VptoFileWindowX(), kWindowY, VptoFileWindowWidth(),
                            kWindowHeight, panel, 0, instance, nullptr);
  view.tree = CreateWindow(VPTO_CLASS, "", WS_CHILD | WS_VISIBLE, kTreeWindowX, kWindowY, VptoTreeWindowWidth(),
                           kWindowHeight, panel, 0, instance, nullptr);
  view.divider = CreateWindow(VPTO_DIVIDER_CLASS, "", WS_CHILD | WS_VISIBLE, view.dividerX, kFrameTop, 4, kFrameHeight,
                              panel, 0, instance, nullptr);
  if (view.files == 0) ErReport(VPTO_REPORT_UNIT_CREATE, VPTO_REPORT_CREATE, VPTO_CHECK_FILE_WINDOW, 0);
  if (view.tree == 0) ErReport(VPTO_REPORT_UNIT_CREATE, VPTO_REPORT_CREATE, VPTO_CHECK_TREE_WINDOW, 0);
  if (view.divider == 0) ErReport(VPTO_REPORT_UNIT_CREATE, VPTO_REPORT_CREATE, VPTO_CHECK_DIVIDER_WINDOW, 0);
  if (LPOSBONEW(panel, static_cast<WORD>(view.dividerX + 4), kBarY, view.files, 1, 0, VPTO_PAGE_ROWS) != 0 ||
      LPOSBONEW(panel, kTreeBarX, kBarY, view.tree, 1, 0, VPTO_PAGE_ROWS) != 0)
    ErReport(VPTO_REPORT_UNIT_CREATE, VPTO_REPORT_CREATE, VPTO_CHECK_SCROLL_BARS, 0);
  VptoResetAll();
  VptoSetLookAhead(GetPrivateProfileInt(VPTO_LOOKAHEAD_SECTION, VPTO_LOOKAHEAD_KEY, 1, Fpo().settingsFile) != 0);
  view.doubleClickTime = GetDoubleClickTime();
  VptoTake();
  VptoSyncTree();
  VptoPaintPanel();
}

void Destroy(void) {
  VptoState& view = Vpto();
  VptoRest();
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
  view = VptoState{};
}

void ScrollTree(WORD top) {
  VptoDriveTree* tree = VptoTree(Vpto().treeDrive);
  if (tree == nullptr) return;
  tree->top = VptoPullBackTop(top, static_cast<WORD>(tree->rows.size()));
  VptoPaintPanel();
}

void ApplyTreeChanges(LPARAM lParam) {
  bool touched[VPTO_DRIVE_COUNT] = {};
  for (const CUChangeRecord* record = reinterpret_cast<const CUChangeRecord*>(lParam); record != nullptr;
       record = record->next) {
    if (!VptoApplyChange(record->path, record->newName, record->kind))
      ErReport(VPTO_REPORT_UNIT_CHANGES, VPTO_REPORT_TREE_CHANGES, VPTO_CHECK_CHANGE_APPLIED, record->kind);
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
    if (letter == Vpto().treeDrive) {
      tree->top = VptoTopAround(tree->currentRow, static_cast<WORD>(tree->rows.size()));
      VptoUpdateTreeBar(TRUE);
    }
  }
  VptoPaintPanel();
}

void FileKey(WPARAM key) {
  VptoState& view = Vpto();
  const int total = VptoFileTotal();
  if (view.keyInstance != view.current.instance) {
    view.keyInstance = view.current.instance;
    view.keyFocus = view.keyAnchor = view.current.singleSelection;
  }
  const int target = VpoKeyMove(key, view.keyFocus, total, 1, VPTO_PAGE_ROWS);
  if (target == VPO_KEY_NO_MOVE) return;
  const WORD top = VpoKeyTopFor(target, view.current.top, VPTO_PAGE_ROWS, total);
  if (top != view.current.top) {
    LPOSBOCHANGEITEMTOP(view.files, top);
    VptoFileScrollTo(top);
  }
  // As a press on the anchor and a drag to the target would select, without the pointer.
  const bool extend = VpoKeyExtends() && view.keyAnchor >= 0 && view.keyAnchor < total;
  VptoFileStartSelection(0, extend ? view.keyAnchor : target);
  if (extend) VptoBringInLine(target);
  VptoFileRelease();
  if (!extend) view.keyAnchor = target;
  view.keyFocus = target;
}

void OpenTreeNode(const TreeNode* node) {
  char path[VPTO_PATH_SIZE];
  if (node != nullptr && VptoNodePath(node, path)) VptoOpenNodePath(path);
}

void TreeKey(WPARAM key) {
  VptoState& view = Vpto();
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
    VptoUpdateTreeBar(TRUE);
    VptoPaintPanel();
    return;
  }
  const int rows = static_cast<int>(tree->rows.size());
  const int target = VpoKeyMove(key, tree->currentRow, rows, 1, VPTO_PAGE_ROWS);
  if (target == VPO_KEY_NO_MOVE || target == tree->currentRow) return;
  OpenTreeNode(tree->rows[target]);
}

void ViewKey(WPARAM key) {
  VptoState& view = Vpto();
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
  VptoState& view = Vpto();
  const int x = static_cast<SHORT>(LOWORD(lParam));
  const int y = static_cast<SHORT>(HIWORD(lParam));
  if (window == view.tree || window == view.files) {
    switch (message) {
      case WM_PAINT:
      case WM_ERASEBKGND:
        if (message == WM_PAINT) VptoPaintPanel();
        return 1;
      case WM_LBUTTONDOWN:
        if (window == view.tree) view.releaseEndsDoubleClick = FALSE;
        if (window == view.files) return VptoFileMouse(window, message, wParam, lParam);
        return 0;
      case WM_MOUSEMOVE:
      case WM_RBUTTONUP:
        if (window == view.files) return VptoFileMouse(window, message, wParam, lParam);
        return 0;
      case WM_LBUTTONUP:
        if (window == view.tree) VptoTreeRelease(window, x, y);
        if (window == view.files) return VptoFileMouse(window, message, wParam, lParam);
        return 0;
      case WM_LBUTTONDBLCLK:
        if (window == view.tree) {
          view.releaseEndsDoubleClick = TRUE;
          VptoTreeDoubleClick(x, y);
          return 0;
        }
        return VptoFileMouse(window, message, wParam, lParam);
      case SBOM_SCROLLTO:
        if (window == view.tree) {
          ScrollTree(static_cast<WORD>(wParam));
        } else if (view.hasCurrent) {
          VptoFileScrollTo(static_cast<WORD>(wParam));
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
      VptoPaintPanel();
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
      if (view.drag.dragging && view.files != 0) {
        POINT point = {x, y};
        ClientToScreen(window, &point);
        ScreenToClient(view.files, &point);
        return VptoFileMouse(view.files, message, wParam, MAKELPARAM(point.x, point.y));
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
      const bool gone =
          remembered[0] != '\0' && remembered[2] != '\0' &&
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

void VPTOSetNoteDialogProc(VptoNoteDialogProc proc) { VptoNoteDialog() = proc; }

namespace {

void SetViewCursor(HCURSOR cursor) {
  if (Vpto().files != 0) SetClassWord(Vpto().files, GCW_HCURSOR, static_cast<WORD>(cursor));
}

WORD DisplayedLinks(VpoLinkState* links, WORD capacity) {
  if (!Vpto().hasCurrent || capacity == 0) return 0;
  links[0] = Vpto().current;
  return 1;
}

}  // namespace

const VpoView* VptoView(void) {
  static const VpoView view{TreeViewProcedure, SetViewCursor, DisplayedLinks};
  return &view;
}

HWND VptoTreeWindow(void) { return Vpto().tree; }
HWND VptoFileWindow(void) { return Vpto().files; }
WORD VptoDividerX(void) { return Vpto().tree != 0 ? Vpto().dividerX : 0; }

namespace {

constexpr DWORD kRopPatternAndScreen = 0x00A000C9u;  // destination AND pattern

int ClampDivider(int x) { return x < kDividerMin ? kDividerMin : (x > kDividerMax ? kDividerMax : x); }

// Puts back the strip under the ghost from the off-screen image.
void EraseGhost(HDC panel) {
  VptoState& view = Vpto();
  if (view.ghostX < 0 || VPOGetImage() == 0) return;
  {
    HoldMemoryDC image(panel);
    HoldSelection held(image, VPOGetImage());
    BitBlt(panel, view.ghostX, kWindowY, kGhostWidth, kWindowHeight, image, view.ghostX, kWindowY, SRCCOPY);
  }
  view.ghostX = -1;
}

void DrawGhost(int x) {
  VptoState& view = Vpto();
  {
    HoldWindowDC panel(VPOGetWindow());
    EraseGhost(panel);
    HoldSelection held(panel, view.shadow != 0 ? view.shadow : GetStockObject(GRAY_BRUSH));
    PatBlt(panel, x, kWindowY, kGhostWidth, kWindowHeight, kRopPatternAndScreen);
  }
  view.ghostX = x;
}

void EndDividerDrag(void) {
  VptoState& view = Vpto();
  {
    HoldWindowDC panel(VPOGetWindow());
    EraseGhost(panel);
  }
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
  VptoState& view = Vpto();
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
      VptoPaintPanel();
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
      MoveWindow(view.files, VptoFileWindowX(), kWindowY, VptoFileWindowWidth(), kWindowHeight, FALSE);
      SBOMoveBar(view.files, static_cast<WORD>(view.dividerX + 4), kBarY);
      MoveWindow(view.tree, kTreeWindowX, kWindowY, VptoTreeWindowWidth(), kWindowHeight, FALSE);
      MoveWindow(window, view.dividerX, kFrameTop, 4, kFrameHeight, FALSE);
      VptoPaintPanel();
      return 0;
    }
    case WM_RBUTTONDOWN:
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
