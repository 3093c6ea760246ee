// WinHelp: a viewer window of its own task for a help file, one per file, at the contents
// or at a context number, closed by HELP_QUIT; a missing or damaged file and an unknown
// command fail at once, and opening never waits on the caller's own windows.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "help/help_file.h"
#include "session_fixture.h"

namespace {

using WinHelpTest = SessionTest;

HelpFile DemoFile() {
  HelpFile file;
  file.title = "Demo Help";
  HelpTopic contents;
  contents.title = "Contents";
  contents.paragraphs = {{HelpParagraphStyle::Body, {{HelpSpanKind::Link, 1, "First topic"}}}};
  HelpTopic first;
  first.context = 7;
  first.title = "First topic";
  file.topics = {contents, first};
  return file;
}

void Write(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  std::ofstream(hostPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Compiled(const HelpFile& file) {
  std::vector<uint8_t> bytes;
  std::string why;
  EXPECT_TRUE(HelpFileEncode(file, bytes, why)) << why;
  return bytes;
}

TEST_F(WinHelpTest, OpensOneViewerPerFileAndQuitClosesIt) {
  Write(machine.DrivePath("DEMO.HLP"), Compiled(DemoFile()));
  ASSERT_TRUE(WinHelp(0, "C:\\DEMO.HLP", HELP_CONTENTS, 0));
  const HWND viewer = FindWindow(nullptr, "Demo Help");
  ASSERT_NE(viewer, 0);
  EXPECT_TRUE(IsWindowVisible(viewer));
  EXPECT_NE(GetWindowTask(viewer), GetCurrentTask());        // a task of its own
  EXPECT_TRUE(WinHelp(0, "c:\\demo.hlp", HELP_CONTEXT, 7));  // the same viewer again
  EXPECT_EQ(SessionLiveTaskCount(), 1);

  EXPECT_FALSE(WinHelp(0, "C:\\NOSUCH.HLP", HELP_CONTENTS, 0));
  EXPECT_FALSE(WinHelp(0, "C:\\DEMO.HLP", 0x7777, 0));
  EXPECT_FALSE(WinHelp(0, "C:\\DEMO.HLP", HELP_KEY, 0));
  EXPECT_FALSE(WinHelp(0, nullptr, HELP_CONTENTS, 0));

  EXPECT_TRUE(WinHelp(0, "C:\\DEMO.HLP", HELP_QUIT, 0));
  EXPECT_TRUE(RunUntil([viewer] { return !IsWindow(viewer); }));
  EXPECT_TRUE(RunUntil([] { return SessionLiveTaskCount() == 0; }));
}

TEST_F(WinHelpTest, ADamagedFileFailsAtOnceAndOpensNothing) {
  std::vector<uint8_t> cut = Compiled(DemoFile());
  cut.resize(cut.size() - 3);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
      {"text", {'C', 'o', 'n', 't', 'e', 'n', 't', 's', '\r', '\n'}},
      {"cut short", cut},
      {"empty", {}},
  };
  for (const auto& [name, bytes] : files) {
    Write(machine.DrivePath("BAD.HLP"), bytes);
    EXPECT_FALSE(WinHelp(0, "C:\\BAD.HLP", HELP_CONTENTS, 0)) << name;
    EXPECT_EQ(SessionLiveTaskCount(), 0) << name;
  }
  // Neither a pipe (which would never end) nor a folder is read.
  ASSERT_EQ(mkfifo(machine.DrivePath("PIPE.HLP").c_str(), 0644), 0);
  EXPECT_FALSE(WinHelp(0, "C:\\PIPE.HLP", HELP_CONTENTS, 0));
  std::filesystem::create_directory(machine.DrivePath("FOLDER.HLP"));
  EXPECT_FALSE(WinHelp(0, "C:\\FOLDER.HLP", HELP_CONTENTS, 0));
}

// The viewer's window takes the activation from the caller's, which is told so by a sent
// message: WinHelp must answer it while it waits for the viewer, or both tasks wait forever.
TEST_F(WinHelpTest, OpeningFromAnActiveWindowAnswersWhatTheViewerSends) {
  Write(machine.DrivePath("DEMO.HLP"), Compiled(DemoFile()));
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "WinHelpCaller";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND caller =
      CreateWindow("WinHelpCaller", "Caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
  SetActiveWindow(caller);
  ASSERT_EQ(GetActiveWindow(), caller);
  ASSERT_TRUE(WinHelp(caller, "C:\\DEMO.HLP", HELP_CONTENTS, 0));
  const HWND viewer = FindWindow(nullptr, "Demo Help");
  ASSERT_NE(viewer, 0);
  EXPECT_TRUE(RunUntil([viewer] { return GetActiveWindow() == viewer; }));
  EXPECT_TRUE(WinHelp(caller, "C:\\DEMO.HLP", HELP_QUIT, 0));
  EXPECT_TRUE(RunUntil([viewer] { return !IsWindow(viewer); }));
  DestroyWindow(caller);
  UnregisterClass("WinHelpCaller", 0);
}

}  // namespace
