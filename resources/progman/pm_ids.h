// Resource and command numbers of the program manager, shared by its resource script and
// its code.
#pragma once

#define IDI_PM_FRAME 1  // "PROGMANICO"
#define IDI_PM_GROUP 2  // "GROUPICO"

// Commands of the frame's menu (right mouse button in the frame or a group window).
#define IDM_PM_NEW_GROUP 101
#define IDM_PM_NEW_ITEM 102
#define IDM_PM_OPEN 103
#define IDM_PM_PROPERTIES 104
#define IDM_PM_DELETE 105
#define IDM_PM_ARRANGE_ITEMS 106
#define IDM_PM_ARRANGE_GROUPS 107
#define IDM_PM_EXIT 108

// The group dialog "PMGROUPDLG" and the item dialog "PMITEMDLG".
#define IDC_PM_GROUP_NAME 201
#define IDC_PM_GROUP_FILE 202
#define IDC_PM_ITEM_NAME 211
#define IDC_PM_ITEM_COMMAND 212
#define IDC_PM_ITEM_DIRECTORY 213
#define IDC_PM_ITEM_MINIMISED 214
