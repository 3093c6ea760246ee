// Drops on the storage slate: on an item (copy, move or merge into a drive or folder, or the
// hand-over to an applet, each inside a change-tracking bracket) and on the free area
// (parking a folder or a file).
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "panels/spo_internal.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// The operation the keys held at the release choose (the context word's value), or
// ER_CONTEXT_NONE for Shift alone, which does nothing.
WORD OperationOf(WORD keys) {
  const bool control = (keys & MK_CONTROL) != 0;
  const bool shift = (keys & MK_SHIFT) != 0;
  if (control) return shift ? ER_CONTEXT_MERGE : ER_CONTEXT_MOVE;
  return shift ? ER_CONTEXT_NONE : ER_CONTEXT_COPY;
}

bool SameNameAsNeighbour(int index) {
  char name[SPO_PATH_SIZE];
  char other[SPO_PATH_SIZE];
  SpoDisplayName(index, name, sizeof name);
  for (int neighbour : {index - 1, index + 1}) {
    if (SpoItemAt(neighbour).type != SPO_TYPE_FOLDER || neighbour >= SpoItemCount()) continue;
    SpoDisplayName(neighbour, other, sizeof other);
    if (lstrcmp(name, other) == 0) return true;
  }
  return false;
}

// Hands the selection of `source` to `applet` as a drop does, inside a tracking bracket.
void HandOver(const SvcApplet* applet, CpSource source) {
  const SpoState& s = Spo();
  SpoTracked([&] {
    DWORD totalSize = 0;
    WORD entryCount = 0;
    DWORD notesBytes = 0;
    s.operations.entrySizeTotal(&source, &totalSize, &entryCount, &notesBytes);
    applet->buttonUp(&source, static_cast<DWORD>(entryCount), totalSize, notesBytes);
  });
}

bool IsEraser(const SvcApplet* applet) {
  constexpr char kEraserFile[] = "\\WIPELING.APP";
  char file[SPO_PATH_SIZE] = "";
  const int length = GetModuleFileName(applet->library, file, sizeof file);
  const int tail = static_cast<int>(sizeof kEraserFile) - 1;
  return length >= tail && lstrcmpi(file + length - tail, kEraserFile) == 0;
}

}  // namespace

BOOL SpoHandToEraser(LPFDBINSTANCE instance) {
  const SpoState& s = Spo();
  if (instance == nullptr || s.operations.appletAt == nullptr) return FALSE;
  for (int index = 0; index < SpoItemCount(); ++index) {
    const SpoItem item = SpoItemAt(index);
    if (item.type != SPO_TYPE_APPLET) continue;
    const SvcApplet* applet = s.operations.appletAt(item.appletIndex);
    if (applet == nullptr || applet->buttonUp == nullptr || !IsEraser(applet)) continue;
    ErSetContextWord(ER_CONTEXT_COPY);
    HandOver(applet, CpSource{CP_SOURCE_SELECTION, instance});
    return TRUE;
  }
  return FALSE;
}

BOOL SpoDropOnItem(int index, WORD keys) {
  const SpoState& s = Spo();
  const SpoItem item = SpoItemAt(index);
  if (index < 0 || index >= SpoItemCount()) return FALSE;
  if (item.type != SPO_TYPE_DRIVE && item.type != SPO_TYPE_APPLET && item.type != SPO_TYPE_FOLDER) return FALSE;
  const WORD operation = OperationOf(keys);
  if (operation == ER_CONTEXT_NONE) return FALSE;
  const OdpoDragThing thing = SpoReadDrag();
  if (thing.instance == nullptr) return FALSE;  // nothing selected to work on
  ErSetContextWord(operation);

  char target[SPO_PATH_SIZE];
  if (item.type == SPO_TYPE_DRIVE) {
    std::snprintf(target, sizeof target, "%c:", item.driveLetter);
  } else {
    SpoItemText(index, target, sizeof target);
  }
  if (item.type == SPO_TYPE_FOLDER && SameNameAsNeighbour(index) &&
      SpoShowMessage(IDS_SPO_CONFIRMATION, IDS_SPO_DUPLICATE_NAME, target) != EE_YES)
    return FALSE;

  CpSource source{CP_SOURCE_SELECTION, thing.instance};
  if (item.type == SPO_TYPE_APPLET) {
    const SvcApplet* applet = s.operations.appletAt(item.appletIndex);
    if (applet == nullptr || applet->buttonUp == nullptr) return FALSE;
    HandOver(applet, source);
    return TRUE;
  }
  SpoTracked([&] {
    switch (operation) {
      case ER_CONTEXT_MOVE:
        // Asking before overwriting; a move of the slate never recycles.
        s.operations.moveFiles(&source, target, 1, 0);
        break;
      case ER_CONTEXT_MERGE:
        s.operations.mergeFiles(&source, target);
        break;
      default:
        s.operations.copyFiles(&source, target);
        break;
    }
  });
  return TRUE;
}

int SpoDropOnSlate(void) {
  const SpoState& s = Spo();
  const OdpoDragThing thing = SpoReadDrag();
  if (thing.path[0] == '\0') return -1;
  // An item already parked is only scrolled to, also when its block is full.
  int index = -1;
  if (thing.folder) {
    index = SpoFindItem(SPO_TYPE_FOLDER, thing.path);
    if (index < 0 && s.folders >= SPO_MAX_FOLDERS) {
      SpoShowMessage(IDS_SPO_NOTIFICATION, IDS_SPO_TOO_MANY_FOLDERS, nullptr);
      return -1;
    }
    if (index < 0) index = SpoAddFolder(thing.path);
  } else if (!thing.group) {
    index = SpoFindItem(SPO_TYPE_FILE, thing.path);
    if (index < 0 && s.files >= SPO_MAX_FILES) {
      SpoShowMessage(IDS_SPO_NOTIFICATION, IDS_SPO_TOO_MANY_FILES, nullptr);
      return -1;
    }
    if (index < 0) index = SpoAddFile(thing.path);
  }
  if (index < 0) return -1;
  SpoCentre(index);
  SpoPaintNow();
  return index;
}
