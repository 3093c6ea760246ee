// Cursor confinement: the program's one record of where the cursor is held, so that
// whoever frees a confinement can put back the one before.
#pragma once

#include "win_types.h"

// Confines the cursor to `rect` (screen coordinates) and records it, or frees it (null;
// the recorded rectangle stays).
EXPORT void LPORESCLIPCURSOR(const RECT* rect);
// The confined flag; `rect` (when given) receives the last confinement rectangle.
EXPORT WORD LPORESGETCLIPCURSOR(RECT* rect);

#ifdef __cplusplus
// Confines the cursor for a scope and frees it when the scope is left, also when an
// abnormality report unwinds the operation.
struct ResCursorConfinement {
  explicit ResCursorConfinement(const RECT& rect) { LPORESCLIPCURSOR(&rect); }
  ResCursorConfinement(const ResCursorConfinement&) = delete;
  ResCursorConfinement& operator=(const ResCursorConfinement&) = delete;
  ~ResCursorConfinement() { LPORESCLIPCURSOR(nullptr); }
};
#endif
