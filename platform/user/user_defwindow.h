// Extension points of the default window procedure.
//
// The non-client area (frame, caption, system-menu box, minimise box, icons) is drawn and
// handled by a module of its own, which installs itself here: DefWindowProc offers it every
// message first. It may call UserDefWindowProcBase for the plain handling.
#pragma once

#include "win_user.h"

// True when the message was handled; *result is then DefWindowProc's result.
using UserNonClientProc = bool (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
void UserSetNonClientProc(UserNonClientProc proc);

// DefWindowProc without the non-client module.
LRESULT UserDefWindowProcBase(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The cursor shown over non-client areas and where no class cursor is set (the system's
// arrow, once the cursor module has made it).
void UserSetArrowCursor(HCURSOR cursor);
HCURSOR UserArrowCursor();
