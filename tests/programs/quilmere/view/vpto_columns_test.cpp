// The tree view's file list with the program's own font: on every row the name, size, date
// and time keep at least three blank pixel columns between them, for the widest texts the
// columns can hold (the widest day and month names, two-digit days and hours, the largest
// sizes, long bold names cut where the size column starts).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/font/font_fixtures.h"
#include "filesystem/fdb_instance.h"
#include "services/fpo_program.h"
#include "services/str_format.h"
#include "gdi/font_registry.h"
#include "support/modal_steps.h"
#include "view/sbo_scrollbar.h"
#include "view/vpto_tree.h"
#include "view/vpto_view.h"
#include "vpo_fixture.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

constexpr int kRows = 15;
constexpr int kNameStart = 21;
constexpr int kSizeEnd = 176;  // file-list x where the size column ends
constexpr int kDateEnd = 256;
constexpr int kTimeEnd = 304;
constexpr int kLeastGap = 3;

WORD DosDate(int year, int month, int day) { return static_cast<WORD>(((year - 1980) << 9) | (month << 5) | day); }
WORD DosTime(int hour, int minute) { return static_cast<WORD>((hour << 11) | (minute << 5)); }

struct Row {
  std::string name;
  uint64_t size;
  WORD date;
  WORD time;
  bool directory;
};

struct ColumnsFixture : VpoFixture {
  ColumnsFixture() : VpoFixture("", false) {
    const std::string folder = machine.DrivePath("QUILMERE");
    std::filesystem::copy_file(BuiltFont("QUILMERE.FON"), folder + "/QUILMERE.FON",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(AddFontResource("C:\\QUILMERE\\QUILMERE.FON"), 2);
    Fpo().boldFont = MakeFont(FPO_FONT_WEIGHT_BOLD);
    Fpo().normalFont = MakeFont(FPO_FONT_WEIGHT_NORMAL);
    for (int i = 0; i < kRows; ++i) Write("COLS/F" + std::to_string(10 + i) + ".TXT");
    VptoResetAll();
    VPORegisterView(VPO_MODE_TREE, VptoView());
    EXPECT_TRUE(SBOInitialize());
    Start();
    EXPECT_TRUE(started);
    OpenPath("C:\\COLS");
  }
  ~ColumnsFixture() {
    VPOTerminate();
    SBOTerminate();
    VptoResetAll();
    DeleteObject(Fpo().boldFont);
    DeleteObject(Fpo().normalFont);
    FontRegistryReset();
  }
  static HFONT MakeFont(int weight) {
    return CreateFont(FPO_FONT_HEIGHT, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | DEFAULT_PITCH, FPO_FONT_FACE);
  }

  // Shows `rows` (at most 15) in the file list's rows from the top and paints the panel.
  void Show(const std::vector<Row>& rows) {
    const LPFDBINSTANCE instance = Current();
    ASSERT_NE(instance, nullptr);
    ASSERT_GE(instance->lastPosition + 1, static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      FdbEntry& entry = instance->entries[instance->order[i]];
      lstrcpyn(entry.name, rows[i].name.c_str(), FDB_NAME_SIZE);
      entry.size = rows[i].size;
      entry.date = rows[i].date;
      entry.time = rows[i].time;
      entry.attribute = rows[i].directory ? DOS_ATTR_DIRECTORY : 0;
      entry.noteState = 0;
    }
    InvalidateRect(panel, nullptr, FALSE);
    UpdateWindow(panel);
    PumpMessages();
  }

  // Which file-list columns of visible row `row` hold white text (from the name on: the
  // kind picture before it has white in it).
  std::vector<bool> Ink(int row) const {
    const HDC dc = GetDC(panel);
    const int left = VptoDividerX() + 29;
    std::vector<bool> ink(kTimeEnd + 4, false);
    for (int x = kNameStart; x < static_cast<int>(ink.size()); ++x)
      for (int y = 0; y < VPTO_ROW_HEIGHT && !ink[x]; ++y)
        ink[x] = GetPixel(dc, left + x, 9 + row * VPTO_ROW_HEIGHT + y) == RGB(255, 255, 255);
    ReleaseDC(panel, dc);
    return ink;
  }
};

// Blank columns around `edge`, where the text on its left ends (its ink lies left of the
// edge): 0 when the text on the right reaches the edge.
int GapAt(const std::vector<bool>& ink, int edge) {
  if (ink[edge]) return 0;
  int left = edge, right = edge;
  while (left > 0 && !ink[left - 1]) --left;
  while (right + 1 < static_cast<int>(ink.size()) && !ink[right + 1]) ++right;
  return right - left + 1;
}

// The first column left of `edge` with ink, or -1.
int LastInkBefore(const std::vector<bool>& ink, int edge) {
  for (int x = edge - 1; x >= 0; --x)
    if (ink[x]) return x;
  return -1;
}

std::vector<Row> WorstRows() {
  // Every month and weekday name with two-digit days, each with a two-digit hour; the
  // sizes that fill the column; names as wide as an 8.3 name gets in the bold font.
  const char* names[] = {"Mmmmmmmm.mmm", "Wwwwwwww.www", "Wmmmmmmm.mmm", "Mwmwmwmw.wmw", "A.txt"};
  const uint64_t sizes[] = {0xFFFFFFFFull, 9999999990ull, 999999990ull, 99999999ull, 10};
  const WORD times[] = {DosTime(12, 59), DosTime(10, 0),  DosTime(11, 11), DosTime(22, 58),
                        DosTime(0, 0),   DosTime(21, 44), DosTime(9, 9)};
  std::vector<Row> rows;
  int n = 0;
  for (int year : {1988, 2000, 2099}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day : {20, 22, 24, 26, 28, 30, 31}) {
        if (day == 31 && (month == 2 || month == 4 || month == 6 || month == 9 || month == 11)) continue;
        if (day == 30 && month == 2) continue;
        rows.push_back({names[n % 5], sizes[n % 5], DosDate(year, month, day), times[n % 7], false});
        ++n;
      }
    }
  }
  rows.push_back({"Mmmmmmmm.mmm", 0, DosDate(1992, 5, 30), DosTime(12, 0), true});
  return rows;
}

TEST(VptoColumns, WorstCaseTextsKeepThreeBlankColumnsBetweenEveryTwo) {
  ColumnsFixture fs;
  ASSERT_TRUE(fs.started);
  const std::vector<Row> rows = WorstRows();
  // Each case is shown twice, the second time without its name, so that the name's ink
  // and the size's first ink can be told apart even where they would meet.
  constexpr size_t kCasesPerPage = kRows / 2;
  for (size_t first = 0; first < rows.size(); first += kCasesPerPage) {
    std::vector<Row> page;
    for (size_t i = first; i < std::min(rows.size(), first + kCasesPerPage); ++i) {
      page.push_back(rows[i]);
      page.push_back(rows[i]);
      page.back().name = "";
    }
    fs.Show(page);
    for (size_t row = 0; row < page.size(); row += 2) {
      const Row& shown = page[row];
      const std::vector<bool> ink = fs.Ink(static_cast<int>(row));
      const std::vector<bool> nameless = fs.Ink(static_cast<int>(row + 1));
      char date[80], time[12], size[12] = "...";
      LPOSTRFORMATDATE(shown.date, date);
      LPOSTRFORMATTIME(shown.time, time);
      if (!shown.directory) LPOSTRCREATEKBSTRING(static_cast<DWORD>(std::min<uint64_t>(shown.size, 0xFFFFFFFF)), size);
      const std::string what = shown.name + " | " + size + " | " + date + " | " + time;
      int nameEnd = -1, sizeStart = -1;
      for (int x = 0; x < static_cast<int>(ink.size()); ++x) {
        if (ink[x] && !nameless[x]) nameEnd = x;
        if (nameless[x] && sizeStart < 0) sizeStart = x;
      }
      const int gaps[3] = {sizeStart - nameEnd - 1, GapAt(ink, kSizeEnd), GapAt(ink, kDateEnd)};
      const char* between[3] = {"name and size", "size and date", "date and time"};
      for (int g = 0; g < 3; ++g) {
        EXPECT_GE(gaps[g], kLeastGap) << between[g] << ": " << what;
      }
      EXPECT_LT(LastInkBefore(ink, kTimeEnd + 4), kTimeEnd) << "the time ends at 304: " << what;
    }
  }
}

}  // namespace
