// The icon view's life and its answers to the panel's messages: the class, the icon window
// and its scroll bar, taking the current directory from the chain (tops turned into rows)
// and giving it back (tops turned into entries, icons released), the chain work that the
// panel's shared helpers do on the resting chain, and opening an entry.
#include <cstring>

#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "services/str_format.h"
#include "icons/ae_launch.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "view/vpio_internal.h"
#include "view/vpo_drag.h"
#include "view/vpo_internal.h"
#include "view/vpo_messages.h"
#include "win_dos.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr WORD kUnit = 125;
constexpr WORD kFunctionActivate = 1209;
constexpr WORD kFunctionDeactivate = 1210;
constexpr WORD kFunctionRelease = 1203;
constexpr WORD kShownPathLength = 45;

VpioState gState{};

void Push(VpoList list, const VpoLinkState& link, WORD function, WORD checkpoint, DWORD extra) {
  if (!VpoPushLink(list, &link)) ErReport(kUnit, function, checkpoint, extra);
}

// Rests the current directory and the descendants in the ancestors list, deepest at its head.
void Rest(WORD function) {
  if (gState.hasCurrent) Push(VPO_ANCESTORS, gState.current, function, 1, 0);
  gState.hasCurrent = FALSE;
  VpoLinkState link;
  DWORD number = 0;
  while (VpoPopLink(VPO_DESCENDANTS, &link)) Push(VPO_ANCESTORS, link, function, 2, number++);
}

void Take(void) { gState.hasCurrent = VpoPopLink(VPO_ANCESTORS, &gState.current); }

// After the chain changed: every ancestor shows its open entry, the current directory keeps
// its rows filled.
void FitTops(void) {
  const WORD count = VpoLinkCount(VPO_ANCESTORS);
  for (WORD index = 0; index < count; ++index) {
    VpoLinkState link;
    if (!VpoReadLink(VPO_ANCESTORS, index, &link) || link.openEntry == VPO_NO_ENTRY) continue;
    link.top = VpioScrollTopFor(static_cast<WORD>(link.openEntry), link.total);
    VpoWriteLink(VPO_ANCESTORS, index, &link);
  }
  if (gState.hasCurrent) gState.current.top = VpioCapTop(gState.current.top, gState.current.total);
}

void ShowFirstSelected(bool topWhenNone) {
  if (!gState.hasCurrent) return;
  VpoLinkState& link = gState.current;
  if (link.selectionCount != 0)
    link.top = VpioScrollTopFor(static_cast<WORD>(LPOFDBGETFIRSTSELECTEDINDEX(link.instance)), link.total);
  else if (topWhenNone)
    link.top = 0;
}

void Create(HWND panel) {
  const HINSTANCE instance = Fpo().instance;
  WNDCLASS cls{};
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = VPOWNDPROC;
  cls.hInstance = instance;
  cls.hCursor = Fpo().arrowCursor != 0 ? Fpo().arrowCursor : LoadCursor(0, IDC_ARROW);
  cls.hbrBackground = 0;
  cls.lpszClassName = VPIO_CLASS;
  gState.classRegistered = RegisterClass(&cls) != 0;
  gState.hasCurrent = FALSE;
  gState.band = VpioBand{};
  gState.iconPress = FALSE;
  gState.scrolling = FALSE;
  gState.window = CreateWindow(VPIO_CLASS, "", WS_CHILD | WS_VISIBLE, VPIO_WINDOW_X, VPIO_WINDOW_Y, VPIO_WINDOW_WIDTH,
                               VPIO_WINDOW_HEIGHT, panel, 0, instance, nullptr);
  if (gState.window != 0) LPOSBONEW(panel, VPIO_SCROLLBAR_X, VPIO_SCROLLBAR_Y, gState.window, 1, 0, VPIO_ROWS);
  {
    HoldWindowDC screen(panel);
    gState.bandPicture = CreateCompatibleBitmap(screen, VPO_IMAGE_WIDTH, VPO_IMAGE_HEIGHT);
  }
  gState.iconFrame = LoadBitmap(instance, "SPOIW");
  gState.active = TRUE;
}

void Destroy(void) {
  if (gState.window != 0) {
    LPOSBOFREE(gState.window);
    DestroyWindow(gState.window);
  }
  gState.window = 0;
  if (gState.classRegistered) UnregisterClass(VPIO_CLASS, Fpo().instance);
  gState.classRegistered = FALSE;
  if (gState.bandPicture != 0) DeleteObject(gState.bandPicture);
  if (gState.iconFrame != 0) DeleteObject(gState.iconFrame);
  gState.bandPicture = 0;
  gState.iconFrame = 0;
  gState.active = FALSE;
}

void Activate(HWND panel) {
  if (!gState.active) Create(panel);
  // The resting chain counts tops in entries; this view counts rows.
  const WORD count = VpoLinkCount(VPO_ANCESTORS);
  for (WORD index = 0; index < count; ++index) {
    VpoLinkState link;
    if (!VpoReadLink(VPO_ANCESTORS, index, &link)) ErReport(kUnit, kFunctionActivate, 1, index);
    link.top = static_cast<WORD>(link.top / VPIO_COLUMNS);
    if (!VpoWriteLink(VPO_ANCESTORS, index, &link)) ErReport(kUnit, kFunctionActivate, 2, index);
  }
  Take();
  FitTops();
  VpioResetScrollBar();
  VpioPaintPanel();
}

void Deactivate(void) {
  Rest(kFunctionDeactivate);
  const WORD count = VpoLinkCount(VPO_ANCESTORS);
  for (WORD index = 0; index < count; ++index) {
    VpoLinkState link;
    if (!VpoReadLink(VPO_ANCESTORS, index, &link)) ErReport(kUnit, kFunctionRelease, 1, index);
    VPOReleaseEntryIcons(link.instance);
    const DWORD entries = static_cast<DWORD>(link.top) * VPIO_COLUMNS;
    link.top = static_cast<WORD>(entries < link.total ? entries : (link.total != 0 ? link.total - 1 : 0));
    if (!VpoWriteLink(VPO_ANCESTORS, index, &link)) ErReport(kUnit, kFunctionRelease, 2, index);
  }
  Destroy();
}

// The chain work the panel does on the resting chain.
void OnRestingChain(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  Rest(kFunctionDeactivate);
  if (message == VPOM_DESELECTUPTO || message == VPOM_REMOVEUPTO)
    VpoProcessedUpTo(reinterpret_cast<LPFDBINSTANCE>(lParam), static_cast<WORD>(wParam), message == VPOM_REMOVEUPTO);
  else
    VpoRestingProcedure(panel, message, wParam, lParam);
  Take();
}

LRESULT PanelMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  VpoLinkState deepest;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(panel, &paint);
      EndPaint(panel, &paint);
      if (!gState.scrolling) VpioPaintPanel();
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case VPOM_SHIFTBACK:
    case VPOM_SHIFTFORWARD:
    case VPOM_TREECHANGES:
      return 0;
    case VPOM_SELECTDRIVE:
    case VPOM_OPENPATH:
    case VPOM_REOPEN:
    case VPOM_OPENINSTANCE:
      OnRestingChain(panel, message, wParam, lParam);
      FitTops();
      break;
    case VPOM_SELECTBYNAME: {
      const WORD before = gState.hasCurrent ? gState.current.selectionCount : 0;
      OnRestingChain(panel, message, wParam, lParam);
      if (gState.hasCurrent && gState.current.selectionCount != before) ShowFirstSelected(false);
      break;
    }
    case VPOM_SETSORT:
      OnRestingChain(panel, message, wParam, lParam);
      ShowFirstSelected(true);
      break;
    case VPOM_DESELECTUPTO:
    case VPOM_REMOVEUPTO:
      OnRestingChain(panel, message, wParam, lParam);
      FitTops();
      break;
    case WM_KEYDOWN:
      VpioKey(wParam);
      return 0;
    case VPOM_GETINSTANCE:
      if (VpoDeepestDescendant(&deepest)) return reinterpret_cast<LRESULT>(deepest.instance);
      return gState.hasCurrent ? reinterpret_cast<LRESULT>(gState.current.instance) : 0;
    case VPOM_GETTOP:
      if (VpoDeepestDescendant(&deepest)) return deepest.top;
      return gState.hasCurrent ? gState.current.top : 0;
    default:
      return DefWindowProc(panel, message, wParam, lParam);
  }
  VpioResetScrollBar();
  ValidateRect(panel, nullptr);
  VpioPaintPanel();
  return 0;
}

LRESULT IconWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      if (!gState.scrolling) VpioPaintPanel();
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case SBOM_SCROLLTO:
      VpioScrollTo(static_cast<WORD>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONUP:
      return VpioMouse(window, message, wParam, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK IconProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == VPOM_SETVIEW) {
    Activate(window);
    return 0;
  }
  if (message == VPOM_DEACTIVATE) {
    if (gState.active) Deactivate();
    return 0;
  }
  if (!gState.active) {
    if (window == VPOGetWindow()) return VpoRestingProcedure(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
  }
  if (window == gState.window) return IconWindowMessage(window, message, wParam, lParam);
  if (window == VPOGetWindow()) return PanelMessage(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

void SetCursorOfClass(HCURSOR cursor) {
  if (gState.window != 0) SetClassWord(gState.window, GCW_HCURSOR, cursor);
}

WORD DisplayedLinks(VpoLinkState* links, WORD capacity) {
  if (!gState.hasCurrent || capacity == 0) return 0;
  links[0] = gState.current;
  return 1;
}

const VpoView kView = {IconProcedure, SetCursorOfClass, DisplayedLinks};

}  // namespace

VpioState& Vpio(void) { return gState; }

const VpoView* VPIOView(void) { return &kView; }

const VpoLinkState* VPIOCurrent(void) { return gState.active && gState.hasCurrent ? &gState.current : nullptr; }

HWND VPIOWindow(void) { return gState.window; }

void VPIOSetNoteDialogProc(VpioNoteDialogProc proc) { gState.noteDialog = proc; }

BOOL VpioIsSelected(LPFDBINSTANCE instance, WORD position) {
  BYTE attribute = 0;
  WORD selection = 0;
  LPOFDBGETENTRYATTRIBUTES(instance, position, &attribute, &selection);
  return selection != 0;
}

BOOL VpioIsDirectory(LPFDBINSTANCE instance, WORD position) {
  BYTE attribute = 0;
  WORD selection = 0;
  LPOFDBGETENTRYATTRIBUTES(instance, position, &attribute, &selection);
  return (attribute & DOS_ATTR_DIRECTORY) != 0;
}

BOOL VpioEntryPath(LPFDBINSTANCE instance, WORD position, char* path, size_t size) {
  char name[FDB_NAME_SIZE] = "";
  LPOFDBGETENTRYNAME(instance, position, name);
  // Paths carry names as DOS keeps them, in upper case.
  AnsiUpperBuff(name, static_cast<UINT>(std::strlen(name)));
  const size_t directoryLength = std::strlen(instance->path);
  const size_t nameLength = std::strlen(name);
  if (nameLength == 0 || directoryLength + 1 + nameLength >= size) return FALSE;
  std::memcpy(path, instance->path, directoryLength);
  path[directoryLength] = '\\';
  std::memcpy(path + directoryLength + 1, name, nameLength + 1);
  return TRUE;
}

void VpioOpenEntry(WORD entry) {
  if (!gState.hasCurrent) return;
  VpoBatchClear();
  VpoCloseList(VPO_DESCENDANTS, TRUE);
  const LPFDBINSTANCE instance = gState.current.instance;
  char path[FDB_PATH_SIZE];
  const bool fits = VpioEntryPath(instance, entry, path, sizeof path) != FALSE;
  if (fits && VpioIsDirectory(instance, entry)) {
    WORD code = 0;
    LPFDBINSTANCE opened = nullptr;
    {
      VpoWaitCursor wait(path[0]);
      opened = LPOFDBCREATEINSTANCE(path, "*.*", &code);
    }
    if (opened != nullptr) {
      VpoLinkState parent = gState.current;
      parent.openEntry = static_cast<SHORT>(entry);
      if (!VpoPushLink(VPO_ANCESTORS, &parent)) {
        LPOFDBDELETEINSTANCE(opened);
        ErReport(kUnit, kFunctionActivate, 3, entry);
      }
      gState.current = VpoStateOf(opened, 0, VPO_NO_ENTRY);
      VpioResetScrollBar();
      VpioPaintPanel();
      FileSetDriveDirectory(path);
    } else if (code == FILE_ERROR_PATH_NOT_FOUND || code == FILE_ERROR_NOTHING_FOUND) {
      char shown[kShownPathLength + 1];
      LPOSTRFORMATPATH(path, shown, kShownPathLength);
      VpoShowMessage(IDS_VPO_PROBLEM_TITLE, VPIO_MESSAGE_NO_PATH, shown);
      const char root[] = {instance->path[0], ':', '\0'};
      Rest(kFunctionDeactivate);
      VpoRebuildAlongPath(root, 0, nullptr);
      Take();
      FitTops();
      VpioResetScrollBar();
      VpioPaintPanel();
    } else {
      VpoTellNotOpened(path, code);
    }
  } else if (!fits) {
    VpoTellNotOpened(instance->path, FILE_ERROR_PATH_TOO_LONG);
  } else if (fits) {
    WORD code = 0;
    LPOAEEXECUTE(path, &code);
  }
  VpoBatchSend();
}
