// System settings of the kernel that other parts of the platform consult. Internal.
#pragma once

#include "win_types.h"

// The mode last set with SetErrorMode (SEM_FAILCRITICALERRORS: DOS critical errors fail
// the call instead of asking the user).
UINT SystemErrorMode();
