// The work-in-progress dialog as the operation drives it: opening it over the frame,
// painting the uncovered tiles and the percentage straight onto the screen, taking a press
// on Stop from the queue, and closing it with the cursor and focus given back.
#include <cstdio>
#include <cstring>

#include "services/bmp_draw.h"
#include "services/fpo_pause.h"
#include "services/fpo_dialog_proc.h"
#include "services/res_cursor.h"
#include "services/str_format.h"
#include "operations/wip_dialog.h"
#include "operations/wip_state.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Report numbers: the Stop button's class cannot be registered.
constexpr WORD kUnitOpen = 250;
constexpr WORD kFnOpen = 2503;
constexpr WORD kCheckButtonClass = 4;

constexpr DWORD kFinishedShowMs = 1000;  // the finished picture stays this long
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kPercentTextSize = 16;

int TitleLength(LPCSTR title) {
  int n = 0;
  while (n < WIP_TITLE_MAX && title[n] != '\0') ++n;
  return n;
}

void DrawTitle(HDC dc, LPCSTR title) {
  if (title == nullptr) return;
  const int length = TitleLength(title);
  if (length == 0) return;
  char text[WIP_TITLE_MAX + 1];
  std::memcpy(text, title, static_cast<size_t>(length));
  text[length] = '\0';
  HoldSelection fontHeld(dc, FpoDialogFont(ErGetEnvironment()->boldFont));
  SetTextColor(dc, kWhite);
  SetBkMode(dc, TRANSPARENT);
  // A title wider than the band has an offset of 32768 or more: off the dialog's left.
  const WORD offset = LPOSTRCENTERSTRING(dc, WIP_TITLE_WIDTH, text);
  TextOut(dc, static_cast<SHORT>(offset), WIP_TITLE_Y, text, length);
}

void DrawPercentage(HDC dc, DWORD percentage) {
  const RECT box{WIP_PERCENT_LEFT, WIP_PERCENT_TOP, WIP_PERCENT_RIGHT, WIP_PERCENT_BOTTOM};
  FillRect(dc, &box, WipRunState().backgroundBrush);
  char text[kPercentTextSize];
  const int length = std::snprintf(text, sizeof text, "%lu%%", static_cast<unsigned long>(percentage));
  HoldSelection fontHeld(dc, FpoDialogFont(ErGetEnvironment()->normalFont));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kBlack);
  TextOut(dc, WIP_PERCENT_SHADE_X, WIP_PERCENT_SHADE_Y, text, length);
  SetTextColor(dc, kWhite);
  TextOut(dc, WIP_PERCENT_LEFT, WIP_PERCENT_TOP, text, length);
}

void RevealTile(HDC dc, int tile) {
  const WipShown& shown = WipShownState();
  const POINT at = WipTileOrigin(tile);
  BitBlt(dc, WIP_PICTURE_X + at.x, WIP_PICTURE_Y + at.y, WIP_TILE_WIDTH, WIP_TILE_HEIGHT, shown.pictureDc, at.x, at.y,
         SRCCOPY);
}

void RealizeOn(HDC dc) {
  const HPALETTE palette = WipRunState().palette;
  if (palette == 0) return;
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
}

void PaintNow(HWND dialog) {
  HoldWindowDC dc(dialog);
  WipPaint(dc);
}

// Registers the Stop button's class; one left behind by a dialog that was never closed
// serves as well.
bool RegisterButtonClass(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.lpfnWndProc = WIPPBWNDPROC;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = WIP_BUTTON_CLASS;
  if (RegisterClass(&wc) != 0) return true;
  WNDCLASS existing{};
  return GetClassInfo(instance, WIP_BUTTON_CLASS, &existing) != 0;
}

void InitDialog(HWND dialog) {
  WipShown& shown = WipShownState();
  const ErEnvironment* environment = ErGetEnvironment();
  RECT frame{};
  if (environment->frame != 0) GetWindowRect(environment->frame, &frame);
  SetWindowPos(dialog, 0, frame.left + WIP_DIALOG_OFFSET_X,
               frame.top + environment->captionHeight + WIP_DIALOG_OFFSET_Y, WIP_DIALOG_WIDTH, WIP_DIALOG_HEIGHT,
               SWP_NOZORDER);
  // What the screen shows under the shadow's strips, before the dialog first paints.
  LPOBMPCREATESHADOWBITMAPS(dialog, &shown.shadowRight, &shown.shadowBottom);
  {
    HoldWindowDC dc(dialog);
    RealizeOn(dc);
  }
  shown.dialog = dialog;
  shown.button = CreateWindow(WIP_BUTTON_CLASS, "", WS_CHILD | WS_VISIBLE, WIP_BUTTON_X, WIP_BUTTON_Y, WIP_BUTTON_WIDTH,
                              WIP_BUTTON_HEIGHT, dialog, 0, WipRunState().instance, nullptr);
}

void DrawButton(HWND button, HDC given, BOOL up) {
  const WipRun& run = WipRunState();
  const HDC dc = given != 0 ? given : GetDC(button);
  LPOBMPDRAWBITMAP(dc, up ? run.stopRaised : run.stopPressed, 0, 0, SRCCOPY);
  if (given == 0) ReleaseDC(button, dc);
}

bool IsKeyboardMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

WipShown& WipShownState(void) {
  static WipShown shown{};
  return shown;
}

void WipPaint(HDC dc) {
  WipShown& shown = WipShownState();
  const WipRun& run = WipRunState();
  const bool full = shown.fullRepaint != FALSE;
  if (full) {
    LPOBMPDRAWBITMAP(dc, run.background, 0, 0, SRCCOPY);
    LPOBMPDRAWBITMAP(dc, shown.buttonUp ? run.stopRaised : run.stopPressed, WIP_BUTTON_X, WIP_BUTTON_Y, SRCCOPY);
    DrawTitle(dc, shown.title);
    shown.fullRepaint = FALSE;
    shown.previousPercentage = WIP_NO_PERCENTAGE;  // the background covered it
  }
  const DWORD p = WipPercentage(shown.done, shown.total);
  shown.percentage = p;
  const int last = WipLastSlot(p);
  int first = 0;
  if (WipSlotsToReveal(shown.revealed, last, &first)) {
    for (int slot = first; slot <= last; ++slot) {
      RevealTile(dc, run.order[slot]);
      shown.revealed[slot] = TRUE;
    }
  }
  if (last < WIP_LAST_SLOT && p != shown.previousPercentage) {
    DrawPercentage(dc, p);
    shown.previousPercentage = p;
  }
  if (full) {
    if (shown.shadowRight != 0) LPOBMPDRAWBITMAP(dc, shown.shadowRight, WIP_SHADOW_RIGHT_X, 0, SRCCOPY);
    if (shown.shadowBottom != 0) LPOBMPDRAWBITMAP(dc, shown.shadowBottom, 0, WIP_SHADOW_BOTTOM_Y, SRCCOPY);
  }
  RealizeOn(dc);
}

WORD LPOWIPNEW(DWORD total, LPCSTR title) {
  WipRun& run = WipRunState();
  WipShown& shown = WipShownState();
  if (shown.open) LPOWIPFREE();  // only one dialog at a time
  if (!run.started || run.picture == 0 || run.background == 0) return 1;

  shown = WipShown{};
  shown.total = WipKeptTotal(total, &shown.scaled);
  shown.totalGiven = shown.scaled ? total : shown.total;
  shown.title = title;
  shown.buttonUp = TRUE;
  shown.fullRepaint = TRUE;
  shown.previousPercentage = WIP_NO_PERCENTAGE;
  GetCursorPos(&shown.cursorBefore);

  if (!RegisterButtonClass(run.instance)) {
    ErReport(kUnitOpen, kFnOpen, kCheckButtonClass, 0);
    return 1;
  }
  shown.classRegistered = TRUE;

  const ErEnvironment* environment = ErGetEnvironment();
  {
    HoldWindowDC screen(0);
    shown.pictureDc = CreateCompatibleDC(screen);
  }
  if (shown.pictureDc != 0) {
    if (run.palette != 0) {
      shown.pictureDcPalette = SelectPalette(shown.pictureDc, run.palette, FALSE);
      RealizePalette(shown.pictureDc);
    }
    // Kept selected while the dialog is open: every paint draws from it. Put back when the
    // dialog closes, before the DC is deleted.
    shown.pictureDcBitmap = SelectObject(shown.pictureDc, run.picture);
  }
  shown.open = TRUE;
  const HWND dialog =
      CreateDialog(run.instance, WIP_DIALOG_TEMPLATE, environment->frame, reinterpret_cast<DLGPROC>(run.dialogProc));
  if (dialog == 0 || shown.pictureDc == 0) {
    LPOWIPFREE();
    return 1;
  }
  shown.dialog = dialog;

  // Presses and releases that arrived before the dialog belong to nothing now.
  if (environment->frame != 0) {
    MSG msg;
    while (PeekMessage(&msg, environment->frame, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE | PM_NOYIELD)) {
    }
  }
  ReleaseCapture();
  EESetWorkInProgressWindow(dialog);
  // The operation dispatches nothing while it runs: the dialog shows itself now.
  UpdateWindow(dialog);
  return 0;
}

WORD LPOWIPUPDATE(DWORD done) {
  WipShown& shown = WipShownState();
  if (!shown.open || shown.dialog == 0) return 0;
  shown.stopped = FALSE;
  shown.done = WipKeptDone(done, shown.scaled);
  // What the dialog shows follows the percentage alone: a copy of many small files or of
  // one big file in many blocks reports far more often than the figure changes.
  if (shown.fullRepaint || WipPercentage(shown.done, shown.total) != shown.percentage) PaintNow(shown.dialog);

  if (done == shown.totalGiven) {
    FpoPause(kFinishedShowMs);
    return 0;
  }
  if (shown.button != 0) {
    MSG msg;
    if (PeekMessage(&msg, shown.button, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE | PM_NOYIELD)) {
      SendMessage(shown.button, msg.message, msg.wParam, msg.lParam);
      if (PeekMessage(&msg, shown.button, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE | PM_NOYIELD))
        SendMessage(shown.button, msg.message, msg.wParam, msg.lParam);
      shown.stopped = TRUE;
    }
  }
  return shown.stopped ? 1 : 0;
}

WORD LPOWIPFREE(void) {
  WipShown& shown = WipShownState();
  if (!shown.open) return 0;
  const WipRun& run = WipRunState();
  if (shown.pictureDc != 0) {
    if (run.palette != 0) SelectPalette(shown.pictureDc, shown.pictureDcPalette, FALSE);
    if (shown.pictureDcBitmap != 0) SelectObject(shown.pictureDc, shown.pictureDcBitmap);
    DeleteDC(shown.pictureDc);
  }
  EESetWorkInProgressWindow(0);
  if (shown.button != 0 && IsWindow(shown.button)) DestroyWindow(shown.button);
  if (shown.dialog != 0 && IsWindow(shown.dialog)) DestroyWindow(shown.dialog);
  if (shown.shadowRight != 0) DeleteObject(shown.shadowRight);
  if (shown.shadowBottom != 0) DeleteObject(shown.shadowBottom);
  if (shown.classRegistered) UnregisterClass(WIP_BUTTON_CLASS, run.instance);

  LPORESCLIPCURSOR(nullptr);
  SetCursorPos(shown.cursorBefore.x, shown.cursorBefore.y);
  if (run.checkCursor != nullptr) run.checkCursor();
  const HWND frame = ErGetEnvironment()->frame;
  shown = WipShown{};
  if (frame != 0) SetFocus(frame);
  return 0;
}

BOOL CALLBACK WIPDBDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  (void)lParam;
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return TRUE;
    case WM_PAINT: {
      WipShown& shown = WipShownState();
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(dialog, &paint);
      if (shown.open && shown.dialog == dialog) {
        for (BOOL& revealed : shown.revealed) revealed = FALSE;
        shown.fullRepaint = TRUE;
        WipPaint(dc);
      }
      EndPaint(dialog, &paint);
      return TRUE;
    }
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK WIPPBWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  WipShown& shown = WipShownState();
  switch (message) {
    case WM_CREATE: {
      RECT rect;
      GetWindowRect(button, &rect);
      LPORESCLIPCURSOR(&rect);
      shown.focusBefore = SetFocus(button);
      shown.buttonUp = TRUE;
      shown.stopped = FALSE;
      InvalidateRect(button, nullptr, FALSE);
      return 0;
    }
    case WM_PAINT: {
      HoldPaint dc(button);
      DrawButton(button, dc, shown.buttonUp);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      DrawButton(button, 0, FALSE);
      shown.buttonUp = FALSE;
      return 0;
    case WM_LBUTTONUP:
      shown.buttonUp = TRUE;
      shown.stopped = TRUE;
      LPORESCLIPCURSOR(nullptr);
      if (shown.focusBefore != 0 && IsWindow(shown.focusBefore)) SetFocus(shown.focusBefore);
      return 0;
    default:
      if (IsKeyboardMessage(message)) return 0;
      return DefWindowProc(button, message, wParam, lParam);
  }
}
