// Cursor confinement: the program's record of the confinement rectangle and flag.
#include "services/res_cursor.h"

#include "win_user.h"

namespace {

struct Confinement {
  RECT rect{};
  WORD confined = 0;
};

Confinement& State() {
  static Confinement state;
  return state;
}

}  // namespace

void LPORESCLIPCURSOR(const RECT* rect) {
  Confinement& state = State();
  if (rect != nullptr) {
    state.rect = *rect;
    state.confined = 1;
  } else {
    state.confined = 0;  // the last rectangle stays recorded
  }
  ClipCursor(rect);
}

WORD LPORESGETCLIPCURSOR(RECT* rect) {
  const Confinement& state = State();
  if (rect != nullptr) *rect = state.rect;
  return state.confined;
}
