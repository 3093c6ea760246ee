// The scroll bar as a user meets it: a host window owns a bar, paints it through
// LPOSBOPAINT and is told of every scroll; presses, holds and drags come through the input
// queue, and the tack's place is read back from the screen's pixels.
#include "view/sbo_scrollbar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "gdi/gdi_screen.h"
#include "services/mem_lake.h"
#include "support/modal_steps.h"
#include "support/screen_picture.h"
#include "user/user_input.h"
#include "view/sbo_geometry.h"
#include "view/sbo_messages.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

constexpr int kHostX = 100;
constexpr int kHostY = 50;
constexpr int kBarX = 20;  // the bar's place in the host
constexpr int kBarY = 30;
constexpr int kBarScreenX = kHostX + kBarX;
constexpr int kBarScreenY = kHostY + kBarY;
constexpr char kHostClass[] = "SboTestHost";

// What the host heard and what a test does when it hears it.
struct HostLog {
  std::vector<WORD> tops;
  std::function<void(WORD)> onScroll;
};
HostLog& Log() {
  static HostLog log;
  return log;
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SBOM_SCROLLTO:
      Log().tops.push_back(static_cast<WORD>(wParam));
      if (Log().onScroll) Log().onScroll(static_cast<WORD>(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(hwnd, &paint);
      RECT all;
      GetClientRect(hwnd, &all);
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      LPOSBOPAINT(hwnd, dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The screen shows a tack of `height` rows at `tackY` of the bar (its active or inactive
// picture) and the track right above and below it.
void ExpectTackOnScreen(int tackY, int height, bool active) {
  const int x = kBarScreenX + SBO_TACK_X;
  const int y = kBarScreenY + tackY;
  EXPECT_TRUE(ScreenShowsPictureRows(active ? "SBTTON" : "SBTTOF", 0, SBO_TACK_CAP_HEIGHT, x, y))
      << "tack top at " << tackY;
  EXPECT_TRUE(ScreenShowsPictureRows(active ? "SBTMON" : "SBTMOF", 0, 1, x, y + height / 2)) << "tack middle";
  EXPECT_TRUE(
      ScreenShowsPictureRows(active ? "SBTBON" : "SBTBOF", 0, SBO_TACK_CAP_HEIGHT, x, y + height - SBO_TACK_CAP_HEIGHT))
      << "tack bottom at " << tackY + height - SBO_TACK_CAP_HEIGHT;
  if (tackY > SBO_TRACK_TOP) {
    EXPECT_TRUE(ScreenShowsPictureRows("SBTA", tackY - 1 - SBO_TRACK_TOP, 1, x, y - 1)) << "track above the tack";
  }
  if (tackY + height < SBO_TRACK_END) {
    EXPECT_TRUE(ScreenShowsPictureRows("SBTA", tackY + height - SBO_TRACK_TOP, 1, x, y + height))
        << "track below the tack";
  }
}

void ExpectArrowsOnScreen(bool upOn, bool downOn) {
  EXPECT_TRUE(ScreenShowsPictureRows(upOn ? "SBUON" : "SBUOF", 0, SBO_ARROW_SIZE, kBarScreenX + SBO_ARROW_X,
                                     kBarScreenY + SBO_UP_ARROW_Y))
      << "up arrow " << (upOn ? "enabled" : "disabled");
  EXPECT_TRUE(ScreenShowsPictureRows(downOn ? "SBDON" : "SBDOF", 0, SBO_ARROW_SIZE, kBarScreenX + SBO_ARROW_X,
                                     kBarScreenY + SBO_DOWN_ARROW_Y))
      << "down arrow " << (downOn ? "enabled" : "disabled");
}

// The press happens at bar point (x, y); the release is queued at once unless `hold`.
void PressBar(int x, int y, bool hold = false) {
  UserInputMouseMove(kBarScreenX + x, kBarScreenY + y);
  UserInputMouseButton(UserMouseButton::Left, true);
  if (!hold) UserInputMouseButton(UserMouseButton::Left, false);
}

void Release() { UserInputMouseButton(UserMouseButton::Left, false); }

int gPanelDragEnds = 0;
void CountPanelDragEnd() { ++gPanelDragEnds; }

std::function<void()>& CheckCursorStep() {
  static std::function<void()> step;
  return step;
}
void CheckCursor() {
  if (CheckCursorStep()) CheckCursorStep()();
}

class SboBarTest : public ::testing::Test {
 protected:
  HWND host = 0;

  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    UserInputReset();
    Log() = HostLog{};
    CheckCursorStep() = nullptr;
    gPanelDragEnds = 0;
    ASSERT_TRUE(MemInitialize());
    Fpo().instance = GetModuleHandle(nullptr);
    ASSERT_TRUE(SBOInitialize());
    SBOSetPanelDragEnd(CountPanelDragEnd);
    WNDCLASS wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = kHostClass;
    RegisterClass(&wc);
    host = CreateWindow(kHostClass, nullptr, WS_POPUP | WS_VISIBLE, kHostX, kHostY, 300, 300, 0, 0,
                        GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(host, 0);
    PumpMessages();
  }

  void TearDown() override {
    SBOTerminate();
    DestroyWindow(host);
    UnregisterClass(kHostClass, GetModuleHandle(nullptr));
    MemTerminate();
    FpoResetProgram();
    PumpMessages();
  }

  void NewBar(WORD total, WORD top, WORD page) {
    ASSERT_EQ(LPOSBONEW(host, kBarX, kBarY, host, total, top, page), 0);
    Repaint();
  }

  void Repaint() {
    InvalidateRect(host, nullptr, FALSE);
    UpdateWindow(host);
  }

  // The tack window's place and size in the bar.
  static RECT TackRect() {
    RECT rect{};
    const HWND bar = WindowFromPoint(POINT{kBarScreenX + 1, kBarScreenY + 1});
    GetWindowRect(GetWindow(bar, GW_CHILD), &rect);
    OffsetRect(&rect, -kBarScreenX, -kBarScreenY);
    return rect;
  }
};

// ---- What the owner paints ---------------------------------------------------------------------

TEST_F(SboBarTest, TheOwnersPaintShowsArrowsAndTackForTheList) {
  struct Case {
    WORD total, top, page;
    int tackY, height;
    bool up, down, active;
  };
  const Case cases[] = {
      {1000, 0, 15, 36, 17, false, true, true},
      {1000, 985, 15, 182, 17, true, false, true},
      {40, 20, 15, 117, 61, true, true, true},
      {15, 0, 15, 36, 163, false, false, false},  // fits: nothing to scroll, inactive tack
      {10, 0, 15, 36, 163, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << "/" << c.top << "/" << c.page);
    NewBar(c.total, c.top, c.page);
    const HWND bar = WindowFromPoint(POINT{kBarScreenX + 1, kBarScreenY + 1});
    RECT barRect;
    GetWindowRect(bar, &barRect);
    EXPECT_EQ(barRect.left, kBarScreenX);
    EXPECT_EQ(barRect.top, kBarScreenY);
    EXPECT_EQ(barRect.right - barRect.left, SBO_BAR_WIDTH);
    EXPECT_EQ(barRect.bottom - barRect.top, SBO_BAR_HEIGHT);
    const RECT tack = TackRect();
    EXPECT_EQ(tack.left, SBO_TACK_X);
    EXPECT_EQ(tack.top, c.tackY);
    EXPECT_EQ(tack.bottom - tack.top, c.height);
    EXPECT_TRUE(ScreenShowsPictureRows("SB", 0, 1, kBarScreenX, kBarScreenY)) << "the body's first row";
    ExpectArrowsOnScreen(c.up, c.down);
    ExpectTackOnScreen(c.tackY, c.height, c.active);
    EXPECT_NE(LPOSBOFREE(host), 0);
  }
}

TEST_F(SboBarTest, ChangesMoveTheTackWithoutDrawingUntilTheOwnerPaints) {
  NewBar(1000, 0, 15);
  EXPECT_NE(LPOSBOCHANGEITEMTOP(host, 985), 0);
  EXPECT_EQ(TackRect().top, 182);
  ExpectTackOnScreen(36, 17, true);  // the screen still shows the old place
  Repaint();
  ExpectTackOnScreen(182, 17, true);
  ExpectArrowsOnScreen(true, false);

  // A new total: a new tack size with its own pictures, placed for the new top.
  EXPECT_EQ(LPOSBOCHANGEITEMTOTAL(host, 30, 10), 0);
  const RECT tack = TackRect();
  EXPECT_EQ(tack.top, 36 + 82 * 10 / 15);
  EXPECT_EQ(tack.bottom - tack.top, 15 * 163 / 30);
  Repaint();
  ExpectTackOnScreen(36 + 82 * 10 / 15, 81, true);
  ExpectArrowsOnScreen(true, true);

  // Shrinking to fit a page disables both arrows and the tack.
  EXPECT_EQ(LPOSBOCHANGEITEMTOTAL(host, 12, 0), 0);
  Repaint();
  ExpectTackOnScreen(36, 163, false);
  ExpectArrowsOnScreen(false, false);

  // The bar goes where it is moved, also without drawing.
  SBOMoveBar(host, kBarX + 100, kBarY);
  RECT moved;
  GetWindowRect(GetWindow(host, GW_CHILD), &moved);
  EXPECT_EQ(moved.left, kBarScreenX + 100);
  EXPECT_EQ(moved.right - moved.left, SBO_BAR_WIDTH);
}

TEST_F(SboBarTest, FiveBarsAtMostAndUnknownTargetsChangeNothing) {
  std::vector<HWND> targets;
  for (int i = 0; i < SBO_SLOT_COUNT + 1; ++i)
    targets.push_back(
        CreateWindow(kHostClass, nullptr, WS_CHILD, 0, 0, 1, 1, host, 0, GetModuleHandle(nullptr), nullptr));
  for (int i = 0; i < SBO_SLOT_COUNT; ++i)
    ASSERT_EQ(LPOSBONEW(host, static_cast<WORD>(30 * i), 0, targets[i], 100, 0, 10), 0) << i;
  EXPECT_NE(LPOSBONEW(host, 200, 0, targets[5], 100, 0, 10), 0);
  EXPECT_NE(LPOSBONEW(host, 200, 0, 0, 100, 0, 10), 0) << "0 is no target";
  // The five are undisturbed and each answers for its own target.
  for (int i = 0; i < SBO_SLOT_COUNT; ++i) EXPECT_NE(LPOSBOCHANGEITEMTOP(targets[i], 90), 0) << i;
  EXPECT_EQ(LPOSBOCHANGEITEMTOP(targets[5], 90), 0);
  EXPECT_NE(LPOSBOCHANGEITEMTOTAL(targets[5], 10, 0), 0);
  EXPECT_EQ(LPOSBOFREE(targets[5]), 0);
  EXPECT_EQ(LPOSBOPAINT(targets[5], 0), 0);
  // A freed slot takes the next bar.
  EXPECT_NE(LPOSBOFREE(targets[2]), 0);
  EXPECT_EQ(LPOSBOFREE(targets[2]), 0) << "freed once only";
  EXPECT_EQ(LPOSBONEW(host, 200, 0, targets[5], 100, 0, 10), 0);
  for (HWND target : targets) LPOSBOFREE(target);
}

TEST_F(SboBarTest, TheCursorSwitchReachesBothClassesWithOrWithoutABar) {
  const HCURSOR wait = LoadCursor(0, IDC_WAIT);
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  SBOSetCursor(wait);  // no bar yet: the classes change all the same
  NewBar(100, 0, 10);
  const HWND bar = GetWindow(host, GW_CHILD);
  EXPECT_EQ(GetClassWord(bar, GCW_HCURSOR), wait);
  EXPECT_EQ(GetClassWord(GetWindow(bar, GW_CHILD), GCW_HCURSOR), wait);
  SBOSetCursor(arrow);
  EXPECT_EQ(GetClassWord(bar, GCW_HCURSOR), arrow);
  EXPECT_EQ(GetClassWord(GetWindow(bar, GW_CHILD), GCW_HCURSOR), arrow);
  EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), 0) << "no helper window is left behind";
}

// ---- Arrows --------------------------------------------------------------------------------------

TEST_F(SboBarTest, AnArrowClickScrollsOneItemAfterTheDelay) {
  NewBar(40, 0, 15);
  const DWORD start = GetTickCount();
  PressBar(10, SBO_DOWN_ARROW_Y + 5);
  PumpMessages();
  EXPECT_GE(GetTickCount() - start, 200u);
  EXPECT_EQ(Log().tops, std::vector<WORD>{1});
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0);
  // The release placed and drew the tack, erased its old place and redrew both arrows.
  ExpectTackOnScreen(36 + 102 / 25, 61, true);
  ExpectArrowsOnScreen(true, true);
  EXPECT_EQ(gPanelDragEnds, 0) << "the arrow's own release ends no panel drag";
}

TEST_F(SboBarTest, HoldingAnArrowStepsUntilTheEndWithTheCursorHeldOnIt) {
  NewBar(20, 0, 15);
  RECT band{};
  POINT held{};
  std::vector<DWORD> times;
  Log().onScroll = [&](WORD top) {
    times.push_back(GetTickCount());
    if (top == 1) {
      LPORESGETCLIPCURSOR(&band);
      UserInputMouseMove(0, 0);
      GetCursorPos(&held);
    }
    if (top == 5) Release();  // the last page: the arrow cannot step further
  };
  PressBar(10, SBO_DOWN_ARROW_Y + 5, true);
  PumpMessages();
  EXPECT_EQ(Log().tops, (std::vector<WORD>{1, 2, 3, 4, 5}));
  // The steps come at a pace the eye can follow, not all at once.
  ASSERT_EQ(times.size(), 5u);
  EXPECT_GE(times.back() - times.front(), 4 * 45u);
  EXPECT_EQ(band.left, kBarScreenX);
  EXPECT_EQ(band.top, kBarScreenY + SBO_DOWN_ZONE_TOP);
  EXPECT_EQ(band.bottom, kBarScreenY + SBO_TRACK_TOP);
  EXPECT_EQ(held.x, kBarScreenX);
  EXPECT_EQ(held.y, kBarScreenY + SBO_DOWN_ZONE_TOP);
  const WORD height = SboTackHeight(20, 15);
  ExpectTackOnScreen(SBO_TRACK_END - height, height, true);
  ExpectArrowsOnScreen(true, false);

  // At the last page the down arrow is disabled: a press does nothing, and its release is
  // one that ends another panel's drag.
  Log().tops.clear();
  PressBar(10, SBO_DOWN_ARROW_Y + 5);
  PumpMessages();
  EXPECT_TRUE(Log().tops.empty());
  EXPECT_EQ(gPanelDragEnds, 1);

  // Up goes back to the first item the same way.
  Log().onScroll = [](WORD top) {
    if (top == 0) Release();
  };
  PressBar(10, SBO_UP_ARROW_Y + 5, true);
  PumpMessages();
  EXPECT_EQ(Log().tops, (std::vector<WORD>{4, 3, 2, 1, 0}));
  ExpectTackOnScreen(SBO_TRACK_TOP, height, true);
  ExpectArrowsOnScreen(false, true);
}

TEST_F(SboBarTest, ATargetThatFreesItsBarWhileToldEndsTheHold) {
  NewBar(100, 0, 10);
  Log().onScroll = [&](WORD) { LPOSBOFREE(host); };
  PressBar(10, SBO_DOWN_ARROW_Y + 5, true);
  PumpMessages();
  EXPECT_EQ(Log().tops, std::vector<WORD>{1});
  EXPECT_EQ(GetWindow(host, GW_CHILD), 0);
  EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0);
  Release();
  PumpMessages();
}

// ---- Track ---------------------------------------------------------------------------------------

TEST_F(SboBarTest, AClickOnTheTrackPagesOnceTowardsIt) {
  struct Case {
    WORD total, top, page;
    int pressY;
    WORD newTop;
  };
  const Case cases[] = {
      {40, 20, 15, 190, 25},  // down: total - page, not 34
      {40, 20, 15, 50, 6},    // up: a page less one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressY);
    Log().tops.clear();
    NewBar(c.total, c.top, c.page);
    PressBar(10, c.pressY);
    PumpMessages();
    EXPECT_EQ(Log().tops, std::vector<WORD>{c.newTop});
    const WORD height = SboTackHeight(c.total, c.page);
    ExpectTackOnScreen(SboTackY(c.total, c.newTop, c.page, height), height, true);
    ExpectArrowsOnScreen(c.newTop != 0, c.newTop != c.total - c.page);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0);
    LPOSBOFREE(host);
  }
}

TEST_F(SboBarTest, HoldingOnTheTrackPagesUntilTheTackReachesThePointThenWaits) {
  NewBar(1000, 0, 15);
  // Tack 17 rows: its last row reaches bar row 120 once its top is at 104, at top 462.
  constexpr int kPressY = 120;
  std::atomic<bool> reached{false};
  RECT part{};
  Log().onScroll = [&](WORD top) {
    if (top == 14) LPORESGETCLIPCURSOR(&part);
    if (top >= 462) reached = true;
  };
  // The release comes a while after the tack got there: stepping must have stopped.
  std::thread releaser([&] {
    while (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Release();
  });
  PressBar(10, kPressY, true);
  PumpMessages();
  releaser.join();
  ASSERT_FALSE(Log().tops.empty());
  EXPECT_EQ(Log().tops.back(), 462);
  EXPECT_EQ(Log().tops.size(), 462u / 14);
  EXPECT_EQ(part.top, kBarScreenY + SBO_TRACK_TOP + 17) << "below the tack as it was at the press";
  EXPECT_EQ(part.bottom, kBarScreenY + SBO_BAR_HEIGHT);
  EXPECT_EQ(part.left, kBarScreenX + SBO_TRACK_X);
  ExpectTackOnScreen(104, 17, true);
  ExpectArrowsOnScreen(true, true);
}

// ---- Tack ----------------------------------------------------------------------------------------

TEST_F(SboBarTest, DraggingTheTackScrollsOnReleaseToWhereItWasDropped) {
  struct Case {
    WORD total, top, page;
    int dragBy;
    int droppedY;
    WORD newTop;
  };
  const Case cases[] = {
      {1000, 0, 15, 400, 182, 985},  // past the bottom: the last page
      {40, 0, 15, 51, 87, 12},       // 12.5 items down, truncated
      {40, 25, 15, -500, 36, 0},
  };
  SBOSetCheckCursor(reinterpret_cast<FARPROC>(CheckCursor));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dragBy);
    Log().tops.clear();
    NewBar(c.total, c.top, c.page);
    const WORD height = SboTackHeight(c.total, c.page);
    const int startY = SboTackY(c.total, c.top, c.page, height);
    const int pressX = kBarScreenX + 9;
    const int pressY = kBarScreenY + startY + 3;
    RECT line{};
    POINT pointer{};
    bool toldDuringDrag = false;
    int step = 0;
    CheckCursorStep() = [&] {
      if (step++ == 0) {
        // The first move came before the pointer was held; this one is held on the line.
        LPORESGETCLIPCURSOR(&line);
        UserInputMouseMove(pressX + 40, pressY + c.dragBy);
        return;
      }
      GetCursorPos(&pointer);
      toldDuringDrag = !Log().tops.empty();
      ExpectTackOnScreen(c.droppedY, height, false);  // the inactive picture while dragged
      Release();
    };
    UserInputMouseMove(pressX, pressY);
    UserInputMouseButton(UserMouseButton::Left, true);
    UserInputMouseMove(pressX, pressY + 1);
    PumpMessages();
    EXPECT_FALSE(toldDuringDrag);
    EXPECT_EQ(Log().tops, std::vector<WORD>{c.newTop});
    EXPECT_EQ(line.left, pressX);
    EXPECT_EQ(line.right, pressX + 1);
    EXPECT_EQ(line.top, pressY - (startY - SBO_TRACK_TOP));
    EXPECT_EQ(line.bottom, pressY + (SBO_TRACK_END - height - startY) + 1);
    EXPECT_EQ(pointer.x, pressX);
    EXPECT_EQ(pointer.y, pressY + (c.droppedY - startY));
    EXPECT_EQ(TackRect().top, c.droppedY) << "the tack stays where it was dropped";
    ExpectTackOnScreen(c.droppedY, height, true);
    ExpectArrowsOnScreen(c.newTop != 0, c.newTop != c.total - c.page);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0);
    LPOSBOFREE(host);
  }
}

TEST_F(SboBarTest, AListThatFitsCannotBeScrolledByTackOrTrack) {
  NewBar(10, 0, 15);
  PressBar(9, 100);                 // the tack
  PressBar(9, SBO_BAR_HEIGHT - 1);  // the body below the tack
  PumpMessages();
  EXPECT_TRUE(Log().tops.empty());
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(TackRect().top, SBO_TRACK_TOP);
  EXPECT_EQ(gPanelDragEnds, 1) << "the tack's release ends another panel's drag";
}

}  // namespace
