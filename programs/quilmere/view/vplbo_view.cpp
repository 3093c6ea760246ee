// The list view's life and its answers to the panel's messages: the class and the four
// panes with their scroll bars, taking the links from the chain and giving them back,
// sliding the panes along the chain, and the chain work that the panel's shared helpers do
// on the resting chain.
#include <cstring>

#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "services/str_format.h"
#include "icons/ae_launch.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "view/vplbo_internal.h"
#include "view/vpo_internal.h"
#include "view/vpo_messages.h"
#include "win_dos.h"
#include "win_font.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr WORD kUnit = 115;
constexpr WORD kFunctionDeactivate = 1112;
constexpr WORD kFunctionActivate = 1113;
constexpr int kDefaultRowHeight = 13;
constexpr WORD kShownPathLength = 45;

VplboState gState{};

constexpr VpoLinkState kEmptyLink = {nullptr, 0, 0, VPO_NO_ENTRY, VPO_NO_ENTRY, 0};

void EmptyPane(ListPane& pane) { pane.link = kEmptyLink; }

// A push that fails is reported and not returned, so callers carry on; `checkpoint` and `extra`
// tell in the report which push it was.
void Push(VpoList list, const VpoLinkState& link, WORD checkpoint, DWORD extra) {
  if (!VpoPushLink(list, &link)) ErReport(kUnit, kFunctionDeactivate, checkpoint, extra);
}

int LastFilledPane(void) {
  for (int index = VPLBO_PANE_COUNT - 1; index >= 0; --index)
    if (gState.panes[index].link.instance != nullptr) return index;
  return -1;
}

void ResetAllScrollBars(void) {
  for (int index = 0; index < VPLBO_PANE_COUNT; ++index) VplboResetScrollBar(index);
}

void MeasureFont(HWND panel) {
  // The default is set first, so a failed or zero measurement leaves a usable height of 13.
  gState.rowHeight = kDefaultRowHeight;
  HoldWindowDC dc(panel);
  const HFONT font = Fpo().boldFont;
  HoldSelection held(dc, font);
  TEXTMETRIC metrics{};
  if (GetTextMetrics(dc, &metrics) && metrics.tmHeight > 0) gState.rowHeight = metrics.tmHeight;
}

void ClearDrag(void) { gState.drag = VplboDrag{FALSE, FALSE, FALSE, -1, -1, -1}; }

void Create(HWND panel) {
  const HINSTANCE instance = Fpo().instance;
  WNDCLASS cls{};
  // Windows sends WM_LBUTTONDBLCLK only to windows of a class with this style; without it, opening
  // by double-click would not work.
  cls.style = CS_DBLCLKS;
  // The panes share the panel's window procedure, and ListProcedure tells them apart by their
  // handles.
  cls.lpfnWndProc = VPOWNDPROC;
  cls.hInstance = instance;
  cls.hCursor = Fpo().arrowCursor != 0 ? Fpo().arrowCursor : LoadCursor(0, IDC_ARROW);
  // There is no background brush, in keeping with the WM_ERASEBKGND answers: each paint covers the
  // whole pane by itself.
  cls.hbrBackground = 0;
  cls.lpszClassName = VPLBO_CLASS;
  gState.classRegistered = RegisterClass(&cls) != 0;
  // All panes are cleared before the first window is created, because the loop below can stop
  // early. The remaining panes then keep window 0, which the paint and scroll bar helpers check
  // for.
  for (int index = 0; index < VPLBO_PANE_COUNT; ++index) {
    ListPane& pane = gState.panes[index];
    EmptyPane(pane);
    pane.window = 0;
  }
  for (int index = 0; index < VPLBO_PANE_COUNT; ++index) {
    ListPane& pane = gState.panes[index];
    const int x0 = VplboPaneX(index);
    pane.window = CreateWindow(VPLBO_CLASS, "", WS_CHILD | WS_VISIBLE, x0 + VPLBO_PANE_WINDOW_DX, VPLBO_PANE_WINDOW_Y,
                               VPLBO_PANE_WIDTH, VPLBO_PANE_HEIGHT, panel, 0, instance, nullptr);
    if (pane.window == 0) break;
    if (LPOSBONEW(panel, static_cast<WORD>(x0 + VPLBO_SCROLLBAR_DX), VPLBO_SCROLLBAR_Y, pane.window, 1, 0,
                  VPLBO_PAGE) != 0)
      break;
  }
  MeasureFont(panel);
  ClearDrag();
  gState.keyPane = -1;
  gState.keyInstance = nullptr;
  // Set last: until then ListProcedure passes the messages that arrive while the panes are being
  // created to default handling.
  gState.active = TRUE;
}

// Each scroll bar is freed while its pane window still exists, and the class goes last, since
// UnregisterClass fails while a window of the class remains. The links are not touched here, so
// VplboRestLinks has to run first.
void Destroy(void) {
  for (ListPane& pane : gState.panes) {
    if (pane.window != 0) {
      LPOSBOFREE(pane.window);
      DestroyWindow(pane.window);
    }
    pane.window = 0;
  }
  if (gState.classRegistered) UnregisterClass(VPLBO_CLASS, Fpo().instance);
  gState.classRegistered = FALSE;
  gState.active = FALSE;
}

// After a rebuild: each pane shows its open entry, the deepest keeps its rows filled.
void FitTops(void) {
  const int last = LastFilledPane();
  for (int index = 0; index <= last; ++index) {
    VpoLinkState& link = gState.panes[index].link;
    if (link.openEntry != VPO_NO_ENTRY) link.top = VplboScrollTopFor(static_cast<WORD>(link.openEntry), link.total);
    // The cap comes after the open-entry adjustment and applies to the deepest pane alone.
    if (index == last) link.top = VplboCapTop(link.top, link.total);
  }
}

// One step toward the root; FALSE when the ancestors list is empty.
bool ShiftBackOnce(void) {
  VpoLinkState parent;
  // Checked before anything moves, so an empty ancestors list does not leave the last pane pushed
  // onto the descendants.
  if (VpoLinkCount(VPO_ANCESTORS) == 0) return false;
  ListPane* panes = gState.panes;
  if (panes[VPLBO_PANE_COUNT - 1].link.instance != nullptr)
    Push(VPO_DESCENDANTS, panes[VPLBO_PANE_COUNT - 1].link, 1, VPLBO_PANE_COUNT - 1);
  if (!VpoPopLink(VPO_ANCESTORS, &parent)) return false;
  // Copied from the right, so that no link is overwritten before it has moved. With A on the
  // ancestors list and panes B C D E, E goes to the descendants and the panes become A B C D.
  for (int index = VPLBO_PANE_COUNT - 1; index > 0; --index) panes[index].link = panes[index - 1].link;
  panes[0].link = parent;
  return true;
}

// One step toward the deepest link; FALSE when pane 1 is empty.
bool ShiftForwardOnce(void) {
  ListPane* panes = gState.panes;
  // Stops while the deepest link is in pane 0, so the view is not slid until it is empty.
  if (panes[1].link.instance == nullptr) return false;
  Push(VPO_ANCESTORS, panes[0].link, 1, 0);
  // The mirror of the step back, copied from the left. Panes A B C D with E on the descendants
  // list become B C D E, with A on the ancestors; with no descendant the last pane becomes empty.
  for (int index = 0; index < VPLBO_PANE_COUNT - 1; ++index) panes[index].link = panes[index + 1].link;
  VpoLinkState next;
  if (VpoPopLink(VPO_DESCENDANTS, &next))
    panes[VPLBO_PANE_COUNT - 1].link = next;
  else
    EmptyPane(panes[VPLBO_PANE_COUNT - 1]);
  return true;
}

void Shift(WPARAM times, bool forward) {
  bool moved = false;
  for (WPARAM step = 0; step < times; ++step) {
    moved = forward ? ShiftForwardOnce() : ShiftBackOnce();
    if (!moved) break;
  }
  if (!moved) return;
  ResetAllScrollBars();
  VplboPaintPanel();
}

// The chain work the panel does on the resting chain, with the panes given back first and
// taken again afterwards.
LRESULT OnRestingChain(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  // The shared helpers work on the ancestors list, so the panes and descendants are put there
  // first. Afterwards the panes may hold other links, and pointers or pane numbers taken before
  // the call must be looked up again.
  VplboRestLinks();
  LRESULT result = 0;
  if (message == VPOM_DESELECTUPTO || message == VPOM_REMOVEUPTO)
    VpoProcessedUpTo(reinterpret_cast<LPFDBINSTANCE>(lParam), static_cast<WORD>(wParam), message == VPOM_REMOVEUPTO);
  else
    result = VpoRestingProcedure(panel, message, wParam, lParam);
  VplboTakeLinks();
  return result;
}

// The deepest pane after a selection or sort shows its first selected entry.
void ShowFirstSelected(bool topWhenNone) {
  const int last = LastFilledPane();
  if (last < 0) return;
  VpoLinkState& link = gState.panes[last].link;
  // With nothing selected the top stays where it is, unless the caller asks for the first row, as
  // a new sort order does.
  if (link.selectionCount != 0)
    link.top = VplboScrollTopFor(static_cast<WORD>(LPOFDBGETFIRSTSELECTEDINDEX(link.instance)), link.total);
  else if (topWhenNone)
    link.top = 0;
}

LRESULT PanelMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint serve just to validate the window. The drawing follows through its
      // own device context, so it is not clipped to the region that was invalid.
      BeginPaint(panel, &paint);
      EndPaint(panel, &paint);
      VplboPaintPanel();
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    // These return directly because Shift resets the scroll bars and paints by itself; cases that
    // end in break rely on the shared tail after the switch.
    case VPOM_SHIFTBACK:
    case VPOM_SHIFTFORWARD:
      Shift(wParam, message == VPOM_SHIFTFORWARD);
      return 0;
    case VPOM_SELECTDRIVE:
    case VPOM_OPENPATH:
    case VPOM_REOPEN:
    case VPOM_OPENINSTANCE:
      OnRestingChain(panel, message, wParam, lParam);
      FitTops();
      break;
    case VPOM_SELECTBYNAME: {
      const int last = LastFilledPane();
      // The count is taken before the panes are given back, so that the deepest pane jumps to its
      // first selected entry only if selecting by name changed how many are selected.
      const WORD before = last >= 0 ? gState.panes[last].link.selectionCount : 0;
      OnRestingChain(panel, message, wParam, lParam);
      const int now = LastFilledPane();
      if (now >= 0 && gState.panes[now].link.selectionCount != before) ShowFirstSelected(false);
      break;
    }
    case VPOM_SETSORT:
      OnRestingChain(panel, message, wParam, lParam);
      ShowFirstSelected(true);
      break;
    case VPOM_DESELECTUPTO:
    case VPOM_REMOVEUPTO:
      OnRestingChain(panel, message, wParam, lParam);
      break;
    case WM_KEYDOWN:
      VplboKey(wParam);
      return 0;
    case VPOM_GETINSTANCE:
    case VPOM_GETTOP: {
      VpoLinkState link;
      const int last = LastFilledPane();
      // The deepest link can lie beyond the last pane, on the descendants list, so that is asked
      // first. The deepest filled pane comes next, and 0 answers when there is none.
      if (!VpoDeepestDescendant(&link)) {
        if (last < 0) return 0;
        link = gState.panes[last].link;
      }
      return message == VPOM_GETTOP ? static_cast<LRESULT>(link.top) : reinterpret_cast<LRESULT>(link.instance);
    }
    default:
      return DefWindowProc(panel, message, wParam, lParam);
  }
  ResetAllScrollBars();
  // Drops a paint request still pending for the panel, since the full paint follows at once.
  ValidateRect(panel, nullptr);
  VplboPaintPanel();
  return 0;
}

LRESULT PaneMessage(int index, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      VplboPaintPaneAlone(index);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    // The scroll bar was created with the pane window as its owner, so its request arrives here
    // with the new top in wParam.
    case SBOM_SCROLLTO:
      VplboScrollPane(index, static_cast<WORD>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONUP:
      return VplboPaneMouse(index, message, wParam, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == VPOM_SETVIEW) {
    if (!gState.active) Create(window);
    VplboTakeLinks();
    ResetAllScrollBars();
    VplboPaintPanel();
    return 0;
  }
  if (message == VPOM_DEACTIVATE) {
    if (!gState.active) return 0;
    // The links go back to the ancestors list before the panes are destroyed, so the chain
    // outlives this view.
    VplboRestLinks();
    Destroy();
    return 0;
  }
  if (!gState.active) {
    // While the view is inactive, messages for the panel itself still get the resting chain's
    // answers.
    if (window == VPOGetWindow()) return VpoRestingProcedure(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
  }
  const int pane = VplboPaneOf(window);
  if (pane >= 0) return PaneMessage(pane, window, message, wParam, lParam);
  if (window == VPOGetWindow()) return PanelMessage(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

void SetCursorOfClass(HCURSOR cursor) {
  for (const ListPane& pane : gState.panes)
    if (pane.window != 0) {
      // The cursor belongs to the window class, so setting it through one pane changes it for all
      // four.
      SetClassWord(pane.window, GCW_HCURSOR, cursor);
      return;
    }
}

// Copies the links from left to right, the one nearest the root first, and stops at `capacity`.
WORD DisplayedLinks(VpoLinkState* links, WORD capacity) {
  WORD count = 0;
  for (const ListPane& pane : gState.panes)
    if (pane.link.instance != nullptr && count < capacity) links[count++] = pane.link;
  return count;
}

const VpoView kView = {ListProcedure, SetCursorOfClass, DisplayedLinks};

}  // namespace

VplboState& Vplbo(void) { return gState; }

const VpoView* VPLBOView(void) { return &kView; }

const ListPane* VPLBOPane(int index) {
  if (index < 0 || index >= VPLBO_PANE_COUNT) return nullptr;
  return &gState.panes[index];
}

void VPLBOSetNoteDialogProc(VplboNoteDialogProc proc) { gState.noteDialog = proc; }

int VplboPaneOf(HWND window) {
  if (window == 0) return -1;
  for (int index = 0; index < VPLBO_PANE_COUNT; ++index)
    if (gState.panes[index].window == window) return index;
  return -1;
}

BOOL VplboIsSelected(LPFDBINSTANCE instance, WORD position) {
  BYTE attribute = 0;
  WORD selection = 0;
  LPOFDBGETENTRYATTRIBUTES(instance, position, &attribute, &selection);
  return selection != 0;
}

BOOL VplboIsDirectory(LPFDBINSTANCE instance, WORD position) {
  BYTE attribute = 0;
  WORD selection = 0;
  LPOFDBGETENTRYATTRIBUTES(instance, position, &attribute, &selection);
  return (attribute & DOS_ATTR_DIRECTORY) != 0;
}

// Puts the whole chain on the ancestors list with the deepest link on top. The panes go first,
// from left to right; the descendants list then yields its nearest link first. Panes B C D E over
// A, with F above G on the descendants, end as A B C D E F G.
void VplboRestLinks(void) {
  for (int index = 0; index < VPLBO_PANE_COUNT; ++index) {
    ListPane& pane = gState.panes[index];
    if (pane.link.instance != nullptr) Push(VPO_ANCESTORS, pane.link, 1, static_cast<DWORD>(index));
    EmptyPane(pane);
  }
  VpoLinkState link;
  DWORD number = 0;
  while (VpoPopLink(VPO_DESCENDANTS, &link)) Push(VPO_ANCESTORS, link, 3, number++);
}

void VplboTakeLinks(void) {
  WORD count = VpoLinkCount(VPO_ANCESTORS);
  if (count > VPLBO_PANE_COUNT) count = VPLBO_PANE_COUNT;
  // The deepest link is popped first, so the panes fill from right to left: of six links A to F, C
  // to F go into the panes and A and B stay. With fewer than four, the panes beyond the count are
  // not written, so they must already be empty.
  for (int index = count - 1; index >= 0; --index)
    if (!VpoPopLink(VPO_ANCESTORS, &gState.panes[index].link))
      ErReport(kUnit, kFunctionActivate, 1, static_cast<DWORD>(index));
}

// The result tells the caller how far right to repaint. Closing can add to the selection batch, so
// a caller that wants to count this must clear the batch first.
int VplboCloseRightOf(int pane) {
  int lastClosed = pane;
  for (int index = pane + 1; index < VPLBO_PANE_COUNT; ++index) {
    ListPane& right = gState.panes[index];
    if (right.link.instance == nullptr) continue;
    VpoCloseLink(&right.link, TRUE);
    EmptyPane(right);
    lastClosed = index;
  }
  VpoCloseList(VPO_DESCENDANTS, TRUE);
  return lastClosed;
}

void VplboOpenEntry(int index, WORD entry) {
  // Cleared before the closing, so that the count two steps below reflects just what closing the
  // right-hand panes put there.
  VpoBatchClear();
  const int lastClosed = VplboCloseRightOf(index);
  const bool closedSelections = VpoBatchCount() != 0;
  ListPane* pane = &gState.panes[index];
  const LPFDBINSTANCE instance = pane->link.instance;
  char name[FDB_NAME_SIZE] = "";
  LPOFDBGETENTRYNAME(instance, entry, name);
  // Paths carry names as DOS keeps them, in upper case.
  AnsiUpperBuff(name, static_cast<UINT>(std::strlen(name)));
  char path[FDB_PATH_SIZE];
  const size_t directoryLength = std::strlen(instance->path);
  const size_t nameLength = std::strlen(name);
  // The strict comparison leaves room for the terminator: a directory of 70 characters, the
  // backslash and a name of 12 make 83 and need a buffer of 84. The copy below takes the
  // terminator along with the name.
  const bool fits = directoryLength + 1 + nameLength < sizeof path;
  if (fits) {
    std::memcpy(path, instance->path, directoryLength);
    path[directoryLength] = '\\';
    std::memcpy(path + directoryLength + 1, name, nameLength + 1);
  }
  if (fits && VplboIsDirectory(instance, entry)) {
    WORD code = 0;
    LPFDBINSTANCE opened = nullptr;
    {
      VpoWaitCursor wait(path[0]);
      opened = LPOFDBCREATEINSTANCE(path, "*.*", &code);
    }
    if (opened != nullptr) {
      // Marked before a possible slide, so the mark moves along with the link.
      pane->link.openEntry = static_cast<SHORT>(entry);
      const bool shifted = index == VPLBO_PANE_COUNT - 1;
      if (shifted) {
        // The last pane has no neighbour to open into, so the panes slide left. The clicked
        // directory is then in pane 2, and pane 3 is empty because the descendants list was closed
        // above; `index` and `pane` are moved to match.
        ShiftForwardOnce();
        index = VPLBO_PANE_COUNT - 2;
        pane = &gState.panes[index];
      }
      gState.panes[index + 1].link = VpoStateOf(opened, 0, VPO_NO_ENTRY);
      if (shifted) {
        ResetAllScrollBars();
        VplboRepaintPanes(0, VPLBO_PANE_COUNT - 1);
      } else {
        VplboResetScrollBar(index + 1);
        // The strip also covers panes that were closed and stay empty: opening from pane 0 with 1
        // to 3 closed repaints 0 to 3, although just pane 1 is filled again.
        VplboRepaintPanes(index, lastClosed > index + 1 ? lastClosed : index + 1);
      }
      FileSetDriveDirectory(path);
    } else if (code == FILE_ERROR_PATH_NOT_FOUND || code == FILE_ERROR_NOTHING_FOUND) {
      char shown[kShownPathLength + 1];
      LPOSTRFORMATPATH(path, shown, kShownPathLength);
      VpoShowMessage(IDS_VPO_PROBLEM_TITLE, VPLBO_MESSAGE_NO_PATH, shown);
      VpoBatchClear();
      // Copied from the instance's path before the chain is rebuilt, so it does not depend on the
      // instance surviving. A path on drive C gives "C:".
      const char root[] = {instance->path[0], ':', '\0'};
      // VpoRebuildAlongPath works on the resting chain, so the panes are given back before it and
      // taken again after it.
      VplboRestLinks();
      VpoRebuildAlongPath(root, 0, nullptr);
      VplboTakeLinks();
      FitTops();
      ResetAllScrollBars();
      VplboPaintPanel();
      // Leaves at once, because `pane` and `instance` describe the chain as it was before the
      // rebuild.
      return;
    } else {
      // The panes on the right are already closed, so they are repainted before the message
      // appears over them.
      VplboRepaintPanes(index, lastClosed);
      VpoTellNotOpened(path, code);
    }
  } else {
    VplboRepaintPanes(index, lastClosed);
    // A path that does not fit was never built, so the message names the directory instead.
    if (!fits) VpoTellNotOpened(instance->path, FILE_ERROR_PATH_TOO_LONG);
    if (fits) {
      WORD code = 0;
      LPOAEEXECUTE(path, &code);
    }
  }
  if (closedSelections) {
    // Closing panes put selections into the batch, so the batch is renewed from the clicked
    // directory. `pane` still points to it after a slide.
    VpoBatchRenewSingle(pane->link.instance);
  }
  VpoBatchSend();
}
