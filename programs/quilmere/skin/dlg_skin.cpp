// The small skinned dialogs' shared pieces: picture buttons, placement, titles, frames,
// classes and child windows.
#include "skin/dlg_skin.h"

#include <initializer_list>

#include "services/bmp_draw.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "services/str_format.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFrameDark = RGB(0, 0, 0);
constexpr COLORREF kFrameLight = RGB(192, 192, 192);

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  const HPEN pen = CreatePen(PS_SOLID, 1, colour);
  {
    const HoldSelection selected(dc, pen);
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
  }
  DeleteObject(pen);
}

}  // namespace

BOOL DlgLoadButton(DlgButton& button, LPCSTR onName, LPCSTR offName) {
  button.on = LoadBitmap(Fpo().instance, onName);
  button.off = LoadBitmap(Fpo().instance, offName);
  button.enabled = TRUE;
  button.pressed = FALSE;
  return button.on != 0 && button.off != 0;
}

void DlgFreeButton(DlgButton& button) {
  if (button.on != 0) DeleteObject(button.on);
  if (button.off != 0) DeleteObject(button.off);
  button = DlgButton{};
}

HBITMAP DlgButtonPicture(const DlgButton& button) { return button.pressed || !button.enabled ? button.off : button.on; }

void DlgDrawButton(const DlgButton& button) {
  if (button.window == 0 || !IsWindow(button.window)) return;
  const HoldWindowDC dc(button.window);
  LPOBMPDRAWBITMAP(dc, DlgButtonPicture(button), 0, 0, SRCCOPY);
}

void DlgPaintButton(const DlgButton& button) {
  const HoldPaint dc(button.window);
  LPOBMPDRAWBITMAP(dc, DlgButtonPicture(button), 0, 0, SRCCOPY);
}

BOOL DlgPressButton(DlgButton& button) {
  if (!button.enabled) return FALSE;
  RECT rect;
  GetWindowRect(button.window, &rect);
  ClipCursor(&rect);
  button.pressed = TRUE;
  DlgDrawButton(button);
  return TRUE;
}

BOOL DlgReleaseButton(DlgButton& button) {
  ClipCursor(nullptr);
  if (!button.pressed) return FALSE;
  button.pressed = FALSE;
  DlgDrawButton(button);
  return TRUE;
}

void DlgEnableButton(DlgButton& button, BOOL enabled) {
  button.enabled = enabled ? TRUE : FALSE;
  DlgDrawButton(button);
}

DlgButton* DlgFindButton(DlgButton* buttons, int count, HWND window) {
  for (int i = 0; i < count; ++i)
    if (buttons[i].window == window && window != 0) return &buttons[i];
  return nullptr;
}

void DlgMakeButtons(DlgButton* buttons, const DlgButtonPlace* places, int count, LPCSTR className, HWND parent,
                    const DlgButtonReports& reports) {
  for (int i = 0; i < count; ++i) {
    const DlgButtonPlace& place = places[i];
    if (!DlgLoadButton(buttons[i], place.on, place.off))
      ErReport(reports.pictureUnit, reports.pictureFunction, static_cast<WORD>(2 + i), 0);
    buttons[i].window =
        DlgMakeChild(className, 0, place.x, place.y, place.width, DLG_BUTTON_HEIGHT, parent, reports.windowUnit,
                     reports.windowFunction, static_cast<WORD>(reports.firstWindowCheckpoint + i));
  }
}

void DlgFreeButtons(DlgButton* buttons, int count) {
  for (int i = 0; i < count; ++i) DlgFreeButton(buttons[i]);
}

LRESULT DlgButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DlgButton* buttons, int count,
                      DlgButtonAction act) {
  DlgButton* button = DlgFindButton(buttons, count, window);
  if (button == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      DlgPaintButton(*button);
      return 0;
    case WM_LBUTTONDOWN:
      DlgPressButton(*button);
      return 0;
    case WM_LBUTTONUP:
      if (DlgReleaseButton(*button)) act(static_cast<int>(button - buttons));
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

void DlgPlace(HWND dialog, int offsetX, int offsetY, int width, int height) {
  const FpoProgram& program = Fpo();
  RECT frame{};
  if (program.frame != 0) GetWindowRect(program.frame, &frame);
  SetWindowPos(dialog, 0, frame.left + offsetX, frame.top + program.captionHeight + offsetY, width, height,
               SWP_NOZORDER);
}

void DlgDrawTitle(HDC dc, LPCSTR text, int left, int width, int band) {
  const HoldSelection font(dc, DlgBoldFont());
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const WORD offset = LPOSTRCENTERSTRING(dc, static_cast<WORD>(width), text);
  // A title wider than its band starts at the band's left edge rather than off the dialog.
  const int x = left + (offset > static_cast<WORD>(width) ? 0 : offset);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);
  TextOut(dc, x, DLG_TITLE_Y + (band - static_cast<int>(metrics.tmHeight)) / 2, text, lstrlen(text));
}

void DlgDrawText(HDC dc, LPCSTR text, int x, int y, BOOL bold) {
  const HoldSelection font(dc, bold ? DlgBoldFont() : DlgNormalFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);
  TextOut(dc, x, y, text, lstrlen(text));
}

void DlgDrawSunkenFrame(HDC dc, int x, int y, int width, int height, HBRUSH inside) {
  if (inside != 0) {
    RECT rect{x + 1, y + 1, x + width - 1, y + height - 1};
    FillRect(dc, &rect, inside);
  }
  Line(dc, x, y + height - 1, x, y, kFrameDark);
  Line(dc, x, y, x + width, y, kFrameDark);
  Line(dc, x + 1, y + height - 1, x + width - 1, y + height - 1, kFrameLight);
  Line(dc, x + width - 1, y + height - 1, x + width - 1, y, kFrameLight);
}

void DlgLoadString(UINT id, LPSTR text, int size, LPCSTR fallback) {
  if (LoadString(Fpo().instance, id, text, size) == 0) lstrcpyn(text, fallback, size);
}

void DlgRegisterClass(LPCSTR className, WNDPROC procedure, UINT style, WORD unit, WORD function, WORD checkpoint) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = Fpo().instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = className;
  if (RegisterClass(&wc) != 0) return;
  WNDCLASS existing{};
  if (GetClassInfo(Fpo().instance, className, &existing) != 0) return;
  ErReport(unit, function, checkpoint, 0);
}

void DlgUnregisterClass(LPCSTR className) { UnregisterClass(className, Fpo().instance); }

HWND DlgMakeChild(LPCSTR className, DWORD style, int x, int y, int width, int height, HWND parent, WORD unit,
                  WORD function, WORD checkpoint) {
  const HWND child = CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, 0,
                                  Fpo().instance, nullptr);
  if (child == 0) ErReport(unit, function, checkpoint, 0);
  return child;
}

HFONT DlgBoldFont(void) {
  return Fpo().boldFont != 0 ? Fpo().boldFont : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HFONT DlgNormalFont(void) {
  return Fpo().normalFont != 0 ? Fpo().normalFont : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void DlgDiscardMouse(HWND window) {
  MSG msg;
  while (PeekMessage(&msg, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD)) {
  }
}

void DlgSetSkin(DlgSkin& skin, const DlgLayout& layout, UINT titleId, LPCSTR fallback) {
  skin.width = layout.width;
  skin.height = layout.height;
  skin.titleLeft = layout.titleLeft;
  skin.titleWidth = layout.titleWidth;
  skin.titleBand = layout.titleBand;
  DlgLoadString(titleId, skin.title, sizeof skin.title, fallback);
}

BOOL DlgOpenSkin(DlgSkin& skin, HWND dialog, int offsetX, int offsetY, LPCSTR background) {
  DlgPlace(dialog, offsetX, offsetY, skin.width + BMP_SHADOW_WIDTH, skin.height + BMP_SHADOW_WIDTH);
  // What the screen shows under the shadow's strips, before the dialog first paints.
  LPOBMPCREATESHADOWBITMAPS(dialog, &skin.shadowRight, &skin.shadowBottom);
  skin.background = LoadBitmap(Fpo().instance, background);
  return skin.background != 0;
}

void DlgDrawSkin(HDC dc, const DlgSkin& skin) {
  LPOBMPDRAWBITMAP(dc, skin.background, 0, 0, SRCCOPY);
  DlgDrawTitle(dc, skin.title, skin.titleLeft, skin.titleWidth, skin.titleBand);
  if (skin.shadowRight != 0) LPOBMPDRAWBITMAP(dc, skin.shadowRight, static_cast<WORD>(skin.width), 0, SRCCOPY);
  if (skin.shadowBottom != 0) LPOBMPDRAWBITMAP(dc, skin.shadowBottom, 0, static_cast<WORD>(skin.height), SRCCOPY);
}

void DlgPaintSkin(HWND dialog, const DlgSkin& skin) {
  {
    const HoldPaint dc(dialog);
    DlgDrawSkin(dc, skin);
  }
  LPOFPOINVALIDATECHILDREN(dialog);
}

void DlgFreeSkin(DlgSkin& skin) {
  for (HBITMAP* picture : {&skin.background, &skin.shadowRight, &skin.shadowBottom}) {
    if (*picture != 0) DeleteObject(*picture);
    *picture = 0;
  }
}
