// The intro picture and the wait for it.
#include "foundation/fpo_intro.h"

#include <time.h>

#include "services/fpo_program.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Paints the intro bitmap and measures how long it has been up. FpoDrawIntro stamps the shared
// start time that the waiting and time-left functions measure from, so it must run before them;
// FpoCoverWithIntro repaints without restarting that time.
constexpr DWORD kMillisecondsPerSecond = 1000;
// How long the wait sleeps between looks at the clock.
constexpr long kWaitStepNanoseconds = 10L * 1000 * 1000;

DWORD gIntroTime = 0;

}  // namespace

BOOL FpoPaintIntro(HDC dc) {
  const HBITMAP picture = LoadBitmap(Fpo().instance, FPO_INTRO_PICTURE);
  if (picture == 0) return FALSE;
  {
    HoldMemoryDC memory(dc);
    // Held in an inner scope so that the selection ends before DeleteObject; a bitmap should not
    // be deleted while selected into a device context.
    HoldSelection held(memory, picture);
    BitBlt(dc, 0, 0, FPO_CLIENT_WIDTH, FPO_CLIENT_HEIGHT, memory, 0, 0, SRCCOPY);
  }
  DeleteObject(picture);
  return TRUE;
}

void FpoDrawIntro(HWND frame) {
  {
    HoldWindowDC dc(frame);
    FpoPaintIntro(dc);
  }
  gIntroTime = GetTickCount();
}

void FpoCoverWithIntro(HWND frame) {
  // The frame's own context leaves its children out; the screen's covers them too.
  POINT origin{0, 0};
  ClientToScreen(frame, &origin);
  HoldWindowDC screen(0);
  HoldMemoryDC memory(screen);
  const HBITMAP picture = LoadBitmap(Fpo().instance, FPO_INTRO_PICTURE);
  if (picture != 0 && memory != 0) {
    HoldSelection held(memory, picture);
    BitBlt(screen, origin.x, origin.y, FPO_CLIENT_WIDTH, FPO_CLIENT_HEIGHT, memory, 0, 0, SRCCOPY);
  }
  if (picture != 0) DeleteObject(picture);
}

// Unsigned subtraction survives the tick counter's wrap: from FFFFFF00h to 00000100h is 200h, or
// 512 ms.
BOOL FpoIntroTimeLeft(DWORD seconds) { return GetTickCount() - gIntroTime < seconds * kMillisecondsPerSecond; }

void FpoWaitForIntro(DWORD seconds) {
  const DWORD wanted = seconds * kMillisecondsPerSecond;
  // Zero seconds returns at once; otherwise each pass yields, then sleeps 10 ms rather than
  // spinning.
  while (GetTickCount() - gIntroTime < wanted) {
    Yield();
    const timespec step{0, kWaitStepNanoseconds};
    nanosleep(&step, nullptr);
  }
}

DWORD FpoIntroTime(void) { return gIntroTime; }
