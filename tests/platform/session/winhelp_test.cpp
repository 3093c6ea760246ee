// WinHelp: a viewer window of its own task for a readable help file, one per file, closed
// by HELP_QUIT; an unreadable file or an unknown command fails.
#include <fstream>

#include "session_fixture.h"

namespace {

using WinHelpTest = SessionTest;

TEST_F(WinHelpTest, OpensOneViewerPerFileAndQuitClosesIt) {
  std::ofstream(machine.DrivePath("DEMO.HLP")) << "Contents\r\n\tFirst topic\r\n";
  ASSERT_TRUE(WinHelp(0, "C:\\DEMO.HLP", HELP_CONTENTS, 0));
  const HWND viewer = FindWindow(nullptr, "Help - DEMO.HLP");
  ASSERT_NE(viewer, 0);
  EXPECT_TRUE(IsWindowVisible(viewer));
  EXPECT_NE(GetWindowTask(viewer), GetCurrentTask());  // a task of its own
  EXPECT_TRUE(WinHelp(0, "c:\\demo.hlp", HELP_CONTENTS, 0));  // the same viewer again
  EXPECT_EQ(SessionLiveTaskCount(), 1);

  EXPECT_FALSE(WinHelp(0, "C:\\NOSUCH.HLP", HELP_CONTENTS, 0));
  EXPECT_FALSE(WinHelp(0, "C:\\DEMO.HLP", 0x7777, 0));
  EXPECT_FALSE(WinHelp(0, nullptr, HELP_CONTENTS, 0));

  EXPECT_TRUE(WinHelp(0, "C:\\DEMO.HLP", HELP_QUIT, 0));
  EXPECT_TRUE(RunUntil([viewer] { return !IsWindow(viewer); }));
  EXPECT_TRUE(RunUntil([] { return SessionLiveTaskCount() == 0; }));
}

}  // namespace
