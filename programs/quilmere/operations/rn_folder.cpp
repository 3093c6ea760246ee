// New Folder: asks for a name and creates that folder in the view panel's current
// directory. The name must be a plain DOS name: a path, a wildcard or a device name typed
// into the box would make a folder somewhere else or nothing the file system can hold.
#include <cstring>

#include "filesystem/cu_track.h"
#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "operations/rn_internal.h"
#include "view/vpo_messages.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

LPFDBINSTANCE CurrentInstance(void) {
  HWND view = FpoPanelWindows().viewPanel;
  if (!view) return nullptr;
  return reinterpret_cast<LPFDBINSTANCE>(SendMessage(view, VPOM_GETINSTANCE, 0, 0));
}

}  // namespace

void CreateNewFolder(void) {
  LPFDBINSTANCE instance = CurrentInstance();
  if (!instance) return;
  LPORESCLIPCURSOR(nullptr);
  char name[RN_TEXT_MAX + 1];
  if (!RnAskName(IDS_RN_FOLDER_TITLE, name) || name[0] == 0) return;
  RnEntryStyle(name);
  if (!RnIsValidName(name)) {
    RnShowMessage(IDS_RN_FOLDER_TITLE, IDS_RN_BAD_NAME, static_cast<LPCSTR>(name));
    return;
  }
  char directory[FDB_PATH_SIZE];
  LPOFDBGETINSTANCEPATH(instance, directory);
  char path[FILE_LONG_PATH_SIZE];
  wnsprintf(path, sizeof path, "%s\\%s", directory, name);
  CUBegin(1);
  LPOFILECREATEDIRECTORY(path);
  CUEnd();
}
