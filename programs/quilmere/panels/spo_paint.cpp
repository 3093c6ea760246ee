// Painting the storage slate: the picture composed off screen (background, highlights,
// labels, frames and icons of the five slots), the drop light, the item windows' icons and
// scrolling by one item.
#include <cstring>

#include "services/bmp_draw.h"
#include "services/fpo_program.h"
#include "panels/spo_internal.h"
#include "shared/hold_gdi.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

constexpr int kHighlightMargin = 3;  // the highlight shows this far around the item's frame
constexpr COLORREF kLabelColour = RGB(255, 255, 255);

int SlotX(int slot) { return SPO_SLOT_X + SPO_SLOT_STEP * slot; }

// The label cut from its end until it is at most SPO_LABEL_MAX_WIDTH wide, centred under the
// item's frame.
void DrawLabel(HDC dc, int slot, int index) {
  char label[SPO_PATH_SIZE];
  SpoDisplayName(index, label, sizeof label);
  int length = static_cast<int>(std::strlen(label));
  int width = LOWORD(GetTextExtent(dc, label, length));
  while (length > 0 && width > SPO_LABEL_MAX_WIDTH) width = LOWORD(GetTextExtent(dc, label, --length));
  const int x = SlotX(slot) + SPO_ITEM_SIZE / 2 - width / 2;
  TextOut(dc, x, SPO_LABEL_Y, label, length);
}

void ComposeSlot(HDC dc, int slot) {
  const SpoState& s = Spo();
  const int index = SpoItemInSlot(slot);
  if (index < 0) return;
  const SpoItem& item = s.items[index];
  const int x = SlotX(slot);
  if (item.highlight) {
    const RECT area{x - kHighlightMargin, SPO_SLOT_Y - kHighlightMargin, x + SPO_ITEM_SIZE + kHighlightMargin,
                    SPO_SLOT_Y + SPO_ITEM_SIZE + kHighlightMargin};
    FillRect(dc, &area, Fpo().blueBrush);
  }
  DrawLabel(dc, slot, index);
  LPOBMPDRAWBITMAP(dc, s.pictures.frame, static_cast<WORD>(x), SPO_SLOT_Y, SRCCOPY);
  if (item.icon != 0) DrawIcon(dc, x + SPO_ICON_INSET, SPO_SLOT_Y + SPO_ICON_INSET, item.icon);
}

HBITMAP LightPicture(void) {
  const SpoPictures& p = Spo().pictures;
  switch (Spo().light) {
    case SpoLight::On:
      return p.lightOn;
    case SpoLight::Remove:
      return p.lightRemove;
    default:
      return p.lightOff;
  }
}

void RepaintChild(HWND child) {
  if (child == 0) return;
  InvalidateRect(child, nullptr, FALSE);
  UpdateWindow(child);
}

}  // namespace

int SpoItemInSlot(int slot) {
  const SpoState& s = Spo();
  const int count = s.lastIndex + 1;
  if (count == 0 || slot < 0 || slot >= SPO_VISIBLE_SLOTS) return -1;
  // With five items or fewer every item shows once, from the first slot on.
  if (count <= SPO_VISIBLE_SLOTS) return slot < count ? slot : -1;
  const int first = s.firstVisible < 0 ? 0 : s.firstVisible;
  return (slot + first) % count;
}

void SpoPaintAll(HDC dc) {
  SpoState& s = Spo();
  if (!s.paintEnabled) {
    s.paintEnabled = TRUE;
    if (s.firstVisible == SPO_NO_FIRST_VISIBLE) s.firstVisible = 0;
  }
  {
    HoldMemoryDC memory(dc);
    HoldSelection bitmapHeld(memory, s.offscreen);
    HoldSelection fontHeld(memory, Fpo().normalFont);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, kLabelColour);
    LPOBMPDRAWBITMAP(memory, s.pictures.background, 0, 0, SRCCOPY);
    for (int slot = 0; slot < SPO_VISIBLE_SLOTS; ++slot) ComposeSlot(memory, slot);
    BitBlt(dc, 0, 0, SPO_WIDTH, SPO_HEIGHT, memory, 0, 0, SRCCOPY);
  }
  SpoPaintLight(dc);
  for (HWND button : s.buttons)
    if (button != 0 && SpoItemCount() > SPO_VISIBLE_SLOTS) SendMessage(button, SPOM_ENABLEARROW, 0, 0);
  for (HWND button : s.buttons) RepaintChild(button);
  // An empty slot (five items or fewer) has no window: the slate shows through and takes
  // the mouse there.
  for (int slot = 0; slot < SPO_VISIBLE_SLOTS; ++slot) {
    const HWND item = s.itemWindows[slot];
    if (item == 0) continue;
    const bool holds = SpoItemInSlot(slot) >= 0;
    if ((IsWindowVisible(item) != FALSE) != holds) ShowWindow(item, holds ? SW_SHOWNA : SW_HIDE);
    if (holds) RepaintChild(item);
  }
}

void SpoPaintSlot(HDC dc, int) { SpoPaintAll(dc); }

void SpoPaintLight(HDC dc) {
  const HBITMAP light = LightPicture();
  if (light != 0) LPOBMPDRAWBITMAP(dc, light, SPO_LIGHT_X, SPO_LIGHT_Y, SRCCOPY);
}

void SpoPaintNow(void) {
  const HWND window = Spo().window;
  if (window == 0 || !Spo().paintEnabled) return;
  HoldWindowDC dc(window);
  SpoPaintAll(dc);
}

void SpoSetLight(SpoLight light) {
  SpoState& s = Spo();
  if (s.light == light) return;
  s.light = light;
  if (s.window == 0 || !s.paintEnabled) return;
  HoldWindowDC dc(s.window);
  SpoPaintLight(dc);
}

void SpoPaintItemIcon(int slot, BOOL hover) {
  const SpoState& s = Spo();
  const HWND window = slot >= 0 && slot < SPO_VISIBLE_SLOTS ? s.itemWindows[slot] : 0;
  if (window == 0) return;
  HoldWindowDC dc(window);
  const int index = SpoItemInSlot(slot);
  if (index >= 0) {
    const SpoItem& item = s.items[index];
    LPOBMPDRAWBITMAP(dc, s.pictures.frame, 0, 0, SRCCOPY);
    const HICON icon = hover && item.hoverIcon != 0 ? item.hoverIcon : item.icon;
    if (icon != 0) DrawIcon(dc, SPO_ICON_INSET, SPO_ICON_INSET, icon);
  }
}

void SpoScroll(int step) {
  SpoState& s = Spo();
  const int count = SpoItemCount();
  if (count <= SPO_VISIBLE_SLOTS) return;
  const int first = s.firstVisible < 0 ? 0 : s.firstVisible;
  s.firstVisible = ((first + step) % count + count) % count;
  // The picture is composed again whole: the same result as moving it by one slot and
  // drawing the slot that came in, and the item windows follow without moving.
  SpoPaintNow();
}

void SpoHighlight(int index) {
  SpoState& s = Spo();
  bool changed = false;
  for (int i = 0; i <= s.lastIndex; ++i) {
    const WORD wanted = i == index ? 1 : 0;
    if (s.items[i].highlight != wanted) changed = true;
    s.items[i].highlight = wanted;
  }
  if (changed) SpoPaintNow();
}

void SpoCentre(int index) {
  SpoState& s = Spo();
  const int count = SpoItemCount();
  if (index < 0 || count == 0) return;
  // Two items before it, counted round the end of the table when it is among the first two.
  s.firstVisible = count <= SPO_VISIBLE_SLOTS ? 0 : ((index - 2) % count + count) % count;
}
