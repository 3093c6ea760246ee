// The walk's entries as copy, merge and move take them: the walk's calls filling one
// record, its completion with the target path, the unreadable folder's message and the
// hourglass over the totals.
#include "operations/cp_internal.h"
#include "win_icon.h"
#include "win_user.h"

WORD CpEntryFirst(LPFDBINSTANCE instance, CpEntry& entry) {
  return CpWalkFirst(instance, CP_WALK_PREORDER, entry.path, &entry.attribute, &entry.noteState, &entry.notesDirectory,
                     &entry.dateTime, &entry.size, entry.relative);
}

WORD CpEntryNext(CpEntry& entry) {
  return CpWalkNext(entry.path, &entry.attribute, &entry.noteState, &entry.notesDirectory, &entry.dateTime, &entry.size,
                    entry.relative);
}

BOOL CpEntryPrepare(CpEntry& entry, LPCSTR targetDirectory, UINT titleId) {
  entry.fullSize = CpWalkLastSize();
  entry.fullStamp = CpWalkLastFullStamp();
  if (!CpJoin(targetDirectory, entry.relative, entry.target)) {
    char shown[CP_PATH_SIZE];
    CpAbbreviate(entry.path, shown);
    CpAsk(titleId, IDS_CP_TOO_LONG, static_cast<LPCSTR>(shown));
    return FALSE;
  }
  entry.depth = CpDepth(entry.target);
  return TRUE;
}

void CpReportUnreadable(UINT titleId) {
  char shown[CP_PATH_SIZE];
  CpAbbreviate(CpWalkFailedPath(), shown);
  CpAsk(titleId, IDS_CP_UNREADABLE, static_cast<LPCSTR>(shown));
}

CpWaitCursor::CpWaitCursor() : previous(SetCursor(LoadCursor(0, IDC_WAIT))) {}

CpWaitCursor::~CpWaitCursor() { SetCursor(previous); }
