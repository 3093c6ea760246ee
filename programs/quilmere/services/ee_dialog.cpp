// The message dialog and its picture buttons: placing the dialog over the frame, keeping the
// screen it covers, composing its image (background, sign, title, lines, drop shadow) and
// the buttons' press, release and Enter handling.
#include "services/bmp_draw.h"
#include "services/fpo_dialog_proc.h"
#include "services/res_cursor.h"
#include "services/str_format.h"
#include "services/ee_engine.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

// Report numbers of the dialog and its buttons.
constexpr WORD kUnitDialog = 221;
constexpr WORD kFnDialog = 2203;
constexpr WORD kCheckCreateButton = 1;
constexpr WORD kCheckPaintButton = 1;
constexpr WORD kCheckPressButton = 2;
constexpr WORD kCheckReleaseButton = 3;

// Title: centred in a 398-pixel band from x = 11, centred in a 14-pixel band from y = 11.
constexpr int kTitleX = 11;
constexpr int kTitleWidth = 398;
constexpr int kTitleY = 11;
constexpr int kTitleBand = 14;
// Lines: a 313-pixel band from x = 92; the block of lines centred in 53 pixels from y = 35.
constexpr int kTextLeft = 92;
constexpr int kTextWidth = 313;
constexpr int kTextTop = 35;
constexpr int kTextBand = 53;
constexpr COLORREF kTextColor = RGB(255, 255, 255);
constexpr char kBoldOpen = '<';
constexpr char kBoldClose = '>';
// The drop shadow: the right and bottom strips of the dialog.
constexpr int kShadowRightX = 420;
constexpr int kShadowBottomY = 140;

int Length(const char* text) {
  int n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

int ExtentOf(HDC dc, const char* text, int length) { return length > 0 ? LOWORD(GetTextExtent(dc, text, length)) : 0; }

// The title's y and the normal font's height and average width, taken once per pair of fonts.
void TakeMetrics(HDC dc, HFONT bold, HFONT normal) {
  EeEngine& e = EeState();
  if (e.metricsKnown && e.metricsBold == bold && e.metricsNormal == normal) return;
  TEXTMETRIC metrics{};
  SelectObject(dc, bold);
  GetTextMetrics(dc, &metrics);
  e.titleY = kTitleY + (kTitleBand - metrics.tmHeight) / 2;
  SelectObject(dc, normal);
  GetTextMetrics(dc, &metrics);
  e.normalHeight = metrics.tmHeight;
  e.normalAverageWidth = metrics.tmAveCharWidth;
  e.metricsBold = bold;
  e.metricsNormal = normal;
  e.metricsKnown = TRUE;
}

// One line: a line that starts with "<" is bold up to the first ">" (or its end), the rest
// normal, the two parts drawn one after the other; the whole centred when it fits.
void DrawLine(HDC dc, const char* line, int y, HFONT bold, HFONT normal) {
  const char* boldPart = line;
  int boldLength = 0;
  const char* normalPart = line;
  if (line[0] == kBoldOpen) {
    boldPart = line + 1;
    while (boldPart[boldLength] != '\0' && boldPart[boldLength] != kBoldClose) ++boldLength;
    normalPart = boldPart + boldLength;
    if (*normalPart == kBoldClose) ++normalPart;
  }
  const int normalLength = Length(normalPart);
  SelectObject(dc, bold);
  const int boldWidth = ExtentOf(dc, boldPart, boldLength);
  SelectObject(dc, normal);
  const int width = boldWidth + ExtentOf(dc, normalPart, normalLength);
  const EeEngine& e = EeState();
  const int x = width < kTextWidth ? kTextLeft + (kTextWidth - width) / 2 : kTextLeft + e.normalAverageWidth;
  if (boldLength > 0) {
    SelectObject(dc, bold);
    TextOut(dc, x, y, boldPart, boldLength);
    SelectObject(dc, normal);
  }
  if (normalLength > 0) TextOut(dc, x + boldWidth, y, normalPart, normalLength);
}

void ComposeImage(HDC dc) {
  EeEngine& e = EeState();
  const ErEnvironment* environment = ErGetEnvironment();
  const HFONT bold = FpoDialogFont(environment->boldFont);
  const HFONT normal = FpoDialogFont(environment->normalFont);
  HoldSelection font(dc, bold);  // TakeMetrics and DrawLine switch fonts under it
  TakeMetrics(dc, bold, normal);

  LPOBMPDRAWBITMAP(dc, e.background, 0, 0, SRCCOPY);
  LPOBMPDRAWBITMAP(dc, e.sign, EE_SIGN_X, EE_SIGN_Y, SRCCOPY);
  SetTextColor(dc, kTextColor);
  SetBkMode(dc, TRANSPARENT);

  SelectObject(dc, bold);
  const WORD offset = LPOSTRCENTERSTRING(dc, kTitleWidth, e.title);
  // A title wider than its band gets an offset of 32768 or more: a 16-bit coordinate off
  // the left of the dialog.
  TextOut(dc, static_cast<SHORT>(kTitleX + offset), e.titleY, e.title, Length(e.title));

  SelectClipRgn(dc, e.textRegion);
  const int h = e.normalHeight;
  const int top = kTextTop + (kTextBand - e.lineCount * h) / 2;
  for (int i = 0; i < e.lineCount; ++i) DrawLine(dc, e.lines[i], top + i * h, bold, normal);
  SelectClipRgn(dc, e.dialogRegion);

  HoldSelection brush(dc, e.shadowBrush);
  PatBlt(dc, kShadowRightX, BMP_SHADOW_WIDTH, BMP_SHADOW_WIDTH, EE_DIALOG_HEIGHT - BMP_SHADOW_WIDTH, BMP_SHADOW_ROP);
  PatBlt(dc, BMP_SHADOW_WIDTH, kShadowBottomY, kShadowRightX - BMP_SHADOW_WIDTH, BMP_SHADOW_WIDTH, BMP_SHADOW_ROP);
}

// Copies `picture` (the dialog's size) to the dialog's top-left.
void ShowPicture(HWND dialog, HBITMAP picture) {
  HoldWindowDC dialogDc(dialog);
  HoldMemoryDC memory(dialogDc);
  HoldSelection held(memory, picture);
  BitBlt(dialogDc, 0, 0, EE_DIALOG_WIDTH, EE_DIALOG_HEIGHT, memory, 0, 0, SRCCOPY);
}

void PaintDialog(HWND dialog) {
  EeEngine& e = EeState();
  {
    HoldWindowDC dialogDc(dialog);
    HoldMemoryDC memory(dialogDc);
    HoldSelection held(memory, e.composed);
    ComposeImage(memory);
    BitBlt(dialogDc, 0, 0, EE_DIALOG_WIDTH, EE_DIALOG_HEIGHT, memory, 0, 0, SRCCOPY);
  }
  ValidateRect(dialog, nullptr);
  // The dialog draws over its buttons (it does not clip its children): they draw again.
  for (const EeSlot& slot : e.slots) {
    if (slot.window == 0) continue;
    InvalidateRect(slot.window, nullptr, FALSE);
    UpdateWindow(slot.window);
  }
}

// What the screen shows under the dialog, before the dialog has painted, into both pictures.
void SaveScreenUnder(int x, int y) {
  EeEngine& e = EeState();
  HoldWindowDC screen(0);
  HoldMemoryDC memory(screen);
  HoldSelection held(memory, e.composed);
  BitBlt(memory, 0, 0, EE_DIALOG_WIDTH, EE_DIALOG_HEIGHT, screen, x, y, SRCCOPY);
  held.Switch(e.savedScreen);
  BitBlt(memory, 0, 0, EE_DIALOG_WIDTH, EE_DIALOG_HEIGHT, screen, x, y, SRCCOPY);
}

void InitDialog(HWND dialog) {
  EeEngine& e = EeState();
  const ErEnvironment* environment = ErGetEnvironment();
  RECT frame{};
  if (environment->frame != 0) GetWindowRect(environment->frame, &frame);
  // A minimised frame is an icon at the foot of the screen: the dialog goes where the frame
  // stands when restored, not below the screen's edge.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (environment->frame != 0 && IsIconic(environment->frame) && GetWindowPlacement(environment->frame, &placement))
    frame = placement.rcNormalPosition;
  const int x = frame.left + EE_DIALOG_OFFSET_X;
  const int y = frame.top + environment->captionHeight + EE_DIALOG_OFFSET_Y;
  SetWindowPos(dialog, 0, x, y, EE_DIALOG_WIDTH, EE_DIALOG_HEIGHT, SWP_NOZORDER);
  SaveScreenUnder(x, y);
  for (int slot = 0; slot < EE_SLOT_COUNT; ++slot) {
    if (e.slots[slot].code == EE_BUTTON_NONE) continue;
    e.slots[slot].window = CreateWindow(EE_BUTTON_CLASS, "", WS_CHILD | WS_VISIBLE, e.firstX + EE_BUTTON_PITCH * slot,
                                        EE_BUTTON_Y, EE_BUTTON_WIDTH, EE_BUTTON_HEIGHT, dialog, 0, e.instance, nullptr);
    if (e.slots[slot].window == 0) ErReport(kUnitDialog, kFnDialog, kCheckCreateButton, slot);
  }
  SetCursorPos(x + EE_CURSOR_X, y + EE_CURSOR_Y);
}

EeSlot* SlotOf(HWND button) {
  for (EeSlot& slot : EeState().slots)
    if (slot.window == button && button != 0) return &slot;
  return nullptr;
}

void DrawButton(HWND button, HDC dc, HBITMAP picture) {
  if (dc != 0) {
    LPOBMPDRAWBITMAP(dc, picture, 0, 0, SRCCOPY);
    return;
  }
  HoldWindowDC own(button);
  LPOBMPDRAWBITMAP(own, picture, 0, 0, SRCCOPY);
}

// A release of the pressed button, or Enter for the default one: the button at rest, the
// cursor free, the dialog gone from the screen at once, and its code as the answer.
void Choose(EeSlot& slot) {
  DrawButton(slot.window, 0, slot.restPicture);
  LPORESCLIPCURSOR(nullptr);
  const HWND dialog = GetParent(slot.window);
  ShowPicture(dialog, EeState().savedScreen);
  EndDialog(dialog, slot.code);
}

bool IsEnterKeyDown(WPARAM key, LPARAM lParam) {
  if (key != VK_RETURN) return false;
  // The dialog manager passes the message the key arrived in; only the key press chooses.
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  return msg == nullptr || msg->message == WM_KEYDOWN;
}

}  // namespace

BOOL CALLBACK EEDLGPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  return FpoPaintedDialogProc(dialog, message, InitDialog, PaintDialog, TRUE);
}

LRESULT CALLBACK EEBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      EeSlot* slot = SlotOf(button);
      if (slot == nullptr) {
        ErReport(kUnitDialog, kFnDialog, kCheckPaintButton, button);
        ValidateRect(button, nullptr);
        return 0;
      }
      HoldPaint paint(button);
      const bool atRest = slot->enabled && !slot->pressed;
      DrawButton(button, paint, atRest ? slot->restPicture : slot->pressedPicture);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      EeSlot* slot = SlotOf(button);
      if (slot == nullptr) {
        ErReport(kUnitDialog, kFnDialog, kCheckPressButton, button);
        return 0;
      }
      if (!slot->enabled) return 0;
      DrawButton(button, 0, slot->pressedPicture);
      RECT rect;
      GetWindowRect(button, &rect);
      LPORESCLIPCURSOR(&rect);
      slot->pressed = TRUE;
      return 0;
    }
    case WM_LBUTTONUP: {
      EeSlot* slot = SlotOf(button);
      if (slot == nullptr) {
        ErReport(kUnitDialog, kFnDialog, kCheckReleaseButton, button);
        return 0;
      }
      if (slot->pressed) Choose(*slot);
      return 0;
    }
    case WM_GETDLGCODE: {
      EeEngine& e = EeState();
      if (!IsEnterKeyDown(wParam, lParam) || e.defaultSlot == EE_NO_DEFAULT) return 0;
      EeSlot& slot = e.slots[e.defaultSlot];
      if (slot.window == 0) return 0;
      slot.pressed = TRUE;
      Choose(slot);
      return 0;
    }
    default:
      return DefWindowProc(button, message, wParam, lParam);
  }
}
