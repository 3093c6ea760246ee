// The path box (`SPOPATHDBWNDPROC`): a folder or file item's full path shown in a modal
// bitmap box for as long as the right button is held.
#include <cstring>
#include <initializer_list>

#include "services/bmp_draw.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "services/str_format.h"
#include "panels/spo_internal.h"
#include "services/ee_engine.h"
#include "shared/hold_gdi.h"
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

// Shows one slate item's full path in a modal box that closes when the right button comes up.
// SpoShowPathBox stores the item's index in the shared SpoState and runs the dialog, whose
// procedure positions it, paints from that index and ends it on WM_RBUTTONUP. The shadow strips
// are made during WM_INITDIALOG and deleted once DialogBox returns.
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr int kPictureHeight = SPO_PATH_BOX_HEIGHT - BMP_SHADOW_WIDTH;

void Place(HWND dialog) {
  SpoState& s = Spo();
  const FpoProgram& program = Fpo();
  RECT frame{};
  // Without a frame window the rectangle stays zero and the box is placed relative to the screen's
  // corner.
  if (program.frame != 0) GetWindowRect(program.frame, &frame);
  const int left = frame.left + SPO_PATH_BOX_X;
  const int top = frame.top + program.captionHeight + SPO_PATH_BOX_Y;
  SetWindowPos(dialog, 0, left, top, SPO_PATH_BOX_WIDTH, SPO_PATH_BOX_HEIGHT, SWP_NOZORDER);
  LPOBMPCREATESHADOWBITMAPS(dialog, &s.pathShadowRight, &s.pathShadowBottom);
  // The capture brings the button's release to this dialog, which closes on that message.
  SetCapture(dialog);
  const RECT box{left, top, left + SPO_PATH_BOX_WIDTH, top + SPO_PATH_BOX_HEIGHT};
  LPORESCLIPCURSOR(&box);
}

void Paint(HWND dialog) {
  const SpoState& s = Spo();
  HoldPaint dc(dialog);
  if (s.pictures.pathBox != 0) LPOBMPDRAWBITMAP(dc, s.pictures.pathBox, 0, 0, SRCCOPY);
  if (s.pathShadowRight != 0) LPOBMPDRAWBITMAP(dc, s.pathShadowRight, SPO_PATH_TEXT_WIDTH, 0, SRCCOPY);
  if (s.pathShadowBottom != 0) LPOBMPDRAWBITMAP(dc, s.pathShadowBottom, 0, kPictureHeight, SRCCOPY);
  char path[SPO_PATH_SIZE];
  SpoItemText(s.pathBoxIndex, path, sizeof path);
  {
    HoldSelection fontHeld(dc, Fpo().boldFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTextColour);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // An offset of -10 held in a WORD reads as 65526, so the test below turns it into x = 0.
    const WORD offset = LPOSTRCENTERSTRING(dc, SPO_PATH_TEXT_WIDTH, path);
    // A path wider than the box (an offset of 32768 or more) starts at the box's left edge.
    const int x = offset >= 0x8000 ? 0 : offset;
    TextOut(dc, x, (kPictureHeight - metrics.tmHeight) / 2, path, static_cast<int>(std::strlen(path)));
  }
}

void FreeShadows(void) {
  SpoState& s = Spo();
  for (HBITMAP* strip : {&s.pathShadowRight, &s.pathShadowBottom}) {
    if (*strip != 0) DeleteObject(*strip);
    *strip = 0;
  }
}

}  // namespace

void SpoShowPathBox(int index, POINT click) {
  SpoState& s = Spo();
  if (s.pathBoxProc == nullptr) return;
  s.pathBoxIndex = index;
  DialogBox(Fpo().instance, EE_DIALOG_TEMPLATE, Fpo().frame, reinterpret_cast<DLGPROC>(s.pathBoxProc));
  FreeShadows();
  s.pathBoxIndex = -1;
  MSG msg;
  // Right-button messages still queued from the time of the box are discarded, so they cannot act
  // as new clicks once it is gone.
  while (PeekMessage(&msg, 0, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, PM_REMOVE | PM_NOYIELD)) {
  }
  // The clip may have pulled the pointer into the box, so it goes back to the click, given in
  // screen coordinates.
  SetCursorPos(click.x, click.y);
}

BOOL CALLBACK SPOPATHDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Place(dialog);
      return TRUE;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint(dialog);
      return TRUE;
    case WM_RBUTTONUP:
      if (GetCapture() == dialog) ReleaseCapture();
      LPORESCLIPCURSOR(nullptr);
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}
