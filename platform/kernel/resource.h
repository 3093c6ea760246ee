// Resource lookup for the platform's own users (bitmaps, icons, cursors, dialog templates):
// the bytes of a module's resource without going through resource handles.
#pragma once

#include <cstdint>
#include <span>

#include "win_types.h"

// The bytes of resource `name` of `type` in `module` (0: the running task's module), names
// and types as FindResource takes them. False when absent. The bytes stay valid while the
// module stays loaded.
bool ResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type, std::span<const uint8_t>& out);
