// The help engine's scroll bar (see help_scrollbar.h), in the look of the push buttons.
#include "help/help_scrollbar.h"

#include <algorithm>

#include "user/user_syscolor.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

void FillSys(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, UserSysColorBrush(colour)); }

// A raised box: face, light top-left, shadow bottom-right, in a black frame.
void DrawRaisedBox(HDC dc, const RECT& r) {
  // The order matters: the face fills the box, the frame goes over its edge, and the shadow comes
  // last and takes the corners it shares with the highlight.
  FillSys(dc, r, COLOR_BTNFACE);
  FrameRect(dc, &r, UserSysColorBrush(COLOR_WINDOWFRAME));
  FillSys(dc, {r.left + 1, r.top + 1, r.right - 1, r.top + 2}, COLOR_BTNHIGHLIGHT);
  FillSys(dc, {r.left + 1, r.top + 1, r.left + 2, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
  FillSys(dc, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
  FillSys(dc, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
}

// A small solid triangle pointing up or down, centred in `r`.
void DrawArrow(HDC dc, const RECT& r, bool up) {
  constexpr int kRows = 4;
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  for (int row = 0; row < kRows; ++row) {
    // Row 0 is the tip, one pixel wide, and row 3 the base, seven wide. An upward arrow is drawn
    // from the tip down, a downward one from the tip up.
    const int y = up ? cy - kRows / 2 + row : cy + kRows / 2 - 1 - row;
    FillSys(dc, {cx - row, y, cx + row + 1, y + 1}, COLOR_BTNTEXT);
  }
}

int Range(const HelpScrollBar& b) { return std::max(0, b.total - b.shown); }

}  // namespace

// Clamps its input first, so total is at least 1 and can be divided by. Example: a bar 16 wide and
// 132 high has a track of 100 between its arrows; 10 of 50 units in view make a thumb of 20, and
// position 20 of at most 40 puts it 40 pixels into the track, at y 56.
HelpScrollBar HelpScrollLayout(const RECT& bar, int total, int shown, int position) {
  HelpScrollBar b;
  b.bar = bar;
  b.total = std::max(1, total);
  b.shown = std::clamp(shown, 1, b.total);
  b.position = std::clamp(position, 0, Range(b));
  const int w = bar.right - bar.left;
  // The arrow boxes are square. In a bar too short for both, the upper one takes its room first
  // and the track shrinks to nothing.
  b.up = {bar.left, bar.top, bar.right, std::min(bar.bottom, bar.top + w)};
  b.down = {bar.left, std::max(b.up.bottom, bar.bottom - w), bar.right, bar.bottom};
  const int track = std::max(0, static_cast<int>(b.down.top - b.up.bottom));
  // In proportion to the part in view, but at least half the bar's width so that it can be
  // grabbed. The lower limit is itself held to the track, as clamp needs its limits in order; long
  // long keeps the product from overflowing.
  const int thumb =
      std::clamp(static_cast<int>(static_cast<long long>(track) * b.shown / b.total), std::min(track, w / 2), track);
  const int range = Range(b);
  const int top =
      b.up.bottom + (range > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * b.position / range) : 0);
  b.thumb = {bar.left, top, bar.right, top + thumb};
  return b;
}

void HelpScrollPaint(HDC dc, const HelpScrollBar& b) {
  FillSys(dc, b.bar, COLOR_SCROLLBAR);
  FrameRect(dc, &b.bar, UserSysColorBrush(COLOR_WINDOWFRAME));
  DrawRaisedBox(dc, b.up);
  DrawArrow(dc, b.up, true);
  DrawRaisedBox(dc, b.down);
  DrawArrow(dc, b.down, false);
  if (b.thumb.bottom > b.thumb.top) DrawRaisedBox(dc, b.thumb);
}

HelpScrollPart HelpScrollHit(const HelpScrollBar& b, POINT p) {
  // What is left after the arrows and the thumb is the track, above or below the thumb.
  if (!PtInRect(&b.bar, p)) return HelpScrollPart::None;
  if (PtInRect(&b.up, p)) return HelpScrollPart::Up;
  if (PtInRect(&b.down, p)) return HelpScrollPart::Down;
  if (PtInRect(&b.thumb, p)) return HelpScrollPart::Thumb;
  return p.y < b.thumb.top ? HelpScrollPart::PageUp : HelpScrollPart::PageDown;
}

// The reverse of the thumb's placing in HelpScrollLayout: in the example there, a top of 56 lies
// 40 into 80 free pixels and gives position 20 of 40. Divisions round down, so a position may come
// back slightly smaller.
int HelpScrollPositionFor(const HelpScrollBar& b, int thumbTop) {
  const int track = (b.down.top - b.up.bottom) - (b.thumb.bottom - b.thumb.top);
  // The thumb fills the track, so there is nothing to scroll and nothing to divide by.
  if (track <= 0) return 0;
  const int at = std::clamp(thumbTop - static_cast<int>(b.up.bottom), 0, track);
  return static_cast<int>(static_cast<long long>(at) * Range(b) / track);
}
