// The frame's start-up pieces that decide something: the machine checks, the stored frame
// position and intro time, the program's paths, the shell role, and the message loop's
// recovery point.
#include <gtest/gtest.h>

#include <string>

#include "foundation/fpo_checks.h"
#include "foundation/fpo_loop.h"
#include "services/fpo_program.h"
#include "foundation/fpo_settings.h"
#include "shell/shell_role.h"
#include "support/temp_machine.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

// Checks the decisions made while the program starts and the loop that keeps it running
// afterwards. The hardware checks, path building and shell-entry parsing are plain functions tried
// on tables of inputs. The stored settings and the shell role are read from profile files on a
// TempMachine, and the role is remembered between calls until ShellForgetRole drops it. The last
// test posts messages to a real window and lets the loop recover from exceptions thrown by its
// procedure.
TEST(FpoChecks, TheFirstFailingCheckNamesItsMessage) {
  struct Case {
    FpoMachineFacts facts;
    UINT expected;
  };
  const Case cases[] = {
      {{1, 4, 640, 480, TRUE, 3}, 0},                  // VGA, 16 colours, exactly 640 x 480
      {{4, 1, 640, 480, TRUE, 3}, 0},                  // 4 planes of 1 bit
      {{1, 4, 640, 350, TRUE, 3}, IDS_FPO_NEEDS_VGA},  // EGA height
      {{1, 4, 639, 480, TRUE, 3}, IDS_FPO_NEEDS_VGA},
      {{1, 8, 320, 200, TRUE, 3}, 0},                   // 256 colours pass at any size
      {{1, 1, 1024, 768, TRUE, 3}, IDS_FPO_NEEDS_VGA},  // monochrome
      {{1, 8, 640, 480, FALSE, 3}, IDS_FPO_NEEDS_MOUSE},
      {{1, 8, 640, 480, TRUE, 2}, IDS_FPO_NEEDS_WINDOWS},
      {{1, 1, 640, 480, FALSE, 2}, IDS_FPO_NEEDS_VGA},    // the screen is checked first
      {{1, 8, 640, 480, FALSE, 2}, IDS_FPO_NEEDS_MOUSE},  // then the mouse
  };
  for (const Case& c : cases)
    EXPECT_EQ(FpoFirstFailingCheck(c.facts), c.expected)
        << c.facts.planes << "x" << c.facts.bitsPerPixel << " " << c.facts.screenWidth << "x" << c.facts.screenHeight
        << " mouse " << c.facts.mousePresent << " windows " << c.facts.windowsMajor;
}

TEST(FpoSettings, TheStoredPositionIsKeptUnlessTheFrameCouldNotBeReached) {
  TempMachine machine;
  const char* settings = "C:\\TEST.INI";
  // With these sizes x is held between 48 - 640 = -592 and 640 - 48 = 592, and y between 0 and 480
  // - 20 = 460. A stored -200 is inside the range and stays, while -5000 becomes -592.
  const FpoScreenFit fit{640, 480, 640, 20};
  struct Case {
    const char* x;
    const char* y;
    POINT expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, {0, 0}},                                     // no settings: the top-left corner
      {"100", "50", {100, 50}},        {"-200", "460", {-200, 460}},  // partly off the screen, as the user left it
      {"-5000", "-30", {48 - 640, 0}}, {"9999", "9999", {640 - 48, 460}}, {"abc", "12abc", {0, 12}},
  };
  for (const Case& c : cases) {
    // A null key deletes the whole section, so a case without x or y does not see the values of
    // the case before it.
    WritePrivateProfileString("Location", nullptr, nullptr, settings);
    if (c.x != nullptr) WritePrivateProfileString("Location", "XLoc", c.x, settings);
    if (c.y != nullptr) WritePrivateProfileString("Location", "YLoc", c.y, settings);
    const POINT at = FpoReadFramePosition(settings, fit);
    EXPECT_EQ(at.x, c.expected.x) << (c.x ? c.x : "none");
    EXPECT_EQ(at.y, c.expected.y) << (c.y ? c.y : "none");
  }
  // A negative coordinate has to survive being stored as text and read back.
  FpoWriteFramePosition(settings, -12, 345);
  EXPECT_EQ(GetPrivateProfileInt("Location", "XLoc", 0, settings), -12);
  EXPECT_EQ(GetPrivateProfileInt("Location", "YLoc", 0, settings), 345);
}

TEST(FpoSettings, TheIntroTimeIsHeldToWhatCannotFreezeTheProgram) {
  TempMachine machine;
  const char* settings = "C:\\TEST.INI";
  EXPECT_EQ(FpoReadIntroSeconds(settings), 7u);  // no file
  // Numbers are held between 0 and 30. The largest 32-bit value must come out as 30 and not wrap
  // to -1 and then 0, and text that is no number gives the default of 7.
  const struct {
    const char* value;
    DWORD seconds;
  } cases[] = {{"0", 0}, {"3", 3}, {"30", 30}, {"31", 30}, {"-1", 0}, {"4294967295", 30}, {"soon", 7}};
  for (const auto& c : cases) {
    WritePrivateProfileString("IntroPanel", "MinDisplayTime", c.value, settings);
    EXPECT_EQ(FpoReadIntroSeconds(settings), c.seconds) << c.value;
  }
}

TEST(FpoProgram, TheProgramDirectoryAndTheFilesBesideIt) {
  char directory[FPO_PATH_SIZE];
  char path[FPO_FILE_PATH_SIZE];
  // The directory keeps its trailing backslash, so FpoPathBeside can put a file name directly
  // after it.
  ASSERT_TRUE(FpoProgramDirectoryOf("C:\\QUILMERE\\QUILMERE.EXE", directory));
  EXPECT_STREQ(directory, "C:\\QUILMERE\\");
  ASSERT_TRUE(FpoPathBeside(directory, FPO_SETTINGS_FILE_NAME, path));
  EXPECT_STREQ(path, "C:\\QUILMERE\\Quilmere.ini");

  EXPECT_FALSE(FpoProgramDirectoryOf("QUILMERE.EXE", directory));  // no directory at all
  // A failed call leaves an empty string and not the directory from the call before.
  EXPECT_STREQ(directory, "");
  const std::string longest = "C:\\" + std::string(76, 'D') + "\\";  // 80 characters
  ASSERT_TRUE(FpoProgramDirectoryOf((longest + "Q.EXE").c_str(), directory));
  EXPECT_EQ(std::string(directory), longest);
  // One more D makes the directory 81 characters long, and it is refused, not cut short.
  EXPECT_FALSE(FpoProgramDirectoryOf(("C:\\" + std::string(77, 'D') + "\\Q.EXE").c_str(), directory));
  EXPECT_TRUE(FpoPathBeside(longest.c_str(), "Quilmere.hlp", path));  // 92 characters fit
  // The directory's 80 characters and the 13 of this name make 93, one more than fits.
  EXPECT_FALSE(FpoPathBeside(longest.c_str(), "Quilmere.hlpx", path));
}

TEST(ShellRole, TheShellEntryNamesTheProgramByItsFileName) {
  // The file name alone decides, without regard to case or to arguments after it. A folder called
  // QUILMERE.EXE does not count, nor does the name without its extension.
  const struct {
    const char* entry;
    BOOL isProgram;
  } cases[] = {
      {"C:\\QUILMERE\\QUILMERE.EXE", TRUE},
      {"quilmere.exe", TRUE},
      {"D:\\apps\\Quilmere.Exe", TRUE},
      {"C:\\QUILMERE\\QUILMERE.EXE /x", TRUE},
      {"progman.exe", FALSE},
      {"C:\\QUILMERE.EXE\\PROGMAN.EXE", FALSE},
      {"", FALSE},
      {"C:\\QUILMERE\\", FALSE},
      {"QUILMERE", FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellEntryNamesProgram(c.entry), c.isProgram) << c.entry;
  EXPECT_FALSE(ShellEntryNamesProgram(nullptr));
}

TEST(ShellRole, TheRoleIsReadFromSystemIniOnce) {
  TempMachine machine;  // its SYSTEM.INI names Quilmere as the shell
  // The role is remembered for the whole process, so an answer left by an earlier test has to be
  // dropped before this machine's file is read.
  ShellForgetRole();
  EXPECT_TRUE(ShellIsWindowsShell());
  WritePrivateProfileString("boot", "shell", "progman.exe", "system.ini");
  EXPECT_TRUE(ShellIsWindowsShell());  // the role does not change during the run
  ShellForgetRole();
  EXPECT_FALSE(ShellIsWindowsShell());
  WritePrivateProfileString("boot", nullptr, nullptr, "system.ini");
  ShellForgetRole();
  EXPECT_FALSE(ShellIsWindowsShell());  // no entry: not the shell
  // Leaves no remembered answer behind for tests that run later with another SYSTEM.INI.
  ShellForgetRole();
}

// --- the recovery point --------------------------------------------------------------------

constexpr UINT kRaise = WM_USER + 1;
constexpr UINT kCount = WM_USER + 2;
std::vector<ErAbnormality> gCaught;
int gCounted = 0;

// Throws from inside message dispatch, as a failing operation would. The wParam travels into the
// report's checkpoint, which lets the test tell the first report from the second.
LRESULT CALLBACK RaisingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRaise) {
    SetCapture(window);  // held by the abandoned operation
    throw ErAbnormality{114, 290, 2903, static_cast<WORD>(wParam), 7};
  }
  if (message == kCount) ++gCounted;
  return DefWindowProc(window, message, wParam, lParam);
}

// Keeps a copy, so the reports can be examined after the loop has returned.
void Caught(const ErAbnormality& report) { gCaught.push_back(report); }

TEST(FpoLoop, AReportAbandonsItsOperationAndTheLoopGoesOn) {
  TempMachine machine;
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = RaisingProc;
  windowClass.lpszClassName = "FpoLoopTest";
  ASSERT_NE(RegisterClass(&windowClass), 0);
  const HWND window = CreateWindow("FpoLoopTest", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
  ASSERT_NE(window, 0);
  gCaught.clear();
  gCounted = 0;
  // Everything is queued before the loop starts. Each raise is followed by a count message, so two
  // counts show that dispatch went on after both reports, and the quit code 5 comes back last.
  PostMessage(window, kRaise, 1, 0);
  PostMessage(window, kCount, 0, 0);
  PostMessage(window, kRaise, 2, 0);  // a second report after the first one
  PostMessage(window, kCount, 0, 0);
  PostQuitMessage(5);
  EXPECT_EQ(FpoRunMessageLoop(Caught), 5);
  ASSERT_EQ(gCaught.size(), 2u);
  EXPECT_EQ(gCaught[0].checkpoint, 1);
  EXPECT_EQ(gCaught[1].checkpoint, 2);
  EXPECT_EQ(gCaught[1].unit, 290);
  EXPECT_EQ(gCounted, 2);
  EXPECT_EQ(GetCapture(), 0);  // the abandoned operation's capture went with it
  // The window goes first, because a class cannot be unregistered while one of its windows exists.
  DestroyWindow(window);
  UnregisterClass("FpoLoopTest", 0);
}

}  // namespace
