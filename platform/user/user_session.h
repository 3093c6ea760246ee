// The end of the session as the window system has it: every top-level window is told the
// session ends, the settings are written, and the session is asked to end.
#pragma once

// Without asking anyone first (ExitWindows asks; a signal does not). Session lock held;
// returns once the end is requested.
void UserEndSessionNow(int exitCode);
