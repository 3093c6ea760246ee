// The icon view's grid arithmetic: rows, first visible rows, hit tests and band cover.
#include "view/vpio_icons.h"

namespace {

constexpr int kHitLeft = 6;
constexpr int kHitRight = 601;
constexpr int kHitTop = 6;
constexpr int kHitBottom = 201;
constexpr int kIconSquare = 35;
// An icon's span inside its cell, both axes, in panel coordinates.
constexpr int kIconSpanFirst = 13;
constexpr int kIconSpanLast = 47;
constexpr WORD kNoScrollEntries = 20;  // entries that fit without scrolling, minus one

int FloorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

// First and last cell whose icon span [first + n*stride, last + n*stride] meets [low, high].
void Cover(int low, int high, int stride, int& first, int& last) {
  first = FloorDiv(low - kIconSpanLast + stride - 1, stride);
  last = FloorDiv(high - kIconSpanFirst, stride);
}

}  // namespace

WORD VpioRowTotal(WORD total) {
  const WORD rows = static_cast<WORD>((total + VPIO_COLUMNS - 1) / VPIO_COLUMNS);
  return rows != 0 ? rows : 1;
}

WORD VpioLastTop(WORD total) {
  const WORD rows = VpioRowTotal(total);
  return rows > VPIO_ROWS ? static_cast<WORD>(rows - VPIO_ROWS) : 0;
}

WORD VpioScrollTopFor(WORD entry, WORD total) {
  if (entry <= kNoScrollEntries) return 0;
  const WORD byEntry = static_cast<WORD>(entry / VPIO_COLUMNS - 1);
  const WORD last = VpioLastTop(total);
  return byEntry < last ? byEntry : last;
}

WORD VpioCapTop(WORD requested, WORD total) {
  if (total <= kNoScrollEntries) return 0;
  const WORD last = VpioLastTop(total);
  return requested < last ? requested : last;
}

VpioHit VpioHitTest(int x, int y) {
  VpioHit hit{FALSE, FALSE, -1, -1};
  if (x < kHitLeft || x > kHitRight || y < kHitTop || y > kHitBottom) return hit;
  const int column = (x - kHitLeft) / VPIO_CELL_WIDTH;
  const int row = (y - kHitTop) / VPIO_CELL_HEIGHT;
  if (column >= VPIO_COLUMNS || row >= VPIO_ROWS) return hit;
  hit.inCell = TRUE;
  hit.column = column;
  hit.row = row;
  hit.onIcon =
      x - kHitLeft - column * VPIO_CELL_WIDTH < kIconSquare && y - kHitTop - row * VPIO_CELL_HEIGHT < kIconSquare;
  return hit;
}

VpioBandCells VpioBandCover(int x1, int y1, WORD top1, int x2, int y2, WORD top2) {
  // Panel coordinates, y counted from the directory's first row.
  const int ax = x1 + VPIO_WINDOW_X;
  const int bx = x2 + VPIO_WINDOW_X;
  const int ay = y1 + VPIO_WINDOW_Y + top1 * VPIO_CELL_HEIGHT;
  const int by = y2 + VPIO_WINDOW_Y + top2 * VPIO_CELL_HEIGHT;
  VpioBandCells cells{};
  Cover(ax < bx ? ax : bx, ax < bx ? bx : ax, VPIO_CELL_WIDTH, cells.firstColumn, cells.lastColumn);
  Cover(ay < by ? ay : by, ay < by ? by : ay, VPIO_CELL_HEIGHT, cells.firstRow, cells.lastRow);
  if (cells.firstColumn < 0) cells.firstColumn = 0;
  if (cells.lastColumn > VPIO_COLUMNS - 1) cells.lastColumn = VPIO_COLUMNS - 1;
  if (cells.firstRow < 0) cells.firstRow = 0;
  return cells;
}
