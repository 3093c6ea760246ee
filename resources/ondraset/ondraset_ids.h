// Resource ids of Ondraset: the controls of "MAINDIALOG" and its strings.
#pragma once

#define IDC_MAIN_COMPLETE 101
#define IDC_MAIN_TUTORIAL 102
#define IDC_MAIN_THANKS 201
#define IDC_MAIN_OK 103

// Shown in place of the completion text when the program group could not be made.
#define IDS_GROUP_NOT_CREATED 1
// The line shown while the Program Manager has not answered a command yet.
#define IDS_WAITING_FOR_GROUP 2
#define IDS_WAITING_FOR_ITEM 3
