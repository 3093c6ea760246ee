// The icon view's drawing: the whole panel and strips of rows through the panel's
// off-screen image, the icons fetched as their cells are first drawn, the scroll, and the
// rubber band over a cached picture of the icon area.
#include <cstring>

#include "services/fpo_program.h"
#include "icons/idb_database.h"
#include "shared/hold_gdi.h"
#include "view/sbo_scrollbar.h"
#include "view/vpio_internal.h"
#include "view/vpo_draw.h"
#include "view/vpo_internal.h"
#include "win_font.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

constexpr int kTopBorderHeight = 6;
constexpr int kBottomBorderY = 207;
constexpr int kRightBorderX = 632;
constexpr int kSeparatorX = 610;
constexpr int kFrameLeft = 6;
constexpr int kFrameTop = 6;
constexpr int kFrameRight = 609;
constexpr int kFrameBottom = 208;
constexpr int kFrameWhiteBottom = 206;
constexpr int kStripLeft = 8;
constexpr int kStripRight = 608;
constexpr int kLastStripExtra = 2;
constexpr int kSquareDx = 9;
constexpr int kSquareEnd = 55;
constexpr int kIconFrameDx = 13;
constexpr int kIconDx = 16;
constexpr int kNoteDx = 58;
constexpr int kNoteDy = 13;
constexpr int kNameDx = 13;
constexpr int kNameDy = 55;
constexpr int kNameHeight = 13;
constexpr int kNameGap = 3;  // blank columns kept before the next cell's label
constexpr int kEmptyFolderX = 248;
constexpr int kEmptyFolderY = 86;
constexpr int kAreaWidth = 607;  // the icon area drawing is clipped to
constexpr int kAreaHeight = 205;
constexpr int kBandAbove = -20;  // the band's start shown here when it lies above the area
constexpr int kBandBelow = 221;  // ... and here when below
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void Outline(HDC dc, COLORREF colour, int left, int top, int right, int bottom) {
  const HPEN pen = CreatePen(PS_SOLID, 1, colour);
  {
    HoldSelection penHeld(dc, pen);
    HoldSelection brushHeld(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, left, top, right, bottom);
  }
  DeleteObject(pen);
}

void DrawFrame(HDC dc) {
  VpoLine(dc, kGray, kFrameRight, kFrameTop, kFrameLeft, kFrameTop, kFrameLeft, kFrameBottom);
  VpoLine(dc, kWhite, kFrameRight, kFrameTop + 1, kFrameRight, kFrameWhiteBottom, kFrameLeft, kFrameWhiteBottom);
  // The black rectangle lies inside the white lines: (7, 7) to (608, 205), both corners in it.
  Outline(dc, kBlack, kFrameLeft + 1, kFrameTop + 1, kFrameRight, kFrameWhiteBottom);
}

// Gives the entries from `position` on their icons: every directory from there, and the
// files from there (or from the first file) up to a batch further.
void FetchIcons(LPFDBINSTANCE instance, WORD position) {
  VpoWaitCursor wait(instance->path[0]);
  HICON folderIcon = FpoKindIcon(FPO_KIND_FOLDER);
  HCURSOR folderCursor = FpoKindCursor(FPO_KIND_FOLDER);
  if (folderIcon == 0) folderIcon = LoadIcon(Fpo().instance, "FOLDREGICO");
  if (folderCursor == 0) folderCursor = LoadCursor(Fpo().instance, "FOLDREGCUR");
  const int last = instance->lastPosition;
  for (int entry = position; entry < instance->directoryCount && entry <= last; ++entry)
    LPOFDBSETCURSORANDICON(instance, static_cast<WORD>(entry), folderCursor, folderIcon);
  const int firstFile = position > instance->directoryCount ? position : instance->directoryCount;
  const int end = position + VPIO_ICON_FETCH_BATCH;
  for (int entry = firstFile; entry <= last && entry < end; ++entry) {
    HCURSOR cursor = 0;
    HICON icon = 0;
    LPOFDBGETCURSORANDICON(instance, static_cast<WORD>(entry), &cursor, &icon);
    if (icon != 0) continue;
    char path[FDB_PATH_SIZE];
    if (!VpioEntryPath(instance, static_cast<WORD>(entry), path, sizeof path)) continue;
    icon = LPOIDBGETICON(Fpo().frame, Fpo().instance, path, &cursor);
    LPOFDBSETCURSORANDICON(instance, static_cast<WORD>(entry), cursor, icon);
  }
}

// One cell of visible row `row` in panel coordinates of `dc`.
void DrawCell(HDC dc, LPFDBINSTANCE instance, WORD entry, int column, int row) {
  const int x = column * VPIO_CELL_WIDTH;
  const int y = row * VPIO_CELL_HEIGHT;
  HCURSOR cursor = 0;
  HICON icon = 0;
  LPOFDBGETCURSORANDICON(instance, entry, &cursor, &icon);
  if (icon == 0) {
    FetchIcons(instance, entry);
    LPOFDBGETCURSORANDICON(instance, entry, &cursor, &icon);
  }
  const bool selected = VpioIsSelected(instance, entry) != FALSE;
  VpoFill(dc, x + kSquareDx, y + kSquareDx, x + kSquareEnd, y + kSquareEnd, selected ? FPO_BLUE_RGB : FPO_NAVY_RGB);
  VpoDrawBitmap(dc, Vpio().iconFrame, x + kIconFrameDx, y + kIconFrameDx);
  if (icon != 0) DrawIcon(dc, x + kIconDx, y + kIconDx, icon);
  if (LPOFDBGETNOTESTATE(instance, entry) != 0) VpoDrawPicture(dc, "VPOSFANOTEOF", x + kNoteDx, y + kNoteDy);
  char name[FDB_NAME_SIZE] = "";
  LPOFDBGETENTRYNAME(instance, entry, name);
  // Each label has one cell's width from its start: its opaque dark blue ends where the
  // next cell's label starts, so a long name never covers the neighbour's, and the name
  // itself is cut a few columns before that.
  HoldSelection font(dc, Fpo().boldFont);
  const int labelRight = x + kNameDx + VPIO_CELL_WIDTH;
  VpoFill(dc, x + kNameDx, y + kNameDy, labelRight, y + kNameDy + kNameHeight, FPO_NAVY_RGB);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);
  VpoDrawName(dc, name, x + kNameDx, y + kNameDy, labelRight - kNameGap);
}

// Visible rows first..first + count - 1 into `dc` (panel coordinates).
void DrawRowsInto(HDC dc, int first, int count) {
  const VpioState& view = Vpio();
  for (int row = first; row < first + count && row < VPIO_ROWS; ++row) {
    const int top = VPIO_WINDOW_Y + row * VPIO_CELL_HEIGHT;
    const int bottom = top + VPIO_CELL_HEIGHT + (row == VPIO_ROWS - 1 ? kLastStripExtra : 0);
    VpoFill(dc, kStripLeft, top, kStripRight, bottom, FPO_NAVY_RGB);
  }
  if (!view.hasCurrent) return;
  const VpoLinkState& link = view.current;
  if (link.total == 0) {
    VpoDrawPicture(dc, "VPOEMPTYFOLDER", kEmptyFolderX, kEmptyFolderY);
    return;
  }
  const HRGN clip =
      CreateRectRgn(VPIO_WINDOW_X, VPIO_WINDOW_Y, VPIO_WINDOW_X + kAreaWidth, VPIO_WINDOW_Y + kAreaHeight);
  SelectClipRgn(dc, clip);
  for (int row = first; row < first + count && row < VPIO_ROWS; ++row)
    for (int column = 0; column < VPIO_COLUMNS; ++column) {
      const int entry = (link.top + row) * VPIO_COLUMNS + column;
      if (entry < link.total) DrawCell(dc, link.instance, static_cast<WORD>(entry), column, row);
    }
  SelectClipRgn(dc, 0);
  DeleteObject(clip);
}

// The icon area of the image onto the icon window.
void ImageToWindow(HDC image) {
  const HWND window = Vpio().window;
  if (window == 0) return;
  HoldWindowDC dc(window);
  BitBlt(dc, 0, 0, VPIO_WINDOW_WIDTH, VPIO_WINDOW_HEIGHT, image, VPIO_WINDOW_X, VPIO_WINDOW_Y, SRCCOPY);
}

// Draws through the panel's image with `draw`, then copies `area` to the panel and the
// icon area to the icon window.
template <typename Draw>
void ThroughImage(const RECT& area, Draw draw) {
  const HWND panel = VPOGetWindow();
  const HBITMAP offScreen = VPOGetImage();
  if (panel == 0 || offScreen == 0) return;
  HoldWindowDC screen(panel);
  HoldMemoryDC image(screen);
  HoldSelection picture(image, offScreen);
  draw(image.Get());
  BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, image, area.left, area.top,
         SRCCOPY);
  ImageToWindow(image);
}

}  // namespace

void VpioPaintPanel(void) {
  ThroughImage(RECT{0, 0, VPO_WIDTH, VPO_HEIGHT}, [](HDC image) {
    VpoDrawPicture(image, "VPOTOP", 0, 0);
    VpoDrawPicture(image, "VPOLEFT", 0, kTopBorderHeight);
    VpoDrawPicture(image, "VPOBOTTOM", 0, kBottomBorderY);
    VpoDrawPicture(image, "VPORIGHT", kRightBorderX, kFrameTop);
    VpoDrawPicture(image, "VPOONE", kSeparatorX, kFrameTop);
    DrawFrame(image);
    DrawRowsInto(image, 0, VPIO_ROWS);
    if (Vpio().window != 0) LPOSBOPAINT(Vpio().window, image);
  });
}

void VpioDrawRows(int firstRow, int count) {
  if (firstRow < 0) {
    count += firstRow;
    firstRow = 0;
  }
  if (count <= 0) return;
  const int top = VPIO_WINDOW_Y + firstRow * VPIO_CELL_HEIGHT;
  const int rows = count < VPIO_ROWS - firstRow ? count : VPIO_ROWS - firstRow;
  const RECT strip = {kStripLeft, top, kStripRight, top + rows * VPIO_CELL_HEIGHT + kLastStripExtra};
  ThroughImage(strip, [firstRow, rows](HDC image) { DrawRowsInto(image, firstRow, rows); });
}

void VpioScrollTo(WORD newTop) {
  VpioState& view = Vpio();
  if (!view.hasCurrent) return;
  view.current.top = newTop;
  view.scrolling = TRUE;
  VpioDrawRows(0, VPIO_ROWS);
  if (view.window != 0) ValidateRect(view.window, nullptr);
  view.scrolling = FALSE;
}

void VpioResetScrollBar(void) {
  const VpioState& view = Vpio();
  if (view.window == 0) return;
  const WORD total = view.hasCurrent ? view.current.total : 0;
  LPOSBOCHANGEITEMTOTAL(view.window, VpioRowTotal(total), view.hasCurrent ? view.current.top : 0);
}

void VpioCacheArea(void) {
  const VpioState& view = Vpio();
  const HBITMAP offScreen = VPOGetImage();
  if (view.bandPicture == 0 || offScreen == 0) return;
  HoldWindowDC screen(0);
  HoldMemoryDC source(screen);
  HoldMemoryDC target(screen);
  HoldSelection sourcePicture(source, offScreen);
  HoldSelection targetPicture(target, view.bandPicture);
  BitBlt(target, 0, 0, VPO_IMAGE_WIDTH, VPO_IMAGE_HEIGHT, source, 0, 0, SRCCOPY);
}

void VpioDrawBand(int x1, int y1, int x2, int y2) {
  const VpioState& view = Vpio();
  if (view.bandPicture == 0 || view.window == 0) return;
  if (y1 < 0) y1 = kBandAbove;
  if (y1 > VPIO_WINDOW_HEIGHT) y1 = kBandBelow;
  HoldWindowDC screen(view.window);
  HoldMemoryDC picture(screen);
  const HBITMAP work = CreateCompatibleBitmap(screen, VPIO_WINDOW_WIDTH, VPIO_WINDOW_HEIGHT);
  {
    HoldMemoryDC scratch(screen);
    HoldSelection pictureHeld(picture, view.bandPicture);
    HoldSelection scratchHeld(scratch, work);
    BitBlt(scratch, 0, 0, VPIO_WINDOW_WIDTH, VPIO_WINDOW_HEIGHT, picture, VPIO_WINDOW_X, VPIO_WINDOW_Y, SRCCOPY);
    const int left = x1 < x2 ? x1 : x2;
    const int right = x1 < x2 ? x2 : x1;
    const int top = y1 < y2 ? y1 : y2;
    const int bottom = y1 < y2 ? y2 : y1;
    Outline(scratch, kWhite, left, top, right + 1, bottom + 1);
    BitBlt(screen, 0, 0, VPIO_WINDOW_WIDTH, VPIO_WINDOW_HEIGHT, scratch, 0, 0, SRCCOPY);
  }
  DeleteObject(work);
}
