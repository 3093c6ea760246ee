// The find-file result list: its rows drawn from the results, the highlight, the one-row
// scroll as hits arrive or the scroll bar moves, and the double click that opens a hit in
// the view panel.
#include <cstring>

#include "skin/dlg_skin.h"
#include "dialogs/ff_state.h"
#include "services/bmp_draw.h"
#include "services/fpo_program.h"
#include "shared/hold_gdi.h"
#include "services/str_format.h"
#include "panels/ipo_info.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "view/vpo_messages.h"
#include "view/vpo_panel.h"
#include "win_dos.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The flag pictures of a file row, in their order from x 308: note, then the attributes.
struct FlagPicture {
  // No attribute bit can stand for the note, so 0 marks it and FfComposeRow looks at the file's
  // noted field instead.
  BYTE attribute;  // 0: the note
  // The picture for a highlighted row; `off` is for a plain row. Neither tells whether the flag is
  // set, as an unset flag is not drawn.
  LPCSTR on;
  LPCSTR off;
};
constexpr FlagPicture kFlags[] = {
    {0, "VPOSFANOTEON", "VPOSFANOTEOF"},
    {DOS_ATTR_ARCHIVE, "VPOSFAARCON", "VPOSFAARCOF"},
    {DOS_ATTR_HIDDEN, "VPOSFAHIDON", "VPOSFAHIDOF"},
    {DOS_ATTR_READONLY, "VPOSFAROON", "VPOSFAROOF"},
    {DOS_ATTR_SYSTEM, "VPOSFASYSON", "VPOSFASYSOF"},
};

// One bitmap serves all rows, so a row must be copied out before the next is composed. It is made
// at first use and kept until FFTerminate; if making it fails, the next call tries again.
HBITMAP RowPicture() {
  FfModule& module = FfModuleState();
  if (module.rowPicture == 0) {
    // The screen's DC is used because a bitmap made compatible with a new memory DC would be
    // monochrome.
    const HoldWindowDC screen(0);
    module.rowPicture = CreateCompatibleBitmap(screen, FF_ROW_WIDTH, FF_ROW_HEIGHT);
  }
  return module.rowPicture;
}

// Measures with the font selected in the DC, so that must be the font the text is meant for. With
// right 300 and a width of 40, the text starts at 260.
void RightAligned(HDC dc, LPCSTR text, int right) {
  const int length = lstrlen(text);
  const int width = LOWORD(GetTextExtent(dc, text, length));
  TextOut(dc, right - width, 0, text, length);
}

// The heading's path as shown: without its trailing backslash ("C:\" shows "C:").
void ShownPath(const FfHeading& heading, LPSTR path) {
  lstrcpyn(path, heading.path, FF_PATH_SIZE);
  const size_t length = std::strlen(path);
  if (length > 0 && path[length - 1] == '\\') path[length - 1] = '\0';
}

bool IsSeparator(const FfItem* item) {
  // The cast relies on FfItem being the first member of FfHeading. TakeFound puts such a "\"
  // heading before each directory's heading except the first in the list, and it shows as an empty
  // row.
  return item->kind == FF_ITEM_HEADING && std::strcmp(reinterpret_cast<const FfHeading*>(item)->path, "\\") == 0;
}

}  // namespace

void FfComposeRow(HDC dc, const FfItem* item) {
  const FfOpening& opening = FfOpeningState();
  // The null test matters: with nothing highlighted, opening.highlighted is null too, and the
  // blank rows would otherwise turn blue.
  const bool highlighted = item != nullptr && item == opening.highlighted;
  RECT rect{0, 0, FF_ROW_WIDTH, FF_ROW_HEIGHT};
  const HBRUSH brush = CreateSolidBrush(highlighted ? FPO_BLUE_RGB : FPO_NAVY_RGB);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  if (item == nullptr || IsSeparator(item)) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);
  HoldSelection font(dc, DlgBoldFont());
  if (item->kind == FF_ITEM_HEADING) {
    char path[FF_PATH_SIZE];
    ShownPath(*reinterpret_cast<const FfHeading*>(item), path);
    TextOut(dc, FF_HEADING_X, 0, path, lstrlen(path));
    return;
  }
  const FfFile& file = *reinterpret_cast<const FfFile*>(item);
  // The name ends FF_COLUMN_GAP columns before the widest size the column holds would start.
  font.Switch(DlgNormalFont());
  // Measured in the normal font because the sizes are drawn in it; the name, drawn in bold, is
  // clipped before this column.
  const int sizeStart = FF_SIZE_RIGHT - LOWORD(GetTextExtent(dc, FF_WIDEST_SIZE, lstrlen(FF_WIDEST_SIZE)));
  font.Switch(DlgBoldFont());
  const RECT nameRect{FF_NAME_X, 0, sizeStart - FF_COLUMN_GAP, FF_ROW_HEIGHT};
  ExtTextOut(dc, FF_NAME_X, 0, ETO_CLIPPED, &nameRect, file.name, static_cast<UINT>(lstrlen(file.name)), nullptr);
  font.Switch(DlgNormalFont());
  char text[STR_DATE_TEXT_SIZE];
  LPOSTRCREATEKBSTRING(file.size, text);
  RightAligned(dc, text, FF_SIZE_RIGHT);
  LPOSTRFORMATDATE(file.date, text);
  RightAligned(dc, text, FF_DATE_RIGHT);
  LPOSTRFORMATTIME(file.time, text);
  RightAligned(dc, text, FF_TIME_RIGHT);
  font.Switch(font.Previous());
  int x = FF_FLAGS_X;
  for (const FlagPicture& flag : kFlags) {
    // Unset flags take no room: a file that is just hidden and system shows hidden at FF_FLAGS_X
    // and system one step to its right.
    const bool shown = flag.attribute == 0 ? file.noted != 0 : (file.attribute & flag.attribute) != 0;
    if (!shown) continue;
    const HBITMAP picture = VPOGetPicture(highlighted ? flag.on : flag.off);
    if (picture != 0) LPOBMPDRAWBITMAP(dc, picture, static_cast<WORD>(x), 0, SRCCOPY);
    x += FF_FLAGS_STEP;
  }
}

namespace {

// Draws `item`'s row into `target` at visible row `row`.
void DrawRowInto(HDC target, const FfItem* item, int row) {
  // The DC is declared before the selection, so the shared bitmap is released first at the end. A
  // bitmap can be selected in only one DC at a time, and the next row needs it.
  const HoldMemoryDC memory(target);
  const HoldSelection picture(memory, RowPicture());
  FfComposeRow(memory, item);
  BitBlt(target, 0, row * FF_ROW_HEIGHT, FF_LIST_WIDTH, FF_ROW_HEIGHT, memory, 0, 0, SRCCOPY);
}

// Every visible row, drawn in the view panel's off-screen image (when it is lent) and
// copied into the list at once.
void PaintRows(HDC dc) {
  const FfOpening& opening = FfOpeningState();
  const HBITMAP image = VPOGetImage();
  HDC target = dc;
  HDC memory = 0;
  HGDIOBJ old = 0;
  if (image != 0) {
    memory = CreateCompatibleDC(dc);
    old = SelectObject(memory, image);
    target = memory;
  }
  const FfItem* item = opening.topItem;
  for (int row = 0; row < FF_ROWS; ++row) {
    // Past the last item the null pointer is passed on, which draws a blank row over whatever
    // stood there.
    DrawRowInto(target, item, row);
    if (item != nullptr) item = item->next;
  }
  if (memory != 0) {
    BitBlt(dc, 0, 0, FF_LIST_WIDTH, FF_LIST_HEIGHT, memory, 0, 0, SRCCOPY);
    // The image belongs to the view panel, so it is taken out of the DC before the DC is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
}

// Scrolls the list by one row (`delta` +1: up, -1: down) and draws `incoming`, the item of
// the row that comes in.
void ScrollOneRow(int delta, FfItem* incoming) {
  FfOpening& opening = FfOpeningState();
  // While this is set, WM_PAINT validates the window without drawing, so a paint caused by the
  // scroll does not redraw every row.
  opening.rowScrolling = TRUE;
  ScrollWindow(opening.list, 0, -delta * FF_ROW_HEIGHT, nullptr, nullptr);
  const int row = delta > 0 ? FF_ROWS - 1 : 0;
  FfDrawRow(incoming, row);
  RECT drawn{0, row * FF_ROW_HEIGHT, FF_LIST_WIDTH, (row + 1) * FF_ROW_HEIGHT};
  // The scroll left this row marked for painting, but it has just been drawn directly; validating
  // it saves a repaint of the whole list.
  ValidateRect(opening.list, &drawn);
  opening.rowScrolling = FALSE;
}

void ScrollTo(WORD top) {
  FfOpening& opening = FfOpeningState();
  const int difference = static_cast<int>(top) - static_cast<int>(opening.top);
  if (difference == 0) return;
  // top and topItem describe the same row and must change together, before any drawing. Going from
  // 5 to 6 brings in item 6 + FF_ROWS - 1 at the bottom; going back to 5 brings in topItem.
  opening.top = top;
  opening.topItem = FfItemAt(top);
  if (difference == 1 || difference == -1)
    ScrollOneRow(difference, difference > 0 ? FfItemAt(static_cast<WORD>(top + FF_ROWS - 1)) : opening.topItem);
  else
    FfRepaintList();
}

int RowAt(LPARAM lParam) {
  const int y = static_cast<short>(HIWORD(lParam));
  // A point above the list needs its own case: dividing -3 by the row height would round to 0 and
  // pick the first row. Rows below the list are turned away by the callers.
  return y < 0 ? -1 : y / FF_ROW_HEIGHT;
}

void Highlight(int row) {
  FfOpening& opening = FfOpeningState();
  if (row < 0 || row >= FF_ROWS) return;
  FfItem* item = FfItemAt(static_cast<WORD>(opening.top + row));
  if (item == nullptr || IsSeparator(item)) return;
  FfItem* before = opening.highlighted;
  // Changed before the rows are drawn, because FfComposeRow compares with it to choose the
  // colours. The old row is redrawn only if it is still in view.
  opening.highlighted = item;
  if (before != nullptr && before != item) {
    int index = 0;
    for (const FfItem* walk = opening.topItem; walk != nullptr && index < FF_ROWS; walk = walk->next, ++index)
      if (walk == before) FfDrawRow(before, index);
  }
  FfDrawRow(item, row);
}

// Opens the hit at `row` in the view panel and closes the dialog.
void OpenHit(int row) {
  FfOpening& opening = FfOpeningState();
  if (row < 0 || row >= FF_ROWS || opening.searching) return;
  FfItem* item = FfItemAt(static_cast<WORD>(opening.top + row));
  if (item == nullptr || IsSeparator(item)) return;
  // A file does not hold its directory, so the walk goes back to the nearest heading. A heading
  // clicked itself is found at once, and its directory opens with no file selected.
  const FfItem* heading = item;
  while (heading != nullptr && heading->kind != FF_ITEM_HEADING) heading = heading->previous;
  if (heading == nullptr) return;
  char path[FF_PATH_SIZE];
  ShownPath(*reinterpret_cast<const FfHeading*>(heading), path);
  const HWND panel = VPOGetWindow();
  if (panel != 0) {
    // The directory must be open before a name can be selected in it. SendMessage returns after
    // the panel has handled the message, so local buffers are enough.
    SendMessage(panel, VPOM_OPENPATH, 0, reinterpret_cast<LPARAM>(path));
    if (item->kind == FF_ITEM_FILE) {
      char name[FF_NAME_SIZE];
      lstrcpyn(name, reinterpret_cast<const FfFile*>(item)->name, sizeof name);
      SendMessage(panel, VPOM_SELECTBYNAME, 0, reinterpret_cast<LPARAM>(name));
    }
  }
  const HWND information = FpoPanelWindows().informationPanel;
  if (information != 0) {
    IpoSetSummaryDrive(path[0]);
    SendMessage(information, IPOM_REFRESH, 0, 0);
  }
  // Comes last because it frees the results, after which item and heading point to nothing.
  FfClose();
}

}  // namespace

// Walks from the first item, so the cost grows with the index; an index past the end gives null.
FfItem* FfItemAt(WORD index) {
  FfItem* item = FfOpeningState().first;
  for (WORD i = 0; item != nullptr && i < index; ++i) item = item->next;
  return item;
}

void FfDrawRow(FfItem* item, int row) {
  const HWND list = FfOpeningState().list;
  if (list == 0 || row < 0 || row >= FF_ROWS) return;
  const HoldWindowDC dc(list);
  DrawRowInto(dc, item, row);
}

// Append must have linked the item already. The first FF_ROWS items fill the rows from the top,
// the third going to row 2; after that, each new item moves top down by one.
void FfShowAdded(FfItem* item) {
  FfOpening& opening = FfOpeningState();
  ++opening.count;
  if (opening.count == 1) opening.topItem = item;
  if (opening.count <= FF_ROWS) {
    FfDrawRow(item, opening.count - 1);
    return;
  }
  ++opening.top;
  opening.topItem = opening.topItem->next;
  // Hits that come faster than the eye can follow are shown together: the rows are drawn
  // again at most every FF_REDRAW_MS, not scrolled once for every hit.
  const DWORD now = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
  // ms.
  if (now - opening.lastDrawn < FF_REDRAW_MS) {
    opening.listBehind = TRUE;
    return;
  }
  opening.lastDrawn = now;
  // If hits were held back, more than one row has moved, so a one-row scroll would leave the wrong
  // rows on screen.
  if (opening.listBehind)
    FfCatchUpList();
  else
    ScrollOneRow(1, item);
}

// FfSearch calls this at its end too, or hits held back by the time limit would stay undrawn.
void FfCatchUpList(void) {
  FfOpening& opening = FfOpeningState();
  if (!opening.listBehind) return;
  opening.listBehind = FALSE;
  FfRepaintList();
}

void FfRepaintList(void) {
  const HWND list = FfOpeningState().list;
  if (list == 0) return;
  InvalidateRect(list, nullptr, FALSE);
  // Paints at once, without waiting for the message loop, so the list keeps up while a search is
  // running.
  UpdateWindow(list);
}

LRESULT CALLBACK FFLISTBOXWNDPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  FfOpening& opening = FfOpeningState();
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(list, &paint);
      if (!opening.rowScrolling) PaintRows(dc);
      EndPaint(list, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background is erased; the rows cover the list, and erasing first would make it
      // flicker.
      return TRUE;
    case WM_LBUTTONDOWN:
      if (!opening.searching) Highlight(RowAt(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      OpenHit(RowAt(lParam));
      return 0;
    case SBOM_SCROLLTO:
      ScrollTo(static_cast<WORD>(wParam));
      return 0;
    default:
      return DefWindowProc(list, message, wParam, lParam);
  }
}
