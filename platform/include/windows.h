// The whole platform API in one include, as the programs of the system expect it.
#pragma once

#include "win_types.h"
#if __has_include("win_kernel.h")
#include "win_kernel.h"
#endif
#if __has_include("win_profile.h")
#include "win_profile.h"
#endif
#if __has_include("win_module.h")
#include "win_module.h"
#endif
#if __has_include("win_dos.h")
#include "win_dos.h"
#endif
#if __has_include("win_dosfile.h")
#include "win_dosfile.h"
#endif
#if __has_include("win_gdi.h")
#include "win_gdi.h"
#endif
#if __has_include("win_font.h")
#include "win_font.h"
#endif
#if __has_include("win_icon.h")
#include "win_icon.h"
#endif
#if __has_include("win_user.h")
#include "win_user.h"
#endif
#if __has_include("win_menu.h")
#include "win_menu.h"
#endif
#if __has_include("win_dialog.h")
#include "win_dialog.h"
#endif
#if __has_include("win_session.h")
#include "win_session.h"
#endif
