// The seams of the lower modules, filled with the program's own panels and dialogs.
#include "foundation/fpo_links.h"

#include <cstring>

#include "dialogs/ff_find.h"
#include "dialogs/ks_ask.h"
#include "dialogs/srt_sort.h"
#include "dialogs/vue_views.h"
#include "filesystem/file_layer.h"
#include "foundation/svc_applets.h"
#include "icons/ae_launch.h"
#include "operations/rn_rename.h"
#include "panels/bpo_bundle.h"
#include "panels/fbpo_buttons.h"
#include "panels/odpo_clock.h"
#include "panels/spo_slate.h"
#include "services/fpo_exports.h"
#include "shell/shell_group.h"
#include "view/sbo_scrollbar.h"
#include "view/vpo_panel.h"

namespace {

void SetClassCursors(HCURSOR cursor) {
  SBOSetCursor(cursor);  // the bars' own classes, also while no bar exists
  VPOSetCursor(cursor);
}

void WriteSettings(void) {
  FileSaveDriveDirectories();
  SpoWriteSettings();
}

// The rename's name box: the keyboard selection dialog, its text cut to a name's length.
int AskInSelectionBox(WORD titleId, LPSTR text) {
  char buffer[KS_BUFFER_SIZE] = {};
  if (KSAsk(titleId, buffer) != KS_OK) return 0;
  buffer[RN_TEXT_MAX] = 0;
  std::strcpy(text, buffer);
  return 1;
}

LPFDBINSTANCE HeldInstance(void) { return OdpoHeld().instance; }

// The command pad's buttons open the dialogs; what the dialogs answer is theirs.
void SortFolder(void) { SRTOpen(); }
void Views(void) { VUEOpen(); }

}  // namespace

void FpoLinkLayers(void) {
  const FpoExportLinks exports{SetClassCursors, WriteSettings};
  FpoSetExportLinks(&exports);
  const RnLinks rename{AskInSelectionBox, OdpoHoldsItem, HeldInstance, FbpoRestorePanels};
  RenameSetLinks(&rename);
  const BpoCommands commands{FFOpen, SortFolder, nullptr, Views};
  BPOSetCommands(&commands);
  SpoSetDefaultApplets(SvcAppletCount, SvcAppletAt);
  AESetGroupFileProc(GroupDialogOpenFile);
}
