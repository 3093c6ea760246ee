// What the test applets record of the program's calls, read by the tests through the
// applet's own export SVCTESTLOG.
#pragma once

#include "applets/applet_interface.h"
#include "win_types.h"

#define SVC_TEST_LOG_ENTRY "SVCTESTLOG"
// The directory the test applet makes through the service table on a double-click.
#define SVC_TEST_MADE_DIRECTORY "C:\\FROMAPP"

struct SvcTestLog {
  int versionCalls;
  WORD hostVersion;
  int initializeCalls;
  LPLPOSERVICES table;
  LpoSharedRecord* record;
  HINSTANCE self;
  int terminateCalls;
  int doubleClicks;
  WORD serviceResult;  // what the service called on the double-click answered
};

typedef SvcTestLog*(FAR PASCAL* SVCTESTLOGPROC)(void);
