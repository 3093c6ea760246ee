// The service table and the shared record lent to applets: 138 callable entries of the
// program's exported services in fixed order, and the record of handles and rectangles.
#pragma once

#include "applets/applet_interface.h"
#include "win_types.h"

// Fills the shared record from the program-wide values, then every slot of the table (the
// reserved slot stays null).
void SvcBuildTable(void);
// Empties the table and the record.
void SvcClearTable(void);

// The table (LPO_SERVICE_COUNT entries) and the record, as handed to LPOInitialize.
LPLPOSERVICES SvcServiceTable(void);
LpoSharedRecord* SvcSharedRecord(void);

// Slot 137, kept for the interface: takes three 16-bit values and does nothing. Result 0.
EXPORT WORD LPOICOASSOCIATEICON(WORD first, WORD second, WORD third);
