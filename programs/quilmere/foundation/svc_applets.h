// The loaded applets: found in "Applets" below the program directory at start-up, handed the
// service table and the shared record, and terminated and freed at shut-down. The storage
// slate shows them in this order and calls their entry points through these records.
#pragma once

#include "applets/applet_interface.h"
#include "services/svc_applet.h"
#include "services/path_text.h"
#include "win_types.h"

#define SVC_MAX_APPLETS 20
#define SVC_APPLETS_DIRECTORY "Applets"
#define SVC_APPLET_PATTERN "*.app"
#define SVC_APPLET_PATH_SIZE PATH_DOS_WIDE_SIZE  // 80 characters and the NUL
#define IDS_SVC_TITLE 212                        // "Brightfell Problem"
#define IDS_SVC_WRITABLE_BY_OTHERS 94            // an applet file or folder that others can change

// The number of loaded applets, and applet `index` (load order, 0-based); nullptr when
// `index` is not below the count.
WORD SvcAppletCount(void);
const SvcApplet* SvcAppletAt(WORD index);

// Start-up: fills the shared record, builds the service table and loads the applets from the
// program directory's "Applets". FALSE only when that directory neither exists nor can be
// made; an applet that cannot be loaded or refuses is left out.
BOOL SvcInitialize(void);
// Shut-down: LPOTerminate of every applet in load order, each library freed, the table
// cleared.
void SvcTerminate(void);

// Loads the applets of `directory` (a DOS path without trailing backslash) with the table and
// record already built. Result: 0 when the directory existed and was scanned or did not exist
// (made and removed again); otherwise the file layer's error for making it.
WORD SvcLoadApplets(LPCSTR directory);
// Terminates and frees the loaded applets (the table stays).
void SvcUnloadApplets(void);
