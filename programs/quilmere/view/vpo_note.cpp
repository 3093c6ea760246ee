// The note dialog of one entry, as every view runs it on a right-button release.
#include "view/vpo_internal.h"

BOOL VpoRunNoteDialog(VpoNoteDialogProc dialog, LPFDBINSTANCE instance, WORD position, LPFDBINSTANCE const* current,
                      WORD* after) {
  // The dialog's change tracking may read the directory again (a saved note stamps the
  // entry and can make the notes folder) and give the view a new instance in place of this
  // one: the reference held here keeps it alive until the dialog has returned.
  LPOFDBLOCKINSTANCE(instance);
  *after = dialog(VPOGetWindow(), instance, position);
  const BOOL same = *current == instance;
  LPOFDBDELETEINSTANCE(instance);
  return same;
}
