// The sdl display's real window under a virtual X server, driven the way a person drives it:
// a real pointer and keyboard (xdotool), the host's keyboard layouts (setxkbmap), signals,
// minimising. The demo program logs what reached it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "help/help_viewer.h"
#include "ui_run.h"

extern char** environ;

namespace {

constexpr const char kXvfbRun[] = "/usr/bin/xvfb-run";
constexpr const char* kTools[] = {"/usr/bin/xvfb-run", "/usr/bin/xdotool", "/usr/bin/setxkbmap", "/usr/bin/import",
                                  "/usr/bin/xprop"};

// Shell functions of the scripts: start the session and find its window, wait for a line
// of the demo's log, and click or point at a screen pixel through the window's letterbox
// and scale, as computed from the window's own size.
constexpr const char kPrelude[] = R"SH(
set -u
LOG=drive_c/DEMO/DEMO.LOG
waitlog() { for i in $(seq 150); do grep -q "$1" "$LOG" 2>/dev/null && return 0; sleep 0.1; done; echo "no '$1' in the log" >&2; exit 91; }
start() {
  BRIGHTFELL_DISPLAY=sdl "$BF" "$@" 2>>errors.txt & PID=$!
  W=
  for i in $(seq 150); do W=$(xdotool search --name Brightfell 2>/dev/null | head -1); [ -n "$W" ] && break; sleep 0.1; done
  [ -n "$W" ] || { echo "no window" >&2; exit 90; }
  sleep 0.5
}
view() {
  eval "$(xdotool getwindowgeometry --shell "$W")"
  S=$(( WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480 )); [ "$S" -lt 1 ] && S=1
  L=$(( (WIDTH - 640 * S) / 2 )); T=$(( (HEIGHT - 480 * S) / 2 ))
}
point() { view; xdotool mousemove --window "$W" $(( L + $1 * S + S / 2 )) $(( T + $2 * S + S / 2 )); sleep 0.2; }
click() { point "$1" "$2"; xdotool click 1; sleep 0.3; }
corners() { click 2 2; click 637 2; click 2 477; click 637 477; sleep 0.3; }
finish() { kill -TERM "$PID"; wait "$PID"; echo $? > rc.txt; }
# Waits until the window lies at X Y with WIDTH x HEIGHT, then writes where it is to FILE.
waitplace() {
  for i in $(seq 200); do
    view; [ "$X $Y $WIDTH $HEIGHT" = "$1 $2 $3 $4" ] && { echo "$X $Y $WIDTH $HEIGHT" > "$5"; return 0; }; sleep 0.05
  done
  echo "the window is at $X $Y $WIDTH x $HEIGHT, not $1 $2 $3 x $4" >&2; exit 92
}
# The whole X screen into FILE once its pixel X Y is no longer black (the window has shown
# its picture there).
shotwhen() {
  for i in $(seq 200); do
    import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null | grep -q '#000000' || { import -window root "$3"; return 0; }
    sleep 0.05
  done
  echo "nothing shown at $1 $2" >&2; exit 93
}
)SH";

bool ToolsPresent() {
  for (const char* tool : kTools)
    if (access(tool, X_OK) != 0) return false;
  return true;
}

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolsPresent())
      GTEST_SKIP()
          << "xvfb-run, xdotool, setxkbmap, xprop or ImageMagick's import is missing: the real window is not tried";
  }

  // machine.ini's Scale (0: chosen to fit the screen), in the machine.ini it was made with.
  void SetScale(int scale) {
    const std::string path = ui.machine.dir.Path("machine.ini");
    if (made.empty()) made = ReadText(path);
    std::string text = made;
    const std::string key = ";Scale=0";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, key.size(), "Scale=" + std::to_string(scale));
    std::ofstream(path, std::ios::binary) << text;
  }

  // Runs `script` (after the prelude) in the machine's folder on a virtual X server of
  // `screen` ("WIDTHxHEIGHT"); its exit status.
  int RunX(const std::string& screen, const std::string& script) {
    std::ofstream(ui.machine.dir.Path("x.sh")) << kPrelude << script;
    // Tests run side by side: each looks for a free display from a number of its own, so
    // that two servers starting at once do not both take the first free one.
    const std::string firstDisplay = std::to_string(100 + getpid() % 20000);
    std::vector<std::string> argv = {kXvfbRun, "-a",  "-n", firstDisplay, "-s", "-screen 0 " + screen + "x24",
                                     "sh",     "x.sh"};
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    setenv("BRIGHTFELL_MACHINE", ui.machine.dir.root.c_str(), 1);
    setenv("BF", BRIGHTFELL_COMMAND, 1);
    unsetenv("BRIGHTFELL_DISPLAY");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, ui.machine.dir.root.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("BF");
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string File(const std::string& name) const { return ReadText(ui.machine.dir.Path(name)); }
  std::string Errors() const { return File("errors.txt"); }
  Picture Shot(const std::string& name) const {
    Picture picture;
    EXPECT_TRUE(ReadPng(ui.machine.dir.Path(name), picture)) << name;
    return picture;
  }

  UiTest ui;
  std::string made;
};

constexpr const char kFourCorners[] = "CLICK NW\r\nCLICK NE\r\nCLICK SW\r\nCLICK SE\r\n";

TEST_F(SdlWindow, AClickAtEachCornerLandsOnTheControlThereAtEveryScale) {
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    std::filesystem::remove(ui.machine.DrivePath("DEMO/DEMO.LOG"));
    SetScale(scale);
    ASSERT_EQ(RunX("2000x1500",
                   "start 'C:\\DEMO\\DEMO.EXE' corners\nwaitlog START\ncorners\n"
                   "xdotool getwindowgeometry --shell \"$W\" > geometry.txt\n"
                   "xdotool getwindowname \"$W\" > title.txt\nfinish\n"),
              0)
        << Errors();
    EXPECT_EQ(ui.Log(), std::string("START\r\n") + kFourCorners + "ENDSESSION 1\r\n") << Errors();
    const std::string geometry = File("geometry.txt");
    EXPECT_NE(geometry.find("WIDTH=" + std::to_string(640 * scale)), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("HEIGHT=" + std::to_string(480 * scale)), std::string::npos) << geometry;
    EXPECT_EQ(File("title.txt"), "Brightfell Demo - Brightfell\n");
  }
}

// Whether `shot` holds the 640 x 480 screen at `scale` with its top left corner at (left, top),
// black all around it, and each screen pixel a block of scale x scale of one colour.
void ExpectScreenScaledAndCentred(const Picture& shot, int scale, int left, int top) {
  const int right = left + 640 * scale, bottom = top + 480 * scale;
  ASSERT_LE(right, shot.width);
  ASSERT_LE(bottom, shot.height);
  int lightBorder = 0, mixedBlocks = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (x < left || x >= right || y < top || y >= bottom) lightBorder += shot.At(x, y) != 0;
  for (int y = top; y < bottom; y += scale)
    for (int x = left; x < right; x += scale)
      for (int k = 0; k < scale * scale; ++k) mixedBlocks += shot.At(x + k % scale, y + k / scale) != shot.At(x, y);
  EXPECT_EQ(lightBorder, 0) << "the border is black";
  EXPECT_EQ(mixedBlocks, 0) << "whole-pixel scaling";
  // The screen's corners are shown: the desktop, not the black letterbox.
  EXPECT_NE(shot.At(left, top), 0u);
  EXPECT_NE(shot.At(right - 1, bottom - 1), 0u);
}

// The screen as the window shows it at scale 1, from a whole-screen shot with the window at
// (left, top), against a shot of it at `scale` at (fullLeft, fullTop): pixels that differ.
int DifferencesFromScaled(const Picture& window, int left, int top, const Picture& full, int scale, int fullLeft,
                          int fullTop) {
  int n = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      n += window.At(left + x, top + y) != full.At(fullLeft + x * scale, fullTop + y * scale);
  return n;
}

TEST_F(SdlWindow, F11CoversTheWholeScreenAndASecondGivesBackThePlaceTheProgramsNeverSeeIt) {
  // A bare X server has no window manager to take a full-screen request: the window itself
  // covers the screen, the picture at scale 2 centred on black (160 and 120 pixels); F11
  // again puts it back where it was. Keys typed in between reach the program, F11 never.
  SetScale(1);
  ASSERT_EQ(RunX("1600x1200",
                 "export BRIGHTFELL_TRACE=msg BRIGHTFELL_TRACE_FILE=trace.txt\n"
                 "start 'C:\\DEMO\\DEMO.EXE'\nwaitlog START\nwaitplace 480 360 640 480 before.txt\n"
                 "xdotool key F11\nwaitplace 0 0 1600 1200 full.txt\nshotwhen 1439 1079 full.png\n"
                 "xdotool type --delay 60 'fs'\n"
                 "xdotool key F11\nwaitplace 480 360 640 480 back.txt\nshotwhen 480 360 back.png\n"
                 "xdotool key alt+F4\nwait \"$PID\"; echo $? > rc.txt\n"),
            0)
      << Errors();
  EXPECT_EQ(File("rc.txt"), "0\n");
  EXPECT_NE(ui.Log().find("EXIT fs\r\n"), std::string::npos) << ui.Log() << Errors();
  const Picture full = Shot("full.png");
  const Picture back = Shot("back.png");
  ASSERT_EQ(full.width, 1600);
  ASSERT_EQ(full.height, 1200);
  ExpectScreenScaledAndCentred(full, 2, 160, 120);
  // The window shows the screen at scale 1 again, where it was, and nothing else is left on
  // the X screen; the picture is the same but for the caret and the tick count.
  ExpectScreenScaledAndCentred(back, 1, 480, 360);
  EXPECT_LT(DifferencesFromScaled(back, 480, 360, full, 2, 160, 120), 400);
  // The program saw the keys typed, and no F11 (virtual key 0x7A) going down or up.
  const std::string trace = File("trace.txt");
  EXPECT_NE(trace.find("WM_KEYDOWN wParam=0x0046"), std::string::npos) << "the trace holds the keys typed";
  for (const char* message : {"WM_KEYDOWN", "WM_KEYUP", "WM_SYSKEYDOWN", "WM_SYSKEYUP"})
    EXPECT_EQ(trace.find(std::string(message) + " wParam=0x007A"), std::string::npos) << message << " of F11";
}

TEST_F(SdlWindow, FullScreenStartsCoveringTheScreenAndF11GivesTheWindow) {
  // FullScreen=1: the window opens over the whole screen, at the largest whole scale there
  // (3 on 2000 x 1500: 40 and 30 pixels of black around it); F11 gives the window at its
  // own scale, centred on the X screen.
  SetScale(1);
  std::string ini = File("machine.ini");
  const size_t at = ini.find(";FullScreen=0");
  ASSERT_NE(at, std::string::npos) << ini;
  ini.replace(at, 13, "FullScreen=1");
  std::ofstream(ui.machine.dir.Path("machine.ini"), std::ios::binary) << ini;
  ASSERT_EQ(RunX("2000x1500",
                 "start 'C:\\DEMO\\DEMO.EXE'\nwaitlog START\nwaitplace 0 0 2000 1500 full.txt\n"
                 "shotwhen 1959 1469 full.png\n"
                 "xdotool key F11\nwaitplace 680 510 640 480 back.txt\nshotwhen 680 510 back.png\nfinish\n"),
            0)
      << Errors();
  EXPECT_EQ(File("rc.txt"), "143\n") << Errors();
  ExpectScreenScaledAndCentred(Shot("full.png"), 3, 40, 30);
  ExpectScreenScaledAndCentred(Shot("back.png"), 1, 680, 510);
}

TEST_F(SdlWindow, UnderAWindowManagerF11AsksForFullScreenAndGivesBackThePlace) {
  // Where a window manager runs, full screen is its state (_NET_WM_STATE_FULLSCREEN): it
  // lays the window over the screen without its frame, and F11 again gives back the framed
  // window where it was.
  constexpr const char kWindowManager[] = "/usr/bin/openbox";
  if (access(kWindowManager, X_OK) != 0) GTEST_SKIP() << "openbox is missing: no window manager to try";
  SetScale(1);
  ASSERT_EQ(
      RunX("1600x1200",
           "openbox --sm-disable >/dev/null 2>&1 & WM=$!\n"
           "for i in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && break; "
           "sleep 0.05; done\n"
           "start 'C:\\DEMO\\DEMO.EXE'\nwaitlog START\n"
           "for i in $(seq 200); do xprop -id \"$W\" _NET_FRAME_EXTENTS | grep -q = && break; sleep 0.05; done\n"
           "view; echo \"$X $Y $WIDTH $HEIGHT\" > before.txt\n"
           "xdotool key F11\nwaitplace 0 0 1600 1200 full.txt\nxprop -id \"$W\" _NET_WM_STATE > full-state.txt\n"
           "shotwhen 1439 1079 full.png\n"
           "xdotool key F11\nwaitplace $(cat before.txt) back.txt\nxprop -id \"$W\" _NET_WM_STATE > back-state.txt\n"
           "finish\n"),
      0)
      << Errors();
  EXPECT_EQ(File("rc.txt"), "143\n") << Errors();
  EXPECT_NE(File("full-state.txt").find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << File("full-state.txt");
  EXPECT_EQ(File("back-state.txt").find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << File("back-state.txt");
  EXPECT_EQ(File("back.txt"), File("before.txt"));
  ExpectScreenScaledAndCentred(Shot("full.png"), 2, 160, 120);
}

TEST_F(SdlWindow, AResizedWindowKeepsItsClicksExactAndItsPixelsCrisp) {
  // From scale 1 to a window of 1500 x 1100: scale 2, letterboxed by 110 and 70 pixels.
  SetScale(1);
  ASSERT_EQ(RunX("2000x1600",
                 "start 'C:\\DEMO\\DEMO.EXE' corners\nwaitlog START\ncorners\n"
                 "xdotool windowsize \"$W\" 1500 1100; xdotool windowmove \"$W\" 0 0; sleep 1\n"
                 "corners\npoint 320 240; import -window \"$W\" shot.png\nfinish\n"),
            0)
      << Errors();
  EXPECT_EQ(ui.Log(), std::string("START\r\n") + kFourCorners + kFourCorners + "ENDSESSION 1\r\n") << Errors();
  const Picture shot = Shot("shot.png");
  ASSERT_EQ(shot.width, 1500);
  ASSERT_EQ(shot.height, 1100);
  // In the window the screen's 2 x 2 blocks start at (110, 70): the letterbox is black, and
  // every block is of one colour.
  EXPECT_EQ(shot.At(50, 500), 0u);
  EXPECT_EQ(shot.At(500, 30), 0u);
  int mixedBlocks = 0;
  for (int y = 70; y < 70 + 960; y += 2)
    for (int x = 110; x < 110 + 1280; x += 2) {
      const uint32_t c = shot.At(x, y);
      mixedBlocks += shot.At(x + 1, y) != c || shot.At(x, y + 1) != c || shot.At(x + 1, y + 1) != c;
    }
  EXPECT_EQ(mixedBlocks, 0);
  // The corner buttons show at the screen's corners, inside the letterbox.
  EXPECT_NE(shot.At(112, 72), 0u);
  EXPECT_NE(shot.At(110 + 1279, 70 + 959), 0u);
}

TEST_F(SdlWindow, TypingGivesTheCharactersOfTheUsersLayout) {
  // The same keys named by their characters under two layouts give the same text; a dead
  // key composes; the euro sign is code page 1252's 0x80; a character outside it is left out.
  SetScale(1);
  ASSERT_EQ(RunX("1024x768",
                 "setxkbmap us\nstart 'C:\\DEMO\\DEMO.EXE'\nwaitlog START\nclick 190 85\n"
                 "xdotool type --delay 60 'zyx-_'\nsetxkbmap de; sleep 0.5\n"
                 "xdotool type --delay 60 'zyx-_'\nxdotool key dead_circumflex e\n"
                 "xdotool type --delay 60 '\xE2\x82\xAC\xC4\x81!'\nsleep 0.5\n"
                 "xdotool key alt+F4\nwait \"$PID\"; echo $? > rc.txt\n"),
            0)
      << Errors();
  EXPECT_EQ(File("rc.txt"), "0\n");
  const std::string log = ui.Log();
  EXPECT_NE(log.find("EXIT zyx-_zyx-_\xEA\x80!\r\n"), std::string::npos) << log << Errors();
}

TEST_F(SdlWindow, QuilmereMinimisesToItsIconRestoresAndEndsOnSigtermWithoutAsking) {
  // Quilmere as the shell, as a user starts it: minimised with its minimise box it shows its
  // icon at the foot of the screen; a double click on the icon restores it; SIGTERM ends the
  // session at once (no "Exit Windows?" waits for an answer) with 128 + 15.
  SetScale(1);
  std::ofstream(ui.machine.DrivePath("QUILMERE/QUILMERE.INI"), std::ios::binary)
      << "[IntroPanel]\r\nMinDisplayTime=0\r\n";
  ASSERT_EQ(RunX("1024x768",
                 "start\nsleep 2.5\nxdotool getwindowname \"$W\" > title.txt\n"
                 "xprop -id \"$W\" _NET_WM_ICON | head -c 80 > icon.txt\n"
                 "import -window \"$W\" shown.png\nclick 630 9\nsleep 0.5\n"
                 "import -window \"$W\" minimised.png\n"
                 "point 34 446; xdotool click --repeat 2 --delay 80 1; sleep 1\n"
                 "import -window \"$W\" restored.png\nfinish\n"),
            0)
      << Errors();
  EXPECT_EQ(File("rc.txt"), "143\n") << Errors();
  EXPECT_EQ(File("title.txt"), "Fernwick Brightfell Demo - Brightfell\n");
  EXPECT_NE(File("icon.txt").find("Icon (32 x 32)"), std::string::npos) << File("icon.txt");
  const Picture shown = Shot("shown.png");
  const Picture minimised = Shot("minimised.png");
  const Picture restored = Shot("restored.png");
  const uint32_t desktop = minimised.At(320, 240);
  auto differing = [&](const Picture& a, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += a.At(x, y) != desktop;
    return n;
  };
  EXPECT_GT(differing(minimised, 18, 430, 50, 462), 32 * 32 / 2);  // the frame's icon
  EXPECT_EQ(differing(minimised, 100, 100, 600, 400), 0);          // no frame
  EXPECT_EQ(DifferencesIn(shown, restored, 0, 0, 500, 20), 0);     // the caption is back
  EXPECT_GT(differing(restored, 100, 100, 600, 400), 100000);
}

TEST_F(SdlWindow, HelpOpensItsContentsAndFollowsALinkFromTheKeyboard) {
  // Quilmere's Help button, clicked with the real pointer, opens the machine's help file at
  // its contents; Tab picks the first link and Enter follows it to another topic.
  SetScale(1);
  std::ofstream(ui.machine.DrivePath("QUILMERE/QUILMERE.INI"), std::ios::binary)
      << "[IntroPanel]\r\nMinDisplayTime=0\r\n";
  ASSERT_EQ(RunX("1024x768",
                 "start\nsleep 2.5\nimport -window \"$W\" before.png\n"
                 "click 608 124\nsleep 1.5\nimport -window \"$W\" contents.png\n"
                 "xdotool key Tab; sleep 0.3; xdotool key Return; sleep 1\n"
                 "import -window \"$W\" topic.png\nfinish\n"),
            0)
      << Errors();
  const Picture before = Shot("before.png");
  const Picture contents = Shot("contents.png");
  const Picture topic = Shot("topic.png");
  const int right = kHelpViewerLeft + kHelpViewerWidth, bottom = kHelpViewerTop + kHelpViewerHeight;
  EXPECT_GT(DifferencesIn(before, contents, kHelpViewerLeft, kHelpViewerTop, right, bottom), 10000)
      << "the help window opened";
  EXPECT_GT(DifferencesIn(contents, topic, kHelpViewerLeft, kHelpViewerTop + 40, right, bottom), 500)
      << "the link led to another topic";
  EXPECT_EQ(File("rc.txt"), "143\n") << Errors();
}

}  // namespace
