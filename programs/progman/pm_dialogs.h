// The program manager's dialogs: a group's properties (a new group when none is given) and
// an item's properties (a new item for index -1), each changing the group file on OK.
#pragma once

#include "pm_program.h"

void PmGroupDialog(HWND owner, PmOpenGroup* open);
void PmItemDialog(HWND owner, PmOpenGroup& open, int index);
// Tells the user why a change was not made (nothing for PM_DONE).
void PmReportResult(HWND frame, PmResult result);
