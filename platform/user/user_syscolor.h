// System colours and the brushes of them (class backgrounds given as COLOR_x + 1).
#pragma once

#include "win_user.h"

// A solid brush of system colour `index` (kept by the window system; never deleted by it).
HBRUSH UserSysColorBrush(int index);
// The brush a class background stands for: COLOR_x + 1 values become the system colour's
// brush, anything else is taken as a brush handle.
HBRUSH UserBackgroundBrush(HBRUSH background);
