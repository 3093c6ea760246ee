// Running the `brightfell` command the way a user meets it, for the whole-program tests: a
// machine, the headless display, an input script, then the exit code, what the command wrote
// on standard error and the screenshots the script took.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SessionRun {
  int exitCode = -1;
  std::string errors;     // what the command wrote on stderr
  bool timedOut = false;  // the command was still running at its time limit and was killed
  double cpuSeconds = 0;  // user and system CPU time the command took
};

// Runs `command ARGS` in the folder `work` on the machine at `machineRoot`, with
// BRIGHTFELL_DISPLAY=headless, the input `script` (written to work/script.txt) and a fixed
// clock, so that screenshots repeat. Other BRIGHTFELL_ variables of the test are not passed on.
SessionRun RunBrightfell(const std::string& command, const std::string& machineRoot, const std::string& work,
                         const std::vector<std::string>& args, const std::string& script);
// As RunBrightfell, killing the command when it runs longer than `limitSeconds` (a hang).
SessionRun RunBrightfellWithin(const std::string& command, const std::string& machineRoot, const std::string& work,
                               const std::vector<std::string>& args, const std::string& script, int limitSeconds);

// A screenshot read back from its PNG file.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, rows top-down
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

bool ReadPng(const std::string& path, Picture& out);

// How many different colours the rectangle [left, right) x [top, bottom) of `picture` holds.
int ColoursIn(const Picture& picture, int left, int top, int right, int bottom);
// How many pixels of that rectangle differ between `a` and `b`.
int DifferencesIn(const Picture& a, const Picture& b, int left, int top, int right, int bottom);

// The whole file, or "" when it cannot be read.
std::string ReadText(const std::string& path);
