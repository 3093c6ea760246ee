// The group and item property dialogs ("PMGROUPDLG", "PMITEMDLG"). Each fills its fields
// from the group or item, and on OK makes the change through the group operations, which
// write the group file; a change that cannot be made is reported and the dialog stays.
#include <string>

#include "pm_dialogs.h"
#include "pm_ids.h"

namespace {

constexpr int kFieldSize = PM_COMMAND_MAX + 1;
// Where the item dialog shows the item's icon, in dialog units.
constexpr RECT kIconWell = {16, 62, 36, 82};

struct GroupDialogData {
  PmOpenGroup* open;  // null: a new group
};
struct ItemDialogData {
  PmOpenGroup* open;
  int index;  // -1: a new item
  // 0 for a new item or when no icon could be made. PmItemDialog destroys it once the dialog has
  // closed.
  HICON icon;
};

// The dialog being shown: both are modal, so one at a time. (A window's extra bytes hold
// 32-bit values only, not a pointer.)
GroupDialogData* gGroupDialog = nullptr;
ItemDialogData* gItemDialog = nullptr;

// Spaces at both ends are dropped and those inside kept, so "  My File " gives "My File". A field
// of spaces only comes back empty, which the OK handlers treat as not filled in.
std::string Field(HWND dialog, int id) {
  char text[kFieldSize] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  std::string value = text;
  const size_t start = value.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return value.substr(start, value.find_last_not_of(' ') - start + 1);
}

// Stops the user from typing more than the group operations accept; it does not shorten text set
// by the program.
void Limit(HWND dialog, int id, int characters) { SendDlgItemMessage(dialog, id, EM_LIMITTEXT, characters, 0); }

// TRUE closes the dialog. An empty name returns FALSE without a message, so the dialog simply
// stays.
BOOL GroupOk(HWND dialog, GroupDialogData& data) {
  const std::string name = Field(dialog, IDC_PM_GROUP_NAME);
  if (name.empty()) return FALSE;
  if (data.open == nullptr) {
    // Tested here because PmCreateGroup answers PM_DONE for a name already in use and only brings
    // up that group.
    if (PmFindGroup(name) != nullptr) {
      MessageBox(dialog, "A group of that name exists already.", "Program Manager", MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
    // An empty file field is allowed: PmCreateGroup then picks a path from the name.
    const PmResult result = PmCreateGroup(name, Field(dialog, IDC_PM_GROUP_FILE));
    PmReportResult(dialog, result);
    return result == PM_DONE;
  }
  PmOpenGroup& open = *data.open;
  // A group that failed to load holds an empty PmGroup, and writing that would replace the file
  // that is to be kept.
  if (open.status != PM_GROUP_OK) {
    PmReportResult(dialog, PM_GROUP_IS_DAMAGED);
    return FALSE;
  }
  const PmOpenGroup* other = PmFindGroup(name);
  // Finding the group itself is no clash. As names are compared without regard to case, this is
  // what lets "games" become "Games".
  if (other != nullptr && other != &open) {
    MessageBox(dialog, "A group of that name exists already.", "Program Manager", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The new name goes into a copy, so a failed write leaves the group in memory matching its file.
  // PROGMAN.INI lists numbers and paths, not names, and needs no update.
  PmGroup renamed = open.group;
  renamed.name = name;
  if (PmWriteGroupFile(open.path, renamed) != 0) {
    PmReportResult(dialog, PM_WRITE_FAILED);
    return FALSE;
  }
  open.group = std::move(renamed);
  PmRefreshGroupWindow(open);
  return TRUE;
}

BOOL ItemOk(HWND dialog, ItemDialogData& data) {
  PmOpenGroup& open = *data.open;
  PmItem item;
  // Starting from the existing item keeps what the dialog has no field for, such as its position
  // and icon.
  if (data.index >= 0) item = open.group.items[data.index];
  const std::string command = Field(dialog, IDC_PM_ITEM_COMMAND);
  if (command.empty()) return FALSE;
  // A changed command takes the icon of its new program, unless the icon came from elsewhere.
  if (command != item.command && (item.iconPath.empty() || item.iconPath == PmProgramOfCommand(item.command))) {
    // Emptied, these are filled again by CompleteItem. An item running "WRITE.EXE A.WRI" with the
    // icon path "WRITE.EXE" gets here when its command changes; one with the icon path "ICONS.DLL"
    // keeps its icon.
    item.iconPath.clear();
    item.icon = PmIconBits();
    item.iconIndex = 0;
  }
  item.command = command;
  item.name = Field(dialog, IDC_PM_ITEM_NAME);
  item.directory = Field(dialog, IDC_PM_ITEM_DIRECTORY);
  item.minimised = IsDlgButtonChecked(dialog, IDC_PM_ITEM_MINIMISED) != 0;
  // PmAddItem takes no group and works on the current one, so the dialog's group must be made
  // current first.
  Pm().current = &open;
  PmResult result = PM_DONE;
  if (data.index < 0) {
    result = PmAddItem(std::move(item), false);
  } else {
    result = PmChangeItem(open, data.index, std::move(item));
  }
  PmReportResult(dialog, result);
  return result == PM_DONE;
}

}  // namespace

EXPORT BOOL CALLBACK PMGROUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  GroupDialogData* data = gGroupDialog;
  switch (message) {
    case WM_INITDIALOG:
      if (data == nullptr) return TRUE;
      Limit(dialog, IDC_PM_GROUP_NAME, PM_NAME_MAX);
      Limit(dialog, IDC_PM_GROUP_FILE, PM_PATH_MAX);
      if (data->open != nullptr) {
        SetWindowText(dialog, "Program Group Properties");
        SetDlgItemText(dialog, IDC_PM_GROUP_NAME, data->open->group.name.c_str());
        SetDlgItemText(dialog, IDC_PM_GROUP_FILE, data->open->path.c_str());
        // The path is shown but cannot be edited: GroupOk reads this field only for a new group.
        EnableWindow(GetDlgItem(dialog, IDC_PM_GROUP_FILE), FALSE);
      }
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK && data != nullptr && GroupOk(dialog, *data)) EndDialog(dialog, IDOK);
      if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

EXPORT BOOL CALLBACK PMITEMDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  ItemDialogData* data = gItemDialog;
  switch (message) {
    case WM_INITDIALOG:
      if (data == nullptr) return TRUE;
      Limit(dialog, IDC_PM_ITEM_NAME, PM_NAME_MAX);
      Limit(dialog, IDC_PM_ITEM_COMMAND, PM_COMMAND_MAX);
      Limit(dialog, IDC_PM_ITEM_DIRECTORY, PM_PATH_MAX);
      if (data->index >= 0) {
        const PmItem& item = data->open->group.items[data->index];
        SetWindowText(dialog, "Program Item Properties");
        SetDlgItemText(dialog, IDC_PM_ITEM_NAME, item.name.c_str());
        SetDlgItemText(dialog, IDC_PM_ITEM_COMMAND, item.command.c_str());
        SetDlgItemText(dialog, IDC_PM_ITEM_DIRECTORY, item.directory.c_str());
        CheckDlgButton(dialog, IDC_PM_ITEM_MINIMISED, item.minimised ? 1 : 0);
        data->icon = PmIconFromBits(item.icon);
      }
      return TRUE;
    case WM_PAINT:
      if (data != nullptr) {
        // The item's icon in the well beside the fields.
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(dialog, &ps);
        // MapDialogRect converts in place, from dialog units to pixels, so it needs a copy of the
        // constant.
        RECT well = kIconWell;
        MapDialogRect(dialog, &well);
        // The fallback is a shared system icon and is not stored in `data->icon`, which
        // PmItemDialog would destroy.
        DrawIcon(dc, well.left, well.top, data->icon != 0 ? data->icon : LoadIcon(0, IDI_APPLICATION));
        EndPaint(dialog, &ps);
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND:
      if (wParam == IDOK && data != nullptr && ItemOk(dialog, *data)) EndDialog(dialog, IDOK);
      if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

void PmGroupDialog(HWND owner, PmOpenGroup* open) {
  // The data can live on the stack because DialogBox returns only after the dialog has closed; the
  // global is cleared before the data goes.
  GroupDialogData data = {open};
  gGroupDialog = &data;
  DialogBox(Pm().instance, "PMGROUPDLG", owner, PMGROUPDLGPROC);
  gGroupDialog = nullptr;
}

void PmItemDialog(HWND owner, PmOpenGroup& open, int index) {
  // Refused before the dialog opens, so ItemOk starts with a group that was read correctly.
  if (open.status != PM_GROUP_OK) {
    PmReportResult(owner, PM_GROUP_IS_DAMAGED);
    return;
  }
  ItemDialogData data = {&open, index, 0};
  gItemDialog = &data;
  DialogBox(Pm().instance, "PMITEMDLG", owner, PMITEMDLGPROC);
  if (data.icon != 0) DestroyIcon(data.icon);
  gItemDialog = nullptr;
}
