// Mulcher, the shredder applet: its library routines and the entry points the program
// calls. A drop on its slate item "Shredder" overwrites every file of the selection with the
// pattern block and deletes it, folders and their contents included.

#include "applets/shredder/shr_entry.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

BRIGHTFELL_MODULE_NAME("Mulcher");

namespace {

constexpr char kAppletName[] = "Shredder";

// "Shredder Lake": its flags, Drop flags and block size, as the program's own Lakes take them.
constexpr char kLakeName[] = "Shredder Lake";
constexpr WORD kLakeFlags = 66;
constexpr WORD kLakeDropFlags = 64;
constexpr WORD kLakeBlockSize = 16352;

constexpr WORD kReady = 0;
constexpr WORD kRefused = 1;

// Reports name the shredder module: unit 430, function 4301.
constexpr ShrProfile kShredder = {ER_MODULE_SHREDDER * 10, ER_MODULE_SHREDDER * 100 + 1, true};

ShrApplet gApplet;

}  // namespace

EXPORT int FAR PASCAL LibMain(HINSTANCE, WORD, WORD, LPSTR) { return 1; }
EXPORT int FAR PASCAL WEP(int) { return 1; }

EXPORT WORD FAR PASCAL LPOVERSION(WORD) { return LPO_APPLET_VERSION; }

EXPORT WORD FAR PASCAL LPOINITIALIZE(LPLPOSERVICES table, LPLPOSHAREDRECORD record, HINSTANCE self) {
  ShrStartApplet(&gApplet, table, record, self);
  gApplet.lake = LPO_SERVICE(table, LPOMEMCREATELAKE)(kLakeName, kLakeFlags, kLakeDropFlags, kLakeBlockSize);
  return gApplet.lake != 0 ? kReady : kRefused;
}

EXPORT WORD FAR PASCAL LPOTERMINATE(void) {
  if (gApplet.lake != 0) LPO_SERVICE(gApplet.table, LPOMEMDESTROYLAKE)(gApplet.lake);
  gApplet.lake = 0;
  return 0;
}

EXPORT WORD FAR PASCAL LPOGETINFO(LPSTR name, HICON* icon, HICON* hoverIcon) {
  return ShrGetInfo(gApplet, kAppletName, name, icon, hoverIcon);
}

EXPORT WORD FAR PASCAL LPOINVOKEWINHELP(void) { return 0; }

EXPORT WORD FAR PASCAL LPOLDOUBLECLICK(void) { return 0; }

EXPORT WORD FAR PASCAL LPOLBUTTONUP(CpSource* source, DWORD entryCount, DWORD totalSize, DWORD) {
  return ShrDropped(gApplet, kShredder, source, entryCount, totalSize);
}

// The entry points are typed as the program calls them.
LPO_CHECK_ENTRY_POINTS();
