// Wipeling, the eraser applet: its library routines and the entry points the program
// calls. A drop on its slate item "Eraser" deletes every entry of the selection, folders and
// their contents included, without overwriting anything.

#include "applets/shredder/shr_entry.h"
#include "services/er_report.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

BRIGHTFELL_MODULE_NAME("Wipeling");

namespace {

constexpr char kAppletName[] = "Eraser";

constexpr WORD kReady = 0;

// The eraser has no pattern block, and so no Lake.
// Reports name the eraser module: unit 270, function 2701.
constexpr ShrProfile kEraser = {ER_MODULE_ERASER * 10, ER_MODULE_ERASER * 100 + 1, false};

ShrApplet gApplet;

}  // namespace

EXPORT int FAR PASCAL LibMain(HINSTANCE, WORD, WORD, LPSTR) { return 1; }
EXPORT int FAR PASCAL WEP(int) { return 1; }

EXPORT WORD FAR PASCAL LPOVERSION(WORD) { return LPO_APPLET_VERSION; }

EXPORT WORD FAR PASCAL LPOINITIALIZE(LPLPOSERVICES table, LPLPOSHAREDRECORD record, HINSTANCE self) {
  ShrStartApplet(&gApplet, table, record, self);
  return kReady;
}

EXPORT WORD FAR PASCAL LPOTERMINATE(void) { return 0; }

EXPORT WORD FAR PASCAL LPOGETINFO(LPSTR name, HICON* icon, HICON* hoverIcon) {
  return ShrGetInfo(gApplet, kAppletName, name, icon, hoverIcon);
}

EXPORT WORD FAR PASCAL LPOINVOKEWINHELP(void) { return 0; }

EXPORT WORD FAR PASCAL LPOLDOUBLECLICK(void) { return 0; }

EXPORT WORD FAR PASCAL LPOLBUTTONUP(CpSource* source, DWORD entryCount, DWORD totalSize, DWORD) {
  return ShrDropped(gApplet, kEraser, source, entryCount, totalSize);
}

// The entry points are typed as the program calls them.
LPO_CHECK_ENTRY_POINTS();
