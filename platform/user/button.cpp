// The "BUTTON" class as a push button in the 3.x look: a black frame with rounded corners
// (two pixels thick for the default push button), a grey face lit at the top left and shaded
// at the bottom right, pressed it shows shaded at the top left with the text moved; focus
// dots round the text. A click is reported (BN_CLICKED) when the mouse button goes up inside
// the button after going down on it (the button holds the capture meanwhile), or when Space
// goes up after going down. Check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX) are a framed box,
// crossed when checked, with the text beside it; an automatic one changes its check as it is
// clicked. Other button styles are drawn as push buttons.
#include "user/control_internal.h"
#include "user/user_syscolor.h"

namespace {

constexpr DWORD kButtonTypeMask = 0x0F;
constexpr int kShadowWidth = 2;     // the shaded bottom and right edges of a button at rest
constexpr int kHighlightWidth = 1;  // the lit top and left edges
constexpr int kPressedShift = 1;    // how far the text moves when the button is pressed
constexpr int kFocusMargin = 1;     // between the text and the focus dots

struct ButtonState {
  HFONT font = 0;
  bool highlighted = false;  // shown pressed
  bool focused = false;
  bool tracking = false;  // the mouse button went down on it and the capture is held
  bool spaceDown = false;
  UINT check = 0;
};

ControlStates<ButtonState>& States() {
  static ControlStates<ButtonState> states;
  return states;
}

bool IsDefault(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & kButtonTypeMask) == BS_DEFPUSHBUTTON; }

bool IsCheckBox(HWND hwnd) {
  const DWORD type = GetWindowLong(hwnd, GWL_STYLE) & kButtonTypeMask;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

constexpr int kCheckBoxSide = 12;  // pixels of the box, frame included
constexpr int kCheckBoxGap = 4;    // between the box and the text

void Line(HDC hdc, int left, int top, int right, int bottom, HBRUSH brush) {
  const RECT r{left, top, right, bottom};
  if (right > left && bottom > top) FillRect(hdc, &r, brush);
}

void PaintCheckBox(HWND hwnd, HDC hdc, const ButtonState& s, const Window& w) {
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH background = ControlColor(hwnd, hdc, CTLCOLOR_BTN);
  if (background != 0) FillRect(hdc, &r, background);
  const int top = r.top + ((r.bottom - r.top) - kCheckBoxSide) / 2;
  RECT box{r.left, top, r.left + kCheckBoxSide, top + kCheckBoxSide};
  FillRect(hdc, &box, UserSysColorBrush(COLOR_WINDOW));
  FrameRect(hdc, &box, UserSysColorBrush(COLOR_WINDOWFRAME));
  if (s.check != 0) {
    // A cross from corner to corner inside the frame.
    HBRUSH ink = UserSysColorBrush(COLOR_WINDOWTEXT);
    for (int i = 2; i < kCheckBoxSide - 2; ++i) {
      Line(hdc, box.left + i, box.top + i, box.left + i + 1, box.top + i + 1, ink);
      Line(hdc, box.right - 1 - i, box.top + i, box.right - i, box.top + i + 1, ink);
    }
  }
  const HGDIOBJ oldFont = SelectObject(hdc, ControlFont(s.font));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  RECT text{box.right + kCheckBoxGap, r.top, r.right, r.bottom};
  DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (s.focused && !w.text.empty()) {
    RECT size{0, 0, 0, 0};
    DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &size, DT_CALCRECT | DT_SINGLELINE);
    const int height = size.bottom - size.top;
    RECT dots{text.left - kFocusMargin, text.top + ((text.bottom - text.top) - height) / 2,
              text.left + (size.right - size.left) + kFocusMargin, 0};
    dots.bottom = dots.top + height;
    IntersectRect(&dots, &dots, &r);
    DrawFocusRect(hdc, &dots);
  }
  SelectObject(hdc, oldFont);
}

void Paint(HWND hwnd, HDC hdc, const ButtonState& s) {
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return;
  if (IsCheckBox(hwnd)) {
    PaintCheckBox(hwnd, hdc, s, *w);
    return;
  }
  RECT r;
  GetClientRect(hwnd, &r);
  // The corners outside the rounded frame show the parent's colour.
  HBRUSH outside = ControlColor(hwnd, hdc, CTLCOLOR_BTN);
  if (outside != 0) FillRect(hdc, &r, outside);
  HBRUSH frame = UserSysColorBrush(COLOR_WINDOWFRAME);
  HBRUSH face = UserSysColorBrush(COLOR_BTNFACE);
  HBRUSH shadow = UserSysColorBrush(COLOR_BTNSHADOW);
  HBRUSH light = UserSysColorBrush(COLOR_BTNHIGHLIGHT);

  Line(hdc, r.left + 1, r.top, r.right - 1, r.top + 1, frame);
  Line(hdc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom, frame);
  Line(hdc, r.left, r.top + 1, r.left + 1, r.bottom - 1, frame);
  Line(hdc, r.right - 1, r.top + 1, r.right, r.bottom - 1, frame);
  RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (IsDefault(hwnd)) {
    FrameRect(hdc, &inner, frame);
    InflateRect(&inner, -1, -1);
  }
  if (inner.right > inner.left && inner.bottom > inner.top) FillRect(hdc, &inner, face);
  int shift = 0;
  if (s.highlighted) {
    Line(hdc, inner.left, inner.top, inner.right, inner.top + 1, shadow);
    Line(hdc, inner.left, inner.top, inner.left + 1, inner.bottom, shadow);
    shift = kPressedShift;
  } else {
    Line(hdc, inner.left, inner.top, inner.right - kShadowWidth + 1, inner.top + kHighlightWidth, light);
    Line(hdc, inner.left, inner.top, inner.left + kHighlightWidth, inner.bottom - kShadowWidth + 1, light);
    for (int i = 0; i < kShadowWidth; ++i) {
      Line(hdc, inner.left + i + 1, inner.bottom - 1 - i, inner.right - i, inner.bottom - i, shadow);
      Line(hdc, inner.right - 1 - i, inner.top + i + 1, inner.right - i, inner.bottom - i, shadow);
    }
  }

  const HGDIOBJ oldFont = SelectObject(hdc, ControlFont(s.font));
  SetBkMode(hdc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(hwnd);
  SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  RECT text = inner;
  OffsetRect(&text, shift, shift);
  DrawText(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (s.focused && !w->text.empty()) {
    RECT size{0, 0, 0, 0};
    DrawText(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &size, DT_CALCRECT | DT_SINGLELINE);
    const int width = size.right - size.left;
    const int height = size.bottom - size.top;
    RECT dots;
    dots.left = text.left + ((text.right - text.left) - width) / 2 - kFocusMargin;
    dots.top = text.top + ((text.bottom - text.top) - height) / 2;
    dots.right = dots.left + width + 2 * kFocusMargin;
    dots.bottom = dots.top + height;
    IntersectRect(&dots, &dots, &inner);
    DrawFocusRect(hdc, &dots);
  }
  SelectObject(hdc, oldFont);
}

void DrawNow(HWND hwnd) {
  ButtonState* s = States().Get(hwnd);
  if (s == nullptr || !IsWindowVisible(hwnd)) return;
  HDC hdc = GetDC(hwnd);
  if (hdc == 0) return;
  Paint(hwnd, hdc, *s);
  ReleaseDC(hwnd, hdc);
}

void SetHighlight(HWND hwnd, ButtonState* s, bool on) {
  if (s->highlighted == on) return;
  s->highlighted = on;
  DrawNow(hwnd);
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
  RECT r;
  GetClientRect(hwnd, &r);
  const POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  return PtInRect(&r, p) != FALSE;
}

// A click: an automatic check box changes its check first, then the parent hears of it.
void Clicked(HWND hwnd, ButtonState* s) {
  if ((GetWindowLong(hwnd, GWL_STYLE) & kButtonTypeMask) == BS_AUTOCHECKBOX) {
    s->check = s->check != 0 ? 0 : 1;
    DrawNow(hwnd);
  }
  ControlNotify(hwnd, BN_CLICKED);
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) States().Create(hwnd);
  ButtonState* s = States().Get(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      States().Erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      if (IsCheckBox(hwnd)) return DLGC_BUTTON;
      return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc != 0) Paint(hwnd, hdc, *s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_ENABLE:
      DrawNow(hwnd);
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      DrawNow(hwnd);
      return result;
    }
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      if (lParam != 0) DrawNow(hwnd);
      return 0;
    case WM_GETFONT:
      return s->font;
    case WM_SETFOCUS:
      s->focused = true;
      DrawNow(hwnd);
      ControlFocusGained(hwnd);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      s->spaceDown = false;
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      s->highlighted = false;
      DrawNow(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(hwnd);
      s->tracking = true;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if ((s = States().Get(hwnd)) != nullptr) SetHighlight(hwnd, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) SetHighlight(hwnd, s, InsideClient(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!s->tracking) return 0;
      s->tracking = false;
      const bool inside = InsideClient(hwnd, lParam);
      if (GetCapture() == hwnd) ReleaseCapture();
      if ((s = States().Get(hwnd)) == nullptr) return 0;
      SetHighlight(hwnd, s, false);
      if (inside) Clicked(hwnd, s);
      return 0;
    }
    case WM_CANCELMODE:
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      s->spaceDown = false;
      SetHighlight(hwnd, s, false);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !s->spaceDown && !s->tracking) {
        s->spaceDown = true;
        SetHighlight(hwnd, s, true);
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE && s->spaceDown) {
        s->spaceDown = false;
        SetHighlight(hwnd, s, false);
        Clicked(hwnd, s);
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case BM_GETSTATE:
      return (s->check & 3) | (s->highlighted ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetHighlight(hwnd, s, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & 0xFFFF0000u) | LOWORD(wParam)));
      if (lParam != 0) DrawNow(hwnd);
      return 0;
    }
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK:
      s->check = static_cast<UINT>(wParam) & 3;
      if (IsCheckBox(hwnd)) DrawNow(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
