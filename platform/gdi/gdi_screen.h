// The desktop framebuffer: one colour surface the size of the screen, in the display mode of
// the machine (machine.ini [Display]). Pixels are 32-bit RGB; in 2-, 16- and 256-colour
// modes every colour that reaches the screen is replaced by the nearest colour of the mode's
// palette (black and white; the 16 VGA colours; the system palette), so that the screen shows
// what such a display showed.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "dos/dos_machine.h"
#include "gdi/gdi_surface.h"
#include "win_types.h"

enum class GdiScreenMode : uint8_t { Mono, Colors16, Colors256, TrueColor };

struct GdiScreenInfo {
  int width = 0;
  int height = 0;
  int planes = 1;  // as GetDeviceCaps reports them
  int bitsPerPixel = 8;
  GdiScreenMode mode = GdiScreenMode::Colors256;
  bool mouse = true;
};

// Opens the screen from `display` (sizes clamped to 64..4096, an unknown depth taken as 8
// bits), replacing any screen open before; the screen starts black. The first use of the
// screen opens it from DosMachineGet().display when nothing opened it before. The screen
// belongs to the machine open at the time: closing or replacing that machine closes it.
void GdiScreenOpen(const DosDisplaySettings& display);
// Forgets the screen: the next use opens it again from the machine.
void GdiScreenClose();

const GdiScreenInfo& GdiScreenGetInfo();
GdiSurface& GdiScreenSurface();

// The lock that every write to the screen holds (taken by GdiWriteScope); a display backend
// holds it while it copies pixels out.
std::mutex& GdiScreenMutex();

// Called after each write to the screen with the rectangle that may have changed (screen
// pixels), outside the screen lock. One hook; nullptr removes it.
using GdiScreenChangedHook = std::function<void(const RECT& changed)>;
void GdiScreenSetChangedHook(GdiScreenChangedHook hook);

// Writes the screen, or its part `rect` (clipped to the screen; nullptr: all), to `hostPath`
// as an 8-bit RGB PNG. False when the rectangle is empty or the file cannot be written.
bool GdiScreenshot(const std::string& hostPath, const RECT* rect);

// Palette matching in the current mode: the nearest screen colour to `rgb` (COLORREF order).
uint32_t GdiScreenNearestColor(uint32_t rgb);
// Maps every pixel of `rect` of the screen surface to the screen's palette (the caller
// holds the screen lock). Used by GdiWriteScope.
void GdiScreenMapRect(const RECT& rect);
// Copies `source` to `rect` of the screen (clipped to it), source pixel (left, top) at the
// rectangle's top left, and maps what it copies to the screen's palette in the same pass: the
// pixels GdiScreenMapRect would leave after a plain copy (SRCCOPY onto the screen). `source`
// is not the screen and holds the whole area. The caller holds the screen lock.
void GdiScreenCopyMapped(const RECT& rect, const GdiSurface& source, int left, int top);
// Tests: GdiScreenCopyMapped in its build for any processor (true) or the one for this
// processor (false, the default).
void GdiScreenUseGenericCopy(bool generic);
// Announces a change of `rect` to the hook (used by GdiWriteScope).
void GdiScreenNotify(const RECT& rect);
