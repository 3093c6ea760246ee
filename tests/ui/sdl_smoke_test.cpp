// The sdl display under a virtual X server: the session starts, shows the desktop and the
// demo in its window (scaled), and a picture of the X display shows both.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "ui_run.h"

extern char** environ;

namespace {

constexpr const char kXvfbRun[] = "/usr/bin/xvfb-run";

TEST(SdlDisplay, ShowsTheDesktopAndTheDemoOnAnXServer) {
  if (access(kXvfbRun, X_OK) != 0 || access("/usr/bin/import", X_OK) != 0)
    GTEST_SKIP() << "xvfb-run or ImageMagick's import is not installed";
  UiTest ui;
  std::ofstream(ui.work + "/script.txt") << "idle\nwait 4000\nquit\n";
  // The picture is taken while the session runs; the script then ends it.
  const std::string inner = std::string("BRIGHTFELL_DISPLAY=sdl BRIGHTFELL_SCRIPT=script.txt '") + BRIGHTFELL_COMMAND +
                            "' 'C:\\DEMO\\DEMO.EXE' & sleep 2.5; "
                            "import -window root x.png; wait $!";
  // A free display from a number of this test's own: tests start their servers side by side.
  const std::string firstDisplay = std::to_string(100 + getpid() % 20000);
  std::vector<std::string> argv = {kXvfbRun, "-a", "-n", firstDisplay, "-s", "-screen 0 1400x1100x24",
                                   "sh",     "-c", inner};
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  setenv("BRIGHTFELL_MACHINE", ui.machine.dir.root.c_str(), 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, ui.work.c_str());
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const Picture x = ui.Shot("x.png");
  int desktop = 0, caption = 0;
  for (uint32_t pixel : x.rgb) {
    desktop += pixel == SysColorRgb(COLOR_BACKGROUND);
    caption += pixel == SysColorRgb(COLOR_ACTIVECAPTION);
  }
  // On this screen the fitting scale is 2: the 640 x 480 desktop covers 1280 x 960 pixels, most of them desktop; the
  // demo's caption bar is some 380 x 18 screen pixels.
  EXPECT_GT(desktop, 500000);
  EXPECT_GT(caption, 4 * 300 * 15);
}

}  // namespace
