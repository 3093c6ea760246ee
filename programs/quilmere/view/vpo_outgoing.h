// The messages the view panel and its views send to other panels, and the bundle batch
// record. The bundle panel and the function button panel declare these numbers in their own
// headers once they exist; the guards keep one definition either way.
#pragma once

#include "win_types.h"

#ifndef BPOM_SETCOUNT
// To the bundle. wParam: the directory's selection count; lParam: the instance.
#define BPOM_SETCOUNT 1226
#endif
#ifndef BPOM_REMOVE
// To the bundle. wParam: the new selection count (0 when the link was closed); lParam: the
// instance.
#define BPOM_REMOVE 1227
#endif
#ifndef BPOM_NEWROOT
// To the bundle. wParam: the drive letter; lParam: the root's instance.
#define BPOM_NEWROOT 1228
#endif
#ifndef BPOM_BATCH
// To the bundle. wParam: number of records; lParam: pointer to the first VpoBundleRecord.
#define BPOM_BATCH 1231
#endif
#ifndef BPOM_RESETSCROLL
// To the bundle. wParam 0, lParam 0: links were brought forward before a selection by name.
#define BPOM_RESETSCROLL 1236
#endif
#ifndef FBPOM_REFUSE
// To the function button panel's slider: it flashes with a beep.
#define FBPOM_REFUSE 1427
#endif

// One record of a BPOM_BATCH: one of BPOM_SETCOUNT, BPOM_REMOVE or BPOM_NEWROOT with its
// arguments. `window` is not filled and not used.
struct VpoBundleRecord {
  WORD window;
  WORD message;
  WORD wParam;
  LPARAM lParam;
};
