// Control and resource ids of the demo program.
#pragma once

#define IDC_DEMO_EDIT 100
#define IDC_DEMO_DIALOG 101
#define IDC_DEMO_MESSAGE 102
#define IDC_DEMO_CLIENT 103
#define IDC_DEMO_HELP 104
#define IDC_DEMO_EXITWINDOWS 105
#define IDC_DEMO_CLOSE 106
#define IDC_DEMO_CORNER 110  // to 113: NW, NE, SW, SE
#define IDC_DIALOG_EDIT 200
#define IDS_DEMO_TITLE 1
