// The screen's place in a host window (see display_view.h).
#include "display/display_view.h"

#include <algorithm>

int DisplayFitScale(int screenWidth, int screenHeight, int usableWidth, int usableHeight, int frameWidth,
                    int frameHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return 1;
  const int byWidth = (usableWidth - frameWidth) / screenWidth;
  const int byHeight = (usableHeight - frameHeight) / screenHeight;
  return std::clamp(std::min(byWidth, byHeight), 1, kDisplayMaxScale);
}

DisplayView DisplayViewInWindow(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
  DisplayView view;
  if (screenWidth > 0 && screenHeight > 0)
    view.scale = std::clamp(std::min(windowWidth / screenWidth, windowHeight / screenHeight), 1, kDisplayMaxScale);
  view.width = screenWidth * view.scale;
  view.height = screenHeight * view.scale;
  // A window smaller than the screen shows its top left part.
  view.left = std::max(0, (windowWidth - view.width) / 2);
  view.top = std::max(0, (windowHeight - view.height) / 2);
  return view;
}

POINT DisplayViewToScreen(const DisplayView& view, int x, int y) {
  const int screenWidth = view.width / view.scale, screenHeight = view.height / view.scale;
  // Floor division: a point left of the screen is outside it, not on column 0 by rounding.
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  return POINT{std::clamp(floorDiv(x - view.left, view.scale), 0, std::max(0, screenWidth - 1)),
               std::clamp(floorDiv(y - view.top, view.scale), 0, std::max(0, screenHeight - 1))};
}

POINT DisplayViewToWindow(const DisplayView& view, int x, int y) {
  return POINT{view.left + x * view.scale + view.scale / 2, view.top + y * view.scale + view.scale / 2};
}
