// VPOWNDPROC: the procedure of the panel window and of every view window. It refuses clicks
// while the command pad is rolled out, changes the view, brings the lists up to date after
// an interrupted operation, and passes everything else to the active view. While the mode
// has no view plugged in, the panel answers the view messages on the resting chain and
// draws its frame and background.
#include <cstring>

#include "filesystem/fdb_instance.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "icons/ae_launch.h"
#include "shared/hold_gdi.h"
#include "view/sbo_messages.h"
#include "view/vpo_drag.h"
#include "view/vpo_internal.h"
#include "view/vpo_messages.h"
#include "win_dos.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

// Routes window messages to the view of the current mode, or to the resting procedure when that
// mode has no view. Clicks and keys first pass the pad and drag checks, then come the messages
// that are handled whether or not forwarding is on, and last the rest, which needs forwarding. The
// active view is looked up from the mode on each call, so changing the mode redirects the messages
// that follow. The resting procedure works on the chain of links, in which link 0 of the ancestors
// is the current directory and the last link the root.
bool IsMouseButtonMessage(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

void WriteMode(WORD mode) {
  // One character can hold modes 0 to 9; ChangeView has checked the range before it calls this.
  const char digit[] = {static_cast<char>('0' + mode), '\0'};
  WritePrivateProfileString(VPO_SETTINGS_SECTION, VPO_SETTINGS_MODE_KEY, digit, Fpo().settingsFile);
}

HCURSOR ArrowCursor(void) {
  const HCURSOR arrow = Fpo().arrowCursor;
  return arrow != 0 ? arrow : LoadCursor(0, IDC_ARROW);
}

void ChangeView(HWND window, WORD mode) {
  if (mode < VPO_MODE_LIST || mode > VPO_MODE_TREE) return;
  VpoState& vpo = Vpo();
  // The wait cursor stays until it is replaced, so both ways out below must set the arrow again.
  LPOFPOSETCURSOREVERYWHERE(Fpo().waitCursor != 0 ? Fpo().waitCursor : LoadCursor(0, IDC_WAIT));
  // The list and icon views stay as they are; the tree view is built again.
  if (mode == vpo.mode && mode != VPO_MODE_TREE) {
    LPOFPOSETCURSOREVERYWHERE(ArrowCursor());
    return;
  }
  // The outgoing view is found through vpo.mode, so it must be told before the mode changes. It
  // receives the new mode as wParam.
  if (const VpoView* outgoing = VpoActiveView()) outgoing->procedure(window, VPOM_DEACTIVATE, mode, 0);
  vpo.mode = mode;
  // This second lookup sees the new mode. A mode without a view gets a repaint instead, which
  // makes the panel draw its own frame.
  if (const VpoView* incoming = VpoActiveView())
    incoming->procedure(window, VPOM_SETVIEW, mode, 0);
  else
    InvalidateRect(window, nullptr, FALSE);
  WriteMode(mode);
  LPOFPOSETCURSOREVERYWHERE(ArrowCursor());
}

void RepaintBundle(void) {
  const HWND bundle = FpoPanelWindows().bundle;
  if (bundle == 0 || !IsWindow(bundle)) return;
  InvalidateRect(bundle, nullptr, FALSE);
  // UpdateWindow paints at once, so the bundle follows a running operation without waiting for the
  // message queue to empty.
  UpdateWindow(bundle);
}

}  // namespace

const VpoView* VpoActiveView(void) {
  const VpoState& vpo = Vpo();
  // The range test guards the array index below. Callers get nullptr both for a mode outside the
  // range and for a slot with no procedure.
  if (vpo.mode < VPO_MODE_LIST || vpo.mode > VPO_MODE_TREE) return nullptr;
  const VpoView& view = vpo.views[vpo.mode];
  return view.procedure != nullptr ? &view : nullptr;
}

LRESULT CALLBACK VPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  VpoState& vpo = Vpo();
  // Button messages and WM_KEYDOWN stop here while the bundle is not normal; pointer moves and
  // paints still go through. The message is dropped even when there is no slider to tell.
  if ((IsMouseButtonMessage(message) || message == WM_KEYDOWN) && vpo.bundleIsNormal != nullptr &&
      !vpo.bundleIsNormal()) {
    if (vpo.slider != 0 && IsWindow(vpo.slider)) SendMessage(vpo.slider, FBPOM_REFUSE, 0, 0);
    return 0;
  }
  // This release belongs to a drag that did not start as a selection. The release of a selection
  // drag goes on to the view, which ends it and gives up the capture.
  if (message == WM_LBUTTONUP && VPODragState().panelDrag && !VPODragState().selectionDrag) {
    VpoEndForeignDrag();
    return 0;
  }
  // No key moves while a drag holds the pointer.
  if (message == WM_KEYDOWN && (VPODragState().panelDrag || VPODragState().selectionDrag)) return 0;
  const VpoView* view = VpoActiveView();
  switch (message) {
    case VPOM_SETVIEW:
      ChangeView(window, static_cast<WORD>(wParam));
      return 0;
    case VPOM_DESELECTUPTO:
    case VPOM_REMOVEUPTO: {
      // Handled ahead of the forwarding test, so an interrupted operation updates the list even
      // while forwarding is off. The bundle is repainted afterwards, when the selection has its
      // new state.
      if (view != nullptr)
        view->procedure(window, message, wParam, lParam);
      else
        VpoProcessedUpTo(reinterpret_cast<LPFDBINSTANCE>(lParam), static_cast<WORD>(wParam),
                         message == VPOM_REMOVEUPTO);
      RepaintBundle();
      return 0;
    }
    case WM_CREATE:
    case VPOM_SHIFTBACK:
    case VPOM_SHIFTFORWARD:
    case SBOM_SCROLLTO:
      if (view != nullptr) return view->procedure(window, message, wParam, lParam);
      // A result of 0 lets the creation of the window go on; -1 would make Windows destroy it.
      return message == WM_CREATE ? 0 : VpoRestingProcedure(window, message, wParam, lParam);
    default:
      break;
  }
  // With forwarding off, paints, mouse and key messages get the default handling, and so do the
  // panel messages not answered above.
  if (!vpo.forwarding) return DefWindowProc(window, message, wParam, lParam);
  if (view != nullptr) return view->procedure(window, message, wParam, lParam);
  return VpoRestingProcedure(window, message, wParam, lParam);
}

// --- the panel without a view ------------------------------------------------------------

namespace {

constexpr int kFrameTopHeight = 6;
constexpr int kFrameBottomHeight = 7;
constexpr int kFrameSideWidth = 6;

void DrawPicture(HDC target, HDC source, LPCSTR name, int x, int y) {
  const HBITMAP picture = VPOGetPicture(name);
  if (picture == 0) return;
  BITMAP info{};
  // The size comes from the bitmap itself, so the frame constants place the pieces but do not
  // scale or crop them.
  GetObject(picture, sizeof info, &info);
  HoldSelection held(source, picture);
  BitBlt(target, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
}

// The frame pieces around the dark blue list background, composed in the off-screen image
// and copied in one transfer.
void PaintFrame(HWND window) {
  HoldPaint screen(window);
  HoldMemoryDC image(screen);
  HoldMemoryDC pieces(screen);
  const HBITMAP offScreen = VPOGetImage();
  HoldSelection picture(image, offScreen);
  // Without an off-screen image the pieces are drawn straight onto the screen, and the copy at the
  // end is skipped.
  const HDC target = offScreen != 0 ? image.Get() : screen.Get();
  // FillRect leaves out the right and bottom edges of a rectangle, so the fill ends just where the
  // right and bottom pieces begin.
  RECT inside = {kFrameSideWidth, kFrameTopHeight, VPO_WIDTH - kFrameSideWidth, VPO_HEIGHT - kFrameBottomHeight};
  const HBRUSH navy = Fpo().navyBrush;
  const HBRUSH fill = navy != 0 ? navy : CreateSolidBrush(FPO_NAVY_RGB);
  FillRect(target, &inside, fill);
  // A brush made here must be deleted or each paint would leak one; the program's shared navy
  // brush must survive.
  if (fill != navy) DeleteObject(fill);
  DrawPicture(target, pieces, "VPOTOP", 0, 0);
  DrawPicture(target, pieces, "VPOLEFT", 0, kFrameTopHeight);
  DrawPicture(target, pieces, "VPORIGHT", VPO_WIDTH - kFrameSideWidth, kFrameTopHeight);
  DrawPicture(target, pieces, "VPOBOTTOM", 0, VPO_HEIGHT - kFrameBottomHeight);
  if (offScreen != 0) BitBlt(screen, 0, 0, VPO_WIDTH, VPO_HEIGHT, image, 0, 0, SRCCOPY);
}

char ShownDrive(void) {
  VpoLinkState root;
  const WORD count = VpoLinkCount(VPO_ANCESTORS);
  // The last ancestor is the root of the chain, and its path begins with the drive letter. An
  // empty chain gives 0.
  if (count == 0 || !VpoReadLink(VPO_ANCESTORS, static_cast<WORD>(count - 1), &root)) return 0;
  return root.instance->path[0];
}

// VPOM_OPENINSTANCE with 0: the one selected entry of the current directory as by a double
// click, else the current directory read again.
void OpenSelectedOrReread(void) {
  VpoLinkState current;
  if (!VpoCurrentLink(&current)) return;
  if (current.selectionCount == 1 && current.singleSelection != VPO_NO_ENTRY) {
    const WORD position = static_cast<WORD>(current.singleSelection);
    char name[FDB_NAME_SIZE];
    LPOFDBGETENTRYNAME(current.instance, position, name);
    BYTE attribute = 0;
    WORD selection = 0;
    LPOFDBGETENTRYATTRIBUTES(current.instance, position, &attribute, &selection);
    char path[FDB_PATH_SIZE];
    const size_t directoryLength = std::strlen(current.instance->path);
    // Counts the separator, and the strict comparison leaves a byte for the terminator. A path
    // that does not fit falls through to the reread below.
    if (directoryLength + 1 + std::strlen(name) < sizeof path) {
      std::memcpy(path, current.instance->path, directoryLength);
      path[directoryLength] = '\\';
      std::strcpy(path + directoryLength + 1, name);
      if (attribute & DOS_ATTR_DIRECTORY) {
        VpoRebuildAlongPath(path, 0, nullptr);
      } else {
        WORD code = 0;
        LPOAEEXECUTE(path, &code);
      }
      return;
    }
  }
  // Reached with no selected entry, with several, or with a path that was too long.
  VpoReopenLink(current.instance);
}

void SelectByName(WPARAM wParam, LPARAM lParam) {
  char pattern[FDB_PATH_SIZE];
  if (!VpoCopyBounded(reinterpret_cast<LPCSTR>(lParam), pattern, sizeof pattern)) return;
  // Must be noted before the loop below empties the descendants; afterwards nothing tells whether
  // links were moved.
  const bool broughtForward = VpoLinkCount(VPO_DESCENDANTS) != 0;
  VpoLinkState state;
  while (VpoPopLink(VPO_DESCENDANTS, &state)) VpoPushLink(VPO_ANCESTORS, &state);
  if (!VpoReadLink(VPO_ANCESTORS, 0, &state)) return;
  const WORD before = state.selectionCount;
  // A negative result means no match. The chain has been joined by then and stays so, with link 0
  // not written back.
  const SHORT first = LPOFDBSELECTBYNAME(state.instance, pattern, wParam != 0 ? 1 : 0, 1);
  if (first < 0) {
    VpoShowMessage(IDS_VPO_SELECTION_TITLE, IDS_VPO_NO_MATCH, pattern);
    return;
  }
  // The list moves up but not down: with top 10, a first match at 4 gives top 4, while one at 30
  // leaves top at 10.
  if (static_cast<WORD>(first) < state.top) state.top = static_cast<WORD>(first);
  VpoRecount(&state);
  VpoWriteLink(VPO_ANCESTORS, 0, &state);
  // Only growth is reported. A pattern whose matches were all selected already leaves the count
  // unchanged and sends the bundle nothing.
  if (state.selectionCount > before) {
    if (broughtForward) VpoTellBundle(BPOM_RESETSCROLL, 0, 0);
    VpoTellBundle(BPOM_SETCOUNT, state.selectionCount, reinterpret_cast<LPARAM>(state.instance));
  }
}

void SetSort(WPARAM wParam) {
  const BYTE sortType = static_cast<BYTE>(wParam & 0xFF);
  if (sortType > FDB_SORT_LAST) return;
  VpoLinkState state;
  if (!VpoReadLink(VPO_ANCESTORS, 0, &state)) return;
  LPOFDBSORTINSTANCE(state.instance, sortType);
  // Sorting changes the display positions, so the stored single selection has to be worked out
  // again before the link is written back.
  VpoRecount(&state);
  // Keeps the selection in sight after the reorder: its first entry becomes the top row. Without a
  // selection the old top stays.
  if (state.selectionCount != 0) state.top = static_cast<WORD>(LPOFDBGETFIRSTSELECTEDINDEX(state.instance));
  VpoWriteLink(VPO_ANCESTORS, 0, &state);
}

void Reopen(WPARAM wParam, LPARAM lParam) {
  VpoLinkState current;
  if (!VpoCurrentLink(&current)) return;
  char path[FDB_PATH_SIZE];
  // A null or overlong path means the current directory, whose path is fetched instead.
  if (!VpoCopyBounded(reinterpret_cast<LPCSTR>(lParam), path, sizeof path))
    LPOFDBGETINSTANCEPATH(current.instance, path);
  if (wParam == 0) {
    VpoRebuildAlongPath(path, Vpo().savedTop, nullptr);
    return;
  }
  // With a nonzero wParam the rebuild also receives the current link, its instance locked
  // beforehand and its top set to the saved one. A wParam of 0 passes no link.
  LPOFDBLOCKINSTANCE(current.instance);
  current.top = Vpo().savedTop;
  VpoRebuildAlongPath(path, Vpo().savedTop, &current);
}

}  // namespace

LRESULT VpoRestingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The chain belongs to the panel; another window sharing this procedure gets the default
  // handling.
  if (window != Vpo().window) return DefWindowProc(window, message, wParam, lParam);
  VpoLinkState current;
  switch (message) {
    case WM_PAINT:
      PaintFrame(window);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased. PaintFrame covers it anyway, and an erase before that
      // would flicker.
      return 1;
    case VPOM_SHIFTBACK:
    case VPOM_SHIFTFORWARD:
    case SBOM_SCROLLTO:
    case VPOM_TREECHANGES:
      // With no view there are no rows to scroll and no tree to update, so these are swallowed.
      return 0;
    case VPOM_SELECTDRIVE: {
      const WORD top = VpoReadLink(VPO_ANCESTORS, 0, &current) ? current.top : 0;
      VpoSelectDrive(static_cast<char>(wParam & 0xFF), ShownDrive(), top);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case VPOM_OPENINSTANCE:
      if (lParam == 0)
        OpenSelectedOrReread();
      else
        VpoReopenLink(reinterpret_cast<LPFDBINSTANCE>(lParam));
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case VPOM_OPENPATH:
      VpoRebuildAlongPath(reinterpret_cast<LPCSTR>(lParam), 0, nullptr);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case VPOM_SELECTBYNAME:
      SelectByName(wParam, lParam);
      return 0;
    case VPOM_SETSORT:
      SetSort(wParam);
      return 0;
    case VPOM_GETINSTANCE:
      return VpoCurrentLink(&current) ? reinterpret_cast<LRESULT>(current.instance) : 0;
    case VPOM_GETTOP:
      // A result of 0 can mean the first row or no current link; VPOM_GETINSTANCE tells the two
      // apart.
      return VpoCurrentLink(&current) ? current.top : 0;
    case VPOM_REOPEN:
      Reopen(wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case VPOM_DESELECTUPTO:
    case VPOM_REMOVEUPTO:
      // An operation stopped part way: what it did is deselected, or removed when it left.
      VpoProcessedUpTo(reinterpret_cast<LPFDBINSTANCE>(lParam), static_cast<WORD>(wParam), message == VPOM_REMOVEUPTO);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
