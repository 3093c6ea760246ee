// Drawing the frame of a window: the 1-pixel border (or the thick dialog and sizing frames),
// the caption bar in the active or inactive colours with its title, the line under it, the
// system-menu box and the minimise and maximise buttons.
#include <algorithm>

#include "user/nonclient.h"
#include "user/user_syscolor.h"
#include "win_font.h"
#include "win_gdi.h"

namespace {

// The bar of the system-menu box: outline, face and shadow, centred in the box.
constexpr int kSysBarWidth = 13;
constexpr int kSysBarHeight = 4;
constexpr int kSysBarShadow = 1;
// Rows of the arrow in a minimise / maximise button (its widest row is 2 x rows - 1).
constexpr int kArrowRows = 4;
// Pixels between the title and the boxes when the title is too wide to centre.
constexpr int kTitleMargin = 2;

bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

void Fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, UserSysColorBrush(color)); }

void Line(HDC dc, int left, int top, int right, int bottom, int color) {
  Fill(dc, RECT{left, top, right, bottom}, color);
}

// A raised (or pressed) button face with the original's 3-D edges.
void ButtonFace(HDC dc, const RECT& r, bool pressed) {
  Fill(dc, r, COLOR_BTNFACE);
  if (pressed) {
    Line(dc, r.left, r.top, r.right, r.top + 1, COLOR_BTNSHADOW);
    Line(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_BTNSHADOW);
    return;
  }
  Line(dc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNHIGHLIGHT);
  Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNHIGHLIGHT);
  Line(dc, r.left, r.bottom - 2, r.right, r.bottom, COLOR_BTNSHADOW);
  Line(dc, r.right - 2, r.top, r.right, r.bottom, COLOR_BTNSHADOW);
  Line(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
}

// A filled arrow of kArrowRows rows with its tip up or down, centred at (cx, top row cy).
void Arrow(HDC dc, int cx, int cy, bool up) {
  for (int row = 0; row < kArrowRows; ++row) {
    const int half = up ? row : kArrowRows - 1 - row;
    Line(dc, cx - half, cy + row, cx + half + 1, cy + row + 1, COLOR_BTNTEXT);
  }
}

void DrawBox(HDC dc, const NonClientLayout& layout, const Window* w, int hit, bool pressed) {
  if (hit == HTSYSMENU) {
    const RECT& r = layout.sysBox;
    if (GdiRectEmpty(r)) return;
    const RECT face{r.left, r.top, r.right - 1, r.bottom};
    Fill(dc, face, COLOR_BTNFACE);
    Line(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_WINDOWFRAME);
    const int x = face.left + (face.right - face.left - kSysBarWidth - kSysBarShadow) / 2;
    const int y = face.top + (face.bottom - face.top - kSysBarHeight - kSysBarShadow) / 2;
    Line(dc, x + kSysBarShadow, y + kSysBarShadow, x + kSysBarWidth + kSysBarShadow, y + kSysBarHeight + kSysBarShadow,
         COLOR_BTNSHADOW);
    Line(dc, x, y, x + kSysBarWidth, y + kSysBarHeight, COLOR_WINDOWFRAME);
    Line(dc, x + 1, y + 1, x + kSysBarWidth - 1, y + kSysBarHeight - 1, COLOR_BTNHIGHLIGHT);
    if (pressed) InvertRect(dc, &face);
    return;
  }
  const RECT& r = hit == HTMINBUTTON ? layout.minBox : layout.maxBox;
  if (GdiRectEmpty(r)) return;
  Line(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_WINDOWFRAME);
  const RECT face{r.left + 1, r.top, r.right, r.bottom};
  ButtonFace(dc, face, pressed);
  const int shift = pressed ? 1 : 0;
  const int cx = (face.left + face.right - 1) / 2 + shift;
  const int middle = (face.top + face.bottom) / 2 + shift;
  if (hit == HTMINBUTTON) {
    Arrow(dc, cx, middle - kArrowRows / 2, false);
  } else if (w->style & WS_MAXIMIZE) {
    Arrow(dc, cx, middle - kArrowRows - 1, true);
    Arrow(dc, cx, middle + 1, false);
  } else {
    Arrow(dc, cx, middle - kArrowRows / 2, true);
  }
}

void DrawCaption(HDC dc, const NonClientLayout& layout, const Window* w, bool active) {
  const RECT& bar = layout.bar;
  Fill(dc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  Line(dc, bar.left, bar.bottom, bar.right, bar.bottom + 1, COLOR_WINDOWFRAME);
  DrawBox(dc, layout, w, HTSYSMENU, false);
  DrawBox(dc, layout, w, HTMINBUTTON, false);
  DrawBox(dc, layout, w, HTMAXBUTTON, false);
  if (w->text.empty() || GdiRectEmpty(layout.title)) return;
  RECT title = layout.title;
  const int saved = SaveDC(dc);
  HRGN clip = CreateRectRgnIndirect(&title);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  SIZE extent{0, 0};
  GetTextExtentPoint(dc, w->text.c_str(), static_cast<int>(w->text.size()), &extent);
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (extent.cx > title.right - title.left) {
    title.left += kTitleMargin;
  } else {
    format |= DT_CENTER;
  }
  DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &title, format);
  RestoreDC(dc, saved);
}

// The frame around the window: one line for a border, for the thick frames an outer line, a
// band in the frame colour and an inner line.
void DrawFrame(HDC dc, const Window* w, int frame, bool active) {
  const int width = w->rect.right - w->rect.left;
  const int height = w->rect.bottom - w->rect.top;
  if (frame <= 0) return;
  const RECT outer{0, 0, width, height};
  FrameRect(dc, &outer, UserSysColorBrush(COLOR_WINDOWFRAME));
  if (frame == 1) return;
  int band = COLOR_WINDOWFRAME;
  if (w->style & WS_THICKFRAME) {
    band = active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
  } else {
    band = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
  }
  for (int i = 1; i < frame - 1; ++i) {
    const RECT ring{i, i, width - i, height - i};
    FrameRect(dc, &ring, UserSysColorBrush(band));
  }
  const RECT inner{frame - 1, frame - 1, width - frame + 1, height - frame + 1};
  FrameRect(dc, &inner, UserSysColorBrush(COLOR_WINDOWFRAME));
}

HDC FrameDc(HWND hwnd, Window** w) {
  *w = UserLiveWindow(hwnd);
  if (*w == nullptr || !UserIsShown(*w) || ((*w)->style & WS_MINIMIZE)) return 0;
  return GetWindowDC(hwnd);
}

}  // namespace

NonClientLayout NonClientLayoutOf(const Window* w) {
  NonClientLayout layout;
  if (w->style & WS_MINIMIZE) return layout;
  const RECT insets = UserFrameInsets(w->style, w->exStyle, false);
  const int width = w->rect.right - w->rect.left;
  layout.frame = insets.left;
  if (!HasCaption(w->style)) return layout;
  const int captionRows = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  const int top = insets.top - captionRows;
  layout.caption = true;
  layout.bar = RECT{layout.frame, top, width - layout.frame, insets.top - 1};
  if (GdiRectEmpty(layout.bar)) return layout;
  const int box = GetSystemMetrics(SM_CXSIZE);
  RECT rest = layout.bar;
  if (w->style & WS_SYSMENU) {
    layout.sysBox = RECT{rest.left, rest.top, std::min(rest.left + box, rest.right), rest.bottom};
    rest.left = layout.sysBox.right;
  }
  if (w->style & WS_MAXIMIZEBOX) {
    layout.maxBox = RECT{std::max(rest.right - box, rest.left), rest.top, rest.right, rest.bottom};
    rest.right = layout.maxBox.left;
  }
  if (w->style & WS_MINIMIZEBOX) {
    layout.minBox = RECT{std::max(rest.right - box, rest.left), rest.top, rest.right, rest.bottom};
    rest.right = layout.minBox.left;
  }
  layout.title = rest;
  return layout;
}

void NonClientPaintFrame(HWND hwnd) {
  Window* w = nullptr;
  HDC dc = FrameDc(hwnd, &w);
  if (dc == 0) return;
  const NonClientLayout layout = NonClientLayoutOf(w);
  const bool active = NonClientIsActive(w);
  DrawFrame(dc, w, layout.frame, active);
  if (layout.caption && !GdiRectEmpty(layout.bar)) DrawCaption(dc, layout, w, active);
  ReleaseDC(hwnd, dc);
}

void NonClientPaintCaption(HWND hwnd) {
  Window* w = nullptr;
  HDC dc = FrameDc(hwnd, &w);
  if (dc == 0) return;
  const NonClientLayout layout = NonClientLayoutOf(w);
  if (layout.caption && !GdiRectEmpty(layout.bar)) DrawCaption(dc, layout, w, NonClientIsActive(w));
  ReleaseDC(hwnd, dc);
}

void NonClientPaintBox(HWND hwnd, int hit, bool pressed) {
  Window* w = nullptr;
  HDC dc = FrameDc(hwnd, &w);
  if (dc == 0) return;
  DrawBox(dc, NonClientLayoutOf(w), w, hit, pressed);
  ReleaseDC(hwnd, dc);
}
