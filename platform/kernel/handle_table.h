// The one 16-bit handle space of the platform. Every object a program can hold a handle to
// (global block, module, window, DC, GDI object, ...) gets a slot here with its kind.
//
// Values are handed out round-robin from 32 up and a freed value is not given out again
// until the whole space has been used once, so a stale handle almost always finds its slot
// free or holding another kind, and is refused rather than dereferenced. Values below 32
// are never handles: results 0-31 of WinExec and LoadLibrary are error codes.
#pragma once

#include <cstdint>

#include "win_types.h"

enum class HandleKind : uint8_t {
  Free = 0,
  Global,
  Module,
  Task,
  Window,
  DC,
  Bitmap,
  Brush,
  Pen,
  Font,
  Region,
  Palette,
  Icon,
  Cursor,
  Menu,
  Resource,
  Other,
};

constexpr WORD kFirstHandleValue = 32;

// Gives `object` a new handle of `kind`; 0 when every value is in use.
HANDLE HandleAllocate(HandleKind kind, void* object);

// The object behind `handle` when it is live and of `kind`; nullptr otherwise.
void* HandleLookup(HANDLE handle, HandleKind kind);

// The kind of a live handle, Free for 0, stale or never-given values.
HandleKind HandleKindOf(HANDLE handle);

// Ends `handle` when it is live and of `kind`; false otherwise (nothing changes).
bool HandleRelease(HANDLE handle, HandleKind kind);

// Live handles of `kind` (for leak checks in tests and for shut-down sweeps).
int HandleCount(HandleKind kind);

template <typename T>
T* HandleGet(HANDLE handle, HandleKind kind) {
  return static_cast<T*>(HandleLookup(handle, kind));
}
