// A small library module for the module tests: entries in several cases, ordinals, a
// declared module name, a start-up routine (refusing when built with REFUSE_LOAD) and an
// exit routine that reports to a hook of the test.
#include "windows.h"

#ifdef REFUSE_LOAD
BRIGHTFELL_MODULE_NAME("Refuser");
#else
BRIGHTFELL_MODULE_NAME("Mulchtest");
#endif

BRIGHTFELL_MODULE_ORDINALS = {{1, "WEP"}, {2, "LPOINITIALIZE"}, {9, "NoSuchEntry"}, {0, NULL}};

namespace {
void (*exitHook)(int exitType) = nullptr;
HINSTANCE startInstance = 0;
}  // namespace

EXPORT int LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
  startInstance = instance;
#ifdef REFUSE_LOAD
  return 0;
#else
  return 1;
#endif
}

EXPORT int WEP(int exitType) {
  if (exitHook) exitHook(exitType);
  return 1;
}

EXPORT void TestSetExitHook(void (*hook)(int)) { exitHook = hook; }
EXPORT HINSTANCE TestStartInstance() { return startInstance; }

EXPORT int LPOINITIALIZE() { return 11; }
// Two spellings of one name: the exact spelling wins over the case-blind match.
EXPORT int LPOVERSION() { return 21; }
EXPORT int LpoVersion() { return 22; }
