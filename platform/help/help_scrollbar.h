// The help engine's vertical scroll bar, drawn by its windows in their own client area: an
// arrow box at each end and a thumb whose size and place show the part in view. Units are
// the caller's (pixels of a topic, items of a list).
#pragma once

#include "win_types.h"

enum class HelpScrollPart { None, Up, Down, PageUp, PageDown, Thumb };

struct HelpScrollBar {
  RECT bar{}, up{}, down{}, thumb{};
  int total = 0;     // units in all
  int shown = 0;     // units in view
  int position = 0;  // the first unit in view, 0 to total - shown
};

// The bar in `bar` (client coordinates) for `shown` of `total` units from `position`.
HelpScrollBar HelpScrollLayout(const RECT& bar, int total, int shown, int position);

void HelpScrollPaint(HDC dc, const HelpScrollBar& bar);

// The part of the bar at `p`, None outside it.
HelpScrollPart HelpScrollHit(const HelpScrollBar& bar, POINT p);

// The position that puts the thumb's top at `thumbTop` (while it is dragged).
int HelpScrollPositionFor(const HelpScrollBar& bar, int thumbTop);
