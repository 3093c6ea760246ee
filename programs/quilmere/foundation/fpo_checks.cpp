// The machine checks of start-up.
#include "foundation/fpo_checks.h"

#include "services/fpo_program.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_menu.h"
#include "win_module.h"

namespace {

// Gathers the machine's facts, picks the first one that falls short and shows its string; keeping
// the choice apart from the gathering lets it work on any set of facts.
constexpr int kMessageSize = 256;

}  // namespace

FpoMachineFacts FpoGatherMachineFacts(void) {
  FpoMachineFacts facts{};
  {
    HoldWindowDC screen(0);
    facts.planes = GetDeviceCaps(screen, PLANES);
    facts.bitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
    facts.screenWidth = GetDeviceCaps(screen, HORZRES);
    facts.screenHeight = GetDeviceCaps(screen, VERTRES);
  }
  facts.mousePresent = GetSystemMetrics(SM_MOUSEPRESENT) != 0;
  // The major version is the low byte of the low word: 3.10 arrives as 0A03h and gives 3.
  facts.windowsMajor = LOBYTE(LOWORD(GetVersion()));
  return facts;
}

UINT FpoFirstFailingCheck(const FpoMachineFacts& facts) {
  // Colour depth is planes times bits per pixel, so four planes of one bit and one plane of four
  // bits both give 4.
  const int depth = facts.planes * facts.bitsPerPixel;
  const bool largeEnough = facts.screenWidth >= FPO_VGA_WIDTH && facts.screenHeight >= FPO_VGA_HEIGHT;
  // At depth 4, 640 x 350 fails on height.
  if (!(depth > FPO_VGA_DEPTH || (depth == FPO_VGA_DEPTH && largeEnough))) return IDS_FPO_NEEDS_VGA;
  if (!facts.mousePresent) return IDS_FPO_NEEDS_MOUSE;
  if (facts.windowsMajor < FPO_MIN_WINDOWS_MAJOR) return IDS_FPO_NEEDS_WINDOWS;
  return 0;
}

BOOL FpoCheckMachine(HWND frame) {
  const UINT failing = FpoFirstFailingCheck(FpoGatherMachineFacts());
  if (failing == 0) return TRUE;
  char text[kMessageSize];
  LoadString(Fpo().instance, failing, text, sizeof text);
  MessageBox(frame, text, "", MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
  return FALSE;
}
