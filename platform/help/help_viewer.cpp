// The help viewer's window and task (see help_viewer.h).
#include "help/help_viewer.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "help/help_layout.h"
#include "help/help_list.h"
#include "help/help_scrollbar.h"
#include "help/help_search.h"
#include "kernel/task.h"
#include "user/user_message.h"
#include "user/user_syscolor.h"
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

constexpr char kViewerClass[] = "BrightfellHelpViewer";
// Posted by HelpViewerShowTopic, which may run in another task, so that the topic changes in the
// viewer's own task.
constexpr UINT kShowTopicMessage = WM_USER + 1;  // wParam: topic index

// The button bar along the top of the client area.
constexpr int kBarHeight = 32;
constexpr int kButtonTop = 4;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 4;
// The topic's title below it, then the text.
constexpr int kTitleHeight = 26;
constexpr int kTextMargin = 8;  // pixels round the text, inside its area
constexpr COLORREF kLinkColour = RGB(0, 128, 0);
constexpr COLORREF kHeadingColour = RGB(0, 0, 128);

// The values are also the buttons' child window ids, so WM_COMMAND and the Alt keys lead to the
// same cases in Command.
enum ButtonId : int { kContents = 1, kSearch, kBack, kPrevious, kNext };

struct BarButton {
  ButtonId id;
  const char* text;
  int width;
  char key;  // the underlined letter Alt pushes it with; 0: none
};

// In order from left to right. The last two have no underlined letter; Alt with their own sign
// works them.
constexpr BarButton kBarButtons[] = {
    {kContents, "&Contents", 84, 'c'}, {kSearch, "&Search", 72, 's'}, {kBack, "&Back", 60, 'b'},
    {kPrevious, "<<", 36, '<'},        {kNext, ">>", 36, '>'},
};

// The state of one viewer window, shared by Viewers(), the viewer task and the window procedure
// while it handles a message. `topic` always lies within the file's topics. `layout` belongs to
// `topic` and is current only after EnsureLayout; whatever changes the topic or the window's size
// sets layoutWidth to -1.
struct Viewer {
  HWND hwnd = 0;
  // The task whose viewers HelpViewerCloseOwnedBy closes.
  HTASK owner = 0;
  std::string dosPath;
  std::shared_ptr<const HelpFile> file;
  std::vector<HelpKeyword> keywords;
  int topic = 0;
  std::vector<int> history;  // topics Back returns to, the latest last
  HelpLayout layout;
  int layoutWidth = -1;  // the width `layout` was made for; -1: to be made
  int scroll = 0;        // pixels of the topic above the text area
  int focusLink = -1;    // the link Tab picked, -1 for none
  HelpScrollPart held = HelpScrollPart::None;
  int thumbGrab = 0;  // pixels from the thumb's top to where it was grabbed
  HWND search = 0;    // the search box while it is up
};

// Every open viewer; used only by tasks holding the session lock.
std::vector<std::shared_ptr<Viewer>>& Viewers() {
  static auto* viewers = new std::vector<std::shared_ptr<Viewer>>();
  return *viewers;
}

// Returns a share, not a plain pointer, so that the viewer outlives its removal from the list in
// WM_DESTROY while a message is still being handled.
std::shared_ptr<Viewer> ViewerOf(HWND hwnd) {
  for (auto& v : Viewers())
    if (v->hwnd == hwnd) return v;
  return nullptr;
}

// The area of the topic's text (client coordinates), scroll bar included.
RECT TextArea(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  // 32 + 26 + 1 = 59: the extra pixel is the rule Paint draws below the title. The minimum keeps
  // the area from turning inside out in a very low window.
  client.top = std::min(client.bottom, static_cast<LONG>(kBarHeight + kTitleHeight + 1));
  return client;
}

int ScrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// Measures with the same font that Paint selects; with another one the runs, underlines and link
// boxes would not match the drawn text.
void MakeLayout(HWND hwnd, Viewer& v, int width) {
  HDC dc = GetDC(hwnd);
  const HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  v.layout = HelpLayoutTopic(dc, v.file->topics[static_cast<size_t>(v.topic)], width);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  v.layoutWidth = width;
}

// Lays the topic out for the window's width: without a scroll bar when it fits, else
// narrower beside one. True when a scroll bar is shown.
bool EnsureLayout(HWND hwnd, Viewer& v) {
  const RECT area = TextArea(hwnd);
  // An area 400 wide leaves 384 for the text, or 368 beside a scroll bar of 16.
  const int full = std::max(1, static_cast<int>(area.right - area.left) - 2 * kTextMargin);
  const int areaHeight = area.bottom - area.top - 2 * kTextMargin;
  // A layout made for either width is kept, so calling this before each paint or scroll costs
  // little. Topics too tall at full width are wrapped again for the narrower one.
  if (v.layoutWidth != full && v.layoutWidth != full - ScrollBarWidth()) MakeLayout(hwnd, v, full);
  if (v.layoutWidth == full && v.layout.height > areaHeight) MakeLayout(hwnd, v, std::max(1, full - ScrollBarWidth()));
  // The width itself records whether there is a bar: anything but the full width means the text
  // was wrapped beside one.
  return v.layoutWidth != full;
}

// Reads the layout as it stands, so EnsureLayout has to come first. The margins above and below
// scroll with the text: a topic 500 high in an area of 300 gives 500 + 16 - 300 = 216.
int MaxScroll(HWND hwnd, const Viewer& v) {
  const RECT area = TextArea(hwnd);
  return std::max(0, v.layout.height + 2 * kTextMargin - static_cast<int>(area.bottom - area.top));
}

// The one way in for keys, arrows and dragging. It clamps, so callers may pass positions beyond
// either end, and does not repaint when nothing moves.
void ScrollTo(HWND hwnd, Viewer& v, int scroll) {
  EnsureLayout(hwnd, v);
  scroll = std::clamp(scroll, 0, MaxScroll(hwnd, v));
  if (scroll == v.scroll) return;
  v.scroll = scroll;
  RECT area = TextArea(hwnd);
  InvalidateRect(hwnd, &area, FALSE);
}

// Uses the same total as MaxScroll, margins included, so the thumb reaches the end of its track
// just when the text reaches its end.
HelpScrollBar ScrollBarOf(HWND hwnd, const Viewer& v) {
  const RECT area = TextArea(hwnd);
  const RECT bar{area.right - ScrollBarWidth(), area.top, area.right, area.bottom};
  return HelpScrollLayout(bar, v.layout.height + 2 * kTextMargin, area.bottom - area.top, v.scroll);
}

void FillSys(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, UserSysColorBrush(colour)); }

// Draws the part of the topic in view, clipped to the text area, then the scroll bar. It expects
// Paint to have selected the font and the transparent background.
void PaintText(HDC dc, HWND hwnd, Viewer& v) {
  const bool bar = EnsureLayout(hwnd, v);
  RECT area = TextArea(hwnd);
  RECT text = area;
  if (bar) text.right -= ScrollBarWidth();
  FillSys(dc, text, COLOR_WINDOW);
  // Saved so that the clipping can be undone before the bar is drawn, which lies outside the
  // clipped area.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
  const int left = text.left + kTextMargin;
  // Where the topic's y 0 falls in the window; above the area once the text is scrolled past its
  // margin.
  const int top = text.top + kTextMargin - v.scroll;
  // The runs stand in the order of their lines: from the first line that shows on.
  const auto first = std::lower_bound(v.layout.runs.begin(), v.layout.runs.end(), v.scroll - kTextMargin,
                                      [&](const HelpRun& run, int y) { return run.y + v.layout.lineHeight < y; });
  // The search before this skips lines that end above the area, and the loop stops at the first
  // one below it, so painting a long topic costs only what shows.
  for (auto run = first; run != v.layout.runs.end() && top + run->y < text.bottom; ++run) {
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    if (run->link >= 0)
      colour = kLinkColour;
    else if (run->style == HelpParagraphStyle::Heading)
      colour = kHeadingColour;
    SetTextColor(dc, colour);
    TextOut(dc, left + run->x, top + run->y, run->text.c_str(), static_cast<int>(run->text.size()));
    if (run->link >= 0) {
      // Links are underlined, a solid line below the text as the jumps of help files were.
      const int y = top + run->y + v.layout.lineHeight - 2;
      HPEN pen = CreatePen(PS_SOLID, 1, kLinkColour);
      const HGDIOBJ oldPen = SelectObject(dc, pen);
      MoveTo(dc, left + run->x, y);
      LineTo(dc, left + run->x + run->width, y);
      // A pen must not be deleted while it is selected, so the old one goes back first.
      SelectObject(dc, oldPen);
      DeleteObject(pen);
    }
  }
  if (v.focusLink >= 0 && static_cast<size_t>(v.focusLink) < v.layout.links.size()) {
    // Copies the box, because it is moved to window coordinates here while the layout must keep
    // its topic coordinates.
    for (RECT box : v.layout.links[static_cast<size_t>(v.focusLink)].boxes) {
      OffsetRect(&box, left, top);
      InflateRect(&box, 1, 0);
      DrawFocusRect(dc, &box);
    }
  }
  RestoreDC(dc, saved);
  if (bar) HelpScrollPaint(dc, ScrollBarOf(hwnd, v));
}

// Paints the button bar, the title and the text so that together they cover the client area.
// WM_ERASEBKGND relies on this: nothing else clears the background.
void Paint(HWND hwnd, Viewer& v) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  RECT bar{0, 0, client.right, std::min(client.bottom, static_cast<LONG>(kBarHeight))};
  FillSys(dc, bar, COLOR_BTNFACE);
  // The bar's bottom row of pixels, as a shadow.
  RECT line{0, bar.bottom - 1, client.right, bar.bottom};
  FillSys(dc, line, COLOR_BTNSHADOW);
  RECT title{0, bar.bottom, client.right, std::min(client.bottom, static_cast<LONG>(kBarHeight + kTitleHeight))};
  FillSys(dc, title, COLOR_WINDOW);
  const std::string& name = v.file->topics[static_cast<size_t>(v.topic)].title;
  SetTextColor(dc, kHeadingColour);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // Centres the title in its strip: a font 16 high starts (26 - 16) / 2 = 5 pixels down.
  TextOut(dc, kTextMargin, title.top + (kTitleHeight - metrics.tmHeight) / 2, name.c_str(),
          static_cast<int>(name.size()));
  // This is the row that TextArea leaves free above the text.
  line = {0, title.bottom, client.right, title.bottom + 1};
  FillSys(dc, line, COLOR_WINDOWFRAME);
  PaintText(dc, hwnd, v);
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &paint);
}

// Has to run after each change of the topic or the history; Show does it. The Alt keys also ask
// whether a button is enabled, so they follow this state.
void UpdateButtons(HWND hwnd, const Viewer& v) {
  const int last = static_cast<int>(v.file->topics.size()) - 1;
  EnableWindow(GetDlgItem(hwnd, kBack), !v.history.empty());
  EnableWindow(GetDlgItem(hwnd, kPrevious), v.topic > 0);
  EnableWindow(GetDlgItem(hwnd, kNext), v.topic < last);
}

// Every change of topic in an open viewer comes through here. The index is clamped, so Previous
// and Next may pass one beyond the end. The old topic goes onto the history only when it differs,
// so jumping to the topic already shown adds no step for Back.
void Show(HWND hwnd, Viewer& v, int topic, bool remember) {
  topic = std::clamp(topic, 0, static_cast<int>(v.file->topics.size()) - 1);
  if (remember && topic != v.topic) v.history.push_back(v.topic);
  v.topic = topic;
  v.scroll = 0;
  v.focusLink = -1;
  // The layout still holds the old topic; this makes the next EnsureLayout build the new one.
  v.layoutWidth = -1;
  UpdateButtons(hwnd, v);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Shows the topic without remembering the one it leaves, otherwise a second Back would return to
// that one and the two would alternate.
void Back(HWND hwnd, Viewer& v) {
  if (v.history.empty()) return;
  const int topic = v.history.back();
  v.history.pop_back();
  Show(hwnd, v, topic, false);
}

// Moves the Tab pick to the next (or previous) link that has a place, scrolled into view.
void PickLink(HWND hwnd, Viewer& v, bool forward) {
  EnsureLayout(hwnd, v);
  const int count = static_cast<int>(v.layout.links.size());
  // At most one round over the links. With no links the loop does not run, and when no link has a
  // box the pick stays as it was.
  for (int step = 1; step <= count; ++step) {
    // With nothing picked, starting just outside the range makes the first step land on link 0
    // going forward or on the last one going back.
    const int start = v.focusLink < 0 ? (forward ? -1 : count) : v.focusLink;
    // The second modulo mends the negative remainder: going back from link 0 of 3 gives ((0 - 1) %
    // 3 + 3) % 3 = 2.
    const int candidate = ((start + (forward ? step : -step)) % count + count) % count;
    const HelpLink& link = v.layout.links[static_cast<size_t>(candidate)];
    // A link of nothing but blanks has no box to outline, so it is passed over.
    if (link.boxes.empty()) continue;
    v.focusLink = candidate;
    const RECT area = TextArea(hwnd);
    const int shown = area.bottom - area.top - 2 * kTextMargin;
    // The link may cover several lines, so its first and last box give the span to bring into
    // view.
    const int top = link.boxes.front().top;
    const int bottom = link.boxes.back().bottom;
    if (top < v.scroll)
      v.scroll = top;
    else if (bottom > v.scroll + shown)
      v.scroll = std::min(top, bottom - shown);
    // A link below the view scrolls up just until its end shows: in 200 visible pixels, one from
    // 300 to 316 gives min(300, 116) = 116. If it is taller than the view, its top wins.
    v.scroll = std::clamp(v.scroll, 0, MaxScroll(hwnd, v));
    RECT text = TextArea(hwnd);
    InvalidateRect(hwnd, &text, FALSE);
    return;
  }
}

// Does nothing for -1, so callers can pass a click that hit no link or a Tab pick that was not
// made.
void Follow(HWND hwnd, Viewer& v, int link) {
  if (link < 0 || static_cast<size_t>(link) >= v.layout.links.size()) return;
  Show(hwnd, v, v.layout.links[static_cast<size_t>(link)].target, true);
}

// The box is modal but the viewer's messages go on being handled meanwhile, so the window may be
// gone when it returns. `v` itself stays alive through the share held by ViewerProc.
void RunSearch(HWND hwnd, Viewer& v) {
  // One box at a time: v.search is set by the box while it is up.
  if (v.search != 0) return;
  const std::shared_ptr<const HelpFile> file = v.file;  // the viewer may go while the box is up
  const int topic = HelpSearchRun(hwnd, *file, v.keywords, &v.search);
  v.search = 0;
  // -1 means cancelled, and a viewer closed in the meantime has nothing left to show the topic in.
  if (topic >= 0 && IsWindow(hwnd)) Show(hwnd, v, topic, true);
}

// Carries out a button, whether it was clicked or pushed with its Alt letter. Unknown ids return
// without touching the focus.
void Command(HWND hwnd, Viewer& v, int id) {
  switch (id) {
    case kContents:
      Show(hwnd, v, v.file->contents, true);
      break;
    case kSearch:
      RunSearch(hwnd, v);
      break;
    case kBack:
      Back(hwnd, v);
      break;
    case kPrevious:
      Show(hwnd, v, v.topic - 1, true);
      break;
    case kNext:
      Show(hwnd, v, v.topic + 1, true);
      break;
    default:
      return;
  }
  // The keys go on working the topic, not the button that was clicked.
  if (IsWindow(hwnd)) SetFocus(hwnd);
}

void ScrollBy(HWND hwnd, Viewer& v, HelpScrollPart part) {
  const RECT area = TextArea(hwnd);
  // A page is one line less than the area, so a line of the old view stays for the reader: 300
  // pixels with lines of 16 move 284. At least one line, however low the window.
  const int page = std::max(v.layout.lineHeight, static_cast<int>(area.bottom - area.top) - v.layout.lineHeight);
  switch (part) {
    case HelpScrollPart::Up:
      ScrollTo(hwnd, v, v.scroll - v.layout.lineHeight);
      break;
    case HelpScrollPart::Down:
      ScrollTo(hwnd, v, v.scroll + v.layout.lineHeight);
      break;
    case HelpScrollPart::PageUp:
      ScrollTo(hwnd, v, v.scroll - page);
      break;
    case HelpScrollPart::PageDown:
      ScrollTo(hwnd, v, v.scroll + page);
      break;
    default:
      break;
  }
}

// Takes off the distance from the thumb's top to the grab, so the thumb keeps its place under the
// mouse.
void DragThumb(HWND hwnd, Viewer& v, int y) {
  ScrollTo(hwnd, v, HelpScrollPositionFor(ScrollBarOf(hwnd, v), y - v.thumbGrab));
}

// Takes the focus, then tries the scroll bar, then the links. EnsureLayout comes first, because
// both tests need a layout that matches the window.
void LeftButtonDown(HWND hwnd, Viewer& v, POINT p) {
  SetFocus(hwnd);
  const bool bar = EnsureLayout(hwnd, v);
  if (bar) {
    const HelpScrollBar scrollBar = ScrollBarOf(hwnd, v);
    const HelpScrollPart part = HelpScrollHit(scrollBar, p);
    if (part != HelpScrollPart::None) {
      if (part == HelpScrollPart::Thumb)
        v.thumbGrab = p.y - scrollBar.thumb.top;
      else
        ScrollBy(hwnd, v, part);
      // Any part is held until the button comes up, but only the thumb answers mouse moves; arrows
      // and track act once for each press.
      v.held = part;
      SetCapture(hwnd);
      return;
    }
  }
  const RECT area = TextArea(hwnd);
  if (!PtInRect(&area, p)) return;
  // Undoes the offsets PaintText adds: a click at y 100, with the area at 59 and 50 pixels
  // scrolled away, is 100 - 59 - 8 + 50 = 83 in the topic.
  const int link = HelpLayoutLinkAt(v.layout, p.x - area.left - kTextMargin, p.y - area.top - kTextMargin + v.scroll);
  Follow(hwnd, v, link);
}

// Returns false for keys it does not use, so that ViewerProc hands them to the default procedure.
bool Keys(HWND hwnd, Viewer& v, WPARAM key) {
  const RECT area = TextArea(hwnd);
  const int page = std::max(v.layout.lineHeight, static_cast<int>(area.bottom - area.top) - v.layout.lineHeight);
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_UP:
      ScrollTo(hwnd, v, v.scroll - v.layout.lineHeight);
      return true;
    case VK_DOWN:
      ScrollTo(hwnd, v, v.scroll + v.layout.lineHeight);
      return true;
    case VK_PRIOR:
      ScrollTo(hwnd, v, v.scroll - page);
      return true;
    case VK_NEXT:
      ScrollTo(hwnd, v, v.scroll + page);
      return true;
    case VK_HOME:
      ScrollTo(hwnd, v, 0);
      return true;
    case VK_END:
      ScrollTo(hwnd, v, MaxScroll(hwnd, v));
      return true;
    case VK_TAB:
      PickLink(hwnd, v, !shift);
      return true;
    case VK_RETURN:
      Follow(hwnd, v, v.focusLink);
      return true;
    case VK_BACK:
      Back(hwnd, v);
      return true;
    case VK_ESCAPE:
      // Goes through WM_CLOSE like the window's own close command, which deals with an open search
      // box first.
      PostMessage(hwnd, WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Held until the message is done: WM_DESTROY drops the list's share while `v` is still in use.
  std::shared_ptr<Viewer> viewer = ViewerOf(hwnd);
  if (viewer == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  Viewer& v = *viewer;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole client area
    case WM_PAINT:
      Paint(hwnd, v);
      return 0;
    case WM_SIZE:
      // Another width wraps the lines elsewhere, so the old scroll position would point at other
      // text; the topic starts again from its top.
      v.layoutWidth = -1;
      v.scroll = 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_COMMAND:
      Command(hwnd, v, static_cast<int>(wParam));
      return 0;
    case kShowTopicMessage:
      Show(hwnd, v, static_cast<int>(wParam), true);
      return 0;
    case WM_KEYDOWN:
      if (Keys(hwnd, v, wParam)) return 0;
      break;
    case WM_SYSCHAR: {
      // Lower case, to match the letters in kBarButtons with Caps Lock or Shift as well.
      const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(wParam)));
      for (const BarButton& b : kBarButtons)
        if (b.key == key && IsWindowEnabled(GetDlgItem(hwnd, b.id))) {
          Command(hwnd, v, b.id);
          return 0;
        }
      // Letters without an enabled button go to the default procedure, which keeps the system's
      // own Alt keys working.
      break;
    }
    case WM_LBUTTONDOWN:
    // A quick second press comes as a double click; treated like the first, it keeps fast clicks
    // on the scroll arrows counting.
    case WM_LBUTTONDBLCLK:
      LeftButtonDown(hwnd, v, {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
      return 0;
    case WM_MOUSEMOVE:
      // The mouse is captured while the thumb is held, so y may be negative above the window and
      // is read as signed.
      if (v.held == HelpScrollPart::Thumb) DragThumb(hwnd, v, static_cast<SHORT>(HIWORD(lParam)));
      return 0;
    case WM_LBUTTONUP:
      if (v.held != HelpScrollPart::None) {
        v.held = HelpScrollPart::None;
        ReleaseCapture();
      }
      return 0;
    case WM_CLOSE:
      if (v.search != 0) {
        // The search box goes first; the window closes once its loop has ended.
        EndDialog(v.search, -1);
        // If the box is still there when this message arrives, the same steps are taken again.
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_DESTROY:
      // From here ViewerOf no longer finds this window, so its remaining messages get the default
      // handling.
      std::erase(Viewers(), viewer);
      // Makes GetMessage in RunViewer return 0, which ends the viewer's task.
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The class may already be there from an earlier viewer; registering it again would fail, so an
// existing one counts as success.
bool RegisterViewerClass() {
  WNDCLASS existing;
  if (GetClassInfo(0, kViewerClass, &existing)) return true;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = ViewerProc;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kViewerClass;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  return RegisterClass(&wc) != 0;
}

std::string Caption(const Viewer& v) {
  if (!v.file->title.empty()) return v.file->title;
  // The file's name without its directories: "C:\HELP\GAME.HLP" gives "Help - GAME.HLP". Without a
  // backslash rfind gives npos, and adding 1 wraps to 0, so the whole path is used.
  return "Help - " + v.dosPath.substr(v.dosPath.rfind('\\') + 1);
}

void MakeButtons(HWND hwnd) {
  // The buttons follow one another with a gap before each: the first three start at 4, 92 and 168.
  int x = kButtonGap;
  for (const BarButton& b : kBarButtons) {
    CreateWindow("BUTTON", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, kButtonTop, b.width, kButtonHeight, hwnd,
                 static_cast<HMENU>(b.id), 0, nullptr);
    x += b.width + kButtonGap;
  }
}

// The viewer task: its window and message loop, until the window goes.
int RunViewer(std::shared_ptr<Viewer> viewer, std::shared_ptr<std::atomic<bool>> ready) {
  HWND hwnd = 0;
  if (RegisterViewerClass() && HelpListRegister()) {
    // Entered with hwnd still 0, which HelpViewerFind and HelpViewerCloseOwnedBy pass over.
    Viewers().push_back(viewer);
    hwnd = CreateWindow(kViewerClass, Caption(*viewer).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kHelpViewerLeft,
                        kHelpViewerTop, kHelpViewerWidth, kHelpViewerHeight, 0, 0, 0, nullptr);
  }
  if (hwnd == 0) {
    std::erase(Viewers(), viewer);
    // Failure must raise the flag too, since HelpViewerOpen waits for it; hwnd is still 0, and
    // that tells it the window was not made.
    ready->store(true);
    SessionWake();
    return 1;
  }
  // The procedure finds the viewer by its window from here on; messages before CreateWindow
  // returned went to the default procedure.
  viewer->hwnd = hwnd;
  MakeButtons(hwnd);
  UpdateButtons(hwnd, *viewer);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetFocus(hwnd);
  // Raised after viewer->hwnd is set, because HelpViewerOpen reads the handle once it sees the
  // flag. The wake comes after the flag, so the woken task finds it raised.
  ready->store(true);
  SessionWake();
  UpdateWindow(hwnd);
  MSG msg;
  // Runs until WM_DESTROY posts the quit message.
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

}  // namespace

// Compares the path exactly, case included, so callers must give the same spelling each time to
// find an open viewer.
HWND HelpViewerFind(const std::string& dosPath) {
  for (auto& v : Viewers())
    if (v->dosPath == dosPath && v->hwnd != 0 && IsWindow(v->hwnd)) return v->hwnd;
  return 0;
}

// Starts a task for the viewer and returns once its window exists or has failed. Needs a file with
// at least one topic, which HelpFileParse ensures; the topic index is clamped to the file.
bool HelpViewerOpen(const std::string& dosPath, std::shared_ptr<const HelpFile> file, int topic, HTASK owner) {
  auto viewer = std::make_shared<Viewer>();
  viewer->dosPath = dosPath;
  viewer->owner = owner;
  // Must come before the next line, which moves `file` away.
  viewer->keywords = HelpFileKeywords(*file);
  viewer->file = std::move(file);
  viewer->topic = std::clamp(topic, 0, static_cast<int>(viewer->file->topics.size()) - 1);
  // Shared by both tasks, so the flag stays valid whichever of them lets go of it first.
  auto ready = std::make_shared<std::atomic<bool>>(false);
  TaskStartInfo info;
  info.entry = [viewer, ready](HINSTANCE, HINSTANCE, LPSTR, int) { return RunViewer(viewer, ready); };
  const HTASK task = TaskStart(std::move(info));
  if (task == 0) return false;
  // Until the window is there the caller waits, answering what the new window sends it
  // (its activation deactivates the caller's window): a wait that answered nothing would
  // leave both tasks waiting for each other.
  Task* self = TaskCurrent();
  // Also ends when the new task is gone, so a viewer that stopped early does not leave the caller
  // waiting.
  while (!ready->load() && TaskFromHandle(task) != nullptr) {
    // Read before the checks below: a wake that comes between them and the sleep changes the
    // count, and TaskSleep can tell from `seen` that it was missed.
    const uint64_t seen = SessionWakeCount();
    // After answering a message the conditions are looked at afresh, since the answer may have let
    // the viewer finish.
    if (UserHandleIncomingSends(self)) continue;
    if (ready->load()) break;
    TaskSleep(seen, kTaskWaitForever);
  }
  return viewer->hwnd != 0;
}

// Restores and raises the window, then posts the topic; the viewer shows it when it takes the
// message from its queue, and Show clamps the index and remembers the topic left.
void HelpViewerShowTopic(HWND viewer, int topic) {
  ShowWindow(viewer, SW_RESTORE);
  BringWindowToTop(viewer);
  SetActiveWindow(viewer);
  PostMessage(viewer, kShowTopicMessage, static_cast<WPARAM>(topic), 0);
}

void HelpViewerCloseOwnedBy(HTASK owner) {
  // Goes through a copy of the list, so a viewer that removes itself meanwhile cannot upset the
  // loop. Closing is only posted: the windows may still be open when this returns.
  for (auto& v : std::vector<std::shared_ptr<Viewer>>(Viewers()))
    if (v->owner == owner && v->hwnd != 0) PostMessage(v->hwnd, WM_CLOSE, 0, 0);
}
