// The work-in-progress dialog's arithmetic: the picture's tiles, the order in which they are
// uncovered, the scaling of large totals and the percentage a report of work done stands for.
#pragma once

#include "win_types.h"

// The picture: 250 x 175 pixels in 50 tiles of 25 x 35, 10 columns by 5 rows.
#define WIP_PICTURE_WIDTH 250
#define WIP_PICTURE_HEIGHT 175
#define WIP_TILE_WIDTH 25
#define WIP_TILE_HEIGHT 35
#define WIP_TILE_COLUMNS 10
#define WIP_TILE_COUNT 50
#define WIP_LAST_SLOT (WIP_TILE_COUNT - 1)

// Totals from this one on are kept divided by 100, so that done x 100 stays within 32 bits.
#define WIP_SCALE_THRESHOLD 42949672UL
#define WIP_SCALE 100UL

// The slot of the percentage that shows no tile yet.
#define WIP_NO_SLOT (-1)

// The reveal order: slot j holds the tile uncovered j-th. Slots 0 to 48 hold tiles 0 to 48
// shuffled with `nextRandom` (0 to 32767 per call); slot 49 always holds tile 49, the
// bottom-right one that completes the picture.
void WipShuffle(int (*nextRandom)(void), BYTE order[WIP_TILE_COUNT]);

// The tile's top-left corner in the picture.
POINT WipTileOrigin(int tile);

// The total as kept: a total of 0 counts as 1 (the percentage divides by it); from
// WIP_SCALE_THRESHOLD on it is divided by 100 and `scaled` set.
DWORD WipKeptTotal(DWORD total, BOOL* scaled);
// An amount done as kept for a total kept with `scaled`.
DWORD WipKeptDone(DWORD done, BOOL scaled);
// done x 100 / total, integer division, both as kept (total at least 1); not capped at 100.
DWORD WipPercentage(DWORD done, DWORD total);
// The last slot the percentage shows: p / 2 - 1 below 100 (WIP_NO_SLOT below 2), else 49.
int WipLastSlot(DWORD percentage);
// The slots to uncover so that every slot up to `last` shows: from just after the highest
// revealed slot below `last` to `last`. FALSE (nothing to do) when `last` is WIP_NO_SLOT or
// already revealed.
BOOL WipSlotsToReveal(const BOOL revealed[WIP_TILE_COUNT], int last, int* first);
