// The keys that move in the views, beside typing a name (which the frame turns into the
// keyboard selection box): the arrows, Home/End and PageUp/PageDown move the selection
// (Shift extends it from where it started), Backspace opens the parent folder, F5 reads the
// folder again. Each view keeps its own focus entry and does the selecting; this file holds
// what they share.
#pragma once

#include "filesystem/fdb_instance.h"
#include "win_types.h"

#define VPO_KEY_NO_MOVE (-1)

// The entry a key takes the focus to from `focus` (-1: none yet, the first key lands on
// the first or last entry) in a list of `total` entries shown `columns` to a row, `pageRows`
// rows at a time; VPO_KEY_NO_MOVE for a key that does not move or an empty list. Left and
// Right move only where a row holds more than one entry.
int VpoKeyMove(WPARAM key, int focus, int total, int columns, int pageRows);

// The first visible row after the least scrolling from `top` that shows row `row`, of
// `rowTotal` rows shown `pageRows` at a time.
WORD VpoKeyTopFor(int row, WORD top, int pageRows, int rowTotal);

// Backspace (the parent folder of `instance` becomes the current directory; nothing at a
// drive's root) and F5 (`instance` read again). TRUE when `key` was one of them.
BOOL VpoKeyFolder(WPARAM key, LPFDBINSTANCE instance);

// Whether Shift is held with the key.
BOOL VpoKeyExtends(void);

// The directory whose entries are selected among the links the active view shows, the
// deepest first; null when nothing is selected.
LPFDBINSTANCE VPOGetSelectionInstance(void);
