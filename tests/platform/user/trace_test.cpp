// The run-time trace: which kinds a BRIGHTFELL_TRACE value names, and the lines a traced
// run writes for messages sent and dispatched, paints, DOS path services and DDE messages,
// with only the kinds asked for.
#include "kernel/trace.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "message_log.h"
#include "support/temp_dir.h"
#include "support/temp_machine.h"
#include "win_dosfile.h"

namespace {

TEST(TraceKinds, AValueNamesAnyOfTheKinds) {
  struct Case {
    const char* value;
    // The expected kinds are bits joined with OR, so the order of names does not count, and the
    // trailing comma in "dde,msg," must add nothing.
    uint32_t kinds;
  } cases[] = {
      {"msg", TRACE_MSG},
      {"paint,dos", TRACE_PAINT | TRACE_DOS},
      {"dde,msg,", TRACE_DDE | TRACE_MSG},
      {"all", TRACE_MSG | TRACE_PAINT | TRACE_DOS | TRACE_DDE},
      {"everything,dos", TRACE_DOS},  // an unknown name is left out
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TraceParseKinds(c.value), c.kinds) << c.value;
  EXPECT_EQ(TraceParseKinds(nullptr), 0u);
}

class TraceTest : public UserTest {
 protected:
  void TearDown() override {
    // Trace state outlives the fixture, so it is switched off here too, in case a run ended before
    // its own stop.
    TraceStart(0, nullptr);
    UserTest::TearDown();
  }

  // Sends, posts and dispatches, paints, asks DOS for a missing file and sends a DDE
  // message, traced with `kinds`; the lines written.
  std::vector<std::string> TracedRun(uint32_t kinds) {
    const std::string file = dir.Path("trace.txt");
    TraceStart(kinds, file.c_str());
    HWND w = Overlapped(10, 10, 120, 80, WS_VISIBLE);
    window = w;
    // WM_USER is 0x0400, so this message shows up in the trace as 0x0401.
    SendMessage(w, WM_USER + 1, 0x12, 0x345678);
    PostMessage(w, WM_USER + 2, 3, 4);
    InvalidateRect(w, nullptr, TRUE);
    // The posted message and the paint are handled only here, so the dispatch lines depend on this
    // call.
    Pump();
    HFILE handle = 0;
    // DOS error 2 is "file not found". A mismatch does not end the run, so tracing is still
    // stopped below.
    EXPECT_EQ(DosOpenFile("C:\\NOSUCH.TXT", 0, &handle), 2);
    SendMessage(w, WM_DDE_INITIATE, 0, 0);
    TraceStart(0, nullptr);
    std::vector<std::string> lines;
    // If no trace file exists, the first getline fails and the result is empty.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  static int CountStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    // With a start position of 0, rfind can match only at the beginning: "msg " counts "msg send
    // ..." but not a line holding "msg " further on.
    for (const std::string& line : lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  TempMachine machine;
  TempDir dir;
  HWND window = 0;
};

TEST_F(TraceTest, EveryKindWritesItsLines) {
  const std::vector<std::string> lines = TracedRun(TraceParseKinds("all"));
  char hwnd[16];
  std::snprintf(hwnd, sizeof hwnd, "hwnd=0x%04X", static_cast<unsigned>(window));
  EXPECT_TRUE(Has(lines, std::string("msg send ") + hwnd + " 0x0401 wParam=0x0012 lParam=0x00345678"));
  EXPECT_TRUE(Has(lines, std::string("msg dispatch ") + hwnd + " 0x0402 wParam=0x0003 lParam=0x00000004"));
  EXPECT_TRUE(Has(lines, std::string("msg dispatch ") + hwnd + " WM_PAINT"));
  // The match stops before the right and bottom edges, so it does not depend on the size of the
  // client area.
  EXPECT_TRUE(Has(lines, std::string("paint ") + hwnd + " rect=(0,0)-("));
  EXPECT_TRUE(Has(lines, "dos Open path=\"C:\\NOSUCH.TXT\" result=2"));
  EXPECT_TRUE(Has(lines, std::string("dde send ") + hwnd + " WM_DDE_INITIATE"));
  EXPECT_FALSE(Has(lines, "msg send " + std::string(hwnd) + " WM_DDE_INITIATE")) << "DDE is a kind of its own";
}

TEST_F(TraceTest, OnlyTheKindsAskedForAreWritten) {
  struct Case {
    const char* value;
    int msg, paint, dos, dde;  // whether lines of the kind are expected
  } cases[] = {
      {"dos", 0, 0, 1, 0},
      {"paint,dde", 0, 1, 0, 1},
      {"msg", 1, 0, 0, 0},
      {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = TracedRun(TraceParseKinds(c.value));
    // Presence is compared both ways: a missing kind fails, and so does one that was not asked
    // for.
    EXPECT_EQ(CountStarting(lines, "msg ") > 0, c.msg != 0) << c.value;
    EXPECT_EQ(CountStarting(lines, "paint ") > 0, c.paint != 0) << c.value;
    EXPECT_EQ(CountStarting(lines, "dos ") > 0, c.dos != 0) << c.value;
    EXPECT_EQ(CountStarting(lines, "dde ") > 0, c.dde != 0) << c.value;
    DestroyWindow(window);
    // Every pass uses the same path. A file left by the "msg" pass could otherwise be read again
    // in the last one, where no kind is traced.
    std::remove(dir.Path("trace.txt").c_str());
  }
}

}  // namespace
