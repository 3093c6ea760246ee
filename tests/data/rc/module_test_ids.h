// Ids shared by module_test.rc and the tests that read its resources.
#pragma once

#define IDS_PLAIN 1
#define IDS_ESCAPES 2
#define IDS_QUOTE 17
#define IDS_LONG 300
#define IDD_DEMO 100
#define IDC_NAME 101
#define IDC_LABEL (IDC_NAME + 1)
#define ID_SAMPLE_DATA 7

struct NotForScripts {
  int ignored;
};  // C declarations in a header are passed over
