// What the session test program records, read by the tests through its exported symbol.
#pragma once

#include "win_types.h"

struct SessionTestRecord {
  int runs;
  HINSTANCE lastInstance;
  HINSTANCE lastPrevInstance;
  char lastCommandLine[128];
  int queryEndSession;
  int endSessionTrue;
  int endSessionFalse;
  char executed[256];
  HWND initiateFrom;
};
