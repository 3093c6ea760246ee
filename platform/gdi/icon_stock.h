// The system's own icons (IDI_*) and cursors (IDC_*), drawn from small pictures in code.
#pragma once

#include "win_types.h"

// The shared stock icon (cursor false: IDI_*) or cursor (IDC_*) `id`, made on first use at
// the system icon / cursor size; 0 for an unknown id or a name that is no id.
HANDLE IconStockGet(LPCSTR id, bool cursor);
