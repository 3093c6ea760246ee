// The program entry of Quilmere: one instance at a time, the message queue, the classes,
// the start-up sequence and the message loop.
#include "foundation/fpo_frame.h"
#include "foundation/fpo_loop.h"
#include "services/fpo_program.h"
#include "foundation/fpo_startup.h"
#include "win_module.h"
#include "win_user.h"

BRIGHTFELL_MODULE_NAME("Quilmere");

namespace {

constexpr int kQueueSize = 16;
// The exit code of a start that did not come up.
constexpr int kStartupFailed = 1;

// Brings the first instance's frame to the front: the first top-level window in Z order
// that belongs to that instance and has no owner.
void ActivatePreviousInstance(HINSTANCE previous) {
  const HWND active = GetActiveWindow();
  if (active == 0) return;
  for (HWND window = GetWindow(active, GW_HWNDFIRST); window != 0; window = GetWindow(window, GW_HWNDNEXT)) {
    if (GetWindowWord(window, GWW_HINSTANCE) == previous && GetWindow(window, GW_OWNER) == 0) {
      SwitchToThisWindow(window, TRUE);
      return;
    }
  }
}

// A queue of 16 messages or none: smaller sizes are asked for only to learn that the system
// cannot give 16.
bool GetFullQueue(void) {
  for (int size = kQueueSize; size > 0; --size)
    if (SetMessageQueue(size)) return size == kQueueSize;
  return false;
}

}  // namespace

EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  if (previous != 0) {
    ActivatePreviousInstance(previous);
    return 0;
  }
  if (!GetFullQueue()) return kStartupFailed;
  // Every task of this system has 80 DOS file handles already: nothing to raise.
  if (!FpoRegisterClasses(instance)) return kStartupFailed;
  if (!FpoStartUp(instance, commandLine, showCommand)) return kStartupFailed;
  return FpoRunMessageLoop(nullptr);
}
