// The program's message loop and its recovery point.
#pragma once

#include "services/er_report.h"
#include "win_types.h"

// What the recovery point does with a report it caught (the report window by default).
typedef void (*FpoRecoveryProc)(const ErAbnormality& report);

// Gets, translates and dispatches until the quit message, whose parameter it returns. An
// abnormality report raised by any message's handling abandons that operation (its stack
// unwinds, releasing what it held) and comes back here, where `recover` shows it; the loop
// then goes on.
int FpoRunMessageLoop(FpoRecoveryProc recover);
