// Reading and writing the frame's settings.
#include "foundation/fpo_settings.h"

#include <algorithm>

#include "win_kernel.h"
#include "win_profile.h"

// Keeps the frame's position and reads the intro's display time in the settings file, fitting
// stored numbers to usable ranges on reading, not on writing. A position may run off the left or
// right edge as long as the minimum width stays visible, but never above the top.
POINT FpoReadFramePosition(LPCSTR settingsFile, const FpoScreenFit& fit) {
  const int storedX = GetPrivateProfileInt(FPO_SECTION_LOCATION, FPO_KEY_X, 0, settingsFile);
  const int storedY = GetPrivateProfileInt(FPO_SECTION_LOCATION, FPO_KEY_Y, 0, settingsFile);
  const int visible = std::min(FPO_MIN_VISIBLE_WIDTH, fit.frameWidth);
  const int lowestX = visible - fit.frameWidth;
  // The max keeps the upper bound from falling below the lower, which std::clamp requires.
  const int highestX = std::max(lowestX, fit.screenWidth - visible);
  const int highestY = std::max(0, fit.screenHeight - fit.captionHeight);
  return POINT{std::clamp(storedX, lowestX, highestX), std::clamp(storedY, 0, highestY)};
}

void FpoWriteFramePosition(LPCSTR settingsFile, int left, int top) {
  char text[16];
  wsprintf(text, "%d", left);
  WritePrivateProfileString(FPO_SECTION_LOCATION, FPO_KEY_X, text, settingsFile);
  wsprintf(text, "%d", top);
  WritePrivateProfileString(FPO_SECTION_LOCATION, FPO_KEY_Y, text, settingsFile);
}

DWORD FpoReadIntroSeconds(LPCSTR settingsFile) {
  const int seconds =
      GetPrivateProfileInt(FPO_SECTION_INTRO, FPO_KEY_MIN_DISPLAY_TIME, FPO_DEFAULT_INTRO_SECONDS, settingsFile);
  // A negative stored time becomes 0, so the cast can't turn it into a huge wait.
  return static_cast<DWORD>(std::clamp(seconds, 0, FPO_MAX_INTRO_SECONDS));
}
