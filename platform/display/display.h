// Display backends: what shows the screen to the user and feeds host input into the system
// input queue. `headless` keeps the screen in memory only (tests, screenshots); `sdl` shows
// it in an SDL2 window from a host I/O thread of its own.
#pragma once

#include <string>

struct DisplayBackend {
  const char* name;
  // Starts the backend (its host thread, when it has one). False with a message in `error`.
  bool (*open)(std::string& error);
  // Stops it again; the screen stays as it is.
  void (*close)();
};

// The backend called `name` ("headless", "sdl"), nullptr when there is none of that name.
const DisplayBackend* DisplayFind(const std::string& name);

// The backend name BRIGHTFELL_DISPLAY asks for; without it "sdl" when the host has a
// display (DISPLAY or WAYLAND_DISPLAY set), else "headless".
std::string DisplayChosenName();

extern const DisplayBackend kDisplayHeadless;
extern const DisplayBackend kDisplaySdl;
