// The scroll bar's fixed geometry and the arithmetic that ties the tack to the list: tack
// height and place from the item total, top and page, the top a dragged tack stands for, and
// the paging steps. Pure functions, no windows.
//
// All values are 16-bit as the clients pass them; products are taken in 32 bits. A total of
// 0 is taken as 1 (an empty list), so that no division is ever by zero, and a list that fits
// in one page (page >= total) has nothing to scroll: its last top is 0.
#pragma once

#include "win_types.h"

// Pixels, relative to the bar window.
#define SBO_BAR_WIDTH 21
#define SBO_BAR_HEIGHT 201
#define SBO_ARROW_X 2
#define SBO_ARROW_SIZE 17
#define SBO_UP_ARROW_Y 2
#define SBO_DOWN_ARROW_Y 19
#define SBO_DOWN_ZONE_TOP 19  // a press above this row is on the up arrow
#define SBO_TRACK_X 2
#define SBO_TRACK_TOP 36  // the first row of the track; presses from here on are on it
#define SBO_TRACK_HEIGHT 163
#define SBO_TRACK_END 199  // SBO_TRACK_TOP + SBO_TRACK_HEIGHT: one past the track's last row
#define SBO_TACK_X 2
#define SBO_TACK_WIDTH 17
#define SBO_TACK_MIN_HEIGHT 17
#define SBO_TACK_CAP_HEIGHT 5  // rows of the top and of the bottom piece; the middle piece is 1

// page x 163 / total, kept within 17 and 163.
WORD SboTackHeight(WORD total, WORD page);
// Whether the tack is shorter than the track: there is something to scroll.
BOOL SboTackActive(WORD tackHeight);
// The top of the last page: total - page, or 0 when the list fits in one page.
WORD SboLastTop(WORD total, WORD page);
// The tack's y for `top`: 36 when the list fits; otherwise 36 + (163 - h) x top / (total -
// page), a top beyond the last page counting as the last page (the tack never leaves the
// track).
WORD SboTackY(WORD total, WORD top, WORD page, WORD tackHeight);
// The top a tack dragged to `tackY` stands for: (total - page) x (y - 36) / (163 - h),
// truncated; y is taken within the track first. 0 when the list fits.
WORD SboTopFromTackY(WORD total, WORD page, WORD tackHeight, WORD tackY);
// One page up or down: page - 1 items (at least one, so that every step moves), up to 0 and
// down to the last top.
WORD SboPageUp(WORD top, WORD page);
WORD SboPageDown(WORD total, WORD top, WORD page);
// The arrows: up while top is not 0; down while the page does not reach the list's end.
BOOL SboUpEnabled(WORD top);
BOOL SboDownEnabled(WORD total, WORD top, WORD page);
