// The file system's abnormality reports: a check that should never fail names its unit,
// function and checkpoint, and the report does not come back to the failed operation.
#pragma once

#include "win_types.h"

[[noreturn]] void FsAbnormality(WORD unit, WORD function, WORD checkpoint, DWORD extra = 0);
