// What the sdl display asks of an X server itself, kept apart since Xlib's macros (None,
// Bool, Status) clash with the platform's names.
#pragma once

#include <SDL2/SDL.h>

// Whether the host's window manager takes full-screen requests (_NET_WM_STATE_FULLSCREEN is
// among what it supports). Without one SDL still reports `window` as full screen, sized to
// the host screen, while the X window keeps its size, and the picture is cut off. True on
// hosts other than X11.
bool DisplaySdlHostTakesFullScreen(SDL_Window* window);
