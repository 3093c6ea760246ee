// The objects behind HICON and HCURSOR handles, for the icon calls and for the window system
// (the software cursor's picture and hot spot, the icons of minimised windows).
#pragma once

#include "gdi/gdi_surface.h"
#include "gdi/ico_image.h"
#include "kernel/handle_table.h"
#include "win_types.h"

struct GdiIcon {
  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};  // cursors: the pixel at the pointer's position
  GdiSurface mask;      // Mono1: 1 (white) = the destination shows through
  GdiSurface image;     // Mono1 (cursors, monochrome screens) or Rgb32 in screen colours
  bool cursor = false;
  bool shared = false;  // loaded from resources or stock: never destroyed by the program
  HINSTANCE owner = 0;
};

// Gives `icon` a handle of HandleKind::Cursor (icon.cursor) or HandleKind::Icon; 0 when no
// handle is free.
HANDLE IconObjectAdd(GdiIcon&& icon);
// The object behind a live icon or cursor handle; nullptr otherwise.
GdiIcon* IconObjectGet(HANDLE iconOrCursor);
// Frees an object of the kind `cursor` says, unless it is shared; false when the handle is
// not live or of the other kind.
bool IconObjectDestroy(HANDLE handle, bool cursor);
// Frees a shared object too (module resources whose module has gone).
void IconObjectDestroyShared(HANDLE handle);

// Combines `icon` with `dest` at (left, top) (surface pixels, clipped to the surface):
// dest = (dest AND mask) XOR image, the image taken into the surface's format (a colour
// image counts white only where it is white on a monochrome surface; a monochrome image
// counts black or white on a colour one). No write scope is taken: callers that draw on
// the screen go through DrawIcon, and a display backend composes its cursor on its own copy
// of the pixels.
void IconCompose(const GdiIcon& icon, GdiSurface& dest, int left, int top);

// A new icon or cursor from a decoded picture, scaled to width x height when it has another
// size (the hot spot with it). The image is taken into the screen's colours; a cursor's into
// monochrome. 0 when the size is unusable or no handle is free.
HANDLE IconFromImage(const IcoImage& picture, bool cursor, POINT hotSpot, int width, int height, bool shared,
                     HINSTANCE owner);

// The colour of an icon image pixel as a screen of the present mode holds it.
uint32_t IconScreenColor(uint32_t rgb);
