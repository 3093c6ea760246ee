// The list view's drawing: the whole panel and strips of panes through the panel's
// off-screen image, one pane alone through a small memory bitmap, single rows straight into
// the pane window, and the one-row scroll.
#include <cstring>

#include "services/fpo_program.h"
#include "shared/hold_gdi.h"
#include "view/sbo_scrollbar.h"
#include "view/vplbo_internal.h"
#include "view/vpo_draw.h"
#include "view/vpo_internal.h"
#include "win_font.h"
#include "win_user.h"

namespace {

constexpr int kTopBorderHeight = 6;
constexpr int kBottomBorderY = 207;
constexpr int kFrameTop = 6;
constexpr int kFrameBottom = 208;
constexpr int kFrameWhiteBottom = 206;
constexpr int kFrameWidth = 129;
constexpr int kSeparatorDx = 130;
constexpr int kDividerDx = 152;
// As wide as the offset of the divider, so a copied strip stops just before the last pane's
// divider. Panes 1 and 2 give x from 164 to 474, and pane 2's divider starts at 322 + 152 = 474.
constexpr int kStripWidth = 152;
constexpr int kStripHeight = 201;
constexpr int kEmptyFolderDx = 5;
constexpr int kEmptyFolderY = 86;
constexpr int kNameX = 3;
constexpr int kNameGap = 2;  // blank columns between a name and the picture after it
constexpr int kFolderX = 105;
constexpr int kDirectoryNoteX = 87;
constexpr int kPictureDy = 1;
// Two pixels larger each way than the pane window; VplboPaintPaneAlone copies just the window's
// 124 by 195.
constexpr int kAloneWidth = 126;
constexpr int kAloneHeight = 197;
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Draws the frame and fills its inside dark blue, which is why DrawRows can leave unselected rows
// without a background of their own.
void DrawFrame(HDC dc, int x0) {
  VpoLine(dc, kGray, x0 + kFrameWidth, kFrameTop, x0, kFrameTop, x0, kFrameBottom);
  VpoLine(dc, kWhite, x0 + kFrameWidth, kFrameTop + 1, x0 + kFrameWidth, kFrameWhiteBottom, x0, kFrameWhiteBottom);
  const HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
  {
    HoldSelection penHeld(dc, pen);
    // The null brush keeps Rectangle to an outline.
    HoldSelection brushHeld(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, x0 + 1, kFrameTop + 1, x0 + kFrameWidth + 1, kFrameWhiteBottom + 1);
  }
  DeleteObject(pen);
  VpoFill(dc, x0 + 2, kFrameTop + 2, x0 + kFrameWidth, kFrameWhiteBottom, FPO_NAVY_RGB);
}

// One row at (x, y) of `dc`; the background is filled when `fill` or the entry is selected.
void DrawRow(HDC dc, const ListPane& pane, WORD entry, int x, int y, bool fill) {
  const LPFDBINSTANCE instance = pane.link.instance;
  const int height = Vplbo().rowHeight;
  const bool selected = VplboIsSelected(instance, entry) != FALSE;
  if (fill || selected) VpoFill(dc, x, y, x + VPLBO_PANE_WIDTH, y + height, selected ? FPO_BLUE_RGB : FPO_NAVY_RGB);
  char name[FDB_NAME_SIZE] = "";
  LPOFDBGETENTRYNAME(instance, entry, name);
  const bool noted = LPOFDBGETNOTESTATE(instance, entry) != 0;
  const bool directory = VplboIsDirectory(instance, entry) != FALSE;
  // The name ends before the row's first picture, or with the pane.
  const int nameRight = directory && noted ? kDirectoryNoteX : directory || noted ? kFolderX : VPLBO_PANE_WIDTH;
  {
    HoldSelection font(dc, Fpo().boldFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    VpoDrawName(dc, name, x + kNameX, y, x + nameRight - kNameGap);
  }
  if (directory) {
    const bool open = pane.link.openEntry == static_cast<SHORT>(entry);
    // An open folder shows the open picture whether or not it is selected; the selection decides
    // between the two closed ones.
    VpoDrawPicture(dc,
                   open       ? "VPOSFOLDEROPENON"
                   : selected ? "VPOSFOLDERCLOSEON"
                              : "VPOSFOLDERCLOSEOFF",
                   x + kFolderX, y + kPictureDy);
    if (noted)
      VpoDrawPicture(dc, selected && !open ? "VPOSFANOTEON" : "VPOSFANOTEOF", x + kDirectoryNoteX, y + kPictureDy);
  } else if (noted) {
    // A file has no folder picture, so its note takes the folder's column.
    VpoDrawPicture(dc, selected ? "VPOSFANOTEON" : "VPOSFANOTEOF", x + kFolderX, y + kPictureDy);
  }
}

int VisibleRows(const VpoLinkState& link) {
  // A top at or past the total gives no rows, which also keeps the subtraction below positive.
  // With 40 entries and top 30 the result is 10.
  if (link.total <= link.top) return 0;
  const int rows = link.total - link.top;
  return rows < VPLBO_ROWS ? rows : VPLBO_ROWS;
}

// The rows of a pane drawn over a dark blue pane whose window's corner is (x, y).
void DrawRows(HDC dc, const ListPane& pane, int x, int y) {
  for (int row = 0; row < VisibleRows(pane.link); ++row)
    DrawRow(dc, pane, static_cast<WORD>(pane.link.top + row), x, y + row * Vplbo().rowHeight, false);
}

// Draws one pane in panel coordinates. A pane without an instance gets an empty frame, while an
// open directory with no entries gets the empty-folder picture; the scroll bar is painted into the
// same device context, so it arrives with the rest.
void DrawPane(HDC dc, int index, bool withDivider) {
  const ListPane& pane = Vplbo().panes[index];
  const int x0 = VplboPaneX(index);
  DrawFrame(dc, x0);
  if (pane.link.instance != nullptr && pane.link.total == 0)
    VpoDrawPicture(dc, "VPOEMPTYFOLDER", x0 + kEmptyFolderDx, kEmptyFolderY);
  else if (pane.link.instance != nullptr)
    DrawRows(dc, pane, x0 + VPLBO_PANE_WINDOW_DX, VPLBO_PANE_WINDOW_Y);
  VpoDrawPicture(dc, "VPOONE", x0 + kSeparatorDx, kFrameTop);
  if (withDivider)
    VpoDrawPicture(dc, index == VPLBO_PANE_COUNT - 1 ? "VPORIGHT" : "VPOMIDDLE", x0 + kDividerDx, kFrameTop);
  if (pane.window != 0) LPOSBOPAINT(pane.window, dc);
}

// Composes panes first..last (and the borders when `borders`) in the image and copies
// `area` of it to the panel.
void ThroughImage(int first, int last, bool borders, bool lastDivider, const RECT& area) {
  const HWND panel = VPOGetWindow();
  if (panel == 0) return;
  {
    HoldWindowDC screen(panel);
    HoldMemoryDC image(screen);
    const HBITMAP offScreen = VPOGetImage();
    HoldSelection picture(image, offScreen);
    // Without an off-screen bitmap the same drawing goes straight to the panel, and the copy below
    // is skipped.
    const HDC target = offScreen != 0 ? image.Get() : screen.Get();
    if (borders) {
      VpoDrawPicture(target, "VPOTOP", 0, 0);
      VpoDrawPicture(target, "VPOLEFT", 0, kTopBorderHeight);
      VpoDrawPicture(target, "VPOBOTTOM", 0, kBottomBorderY);
    }
    // When the last divider is left out, it is because the copied area ends before it; dividers
    // between panes of the strip are drawn.
    for (int index = first; index <= last; ++index) DrawPane(target, index, index != last || lastDivider);
    if (offScreen != 0)
      BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, image, area.left, area.top,
             SRCCOPY);
  }
  // The pane windows lie over the panel: they show their rows themselves.
  for (int index = first; index <= last; ++index)
    if (Vplbo().panes[index].window != 0) VplboPaintPaneAlone(index);
}

}  // namespace

int VplboPaneX(int index) { return VPLBO_PANE_LEFT + VPLBO_PANE_STRIDE * index; }

// An entry among the first 15 gives top 0. Further down it lands on the middle row unless that
// would leave blank rows at the end: of 40 entries, entry 20 gives 20 - 7 = 13, while entry 38
// gives 25 rather than 31.
WORD VplboScrollTopFor(WORD entry, WORD total) {
  if (entry <= VPLBO_ROWS - 1) return 0;
  const int byEntry = entry - VPLBO_ROWS / 2;
  const int byTotal = total > VPLBO_ROWS ? total - VPLBO_ROWS : 0;
  return static_cast<WORD>(byEntry < byTotal ? byEntry : byTotal);
}

// Of 40 entries a requested top of 30 becomes 25; a directory of 15 entries or fewer gives 0.
WORD VplboCapTop(WORD requested, WORD total) {
  const WORD limit = total > VPLBO_ROWS ? static_cast<WORD>(total - VPLBO_ROWS) : 0;
  return requested < limit ? requested : limit;
}

// Uses the fixed hit-test height, not the drawing height measured from the font. With top 5, y 30
// falls in row 2 and gives entry 7; a row below the last entry gives -1.
int VplboHitEntry(int y, WORD top, WORD total) {
  if (y < 0) return -1;
  const int row = y / VPLBO_HIT_ROW_HEIGHT;
  if (row >= VPLBO_ROWS || top + row >= total) return -1;
  return top + row;
}

void VplboPaintPanel(void) { ThroughImage(0, VPLBO_PANE_COUNT - 1, true, true, RECT{0, 0, VPO_WIDTH, VPO_HEIGHT}); }

// Both ends are clamped and an empty range does nothing, so a caller may pass a pane one past the
// last.
void VplboRepaintPanes(int first, int last) {
  if (first < 0) first = 0;
  if (last > VPLBO_PANE_COUNT - 1) last = VPLBO_PANE_COUNT - 1;
  if (first > last) return;
  const int x = first * VPLBO_PANE_STRIDE + VPLBO_PANE_LEFT;
  const RECT strip = {x, kFrameTop, x + (last - first) * VPLBO_PANE_STRIDE + kStripWidth, kFrameTop + kStripHeight};
  ThroughImage(first, last, false, false, strip);
}

void VplboPaintPaneAlone(int index) {
  const ListPane& pane = Vplbo().panes[index];
  if (pane.window == 0) return;
  HoldWindowDC screen(pane.window);
  HoldMemoryDC memory(screen);
  // The bitmap is made for the window's device context; one made for the fresh memory context
  // would be monochrome.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, kAloneWidth, kAloneHeight);
  {
    HoldSelection picture(memory, bitmap);
    VpoFill(memory, 0, 0, kAloneWidth, kAloneHeight, FPO_NAVY_RGB);
    if (pane.link.instance != nullptr && pane.link.total == 0) {
      // The empty-folder picture sits in the frame's coordinates.
      VpoDrawPicture(memory, "VPOEMPTYFOLDER", kEmptyFolderDx - VPLBO_PANE_WINDOW_DX,
                     kEmptyFolderY - VPLBO_PANE_WINDOW_Y);
    } else if (pane.link.instance != nullptr) {
      DrawRows(memory, pane, 0, 0);
    }
    BitBlt(screen, 0, 0, VPLBO_PANE_WIDTH, VPLBO_PANE_HEIGHT, memory, 0, 0, SRCCOPY);
  }
  DeleteObject(bitmap);
}

// Draws nothing for an entry out of sight or out of range, so callers need not check whether a
// changed entry is visible.
void VplboDrawRowDirect(int index, int entry) {
  const ListPane& pane = Vplbo().panes[index];
  if (pane.window == 0 || pane.link.instance == nullptr) return;
  const int row = entry - pane.link.top;
  if (entry < 0 || entry >= pane.link.total || row < 0 || row >= VPLBO_ROWS) return;
  HoldWindowDC dc(pane.window);
  // The row's former picture is still on screen, so the background is filled even for an
  // unselected entry.
  DrawRow(dc, pane, static_cast<WORD>(entry), 0, row * Vplbo().rowHeight, true);
}

void VplboScrollPane(int index, WORD newTop) {
  ListPane& pane = Vplbo().panes[index];
  const WORD oldTop = pane.link.top;
  // The new top is stored before any drawing, because VplboDrawRowDirect works out the row from
  // it.
  pane.link.top = newTop;
  const int height = Vplbo().rowHeight;
  if (pane.window != 0 && newTop == oldTop + 1) {
    // One step down moves the pixels already on screen up by a row and draws just the row
    // uncovered at the bottom.
    ScrollWindow(pane.window, 0, -height, nullptr, nullptr);
    const RECT lastRow = {0, (VPLBO_ROWS - 1) * height, VPLBO_PANE_WIDTH, VPLBO_ROWS * height};
    {
      HoldWindowDC dc(pane.window);
      // The bottom band is cleared separately, since VplboDrawRowDirect leaves it untouched when
      // no entry falls there.
      VpoFill(dc, lastRow.left, lastRow.top, lastRow.right, lastRow.bottom, FPO_NAVY_RGB);
    }
    VplboDrawRowDirect(index, newTop + VPLBO_ROWS - 1);
    // ScrollWindow marks the uncovered strip for painting. It has been drawn already, so
    // validating saves a repaint of the whole pane.
    ValidateRect(pane.window, nullptr);
  } else if (pane.window != 0 && newTop + 1 == oldTop) {
    ScrollWindow(pane.window, 0, height, nullptr, nullptr);
    VplboDrawRowDirect(index, newTop);
    ValidateRect(pane.window, nullptr);
  } else {
    // Any jump other than a single row redraws the pane through its bitmap.
    VplboPaintPaneAlone(index);
  }
}

void VplboResetScrollBar(int index) {
  const ListPane& pane = Vplbo().panes[index];
  if (pane.window == 0) return;
  // An empty pane is given to the scroll bar as one item rather than zero.
  const WORD total = pane.link.total != 0 ? pane.link.total : 1;
  LPOSBOCHANGEITEMTOTAL(pane.window, total, pane.link.top);
}
