// STAND-IN until the group dialog is built: it tells the user that groups cannot be shown
// yet. Replace this file with the real dialog.
#include "services/ee_message.h"
#include "shell/shell_group.h"

#define IDS_SHELL_GROUP_NOT_AVAILABLE 554    // "*O   I!Group files can not be shown yet."

void GroupDialogShow(ShellGroupItemList*) {
  EEShowMessage(IDS_SHELL_GROUP_PROBLEM_TITLE, IDS_SHELL_GROUP_NOT_AVAILABLE);
}
