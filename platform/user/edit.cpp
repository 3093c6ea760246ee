// The "EDIT" class: single-line (scrolling sideways with ES_AUTOHSCROLL, otherwise refusing
// text wider than the control) and multi-line (word-wrapped, or one scrolling line per line
// of text with ES_AUTOHSCROLL; without ES_AUTOVSCROLL it refuses text that needs more lines
// than it shows). Caret, selection by mouse drag, double click and Shift with the moving
// keys, Backspace and Delete, Enter in multi-line controls, a text limit (EN_MAXTEXT when it
// stops an insertion), EN_UPDATE / EN_CHANGE / EN_SETFOCUS / EN_KILLFOCUS to the parent, and
// colours from the parent's WM_CTLCOLOR (CTLCOLOR_EDIT) answer. The selection stays when the
// focus goes; it shows without the focus only with ES_NOHIDESEL.
//
// Every message reaches the state through the window handle, so a program that subclasses
// the control (SetWindowLong GWL_WNDPROC, CallWindowProc) sees and may filter all of them.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "user/control_internal.h"
#include "user/edit_text.h"
#include "user/user_syscolor.h"

namespace {

constexpr size_t kDefaultLimit = 30000;  // characters, until EM_LIMITTEXT
constexpr size_t kLargestLimit = 65535;  // EM_LIMITTEXT 0
constexpr int kMargin = 1;               // pixels between the client edge and the text, left and right
constexpr int kCaretWidth = 1;

struct EditState {
  std::string text;
  size_t anchor = 0;  // the selection runs from the anchor to the caret
  size_t caret = 0;
  size_t limit = kDefaultLimit;
  HFONT font = 0;
  EditMetrics metrics;
  std::vector<EditLine> lines{EditLine{}};
  int xOffset = 0;       // pixels of the lines scrolled out at the left
  size_t firstLine = 0;  // the top visible line
  int desiredX = -1;     // where Up and Down aim, -1: the caret's own place
  bool focused = false;
  bool tracking = false;  // selecting with the mouse
  bool modified = false;
};

ControlStates<EditState>& States() {
  static ControlStates<EditState> states;
  return states;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool MultiLine(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }
bool Wraps(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return (style & ES_MULTILINE) && !(style & ES_AUTOHSCROLL);
}

size_t SelMin(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t SelMax(const EditState& s) { return std::max(s.anchor, s.caret); }

void LoadMetrics(EditState& s) {
  HDC hdc = GetDC(0);
  if (hdc == 0) return;
  const HGDIOBJ old = SelectObject(hdc, ControlFont(s.font));
  int widths[256] = {};
  if (GetCharWidth(hdc, 0, 255, widths))
    for (int i = 0; i < 256; ++i) s.metrics.widths[static_cast<size_t>(i)] = widths[i];
  TEXTMETRIC tm{};
  if (GetTextMetrics(hdc, &tm)) s.metrics.lineHeight = std::max(1, tm.tmHeight);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
}

// Where the text stands: the client area less the margins; a single line is centred
// vertically.
RECT FormatRect(HWND hwnd, const EditState& s) {
  RECT r;
  GetClientRect(hwnd, &r);
  r.left += kMargin;
  r.right = std::max(r.left, static_cast<int>(r.right - kMargin));
  if (!MultiLine(hwnd)) {
    const int height = r.bottom - r.top;
    r.top += std::max(0, (height - s.metrics.lineHeight) / 2);
    r.bottom = r.top + s.metrics.lineHeight;
  }
  return r;
}

size_t VisibleLines(HWND hwnd, const EditState& s) {
  const RECT f = FormatRect(hwnd, s);
  return static_cast<size_t>(std::max(1, (f.bottom - f.top) / s.metrics.lineHeight));
}

void Relayout(HWND hwnd, EditState& s) {
  const RECT f = FormatRect(hwnd, s);
  s.lines = EditLayout(s.text, MultiLine(hwnd), Wraps(hwnd), f.right - f.left, s.metrics);
}

int LineWidthTo(const EditState& s, const EditLine& line, size_t index) {
  const size_t end = std::clamp(index, line.start, line.end);
  return EditTextWidth(s.metrics, std::string_view(s.text).substr(line.start, end - line.start));
}

POINT CaretPoint(HWND hwnd, const EditState& s) {
  const RECT f = FormatRect(hwnd, s);
  const size_t line = EditLineOf(s.lines, s.caret);
  const int x = f.left - s.xOffset + LineWidthTo(s, s.lines[line], s.caret);
  const int y = f.top + (static_cast<int>(line) - static_cast<int>(s.firstLine)) * s.metrics.lineHeight;
  return POINT{x, y};
}

// Scrolls so that the caret shows: sideways by a quarter of the width beyond it, down or up
// by whole lines.
void ScrollToCaret(HWND hwnd, EditState& s) {
  const RECT f = FormatRect(hwnd, s);
  const int width = f.right - f.left;
  const size_t line = EditLineOf(s.lines, s.caret);
  if (!Wraps(hwnd)) {
    const int x = LineWidthTo(s, s.lines[line], s.caret);
    if (x < s.xOffset) s.xOffset = std::max(0, x - width / 4);
    if (x > s.xOffset + width - kCaretWidth) s.xOffset = std::max(0, x - width + width / 4 + kCaretWidth);
  } else {
    s.xOffset = 0;
  }
  const size_t visible = VisibleLines(hwnd, s);
  if (line < s.firstLine) s.firstLine = line;
  if (line >= s.firstLine + visible) s.firstLine = line - visible + 1;
  if (s.firstLine >= s.lines.size()) s.firstLine = s.lines.size() - 1;
}

void DrawSegment(HDC hdc, const EditState& s, int x, int y, size_t from, size_t to, const RECT& clip) {
  if (to <= from) return;
  ExtTextOut(hdc, x, y, ETO_CLIPPED, &clip, s.text.data() + from, static_cast<UINT>(to - from), nullptr);
}

void Draw(HWND hwnd, HDC hdc, const EditState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = ControlColor(hwnd, hdc, CTLCOLOR_EDIT);
  if (brush != 0) FillRect(hdc, &client, brush);
  const HGDIOBJ oldFont = SelectObject(hdc, ControlFont(s.font));
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  const RECT f = FormatRect(hwnd, s);
  const RECT clip{f.left, client.top, f.right, client.bottom};
  const bool showSelection = s.focused || (StyleOf(hwnd) & ES_NOHIDESEL);
  const size_t selMin = SelMin(s), selMax = SelMax(s);
  const size_t last = std::min(s.lines.size(), s.firstLine + VisibleLines(hwnd, s) + 1);
  for (size_t i = s.firstLine; i < last; ++i) {
    const EditLine& line = s.lines[i];
    const int y = f.top + static_cast<int>(i - s.firstLine) * s.metrics.lineHeight;
    const int x0 = f.left - s.xOffset;
    if (!showSelection || selMin >= selMax || selMax <= line.start || selMin >= line.end) {
      DrawSegment(hdc, s, x0, y, line.start, line.end, clip);
      continue;
    }
    const size_t a = std::max(selMin, line.start), b = std::min(selMax, line.end);
    DrawSegment(hdc, s, x0, y, line.start, a, clip);
    DrawSegment(hdc, s, x0 + LineWidthTo(s, line, b), y, b, line.end, clip);
    const int oldMode = SetBkMode(hdc, OPAQUE);
    // A field coloured like the highlight itself (white on navy) shows its selection the
    // other way round, so that a selected text never looks unselected.
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (highlight == GetBkColor(hdc)) std::swap(highlight, highlightText);
    const COLORREF oldBk = SetBkColor(hdc, highlight);
    const COLORREF oldText = SetTextColor(hdc, highlightText);
    DrawSegment(hdc, s, x0 + LineWidthTo(s, line, a), y, a, b, clip);
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBk);
    SetBkMode(hdc, oldMode);
  }
  SelectObject(hdc, oldFont);
}

void PlaceCaret(HWND hwnd, const EditState& s) {
  if (!s.focused) return;
  const POINT p = CaretPoint(hwnd, s);
  SetCaretPos(p.x, p.y);
}

// Draws the control now (not waiting for WM_PAINT) and puts the caret in its place.
void Refresh(HWND hwnd, EditState& s) {
  ScrollToCaret(hwnd, s);
  if (IsWindowVisible(hwnd)) {
    HideCaret(hwnd);
    if (HDC hdc = GetDC(hwnd); hdc != 0) {
      Draw(hwnd, hdc, s);
      ReleaseDC(hwnd, hdc);
    }
    PlaceCaret(hwnd, s);
    ShowCaret(hwnd);
  } else {
    PlaceCaret(hwnd, s);
  }
}

char ConvertCase(DWORD style, char c) {
  const auto u = static_cast<unsigned char>(c);
  if (style & ES_UPPERCASE) {
    if (std::islower(u)) return static_cast<char>(std::toupper(u));
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);  // ANSI letters
  } else if (style & ES_LOWERCASE) {
    if (std::isupper(u)) return static_cast<char>(std::tolower(u));
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
  }
  return c;
}

// Replaces the selection with `insert`, within the limit and the room the styles give, then
// tells the parent (EN_UPDATE before drawing, EN_CHANGE after). False when nothing changed.
bool ReplaceSelection(HWND hwnd, EditState* s, std::string insert, bool typed) {
  const DWORD style = StyleOf(hwnd);
  if (typed && (style & ES_READONLY)) return false;
  for (char& c : insert) c = ConvertCase(style, c);
  const size_t selMin = SelMin(*s), selMax = SelMax(*s);
  const size_t kept = s->text.size() - (selMax - selMin);
  bool refused = false;
  if (kept + insert.size() > s->limit) {
    insert.resize(s->limit > kept ? s->limit - kept : 0);
    refused = true;
  }
  if (insert.empty() && selMin == selMax) {
    if (refused) ControlNotify(hwnd, EN_MAXTEXT);
    return false;
  }
  const EditState before = *s;
  s->text.replace(selMin, selMax - selMin, insert);
  s->anchor = s->caret = selMin + insert.size();
  s->desiredX = -1;
  Relayout(hwnd, *s);
  const RECT f = FormatRect(hwnd, *s);
  const bool tooWide =
      !(style & ES_MULTILINE) && !(style & ES_AUTOHSCROLL) && EditTextWidth(s->metrics, s->text) > f.right - f.left;
  const bool tooTall = (style & ES_MULTILINE) && !(style & ES_AUTOVSCROLL) &&
                       s->lines.size() > VisibleLines(hwnd, *s) && s->lines.size() > before.lines.size();
  if (tooWide || tooTall) {
    *s = before;
    ControlNotify(hwnd, EN_MAXTEXT);
    return false;
  }
  s->modified = true;
  ScrollToCaret(hwnd, *s);
  ControlNotify(hwnd, EN_UPDATE);
  if ((s = States().Get(hwnd)) == nullptr) return true;
  Refresh(hwnd, *s);
  ControlNotify(hwnd, EN_CHANGE);
  if (refused && States().Get(hwnd) != nullptr) ControlNotify(hwnd, EN_MAXTEXT);
  return true;
}

void DeleteAround(HWND hwnd, EditState* s, bool forward) {
  if (StyleOf(hwnd) & ES_READONLY) return;
  if (s->anchor == s->caret) {
    if (forward) {
      s->caret = EditNextPosition(s->text, s->caret);
    } else {
      s->anchor = EditPreviousPosition(s->text, s->anchor);
    }
  }
  if (s->anchor != s->caret) ReplaceSelection(hwnd, s, std::string(), true);
}

size_t HitTest(HWND hwnd, const EditState& s, POINT p) {
  const RECT f = FormatRect(hwnd, s);
  int row = p.y - f.top;
  row = row >= 0 ? row / s.metrics.lineHeight : -((-row + s.metrics.lineHeight - 1) / s.metrics.lineHeight);
  const long line = std::clamp(static_cast<long>(s.firstLine) + row, 0L, static_cast<long>(s.lines.size()) - 1);
  return EditIndexAtX(s.text, s.lines[static_cast<size_t>(line)], p.x - f.left + s.xOffset, s.metrics);
}

// The moving keys: the new caret position (the anchor follows unless Shift is down).
void MoveKey(HWND hwnd, EditState* s, UINT key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool multi = MultiLine(hwnd);
  const size_t line = EditLineOf(s->lines, s->caret);
  const bool selected = s->anchor != s->caret;
  size_t caret = s->caret;
  bool vertical = false;
  if (!multi && key == VK_UP) key = VK_LEFT;
  if (!multi && key == VK_DOWN) key = VK_RIGHT;
  switch (key) {
    case VK_LEFT:
      caret = (!shift && selected) ? SelMin(*s)
              : ctrl               ? EditPreviousWord(s->text, caret)
                                   : EditPreviousPosition(s->text, caret);
      break;
    case VK_RIGHT:
      caret = (!shift && selected) ? SelMax(*s)
              : ctrl               ? EditNextWord(s->text, caret)
                                   : EditNextPosition(s->text, caret);
      break;
    case VK_HOME:
      caret = ctrl ? 0 : s->lines[line].start;
      break;
    case VK_END:
      caret = ctrl ? s->text.size() : s->lines[line].end;
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      vertical = true;
      const size_t page = (key == VK_PRIOR || key == VK_NEXT) ? VisibleLines(hwnd, *s) : 1;
      const bool up = key == VK_UP || key == VK_PRIOR;
      size_t target = up ? (line >= page ? line - page : 0) : std::min(line + page, s->lines.size() - 1);
      if (s->desiredX < 0) s->desiredX = LineWidthTo(*s, s->lines[line], s->caret);
      if (target != line) caret = EditIndexAtX(s->text, s->lines[target], s->desiredX, s->metrics);
      break;
    }
    default:
      return;
  }
  if (!vertical) s->desiredX = -1;
  s->caret = caret;
  if (!shift) s->anchor = caret;
  Refresh(hwnd, *s);
}

void OnChar(HWND hwnd, EditState* s, char c) {
  switch (c) {
    case '\b':
      DeleteAround(hwnd, s, false);
      return;
    case '\r':
    case '\n':
      if (MultiLine(hwnd)) ReplaceSelection(hwnd, s, "\r\n", true);
      return;
    default:
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return;  // Tab, Escape, controls
      ReplaceSelection(hwnd, s, std::string(1, c), true);
      return;
  }
}

void SetSelection(HWND hwnd, EditState* s, LPARAM lParam) {
  const int start = static_cast<SHORT>(LOWORD(lParam));
  const int end = static_cast<SHORT>(HIWORD(lParam));
  const size_t length = s->text.size();
  if (start < 0) {
    s->anchor = s->caret;
  } else {
    s->anchor = EditValidPosition(s->text, std::min(static_cast<size_t>(start), length));
    s->caret = end < 0 ? length : EditValidPosition(s->text, std::min(static_cast<size_t>(end), length));
  }
  s->desiredX = -1;
  Refresh(hwnd, *s);
}

LRESULT GetLine(const EditState& s, WPARAM line, LPARAM lParam) {
  auto* buffer = reinterpret_cast<char*>(lParam);
  if (buffer == nullptr || line >= s.lines.size()) return 0;
  WORD size;
  std::memcpy(&size, buffer, sizeof size);
  const EditLine& l = s.lines[line];
  const size_t n = std::min(static_cast<size_t>(size), l.end - l.start);
  std::memcpy(buffer, s.text.data() + l.start, n);
  if (n < size) buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

size_t LineArgument(const EditState& s, WPARAM wParam) {
  const int index = static_cast<SHORT>(LOWORD(wParam));
  return EditLineOf(s.lines, index < 0 ? s.caret : static_cast<size_t>(index));
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, EditState* s) {
  switch (message) {
    case WM_NCDESTROY:
      States().Erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
      Relayout(hwnd, *s);
      ScrollToCaret(hwnd, *s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      const bool tab = msg != nullptr && ((msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) ||
                                          (msg->message == WM_CHAR && msg->wParam == '\t'));
      if (MultiLine(hwnd) && !tab) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc != 0) Draw(hwnd, hdc, *s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_ENABLE:
      Refresh(hwnd, *s);
      return 0;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char*>(lParam);
      s->text = text != nullptr ? text : "";
      s->anchor = s->caret = 0;
      s->xOffset = 0;
      s->firstLine = 0;
      s->desiredX = -1;
      s->modified = false;
      Relayout(hwnd, *s);
      const bool single = !MultiLine(hwnd);
      if (single) ControlNotify(hwnd, EN_UPDATE);
      if ((s = States().Get(hwnd)) == nullptr) return TRUE;
      Refresh(hwnd, *s);
      if (single) ControlNotify(hwnd, EN_CHANGE);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const size_t n = std::min(s->text.size(), static_cast<size_t>(wParam - 1));
      std::memcpy(buffer, s->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s->text.size());
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      LoadMetrics(*s);
      Relayout(hwnd, *s);
      if (s->focused) {
        CreateCaret(hwnd, 0, kCaretWidth, s->metrics.lineHeight);
        ShowCaret(hwnd);
      }
      if (lParam != 0) {
        Refresh(hwnd, *s);
      } else {
        ScrollToCaret(hwnd, *s);
        PlaceCaret(hwnd, *s);
      }
      return 0;
    case WM_GETFONT:
      return s->font;
    case WM_SETFOCUS:
      s->focused = true;
      CreateCaret(hwnd, 0, kCaretWidth, s->metrics.lineHeight);
      Refresh(hwnd, *s);
      ShowCaret(hwnd);
      ControlFocusGained(hwnd);
      if (States().Get(hwnd) != nullptr) ControlNotify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      DestroyCaret();
      if (s->anchor != s->caret && !(StyleOf(hwnd) & ES_NOHIDESEL)) Refresh(hwnd, *s);
      ControlNotify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (!s->focused) {
        SetFocus(hwnd);
        if ((s = States().Get(hwnd)) == nullptr) return 0;
      }
      const POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      s->caret = HitTest(hwnd, *s, p);
      if (!(wParam & MK_SHIFT)) s->anchor = s->caret;
      s->desiredX = -1;
      s->tracking = true;
      SetCapture(hwnd);
      Refresh(hwnd, *s);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->tracking) {
        const POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        const size_t caret = HitTest(hwnd, *s, p);
        if (caret != s->caret) {
          s->caret = caret;
          Refresh(hwnd, *s);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      size_t start = 0, end = 0;
      EditWordAt(s->text, s->caret, &start, &end);
      s->anchor = start;
      s->caret = end;
      Refresh(hwnd, *s);
      return 0;
    }
    case WM_CANCELMODE:
      s->tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        DeleteAround(hwnd, s, true);
      } else {
        MoveKey(hwnd, s, static_cast<UINT>(wParam));
      }
      return 0;
    case WM_CHAR:
      OnChar(hwnd, s, static_cast<char>(wParam));
      return 0;
    case WM_CLEAR:
      if (s->anchor != s->caret && !(StyleOf(hwnd) & ES_READONLY)) ReplaceSelection(hwnd, s, std::string(), false);
      return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
      return 0;  // no clipboard, no undo buffer
    case EM_GETSEL:
      return MAKELONG(std::min(SelMin(*s), kLargestLimit), std::min(SelMax(*s), kLargestLimit));
    case EM_SETSEL:
      SetSelection(hwnd, s, lParam);
      return TRUE;
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<const char*>(lParam);
      ReplaceSelection(hwnd, s, text != nullptr ? text : "", false);
      return 0;
    }
    case EM_LIMITTEXT:
      s->limit = wParam == 0 ? kLargestLimit : std::min(static_cast<size_t>(wParam), kLargestLimit);
      return 0;
    case EM_GETMODIFY:
      return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      s->modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(s->lines.size());
    case EM_LINEINDEX: {
      const int line = static_cast<SHORT>(LOWORD(wParam));
      const size_t index = line < 0 ? EditLineOf(s->lines, s->caret) : static_cast<size_t>(line);
      return index < s->lines.size() ? static_cast<LRESULT>(s->lines[index].start) : -1;
    }
    case EM_LINELENGTH: {
      const EditLine& line = s->lines[LineArgument(*s, wParam)];
      return static_cast<LRESULT>(line.end - line.start);
    }
    case EM_LINEFROMCHAR:
      return static_cast<LRESULT>(LineArgument(*s, wParam));
    case EM_GETLINE:
      return GetLine(*s, MultiLine(hwnd) ? wParam : 0, lParam);
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(s->firstLine);
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(hwnd);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      return TRUE;
    }
    case EM_GETRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = FormatRect(hwnd, *s);
      return 0;
    case EM_LINESCROLL: {
      if (!MultiLine(hwnd)) return FALSE;
      const long lines = static_cast<SHORT>(LOWORD(lParam));
      const long chars = static_cast<SHORT>(HIWORD(lParam));
      s->firstLine = static_cast<size_t>(
          std::clamp(static_cast<long>(s->firstLine) + lines, 0L, static_cast<long>(s->lines.size()) - 1));
      if (!Wraps(hwnd)) s->xOffset = std::max(0, s->xOffset + static_cast<int>(chars) * s->metrics.widths['x']);
      InvalidateRect(hwnd, nullptr, FALSE);
      PlaceCaret(hwnd, *s);
      return TRUE;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    EditState* s = States().Create(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) s->text = cs->lpszName;
    LoadMetrics(*s);
    Relayout(hwnd, *s);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  EditState* s = States().Get(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  return Proc(hwnd, message, wParam, lParam, s);
}
