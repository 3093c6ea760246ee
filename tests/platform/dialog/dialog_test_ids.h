// Ids of the dialog tests' templates and controls.
#pragma once

#define DLG_FORM 100
#define DLG_PLAIN 101
#define DLG_MISSING_CLASS 102
#define DLG_OWN_CLASS 103
#define DLG_SYSTEM_FONT 104
#define DLG_TRUNCATED 105
#define DLG_BAD_CLASS_BYTE 106
#define DLG_ICON 107

#define IDC_LABEL 200
#define IDC_NAME 201
#define IDC_NOTE 202
#define IDC_ICON_ITEM 203
#define IDC_MISSING_ICON 204
