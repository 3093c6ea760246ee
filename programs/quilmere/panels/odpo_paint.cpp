// The clock panel's pictures: the time and date line in picture digits under the day or
// night picture, or the held item's icon and name, composed off screen and copied.
#include <cstdio>
#include <cstring>

#include "services/bmp_draw.h"
#include "services/fpo_program.h"
#include "panels/odpo_internal.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_font.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

// Builds each view of the panel in the off-screen bitmap and copies it in one BitBlt, so no
// half-drawn state is seen. OdpoPaintNow chooses between the held item and the clock. Painting the
// clock also changes shared state: it brings the sun state up to date and may replace the picture
// before drawing it. Without the off-screen bitmap both paints do nothing.
constexpr int kPictureX = 8;
constexpr int kPictureY = 8;
constexpr RECT kPictureArea = {8, 8, 106, 71};  // the area a partial paint renews
// Width and height follow from kPictureArea, 106 - 8 = 98 and 71 - 8 = 63, and must change along
// with it.
constexpr int kPartialWidth = 98;
constexpr int kPartialHeight = 63;
constexpr int kLineY = 55;
constexpr int kLineMaxCentred = 98;  // a line this wide or wider starts at the picture's left
constexpr int kGapAfterColon = 4;
constexpr int kGapAfterMinutes = 2;
constexpr int kGapAfterMonth = 3;
constexpr RECT kHeldWell = {9, 9, 55, 55};
constexpr int kHeldNameX = 13;
constexpr int kHeldNameY = 54;
constexpr int kHeldNameMaxWidth = 92;
constexpr int kHeldFrameX = 13;
constexpr int kHeldFrameY = 13;
constexpr int kHeldIconX = 16;
constexpr int kHeldIconY = 16;

// A missing bitmap counts as 0 wide, so the line closes up around it except for its gap.
int WidthOf(HBITMAP bitmap) {
  if (bitmap == 0) return 0;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  return info.bmWidth;
}

void Draw(HDC dc, HBITMAP bitmap, int x, int y) {
  if (bitmap != 0) LPOBMPDRAWBITMAP(dc, bitmap, static_cast<WORD>(x), static_cast<WORD>(y), SRCCOPY);
}

// The glyphs of one time and date line, left to right, with the gap after each.
struct Line {
  // Eight is the longest line: two hour digits, the colon, two minute digits, the month and two
  // day digits.
  HBITMAP glyphs[8];
  int gaps[8];
  int count;
};

// Turns the time into a twelve-hour line without leading zeros for hour and day. 13:05 on the 7th
// gives the glyphs 1, colon, 0, 5, the month and 7.
Line ComposeLine(const OdpoLocalTime& time) {
  const OdpoState& state = Odpo();
  Line line{};
  auto add = [&line](HBITMAP glyph, int gap) {
    line.glyphs[line.count] = glyph;
    line.gaps[line.count] = gap;
    ++line.count;
  };
  int hour = time.hour % 12;
  // Both midnight (0) and noon (12) leave a remainder of 0 and are shown as 12.
  if (hour == 0) hour = 12;
  if (hour >= 10) add(state.digits[1], 0);
  add(state.digits[hour % 10], 0);
  add(state.colon, kGapAfterColon);
  add(state.digits[time.minute / 10], 0);
  add(state.digits[time.minute % 10], kGapAfterMinutes);
  // The remainder keeps the index within the twelve pictures; a month of 12 takes entry 0.
  add(state.months[time.month % ODPO_MONTHS], kGapAfterMonth);
  if (time.dayOfMonth >= 10) add(state.digits[time.dayOfMonth / 10 % 10], 0);
  add(state.digits[time.dayOfMonth % 10], 0);
  return line;
}

void DrawLine(HDC dc, const OdpoLocalTime& time) {
  const Line line = ComposeLine(time);
  int total = 0;
  for (int i = 0; i < line.count; ++i) total += WidthOf(line.glyphs[i]) + line.gaps[i];
  // A total of 80 starts at (114 - 80) / 2 = 17. At 98 centring would give 8, the picture's left
  // edge, so wider lines start there and run over on the right only.
  int x = total < kLineMaxCentred ? (ODPO_WIDTH - total) / 2 : kPictureX;
  for (int i = 0; i < line.count; ++i) {
    Draw(dc, line.glyphs[i], x, kLineY);
    x += WidthOf(line.glyphs[i]) + line.gaps[i];
  }
}

// The sun state is made again when the day or the night is over; otherwise only the picture
// may change with the twelfth.
void BringSunUpToDate(const OdpoLocalTime& time) {
  OdpoState& state = Odpo();
  const int minute = OdpoMinuteOfDay(time);
  // OdpoRefreshSun loads the picture itself, so this branch needs no OdpoLoadPicture.
  if (OdpoSunStateExpired(state.sun, minute)) {
    OdpoRefreshSun(time);
    return;
  }
  state.sun.now = minute;
  state.sun.pictureIndex = OdpoChoosePictureIndex(state.sun, minute);
  OdpoLoadPicture();
}

// `name` cut from its end until it fits in `maxWidth` pixels on `dc`.
int FittingLength(HDC dc, LPCSTR name, int maxWidth) {
  int length = static_cast<int>(std::strlen(name));
  while (length > 0 && LOWORD(GetTextExtent(dc, name, length)) > maxWidth) --length;
  // Can be 0 when not even the first character fits; TextOut then draws nothing.
  return length;
}

// The member order matters: memory must exist before picture selects the bitmap into it, and C++
// destroys them in reverse, so the selection ends before the DC goes.
struct Composer {
  HoldMemoryDC memory;
  HoldSelection picture;
  explicit Composer(HDC target) : memory(target), picture(memory, Odpo().offscreen) {}
};

}  // namespace

void OdpoPaintClock(HDC dc, BOOL full) {
  OdpoState& state = Odpo();
  if (state.offscreen == 0) return;
  Composer composer(dc);
  if (full) {
    Draw(composer.memory, state.background, 0, 0);
  } else {
    // A partial paint clears only the picture area; the rest of the bitmap may be out of date,
    // which is why only this area is copied below.
    FillRect(composer.memory, &kPictureArea, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  const OdpoLocalTime time = OdpoReadLocalTime();
  // Has to come before the picture is drawn, since it may load another bitmap into state.picture.
  // The same time reading serves the sun and the digits.
  BringSunUpToDate(time);
  Draw(composer.memory, state.picture, kPictureX, kPictureY);
  DrawLine(composer.memory, time);
  if (full)
    BitBlt(dc, 0, 0, ODPO_WIDTH, ODPO_HEIGHT, composer.memory, 0, 0, SRCCOPY);
  else
    BitBlt(dc, kPictureX, kPictureY, kPartialWidth, kPartialHeight, composer.memory, kPictureX, kPictureY, SRCCOPY);
}

void OdpoPaintHeld(HDC dc) {
  OdpoState& state = Odpo();
  if (state.offscreen == 0) return;
  const FpoProgram& program = Fpo();
  Composer composer(dc);
  Draw(composer.memory, state.background, 0, 0);
  // The program's brushes are borrowed, and one is made here only when the program has none.
  const HBRUSH navy = program.navyBrush != 0 ? program.navyBrush : CreateSolidBrush(FPO_NAVY_RGB);
  const HBRUSH blue = program.blueBrush != 0 ? program.blueBrush : CreateSolidBrush(FPO_BLUE_RGB);
  FillRect(composer.memory, &kPictureArea, navy);
  FillRect(composer.memory, &kHeldWell, OdpoDragInProgress() ? blue : navy);
  // A brush made here differs from the program's 0 and is deleted; the program's own brush
  // compares equal and is left alone.
  if (navy != program.navyBrush) DeleteObject(navy);
  if (blue != program.blueBrush) DeleteObject(blue);

  {
    // The inner block ends the font selection before the composer's DC is released.
    HoldSelection fontHeld(composer.memory, program.boldFont);
    SetTextColor(composer.memory, RGB(255, 255, 255));
    SetBkMode(composer.memory, TRANSPARENT);
    const int length = FittingLength(composer.memory, state.held.name, kHeldNameMaxWidth);
    TextOut(composer.memory, kHeldNameX, kHeldNameY, state.held.name, length);
  }

  Draw(composer.memory, state.frameWell, kHeldFrameX, kHeldFrameY);
  // Drawn after the frame, so the icon lies on top of it, 3 pixels in from its corner.
  if (state.held.icon != 0) DrawIcon(composer.memory, kHeldIconX, kHeldIconY, state.held.icon);
  BitBlt(dc, 0, 0, ODPO_WIDTH, ODPO_HEIGHT, composer.memory, 0, 0, SRCCOPY);
}

void OdpoPaintNow(BOOL full) {
  OdpoState& state = Odpo();
  if (state.window == 0) return;
  HoldWindowDC dc(state.window);
  // A held item takes the clock's place and is painted whole, whatever full says.
  if (state.held.held)
    OdpoPaintHeld(dc);
  else
    OdpoPaintClock(dc, full);
}
