// The headless display: the screen lives in memory only; input comes from a script (or
// nowhere) and the pictures from screenshots.
#include <cstdlib>

#include "display/display.h"
#include "gdi/gdi_screen.h"

namespace {

constexpr const char kDisplayVariable[] = "BRIGHTFELL_DISPLAY";

bool HeadlessOpen(std::string& /*error*/) {
  GdiScreenGetInfo();  // opens the screen in the machine's display mode
  return true;
}

void HeadlessClose() {}

}  // namespace

const DisplayBackend kDisplayHeadless = {"headless", HeadlessOpen, HeadlessClose};

const DisplayBackend* DisplayFind(const std::string& name) {
  for (const DisplayBackend* backend : {&kDisplayHeadless, &kDisplaySdl})
    if (name == backend->name) return backend;
  return nullptr;
}

std::string DisplayChosenName() {
  const char* chosen = std::getenv(kDisplayVariable);
  if (chosen != nullptr && *chosen != '\0') return chosen;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0')) return "sdl";
  return "headless";
}
