// The order-form box: the picture in a borderless popup centred over the frame, with its
// drop shadow; a click anywhere on it closes it, keys do not.
#include <algorithm>

#include "applets/orderform/ord_state.h"
#include "services/bmp_draw.h"
#include "win_dialog.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

// The frame's fixed size below its caption, over which the box is centred.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 401;

void PlaceBox(HWND dialog) {
  OrdState& state = Ord();
  const LpoSharedRecord& record = *state.record;
  const RECT& frame = *record.frameRect;
  // A picture larger than the frame starts at its corner rather than off the screen.
  const int x = frame.left + std::max(0, kFrameWidth - state.width) / 2;
  const int y = frame.top + record.captionHeight + std::max(0, kFrameHeight - state.height) / 2;
  SetWindowPos(dialog, 0, x, y, state.width + BMP_SHADOW_WIDTH, state.height + BMP_SHADOW_WIDTH, SWP_NOZORDER);
  LPO_SERVICE(state.table, LPOBMPCREATESHADOWBITMAPS)(dialog, &state.rightStrip, &state.bottomStrip);
}

void PaintBox(HWND dialog) {
  OrdState& state = Ord();
  const auto draw = LPO_SERVICE(state.table, LPOBMPDRAWBITMAP);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(dialog, &paint);
  draw(dc, state.picture, 0, 0, SRCCOPY);
  if (state.rightStrip != 0) draw(dc, state.rightStrip, static_cast<WORD>(state.width), 0, SRCCOPY);
  if (state.bottomStrip != 0) draw(dc, state.bottomStrip, 0, static_cast<WORD>(state.height), SRCCOPY);
  EndPaint(dialog, &paint);
}

void DeleteIfMade(HBITMAP& bitmap) {
  if (bitmap != 0) DeleteObject(bitmap);
  bitmap = 0;
}

}  // namespace

void OrdShowBox(void) {
  OrdState& state = Ord();
  if (state.record == nullptr || state.table == nullptr) return;
  state.picture = LoadBitmap(state.instance, ORD_PICTURE_NAME);
  if (state.picture == 0) return;
  BITMAP size{};
  GetObject(state.picture, sizeof size, &size);
  state.width = size.bmWidth;
  state.height = size.bmHeight;
  DialogBox(state.record->instance, ORD_BOX_TEMPLATE, state.record->frame, LPODOUBLECLICKDLGPROC);
  DeleteIfMade(state.picture);
  DeleteIfMade(state.rightStrip);
  DeleteIfMade(state.bottomStrip);
}

BOOL CALLBACK LPODOUBLECLICKDLGPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      PlaceBox(dialog);
      return TRUE;
    case WM_PAINT:
      PaintBox(dialog);
      return TRUE;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_LBUTTONDOWN:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}
