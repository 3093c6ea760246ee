// The group dialog's list: the icon grid drawn off-screen and copied in one piece, the hit
// test of the icon wells, selection with the cursor held in the pressed well, starting an
// item by double click, and scrolling by rows from the scroll bar.
#include "services/bmp_draw.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "icons/ae_launch.h"
#include "shared/hold_gdi.h"
#include "shell/grp_internal.h"
#include "view/sbo_messages.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// The list window's procedure turns messages into changes of the shared GrpMain state and then
// draws from it. A press is hit-tested by GrpItemAt and goes to Select, which redraws just the old
// and the new item, while a scroll changes firstShown and repaints the whole list through an
// off-screen bitmap. GrpItemAt and GrpWellOf map the same grid in opposite directions, both
// counting from firstShown, so they must change together. Both ways of drawing end in DrawItem,
// which relies on its callers to pass an item that is in view.
constexpr COLORREF kWhite = RGB(255, 255, 255);

HBRUSH NavyBrush() { return Fpo().navyBrush != 0 ? Fpo().navyBrush : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }
HBRUSH BlueBrush() { return Fpo().blueBrush != 0 ? Fpo().blueBrush : static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)); }

bool Shown(WORD item, WORD first) {
  return item != GRP_NO_ITEM && item >= first && item < first + GRP_COLUMNS * GRP_ROWS_SHOWN;
}

// Draws one item at its place in `dc` (the list's picture or the window itself).
void DrawItem(HDC dc, WORD item, BOOL highlighted, bool clearing) {
  GrpMain& state = GrpMainState();
  ShellGroupItem& entry = state.list->items[item];
  const POINT well = GrpWellOf(item, state.firstShown);
  // PaintList's picture is already navy, so an unselected item needs no fill there. Drawn straight
  // into the window it does: the blue of an earlier selection reaches GRP_HIGHLIGHT_MARGIN beyond
  // the well and would stay visible.
  if (highlighted || clearing) {
    RECT fill = {well.x - GRP_HIGHLIGHT_MARGIN, well.y - GRP_HIGHLIGHT_MARGIN,
                 well.x + GRP_WELL_SIZE + GRP_HIGHLIGHT_MARGIN, well.y + GRP_WELL_SIZE + GRP_HIGHLIGHT_MARGIN};
    FillRect(dc, &fill, highlighted ? BlueBrush() : NavyBrush());
  }
  if (state.well != 0) LPOBMPDRAWBITMAP(dc, state.well, static_cast<WORD>(well.x), static_cast<WORD>(well.y), SRCCOPY);
  const HICON icon = entry.icon != 0 ? static_cast<HICON>(entry.icon) : state.noIcon;
  if (icon != 0) DrawIcon(dc, well.x + GRP_ICON_INSET, well.y + GRP_ICON_INSET, icon);
  HoldSelection fontHeld(dc, Fpo().normalFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);
  const int length = lstrlen(entry.description);
  // Measured once, with normalFont selected, and kept in the entry; 0 means not yet measured. The
  // label is centred on well.x + GRP_LABEL_OFFSET, so a width of 60 starts it 30 pixels left of
  // that point.
  if (entry.descriptionWidth == 0) {
    SIZE extent{};
    GetTextExtentPoint(dc, entry.description, length, &extent);
    entry.descriptionWidth = static_cast<WORD>(extent.cx);
  }
  TextOut(dc, well.x - entry.descriptionWidth / 2 + GRP_LABEL_OFFSET, well.y + GRP_LABEL_DROP, entry.description,
          length);
}

void PaintList(HWND window) {
  GrpMain& state = GrpMainState();
  HoldPaint dc(window);
  HoldMemoryDC memory(dc);
  const HBITMAP image = CreateCompatibleBitmap(dc, GRP_LIST_IMAGE_WIDTH, GRP_LIST_IMAGE_HEIGHT);
  {
    // The inner block ends this selection before DeleteObject, because GDI does not delete a
    // bitmap that is still selected into a device context.
    HoldSelection imageHeld(memory, image);
    RECT all = {0, 0, GRP_LIST_IMAGE_WIDTH, GRP_LIST_IMAGE_HEIGHT};
    FillRect(memory, &all, NavyBrush());
    const WORD count = state.list->count;
    for (WORD item = state.firstShown; item < count && Shown(item, state.firstShown); ++item)
      DrawItem(memory, item, item == state.selected, false);
    BitBlt(dc, 0, 0, GRP_LIST_IMAGE_WIDTH, GRP_LIST_IMAGE_HEIGHT, memory, 0, 0, SRCCOPY);
  }
  DeleteObject(image);
}

void Select(HWND window, WORD item) {
  GrpMain& state = GrpMainState();
  const WORD previous = state.selected;
  state.selected = item;
  // The cursor stays in the pressed well until the button comes up.
  const POINT well = GrpWellOf(item, state.firstShown);
  POINT corner = well;
  ClientToScreen(window, &corner);
  const RECT hold = {corner.x, corner.y, corner.x + GRP_WELL_SIZE, corner.y + GRP_WELL_SIZE};
  LPORESCLIPCURSOR(&hold);
  state.cursorConfined = TRUE;
  // With nothing selected before, `previous` is GRP_NO_ITEM, and after a scroll it may be out of
  // view; neither has anything to redraw.
  if (Shown(previous, state.firstShown)) GrpRedrawItem(previous, FALSE);
  GrpRedrawItem(item, TRUE);
  GrpButton& options = state.buttons[GRP_BUTTON_OPTIONS];
  if (!options.enabled) {
    options.enabled = TRUE;
    GrpPaintButton(options);
  }
}

void Start(HWND window) {
  GrpMain& state = GrpMainState();
  const ShellGroupItem& item = state.list->items[state.selected];
  LPOAECOMMAND(window, item.command, item.directory, item.show);
  GrpCloseMain();
}

}  // namespace

WORD GrpItemAt(int x, int y, WORD first, WORD count) {
  if (x < 0 || y < 0) return GRP_NO_ITEM;
  const int row = y / GRP_ITEM_STEP_Y;
  // The column is a first guess; the exact edges of the well are tested below, so the gaps between
  // wells give GRP_NO_ITEM.
  const int column = x / GRP_HIT_COLUMN_WIDTH;
  if (row >= GRP_ROWS_SHOWN || column >= GRP_COLUMNS) return GRP_NO_ITEM;
  const int wellTop = GRP_ITEM_STEP_Y * row + GRP_ITEM_FIRST_Y;
  const int wellLeft = GRP_ITEM_STEP_X * column + GRP_ITEM_FIRST_X;
  if (y < wellTop || y > wellTop + GRP_WELL_SIZE || x < wellLeft || x > wellLeft + GRP_WELL_SIZE) return GRP_NO_ITEM;
  // Row 1, column 0 is item first + GRP_COLUMNS. The last row may be partly filled, so a place at
  // or past `count` is no item.
  const int item = first + GRP_COLUMNS * row + column;
  return item < count ? static_cast<WORD>(item) : GRP_NO_ITEM;
}

POINT GrpWellOf(WORD item, WORD first) {
  // `item` must not be below `first`, or the index turns negative and the well lies outside the
  // grid.
  const int index = item - first;
  return POINT{GRP_ITEM_FIRST_X + GRP_ITEM_STEP_X * (index % GRP_COLUMNS),
               GRP_ITEM_FIRST_Y + GRP_ITEM_STEP_Y * (index / GRP_COLUMNS)};
}

void GrpRedrawItem(WORD item, BOOL highlighted) {
  GrpMain& state = GrpMainState();
  if (!Shown(item, state.firstShown) || item >= state.list->count || state.listWindow == 0) return;
  HoldWindowDC dc(state.listWindow);
  DrawItem(dc, item, highlighted, true);
}

void GrpRepaintList(void) {
  const GrpMain& state = GrpMainState();
  if (state.listWindow == 0) return;
  InvalidateRect(state.listWindow, nullptr, FALSE);
  UpdateWindow(state.listWindow);
}

LRESULT CALLBACK GRPLISTBOXWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  GrpMain& state = GrpMainState();
  switch (message) {
    case WM_PAINT:
      PaintList(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      // The coordinates are made signed so that -1 stays negative and is refused, rather than read
      // as 65535.
      const WORD item = GrpItemAt(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)),
                                  state.firstShown, state.list->count);
      if (item != GRP_NO_ITEM && item != state.selected) Select(window, item);
      return 0;
    }
    case WM_LBUTTONUP:
      if (state.cursorConfined) LPORESCLIPCURSOR(nullptr);
      state.cursorConfined = FALSE;
      return 0;
    case WM_LBUTTONDBLCLK: {
      // The first press of a double click arrives as WM_LBUTTONDOWN and selects the item, which is
      // why Start works from state.selected; the hit test here refuses clicks outside the wells.
      const WORD item = GrpItemAt(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)),
                                  state.firstShown, state.list->count);
      if (item != GRP_NO_ITEM && state.selected != GRP_NO_ITEM) Start(window);
      return 0;
    }
    case SBOM_SCROLLTO:
      // wParam is a row, so firstShown stays a multiple of GRP_COLUMNS and items keep their
      // columns. The selection is untouched, even when it scrolls out of view.
      state.firstShown = static_cast<WORD>(GRP_COLUMNS * wParam);
      GrpRepaintList();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
