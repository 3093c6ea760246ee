// Opening a group file as LPOAEEXECUTE is given one: the file is read into a group item
// list and shown in the group dialog, and the items' icons are given back when the dialog
// closes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "filesystem/file_layer.h"
#include "icons/ae_internal.h"
#include "icons/idb_database.h"
#include "services/er_report.h"
#include "services/fpo_program.h"
#include "shell/shell_group.h"
#include "win_dosfile.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

// The list being built while a group file is read (one read at a time: the UI thread).
ShellGroupItemList* gBuilding = nullptr;

void CopyCut(LPSTR to, LPCSTR from, size_t size) {
  if (from == nullptr) {
    to[0] = 0;
    return;
  }
  const size_t length = strnlen(from, size - 1);
  std::memcpy(to, from, length);
  to[length] = 0;
}

WORD CALLBACK CollectItem(LPCSTR groupName, LPCSTR itemName, LPCVOID iconHeader, LPCVOID andPlane, LPCVOID xorPlane,
                          LPSTR command, LPSTR directory, WORD show) {
  ShellGroupItemList& list = *gBuilding;
  if (list.count == 0) CopyCut(list.groupName, groupName, SHELL_GROUP_NAME_MAX + 1);
  if (itemName == nullptr || itemName[0] == 0 || list.count >= SHELL_GROUP_ITEMS_MAX) return 0;
  ShellGroupItem& item = list.items[list.count];
  item = ShellGroupItem{};
  CopyCut(item.description, itemName, SHELL_ITEM_DESCRIPTION_MAX + 1);
  CopyCut(item.command, command, SHELL_ITEM_COMMAND_MAX + 1);
  CopyCut(item.directory, directory, sizeof item.directory);
  item.show = show;
  HICON icon = 0;
  if (ShellGroupIconsMatchDisplay()) icon = ShellCreateGroupIcon(Fpo().instance, iconHeader, andPlane, xorPlane);
  if (icon != 0) {
    item.iconFromDatabase = 0;
  } else {
    char program[AE_LINE_SIZE];
    AeFirstWord(item.command, program, sizeof program);
    HCURSOR cursor = 0;
    icon = LPOIDBGETICON(Fpo().frame, Fpo().instance, program, &cursor);
    item.iconFromDatabase = 1;
  }
  item.icon = icon;
  ++list.count;
  return 1;
}

bool DescriptionBefore(const ShellGroupItem& a, const ShellGroupItem& b) {
  for (size_t i = 0;; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a.description[i]));
    const int y = std::tolower(static_cast<unsigned char>(b.description[i]));
    if (x != y || x == 0) return x < y;
  }
}

}  // namespace

void GroupDialogOpenFile(LPCSTR path) {
  if (path == nullptr) {
    ErReport(AE_UNIT_GROUP, AE_FUNCTION_1, 1, 0);
    return;
  }
  const HDROPLET drop = LPOMEMALLOCDROP(AeGetTable().lake, sizeof(ShellGroupItemList));
  if (drop == 0) {
    ErReport(AE_UNIT_GROUP, AE_FUNCTION_1, 2, 0);
    return;
  }
  {
    MemDropLock lock(drop);
    ShellGroupItemList* list = lock.as<ShellGroupItemList>();
    list->count = 0;
    list->groupName[0] = 0;
    const bool network = LPOFILEGETDRIVETYPE(path[0]) == DRIVE_REMOTE;
    const HCURSOR before = SetCursor(network ? Fpo().netWaitCursor : Fpo().waitCursor);
    gBuilding = list;
    // The reader says why a file could not be read, and which items did not fit, so that
    // the user is told rather than shown an empty group.
    std::vector<std::string> skipped;
    const ShellGroupStatus status = ShellReadGroupFile(path, CollectItem, &skipped);
    gBuilding = nullptr;
    ShellExplainGroupRead(path, status, skipped);
    SetCursor(before);
    if (list->count > 1) std::stable_sort(list->items, list->items + list->count, DescriptionBefore);
    GroupDialogShow(list);
    for (WORD i = 0; i < list->count; ++i) {
      ShellGroupItem& item = list->items[i];
      if (item.icon == 0) continue;
      if (item.iconFromDatabase) {
        char program[AE_LINE_SIZE];
        AeFirstWord(item.command, program, sizeof program);
        LPOIDBRELEASEICON(program, item.icon);
      } else {
        DestroyIcon(item.icon);
      }
    }
  }
  LPOMEMFREEDROP(drop);
}
