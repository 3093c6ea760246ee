// The information panel's window (IPOWNDPROC): start-up and shut-down, the summary the pad
// tells it, painting the line, the size button, and refusing clicks while the command pad
// is out.
#include <cstring>

#include "services/bmp_draw.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "panels/fbpo_buttons.h"
#include "panels/ipo_internal.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "view/vpo_drag.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

// Keeps the panel's single state and turns messages into changes of its line. A handler first
// updates the summary or the pieces; IpoMeasure then has to run before IpoPaint, which relies on
// the widths and the start it works out. Clicks pass through FbpoRefuseClick before the panel sees
// them. Bundle state, slider and drag state are reached through the links, with the other panels'
// own functions as defaults.
constexpr WORD kCheckpointClass = 1;
constexpr COLORREF kTextColour = RGB(255, 255, 255);

IpoState gState;

HBITMAP Load(LPCSTR name) { return LoadBitmap(Fpo().instance, name); }

// Takes the handle by reference and zeroes it, so a second call does nothing.
void Delete(HBITMAP& bitmap) {
  if (bitmap != 0) DeleteObject(bitmap);
  bitmap = 0;
}

WORD BundleState(void) {
  if (gState.links.bundleState != nullptr) return gState.links.bundleState();
  // Without a link the slider tells: the command pad is out exactly while it says so.
  return FbpoSliderState() == FBPO_SLIDER_COMMAND_PAD ? static_cast<WORD>(FBPO_BUNDLE_NORMAL + 1)
                                                      : static_cast<WORD>(FBPO_BUNDLE_NORMAL);
}

HWND Slider(void) { return gState.links.slider != nullptr ? gState.links.slider() : FbpoSliderWindow(); }

BOOL DragInProgress(void) {
  return gState.links.dragInProgress != nullptr ? gState.links.dragInProgress() : VPODragState().panelDrag;
}

void EndDrag(void) {
  // A link replaces the whole default, so it must restore the cursor and clear the drag flag
  // itself.
  if (gState.links.endDrag != nullptr) {
    gState.links.endDrag();
    return;
  }
  const HCURSOR arrow = Fpo().arrowCursor;
  LPOFPOSETCURSOREVERYWHERE(arrow != 0 ? arrow : LoadCursor(0, IDC_ARROW));
  VPODragState().panelDrag = FALSE;
}

void Repaint(void) {
  IpoMeasure();
  IpoPaint();
  // The panel has just been drawn directly, so a pending WM_PAINT would only draw the same line
  // again.
  if (gState.window != 0) ValidateRect(gState.window, nullptr);
}

// A press on the size button: the total with the folders takes its place.
void PressSizeButton(HWND window) {
  SetCapture(window);
  gState.buttonPressed = TRUE;
  // The cursor is held in a column of the full panel height, matching LeftButtonDown, which tests
  // only x.
  RECT column{gState.buttonX, 0, gState.buttonX + IPO_SIZE_BUTTON_WIDTH, IPO_HEIGHT};
  // A RECT is passed as its two corner points, turned from panel to screen coordinates for the
  // cursor clip.
  MapWindowPoints(window, 0, reinterpret_cast<POINT*>(&column), 2);
  LPORESCLIPCURSOR(&column);
  if (Fpo().waitCursor != 0) SetCursor(Fpo().waitCursor);
  // Painted before the count so that the pressed picture is visible while the folders are added
  // up.
  IpoPaint();
  IpoComputeFolderTotal();
  IpoMeasure();
  // The panel sends itself the release, so the total replaces the button as soon as it is known.
  // When the user really lets go, buttonPressed is already FALSE.
  SendMessage(window, WM_LBUTTONUP, 0, 0);
}

void ReleaseSizeButton(void) {
  // Cleared before Repaint, so that the size piece is measured and drawn as text instead of a
  // 63-pixel button.
  gState.buttonShown = FALSE;
  gState.buttonPressed = FALSE;
  ReleaseCapture();
  LPORESCLIPCURSOR(nullptr);
  Repaint();
}

void LeftButtonDown(HWND window, LPARAM lParam) {
  if (!gState.buttonShown || gState.pieceCount != IPO_MAX_PIECES) return;
  // buttonX is where the last paint put the button. With buttonX at 300, presses from x = 300 to
  // 362 count.
  const int x = static_cast<short>(LOWORD(lParam));
  if (x >= gState.buttonX && x < gState.buttonX + IPO_SIZE_BUTTON_WIDTH) PressSizeButton(window);
}

void LeftButtonUp(void) {
  if (gState.buttonPressed) {
    ReleaseSizeButton();
    return;
  }
  if (DragInProgress()) EndDrag();
}

}  // namespace

IpoState& Ipo(void) { return gState; }

// The links are copied, so the caller's structure need not outlive the call; null brings back all
// the defaults.
void IpoSetLinks(const IpoLinks* links) { gState.links = links != nullptr ? *links : IpoLinks{}; }

// Only stores the values. The line changes when IPOM_SHOWSELECTION arrives, which also sets
// foldersSelected afresh.
void IpoSetSummary(char driveLetter, LPFDBINSTANCE instance, WORD count) {
  if (driveLetter != 0) gState.summary.drive = driveLetter;
  gState.summary.instance = instance;
  gState.summary.count = count;
}

void IpoSetSummaryDrive(char driveLetter) { gState.summary.drive = driveLetter; }

const IpoSummary& IpoGetSummary(void) { return gState.summary; }

RECT IpoSizeButtonRect(void) {
  RECT rect{};
  if (gState.buttonShown)
    SetRect(&rect, gState.buttonX, IPO_TEXT_Y, gState.buttonX + IPO_SIZE_BUTTON_WIDTH,
            IPO_TEXT_Y + IPO_SIZE_BUTTON_HEIGHT);
  return rect;
}

void IpoDriveChanged(char driveLetter) {
  if (!gState.something || driveLetter == 0) return;
  const char upper =
      driveLetter >= 'a' && driveLetter <= 'z' ? static_cast<char>(driveLetter - 'a' + 'A') : driveLetter;
  if (upper != gState.driveShown) return;
  // Must be read before IpoComputeDrivePart, which cuts the line to three pieces and so loses the
  // sign that a selection was shown.
  const bool selectionShown = gState.pieceCount == IPO_MAX_PIECES;
  if (!IpoComputeDrivePart(upper)) return;
  if (selectionShown) IpoComputeSelectionPart();
  IpoMeasure();
  // No erase is asked for, since the paint covers the whole panel from the off-screen picture.
  if (gState.window != 0) InvalidateRect(gState.window, nullptr, FALSE);
}

void IpoPaint(void) {
  if (gState.window == 0) return;
  HoldWindowDC dc(gState.window);
  // Made at the first paint and kept until IpoTerminate. It is created from the window's DC
  // because a fresh memory DC would give a monochrome bitmap.
  if (gState.offscreen == 0) gState.offscreen = CreateCompatibleBitmap(dc, IPO_WIDTH, IPO_HEIGHT);
  HoldMemoryDC memory(dc);
  HoldSelection picture(memory, gState.offscreen);
  if (gState.background != 0) LPOBMPDRAWBITMAP(memory, gState.background, 0, 0, SRCCOPY);
  if (gState.something) {
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, kTextColour);
    HoldSelection font(memory, Fpo().normalFont);  // each piece selects its own under it
    int x = gState.x + IPO_LINE_MARGIN;
    for (WORD i = 0; i < gState.pieceCount; ++i) {
      const IpoPiece& piece = gState.pieces[i];
      if (i == IPO_SIZE_BUTTON_PIECE && gState.buttonShown) {
        // Remembered for LeftButtonDown and IpoSizeButtonRect, which have no other way to know
        // where the centred line put the button.
        gState.buttonX = x;
        const HBITMAP picture = gState.buttonPressed ? gState.buttonOff : gState.buttonOn;
        if (picture != 0) LPOBMPDRAWBITMAP(memory, picture, static_cast<WORD>(x), IPO_TEXT_Y, SRCCOPY);
      } else {
        SelectObject(memory, piece.bold ? Fpo().boldFont : Fpo().normalFont);
        TextOut(memory, x, IPO_TEXT_Y, piece.text, static_cast<int>(std::strlen(piece.text)));
      }
      x += piece.width;
    }
  }
  BitBlt(dc, 0, 0, IPO_WIDTH, IPO_HEIGHT, memory, 0, 0, SRCCOPY);
}

HWND IpoInitialize(void) {
  const IpoLinks links = gState.links;
  const IpoSummary summary = gState.summary;
  // Links and summary may be set before start-up, so they survive the reset. All handles are
  // forgotten here, so a panel that is already up must go through IpoTerminate first.
  gState = IpoState{};
  gState.links = links;
  gState.summary = summary;
  const FpoProgram& program = Fpo();
  WNDCLASS wc{};
  wc.lpfnWndProc = IPOWNDPROC;
  wc.hInstance = program.instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = 0;
  wc.lpszClassName = IPO_CLASS;
  if (!RegisterClass(&wc)) {
    ErReport(IPO_UNIT, IPO_FN_START, kCheckpointClass, 0);
    return 0;
  }
  // Set before the window is created, so that IpoTerminate unregisters the class even if
  // CreateWindow fails.
  gState.registered = TRUE;
  gState.background = Load("IPO");
  gState.buttonOn = Load("IPOPBON");
  gState.buttonOff = Load("IPOPBOF");
  // Messages sent during creation find gState.window still 0, and IpoPaint then returns at once.
  gState.window = CreateWindow(IPO_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, IPO_X, IPO_Y, IPO_WIDTH,
                               IPO_HEIGHT, program.frame, 0, program.instance, nullptr);
  return gState.window;
}

void IpoTerminate(void) {
  if (gState.buttonPressed) {
    ReleaseCapture();
    LPORESCLIPCURSOR(nullptr);
  }
  // The frame may already have destroyed its child, hence IsWindow. The window has to go before
  // the class, which cannot be unregistered while a window of it exists.
  if (gState.window != 0 && IsWindow(gState.window)) DestroyWindow(gState.window);
  gState.window = 0;
  if (gState.registered) UnregisterClass(IPO_CLASS, Fpo().instance);
  gState.registered = FALSE;
  Delete(gState.background);
  Delete(gState.buttonOn);
  Delete(gState.buttonOff);
  Delete(gState.offscreen);
  gState.summary = IpoSummary{};
  gState.something = FALSE;
  gState.pieceCount = 0;
}

HWND IpoWindow(void) { return gState.window; }

LRESULT CALLBACK IPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (FbpoRefuseClick(message, BundleState(), Slider())) return 0;
  switch (message) {
    case WM_PAINT:
      // Through the panel's own DC: the panel may be sent WM_PAINT with nothing invalid.
      IpoPaint();
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      // Before start-up is complete the frame's intro shows through; afterwards the whole
      // line is drawn at once instead of an erase.
      if (!Fpo().startupComplete) return 0;
      IpoPaint();
      ValidateRect(window, nullptr);
      return 1;
    case WM_LBUTTONDOWN:
      LeftButtonDown(window, lParam);
      return 0;
    case WM_LBUTTONUP:
      LeftButtonUp();
      return 0;
    case IPOM_REFRESH:
      // If the free space cannot be read, the old line stays and nothing is repainted.
      if (IpoComputeDrivePart(gState.summary.drive)) Repaint();
      return 0;
    case IPOM_SHOWSELECTION:
      IpoComputeSelectionPart();
      Repaint();
      return 0;
    case IPOM_PADROLLEDOUT:
      // The summary may name a drive the line has not taken up, so the drive on show wins. Before
      // the first drive part driveShown is 0 and the summary's drive is kept.
      if (gState.driveShown != 0) gState.summary.drive = gState.driveShown;
      gState.summary.instance = nullptr;
      gState.summary.count = 0;
      gState.summary.foldersSelected = FALSE;
      if (IpoComputeDrivePart(gState.summary.drive)) Repaint();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
