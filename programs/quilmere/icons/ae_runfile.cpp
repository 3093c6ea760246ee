// Run files and group files as LPOAEEXECUTE opens them: a run file's entries are started one
// after the other; a group file goes to the group dialog that start-up linked in (shell/).
#include "icons/ae_internal.h"
#include "icons/ae_runread.h"

namespace {

AeGroupFileProc gGroupFileProc = nullptr;

}  // namespace

void AeRunRunFile(LPCSTR path) {
  AeRunEntry entries[AE_RUN_ENTRIES_MAX];
  const int count = AeReadRunFile(path, entries);
  for (int i = 0; i < count; ++i) LPOAECOMMAND(0, entries[i].command, entries[i].directory, entries[i].show);
}

void AESetGroupFileProc(AeGroupFileProc proc) { gGroupFileProc = proc; }

void AeOpenGroupFile(LPCSTR path) {
  if (gGroupFileProc != nullptr) gGroupFileProc(path);
}
