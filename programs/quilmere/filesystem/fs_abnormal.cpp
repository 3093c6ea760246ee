// The file system's abnormality reports, through the program's report entry.
#include "filesystem/fs_abnormal.h"

#include "services/er_report.h"

void FsAbnormality(WORD unit, WORD function, WORD checkpoint, DWORD extra) {
  ErReport(unit, function, checkpoint, extra);
  // During start-up the report comes back; the operation is abandoned all the same.
  throw ErAbnormality{ErGetContextWord(), unit, function, checkpoint, extra};
}
