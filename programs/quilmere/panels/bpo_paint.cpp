// Painting the pad: the background and the five visible trail entries, each with its
// highlight, name, frame, icon, marks and the arrow after a passed entry.
#include <cstring>
#include <initializer_list>

#include "services/bmp_draw.h"
#include "services/fpo_program.h"
#include "panels/bpo_internal.h"
#include "shared/hold_gdi.h"
#include "win_dos.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

constexpr int kComposeWidth = 524;  // the off-screen pad, one pixel wider than the bundle
constexpr int kStripX = 8;          // the partial paint's area in the bundle
constexpr int kStripY = 8;
constexpr int kStripWidth = 454;
constexpr int kStripHeight = 64;
constexpr int kHighlightLeft = -4;  // the current entry's highlight, around x
constexpr int kHighlightTop = 9;
constexpr int kHighlightRight = 42;
constexpr int kHighlightBottom = 55;
constexpr int kNameY = 54;
constexpr int kNameMaxWidth = 85;
constexpr int kIconInset = 3;
constexpr int kMarkX = 45;
constexpr int kMarkStep = 13;
constexpr int kMarksBeforeSystem = 3;  // the system mark only while fewer are shown
constexpr int kPassedArrowX = 68;
constexpr int kPassedArrowY = 28;
constexpr COLORREF kNameColour = RGB(255, 255, 255);

// Draws the whole bitmap at (x, y); positions may lie left of or above the DC.
void Draw(HDC dc, HBITMAP bitmap, int x, int y) {
  if (bitmap == 0) return;
  HoldMemoryDC memory(dc);
  HoldSelection held(memory, bitmap);
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
}

// `name` cut from its end until it fits in `maxWidth` pixels on `dc`.
int FittingLength(HDC dc, LPCSTR name, int maxWidth) {
  int length = static_cast<int>(std::strlen(name));
  while (length > 0 && LOWORD(GetTextExtent(dc, name, length)) > maxWidth) --length;
  return length;
}

void DrawMarks(HDC dc, const BpoEntry& entry, int x, int y) {
  if (entry.subKind != BPO_SUB_FILE && entry.subKind != BPO_SUB_FOLDER) return;
  const BpoPictures& pictures = Bpo().pictures;
  int shown = 0;
  auto mark = [&](HBITMAP picture) {
    Draw(dc, picture, x, y + kMarkStep * shown);
    ++shown;
  };
  if (entry.noteState != 0) mark(pictures.noteMark);
  if (entry.attributes & DOS_ATTR_READONLY) mark(pictures.readOnlyMark);
  if (entry.attributes & DOS_ATTR_HIDDEN) mark(pictures.hiddenMark);
  if ((entry.attributes & DOS_ATTR_SYSTEM) && shown < kMarksBeforeSystem) mark(pictures.systemMark);
}

// Draws the entry in trail index `index` at slot `slot`, positions moved by (-dx, -dy).
void DrawEntryAt(HDC dc, int index, int slot, int dx, int dy, BOOL animated) {
  if (index < 0 || index > BpoLastIndex()) return;
  const BpoEntry& entry = Bpo().trail[index];
  const int x = BPO_SLOT_X + BPO_SLOT_STEP * slot - dx;
  if (entry.kind == BPO_KIND_CURRENT) {
    const RECT highlight = {x + kHighlightLeft, kHighlightTop - dy, x + kHighlightRight, kHighlightBottom - dy};
    FillRect(dc, &highlight, Fpo().blueBrush);
  }
  const LPCSTR name = BpoDisplayName(entry);
  {
    HoldSelection font(dc, Fpo().boldFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kNameColour);
    TextOut(dc, x, kNameY - dy, name, FittingLength(dc, name, kNameMaxWidth));
  }
  Draw(dc, Bpo().pictures.well, x, BPO_SLOT_Y - dy);
  const HICON icon = animated && entry.animatedIcon != 0 ? entry.animatedIcon : entry.icon;
  if (icon != 0) DrawIcon(dc, x + kIconInset, BPO_SLOT_Y + kIconInset - dy, icon);
  DrawMarks(dc, entry, x + kMarkX, BPO_SLOT_Y - dy);
  if (entry.kind == BPO_KIND_PASSED_ROOT || entry.kind == BPO_KIND_PASSED_FOLDER)
    Draw(dc, Bpo().pictures.passedArrow, x + kPassedArrowX, kPassedArrowY - dy);
}

void DrawVisible(HDC dc, int dx, int dy) {
  const BpoState& bpo = Bpo();
  if (bpo.first < 0) return;
  for (int slot = 0; slot < BPO_VISIBLE_SLOTS; ++slot) DrawEntryAt(dc, bpo.first + slot, slot, dx, dy, FALSE);
}

void RepaintArrows(void) {
  const BpoState& bpo = Bpo();
  for (HWND arrow : {bpo.leftArrow, bpo.rightArrow})
    if (arrow != 0) SendMessage(arrow, PPOM_PAINTARROW, 0, 0);
}

// The entry windows show the same frame and icon; they are told to draw again.
void RepaintEntryWindows(void) {
  const BpoState& bpo = Bpo();
  for (int slot = 0; slot < BPO_VISIBLE_SLOTS; ++slot)
    if (bpo.entries[slot] != 0) BpoPaintEntryWindow(bpo.entries[slot], slot, FALSE);
}

}  // namespace

void BpoDrawEntry(HDC dc, int index, int slot, int dx, int dy) { DrawEntryAt(dc, index, slot, dx, dy, FALSE); }

void BpoComposePad(HDC reference, HBITMAP bitmap) {
  HoldMemoryDC memory(reference);
  HoldSelection held(memory, bitmap);
  const RECT all = {0, 0, kComposeWidth, BPO_HEIGHT};
  FillRect(memory, &all, Fpo().navyBrush);
  Draw(memory, Bpo().pictures.pad, 0, 0);
  DrawVisible(memory, 0, 0);
}

void BpoPaintFull(void) {
  const BpoState& bpo = Bpo();
  if (bpo.window == 0) return;
  {
    HoldWindowDC dc(bpo.window);
    const HBITMAP picture = CreateCompatibleBitmap(dc, kComposeWidth, BPO_HEIGHT);
    BpoComposePad(dc, picture);
    Draw(dc, picture, 0, 0);
    DeleteObject(picture);
  }
  RepaintArrows();
  RepaintEntryWindows();
}

void BpoPaintStrip(void) {
  const BpoState& bpo = Bpo();
  if (bpo.window == 0 || bpo.inBatch || bpo.state != BPO_STATE_PAD) return;
  {
    HoldWindowDC dc(bpo.window);
    const HBITMAP strip = CreateCompatibleBitmap(dc, kStripWidth, kStripHeight);
    {
      HoldMemoryDC memory(dc);
      HoldSelection held(memory, strip);
      const RECT area = {0, 0, kStripWidth, kStripHeight};
      FillRect(memory, &area, Fpo().navyBrush);
      DrawVisible(memory, kStripX, kStripY);
      BitBlt(dc, kStripX, kStripY, kStripWidth, kStripHeight, memory, 0, 0, SRCCOPY);
    }
    DeleteObject(strip);
  }
  RepaintEntryWindows();
}

void BpoShowPicture(HWND window, HBITMAP picture) {
  if (window == 0 || picture == 0) return;
  HoldWindowDC dc(window);
  LPOBMPDRAWBITMAP(dc, picture, 0, 0, SRCCOPY);
}

void BpoPaintEntryWindow(HWND window, int slot, BOOL animated) {
  const BpoState& bpo = Bpo();
  HoldWindowDC dc(window);
  const RECT area = {0, 0, BPO_ENTRY_SIZE, BPO_ENTRY_SIZE};
  const int index = bpo.first >= 0 ? bpo.first + slot : -1;
  const BOOL used = index >= 0 && index <= BpoLastIndex();
  FillRect(dc, &area, used && bpo.trail[index].kind == BPO_KIND_CURRENT ? Fpo().blueBrush : Fpo().navyBrush);
  if (used) DrawEntryAt(dc, index, slot, BPO_SLOT_X + BPO_SLOT_STEP * slot, BPO_SLOT_Y, animated);
}
