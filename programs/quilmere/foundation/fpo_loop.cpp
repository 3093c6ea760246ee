// The message loop with the recovery point at its top.
#include "foundation/fpo_loop.h"

#include "win_user.h"

namespace {

void ShowReport(const ErAbnormality& report) { ErShowReportWindow(report); }

}  // namespace

int FpoRunMessageLoop(FpoRecoveryProc recover) {
  if (recover == nullptr) recover = ShowReport;
  MSG message{};
  for (;;) {
    try {
      while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
      }
      return static_cast<int>(message.wParam);
    } catch (const ErAbnormality& report) {
      // Whatever the abandoned operation held was given back as its stack unwound; a
      // capture it took is the only thing no holder of the program's own releases.
      if (GetCapture() != 0) ReleaseCapture();
      recover(report);
    }
  }
}
