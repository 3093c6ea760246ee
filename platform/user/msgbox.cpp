// MessageBox: a modal box centred on the screen with its sign at the left, the text wrapped
// beside it and a row of push buttons in the original's look. It runs its own message loop
// and disables its owner, the task's windows or every window while it is up. Enter pushes the
// focused (default) button, Escape and the Close command give Cancel where there is one (OK
// in a box with only OK), Tab and the arrows move between the buttons, and the underlined
// letters push theirs.
#include <algorithm>
#include <map>
#include <vector>

#include "gdi/gdi_screen.h"
#include "kernel/task.h"
#include "user/menu.h"
#include "user/user_syscolor.h"
#include "user/user_window.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"

namespace {

constexpr const char* kMessageBoxClassName = "#32770MessageBox";
constexpr const char* kDefaultCaption = "Error";
constexpr int kMargin = 12;     // client edge to the sign, text and buttons
constexpr int kSignGap = 16;    // sign to text
constexpr int kButtonGap = 12;  // between buttons
constexpr int kButtonMinWidth = 64;
constexpr int kButtonTextRoom = 16;     // button width beyond its text
constexpr int kButtonExtraHeight = 10;  // button height beyond the font's
constexpr int kMaxTextWidthPart = 5;    // the text wraps at 5/8 of the screen width
constexpr int kMaxTextWidthWhole = 8;
constexpr int kNoButton = -1;

struct Button {
  int id;
  const char* text;
};

struct ButtonSet {
  std::vector<Button> buttons;
  int escape = 0;  // the id Escape and Close give; 0: neither works
};

ButtonSet ButtonsOf(UINT type) {
  const Button ok{IDOK, "OK"};
  const Button cancel{IDCANCEL, "Cancel"};
  const Button yes{IDYES, "&Yes"};
  const Button no{IDNO, "&No"};
  const Button retry{IDRETRY, "&Retry"};
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{ok, cancel}, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {{{IDABORT, "&Abort"}, retry, {IDIGNORE, "&Ignore"}}, 0};
    case MB_YESNOCANCEL:
      return {{yes, no, cancel}, IDCANCEL};
    case MB_YESNO:
      return {{yes, no}, 0};
    case MB_RETRYCANCEL:
      return {{retry, cancel}, IDCANCEL};
    default:
      return {{ok}, IDOK};
  }
}

LPCSTR SignOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
    default:
      return nullptr;
  }
}

struct MessageBoxState {
  std::string text;
  ButtonSet set;
  HICON sign = 0;
  RECT signRect{0, 0, 0, 0};  // client coordinates
  RECT textRect{0, 0, 0, 0};
  std::vector<RECT> buttonRects;
  int focus = 0;            // the focused button, which is also the default one
  int pressed = kNoButton;  // held down by the mouse
  bool pressedShown = false;
  bool done = false;
  int result = 0;
};

std::map<HWND, MessageBoxState*>& Boxes() {
  static auto* boxes = new std::map<HWND, MessageBoxState*>();
  return *boxes;
}

MessageBoxState* StateOf(HWND hwnd) {
  auto it = Boxes().find(hwnd);
  return it != Boxes().end() ? it->second : nullptr;
}

void Line(HDC dc, int left, int top, int right, int bottom, int color) {
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, UserSysColorBrush(color));
}

void DottedFrame(HDC dc, const RECT& r, COLORREF color) {
  for (int x = r.left; x < r.right; x += 2) {
    SetPixel(dc, x, r.top, color);
    SetPixel(dc, x, r.bottom - 1, color);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    SetPixel(dc, r.left, y, color);
    SetPixel(dc, r.right - 1, y, color);
  }
}

// A push button: a black outline with cut corners (two lines thick on the default button), a
// grey face with white and dark grey edges (a pressed one has only a shadow at its top left
// and its text one pixel down and right), and a dotted frame around the focused one's text.
void DrawButton(HDC dc, const RECT& r, const char* text, bool isDefault, bool focused, bool pressed) {
  Line(dc, r.left, r.top, r.right, r.bottom, COLOR_WINDOW);
  const int outline = isDefault ? 2 : 1;
  Line(dc, r.left + 1, r.top, r.right - 1, r.top + outline, COLOR_WINDOWFRAME);
  Line(dc, r.left + 1, r.bottom - outline, r.right - 1, r.bottom, COLOR_WINDOWFRAME);
  Line(dc, r.left, r.top + 1, r.left + outline, r.bottom - 1, COLOR_WINDOWFRAME);
  Line(dc, r.right - outline, r.top + 1, r.right, r.bottom - 1, COLOR_WINDOWFRAME);
  const RECT face{r.left + outline, r.top + outline, r.right - outline, r.bottom - outline};
  Line(dc, face.left, face.top, face.right, face.bottom, COLOR_BTNFACE);
  if (pressed) {
    Line(dc, face.left, face.top, face.right, face.top + 1, COLOR_BTNSHADOW);
    Line(dc, face.left, face.top, face.left + 1, face.bottom, COLOR_BTNSHADOW);
  } else {
    Line(dc, face.left, face.top, face.right - 1, face.top + 2, COLOR_BTNHIGHLIGHT);
    Line(dc, face.left, face.top, face.left + 2, face.bottom - 1, COLOR_BTNHIGHLIGHT);
    Line(dc, face.left + 1, face.bottom - 2, face.right, face.bottom, COLOR_BTNSHADOW);
    Line(dc, face.right - 2, face.top + 1, face.right, face.bottom, COLOR_BTNSHADOW);
  }
  const int shift = pressed ? 1 : 0;
  RECT label{face.left + shift, face.top + shift, face.right + shift, face.bottom + shift};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawText(dc, text, -1, &label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  if (!focused) return;
  RECT extent{0, 0, 0, 0};
  DrawText(dc, text, -1, &extent, DT_SINGLELINE | DT_CALCRECT);
  const int w = extent.right - extent.left;
  const int h = extent.bottom - extent.top;
  const int x = (label.left + label.right - w) / 2;
  const int y = (label.top + label.bottom - h) / 2;
  DottedFrame(dc, RECT{x - 2, y, x + w + 2, y + h}, GetSysColor(COLOR_BTNTEXT));
}

void PaintButton(HDC dc, const MessageBoxState& s, int index) {
  const bool down = index == s.pressed && s.pressedShown;
  DrawButton(dc, s.buttonRects[static_cast<size_t>(index)], s.set.buttons[static_cast<size_t>(index)].text,
             index == s.focus, index == s.focus, down);
}

void RedrawButtons(HWND hwnd, const MessageBoxState& s) {
  HDC dc = GetDC(hwnd);
  if (dc == 0) return;
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  for (size_t i = 0; i < s.buttonRects.size(); ++i) PaintButton(dc, s, static_cast<int>(i));
  ReleaseDC(hwnd, dc);
}

void Paint(HWND hwnd, const MessageBoxState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc != 0) {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    if (s.sign != 0) DrawIcon(dc, s.signRect.left, s.signRect.top, s.sign);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = s.textRect;
    DrawText(dc, s.text.c_str(), static_cast<int>(s.text.size()), &text, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    for (size_t i = 0; i < s.buttonRects.size(); ++i) PaintButton(dc, s, static_cast<int>(i));
  }
  EndPaint(hwnd, &ps);
}

void Finish(MessageBoxState& s, int result) {
  if (s.done) return;
  s.done = true;
  s.result = result;
}

int ButtonAt(const MessageBoxState& s, POINT p) {
  for (size_t i = 0; i < s.buttonRects.size(); ++i)
    if (PtInRect(&s.buttonRects[i], p)) return static_cast<int>(i);
  return kNoButton;
}

void Focus(HWND hwnd, MessageBoxState& s, int index) {
  const int count = static_cast<int>(s.buttonRects.size());
  if (count == 0) return;
  s.focus = (index % count + count) % count;
  RedrawButtons(hwnd, s);
}

void Key(HWND hwnd, MessageBoxState& s, UINT key) {
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      Finish(s, s.set.buttons[static_cast<size_t>(s.focus)].id);
      return;
    case VK_ESCAPE:
      if (s.set.escape != 0) Finish(s, s.set.escape);
      return;
    case VK_TAB:
      Focus(hwnd, s, s.focus + ((GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1));
      return;
    case VK_RIGHT:
    case VK_DOWN:
      Focus(hwnd, s, s.focus + 1);
      return;
    case VK_LEFT:
    case VK_UP:
      Focus(hwnd, s, s.focus - 1);
      return;
    default:
      break;
  }
  for (const Button& b : s.set.buttons)
    if (MenuMnemonic(b.text) == static_cast<char>(key) && key != 0) {
      Finish(s, b.id);
      return;
    }
}

void Mouse(HWND hwnd, MessageBoxState& s, UINT message, POINT p) {
  const int at = ButtonAt(s, p);
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    if (at == kNoButton) return;
    s.pressed = at;
    s.pressedShown = true;
    s.focus = at;
    SetCapture(hwnd);
    RedrawButtons(hwnd, s);
    return;
  }
  if (s.pressed == kNoButton) return;
  const bool over = at == s.pressed;
  if (message == WM_MOUSEMOVE) {
    if (over != s.pressedShown) {
      s.pressedShown = over;
      RedrawButtons(hwnd, s);
    }
    return;
  }
  if (message == WM_LBUTTONUP) {
    const int chosen = over ? s.pressed : kNoButton;
    s.pressed = kNoButton;
    s.pressedShown = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    RedrawButtons(hwnd, s);
    if (chosen != kNoButton) Finish(s, s.set.buttons[static_cast<size_t>(chosen)].id);
  }
}

LRESULT CALLBACK MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs != nullptr && cs->lpCreateParams != nullptr)
      Boxes()[hwnd] = static_cast<MessageBoxState*>(cs->lpCreateParams);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  MessageBoxState* s = StateOf(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_KEYDOWN:
      Key(hwnd, *s, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      Mouse(hwnd, *s, message, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
      return 0;
    case WM_INITMENUPOPUP:
      if (HIWORD(lParam))
        EnableMenuItem(static_cast<HMENU>(wParam), SC_CLOSE,
                       MF_BYCOMMAND | (s->set.escape != 0 ? MF_ENABLED : MF_GRAYED));
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        if (s->set.escape != 0) Finish(*s, s->set.escape);
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CLOSE:
      if (s->set.escape != 0) Finish(*s, s->set.escape);
      return 0;
    case WM_NCDESTROY:
      Boxes().erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool EnsureClass() {
  static bool registered = false;
  if (!registered)
    registered = UserRegisterSystemClass(kMessageBoxClassName, CS_SAVEBITS, MessageBoxProc, 0, 0,
                                         static_cast<HBRUSH>(COLOR_WINDOW + 1)) != nullptr;
  return registered;
}

// Places sign, text and buttons; gives the client size.
SIZE Layout(MessageBoxState& s, const char* caption) {
  HDC dc = GetDC(0);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const GdiScreenInfo& screen = GdiScreenGetInfo();
  const int signSide = s.sign != 0 ? GetSystemMetrics(SM_CXICON) : 0;
  const int signRoom = s.sign != 0 ? signSide + kSignGap : 0;
  RECT text{0, 0, screen.width * kMaxTextWidthPart / kMaxTextWidthWhole, 0};
  if (!s.text.empty())
    DrawText(dc, s.text.c_str(), static_cast<int>(s.text.size()), &text,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  const int textWidth = text.right - text.left;
  const int textHeight = std::max(static_cast<int>(text.bottom - text.top), static_cast<int>(tm.tmHeight));

  int buttonWidth = kButtonMinWidth;
  for (const Button& b : s.set.buttons) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, b.text, -1, &r, DT_SINGLELINE | DT_CALCRECT);
    buttonWidth = std::max(buttonWidth, static_cast<int>(r.right - r.left) + kButtonTextRoom);
  }
  RECT title{0, 0, 0, 0};
  DrawText(dc, caption, -1, &title, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  ReleaseDC(0, dc);

  const int buttonHeight = tm.tmHeight + kButtonExtraHeight;
  const int count = static_cast<int>(s.set.buttons.size());
  const int rowWidth = count * buttonWidth + (count - 1) * kButtonGap;
  const int contentWidth = signRoom + textWidth;
  const int titleWidth = (title.right - title.left) + 2 * GetSystemMetrics(SM_CXSIZE);
  const int width = std::max({contentWidth + 2 * kMargin, rowWidth + 2 * kMargin, titleWidth});
  const int contentHeight = std::max(signSide, textHeight);

  const int left = (width - contentWidth) / 2;
  s.signRect = RECT{left, kMargin, left + signSide, kMargin + signSide};
  const int textTop = kMargin + (contentHeight - textHeight) / 2;
  s.textRect = RECT{left + signRoom, textTop, left + signRoom + textWidth, textTop + textHeight};
  const int buttonTop = kMargin + contentHeight + kMargin;
  int x = (width - rowWidth) / 2;
  s.buttonRects.clear();
  for (int i = 0; i < count; ++i) {
    s.buttonRects.push_back(RECT{x, buttonTop, x + buttonWidth, buttonTop + buttonHeight});
    x += buttonWidth + kButtonGap;
  }
  return SIZE{width, buttonTop + buttonHeight + kMargin};
}

// The windows the box disables, by its mode; they are enabled again when it goes.
std::vector<HWND> WindowsToDisable(HWND owner, UINT type) {
  std::vector<HWND> out;
  const UINT mode = type & MB_MODEMASK;
  if (mode == MB_SYSTEMMODAL || mode == MB_TASKMODAL) {
    Task* self = TaskCurrent();
    for (Window* w : UserDesktop()->children) {
      if (w->destroying || (w->style & WS_DISABLED)) continue;
      if (mode == MB_TASKMODAL && w->task != self) continue;
      out.push_back(w->handle);
    }
  } else if (owner != 0 && IsWindowEnabled(owner)) {
    out.push_back(owner);
  }
  return out;
}

}  // namespace

extern "C" {

int WINAPI MessageBox(HWND ownerHandle, LPCSTR text, LPCSTR caption, UINT type) {
  TaskCurrent();
  if (!EnsureClass()) return 0;
  HWND owner = 0;
  if (Window* w = UserLiveWindow(ownerHandle); w != nullptr && w != UserDesktop())
    owner = UserHandle(UserTopLevelOf(w));
  MessageBoxState state;
  state.text = text != nullptr ? text : "";
  state.set = ButtonsOf(type);
  if (LPCSTR sign = SignOf(type)) state.sign = LoadIcon(0, sign);
  const int defaultButton = static_cast<int>((type & MB_DEFMASK) >> 8);
  state.focus = defaultButton < static_cast<int>(state.set.buttons.size()) ? defaultButton : 0;
  const char* title = caption != nullptr ? caption : kDefaultCaption;

  const SIZE client = Layout(state, title);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | ((type & MB_MODEMASK) == MB_SYSTEMMODAL ? WS_EX_TOPMOST : 0);
  RECT frame{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const GdiScreenInfo& screen = GdiScreenGetInfo();
  const int x = std::max(0, (screen.width - width) / 2);
  const int y = std::max(0, (screen.height - height) / 2);

  const std::vector<HWND> disabled = WindowsToDisable(owner, type);
  const HWND box =
      CreateWindowEx(exStyle, kMessageBoxClassName, title, style, x, y, width, height, owner, 0, 0, &state);
  if (box == 0) return 0;
  for (HWND h : disabled) EnableWindow(h, FALSE);
  const HWND previousSysModal = GetSysModalWindow();
  const bool systemModal = (type & MB_MODEMASK) == MB_SYSTEMMODAL;
  ShowWindow(box, SW_SHOWNORMAL);
  if (systemModal) SetSysModalWindow(box);
  if (!(type & MB_NOFOCUS)) SetFocus(box);
  UpdateWindow(box);
  if (type & MB_ICONMASK) MessageBeep(type & MB_ICONMASK);

  while (!state.done && IsWindow(box)) {
    MSG msg;
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }

  // The owner is enabled before the box goes, so that it is the window activated next.
  if (systemModal) SetSysModalWindow(IsWindow(previousSysModal) ? previousSysModal : 0);
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  if (IsWindow(box)) {
    Boxes().erase(box);
    DestroyWindow(box);
  }
  return state.done ? state.result : 0;
}

}  // extern "C"
