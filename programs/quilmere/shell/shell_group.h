// Program Manager group files as the launcher uses them: the reader that reports a group
// and its items one after the other, the group item list built from those reports, and the
// group dialog that shows the list and starts its items.
#pragma once

#include <string>
#include <vector>

#include "services/path_text.h"
#include "shell/shell_group_parse.h"
#include "win_types.h"

#define SHELL_GROUP_NAME_SIZE 82  // the group's name: at most 80 characters
#define SHELL_GROUP_NAME_MAX 80
#define SHELL_GROUP_ITEMS_MAX 100
#define SHELL_ITEM_DESCRIPTION_SIZE 21  // at most 19 characters
#define SHELL_ITEM_DESCRIPTION_MAX 19
#define SHELL_ITEM_COMMAND_SIZE 130  // at most 128 characters
#define SHELL_ITEM_COMMAND_MAX 128
#define SHELL_ITEM_DIRECTORY_SIZE 84
#define SHELL_READER_COMMAND_SIZE 160              // the reader's command buffer
#define SHELL_READER_DIRECTORY_SIZE PATH_DOS_SIZE  // the reader's working-directory buffer

#pragma pack(push, 1)
// One item of a group, as the group dialog shows and starts it.
struct ShellGroupItem {
  char description[SHELL_ITEM_DESCRIPTION_SIZE];
  char command[SHELL_ITEM_COMMAND_SIZE];
  char directory[SHELL_ITEM_DIRECTORY_SIZE];
  WORD icon;              // HICON
  WORD show;              // show command for WinExec
  WORD descriptionWidth;  // pixels, measured by the dialog; 0 when the list is built
  WORD iconFromDatabase;  // 1: give back to the icon database; 0: destroy directly
};
// The list handed to the group dialog: a header and room for every item.
struct ShellGroupItemList {
  char groupName[SHELL_GROUP_NAME_SIZE];
  WORD count;
  ShellGroupItem items[SHELL_GROUP_ITEMS_MAX];
};
#pragma pack(pop)
static_assert(sizeof(ShellGroupItem) == 243, "a group item record is 243 bytes");
static_assert(sizeof(ShellGroupItemList) == 24384, "the group item list is 24384 bytes");

// The reader's report: once for the group (itemName null; the other arguments carry
// nothing), then once per item with the item's icon (its header and planes inside the
// reader's copy of the file, valid during the call only), command line, working directory
// and show command (1 normal, 7 minimised without activation). Non-zero goes on, 0 stops.
typedef WORD(CALLBACK* SHELLGROUPREADPROC)(LPCSTR groupName, LPCSTR itemName, LPCVOID iconHeader, LPCVOID andPlane,
                                           LPCVOID xorPlane, LPSTR command, LPSTR directory, WORD show);

// Reads the group file `path` and reports it to `callback`; a file that cannot be read or
// is not a group file gives no report. 0.
EXPORT WORD LPOSHELLREADGROUPFILE(LPCSTR path, SHELLGROUPREADPROC callback);

// The reader with its outcome: OK when the file was reported (`skipped`, when given, names
// the items left out because their command line does not fit); otherwise nothing was
// reported. A null path is an abnormality.
ShellGroupStatus ShellReadGroupFile(LPCSTR path, SHELLGROUPREADPROC callback,
                                    std::vector<std::string>* skipped = nullptr);
// Tells the user what went wrong with the group file `path`: that it is not a valid group
// file, or which items could not be taken. Nothing for a file that could not be opened (the
// open is quiet; a missing file is no group) or one read without trouble.
void ShellExplainGroupRead(LPCSTR path, ShellGroupStatus status, const std::vector<std::string>& skipped);

#define IDS_SHELL_GROUP_PROBLEM_TITLE 212  // "Brightfell Problem"
#define IDS_SHELL_GROUP_NOT_VALID 560      // the path
#define IDS_SHELL_GROUP_ITEM_TOO_LONG 561  // the item's name, the path

// Whether the group file being read carries icons for the display's colours (its own icon
// bits are used); valid during the reports.
BOOL ShellGroupIconsMatchDisplay(void);
// An icon made from an item's own icon bits as the reader reported them; 0 when none can be.
HICON ShellCreateGroupIcon(HINSTANCE instance, LPCVOID iconHeader, LPCVOID andPlane, LPCVOID xorPlane);

// Shows the group dialog for `list` (owned by the caller, which frees it and its icons) and
// returns when it closes. The dialog measures each item's description into the list. A null
// list is abnormality 450/4501/1.
void GroupDialogShow(ShellGroupItemList* list);
// Reads the group file `path` (a full DOS path) into a list, shows it in the group dialog
// and gives the items' icons back; a file that cannot be read is explained to the user. The
// opener of group files that start-up gives the launcher (AESetGroupFileProc). A null path
// is abnormality 217/2101/1.
void GroupDialogOpenFile(LPCSTR path);
