// Find file as a user meets it: the dialog opened over the view panel's test machine, a
// pattern typed and Enter pressed, the hits read from the result list, a hit opened in the
// view panel; the ticks, the pattern, drives that do not answer and Stop.
#include "dialogs/ff_find.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "skin/dlg_skin.h"
#include "dlg_fixture.h"
#include "services/ee_engine.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "support/program_fixture.h"
#include "win_font.h"
#include "win_gdi.h"

namespace {

// One recorded message: the string ids, which most checks compare, and the finished text, for
// checks on what was filled in.
struct Shown {
  UINT title;
  UINT id;
  std::string text;
};
std::vector<Shown> gShown;
std::vector<WORD> gAnswers;         // EE_STOP when the list runs out
std::function<void()> gWhileShown;  // what the user does while a message is up

// The file layer's messages show as they would; the others are recorded.
WORD RecordMessage(const EeMessage* message) {
  // Messages of the file layer get the answer 0 and are left out of the record, so the counts in
  // the tests cover find file's own messages only.
  if (IsFileLayerMessage(message)) return 0;
  gShown.push_back({message->titleId, message->messageId, message->text});
  // The hook runs before the answer is returned, while the search is still waiting for it, which
  // is when a user could press a button.
  if (gWhileShown) gWhileShown();
  if (gAnswers.empty()) return EE_STOP;
  // Answers are used up in order: with EE_RETRY and EE_STOP queued, the first message gets a retry
  // and the second a stop.
  const WORD answer = gAnswers.front();
  gAnswers.erase(gAnswers.begin());
  return answer;
}

// The base class has the machine, database and frame ready before this constructor writes its
// files and calls FFInitialize. Destruction runs the other way round, so find file ends before the
// things it works on.
struct FfFixture : DlgFixture {
  FfFixture() {
    // These globals outlive a fixture, so whatever an earlier test left in them is dropped first.
    gShown.clear();
    gAnswers.clear();
    gWhileShown = nullptr;
    EESetMessageProc(RecordMessage);
    Write("ALPHA/README.TXT", "hello");
    Write("ALPHA/OTHER.DOC", "x");
    Write("BETA/DEEP/README.TXT", "deep");
    machine.dir.WriteFile("drive_n/README.TXT", "net");
    FFInitialize();
  }
  ~FfFixture() {
    FFTerminate();
    EESetMessageProc(nullptr);
  }
  static void Tick(char letter, BOOL ticked) {
    FfModule& module = FfModuleState();
    FfDrive& drive = module.drives[letter - 'A'];
    // The count must follow the flags, so it changes only when the flag does: ticking C: twice
    // counts once. This has to come before the assignment, which would hide the difference.
    if (drive.ticked != ticked) module.tickedCount += ticked ? 1 : -1;
    drive.ticked = ticked;
  }
  // Types `pattern` into the field and presses Enter (at the next idle moment).
  static void Search(const char* pattern) {
    // The step keeps only the pointer and runs later, inside FFOpen, so the pattern must still
    // exist then. The string literals used here do.
    ModalSteps().push_back([pattern] {
      SetWindowText(FfOpeningState().edit, pattern);
      PressKey(VK_RETURN);
    });
  }
  // The result list as text: "H path" for headings, "F name" for files, "-" for separators.
  static std::vector<std::string> Results() {
    std::vector<std::string> rows;
    for (const FfItem* item = FfOpeningState().first; item != nullptr; item = item->next) {
      if (item->kind == FF_ITEM_HEADING) {
        const std::string path = reinterpret_cast<const FfHeading*>(item)->path;
        // A separator is kept in the list as a heading whose path is a lone backslash, so it has
        // to be told from a real directory here.
        rows.push_back(path == "\\" ? "-" : "H " + path);
      } else {
        rows.push_back("F " + std::string(reinterpret_cast<const FfFile*>(item)->name));
      }
    }
    return rows;
  }
};

TEST(FfFindTest, HitsOnEveryTickedDriveComeUnderTheirDirectoriesWithEmptyRowsBetween) {
  FfFixture f;
  FfFixture::Tick('C', TRUE);
  FfFixture::Tick('N', TRUE);
  std::vector<std::string> results;
  FfFixture::Search("readme.txt");
  // The rows are copied as text while the dialog is open. FfClose then ends the modal loop, and
  // FFOpen returns for the checks.
  ModalSteps().push_back([&] {
    results = FfFixture::Results();
    FfClose();
  });
  FFOpen();
  // Depth first: C:\ALPHA and C:\BETA\DEEP in the order the disk gives, then N:.
  ASSERT_EQ(results.size(), 8u);
  EXPECT_EQ(results[2], "-");
  EXPECT_EQ(results[5], "-");
  EXPECT_EQ(results[6], "H N:\\");
  EXPECT_EQ(results[7], "F Readme.txt");
  // The disk may give ALPHA and BETA in either order, so these two headings are sorted before they
  // are compared.
  std::vector<std::string> cHeadings = {results[0], results[3]};
  std::sort(cHeadings.begin(), cHeadings.end());
  EXPECT_EQ(cHeadings, (std::vector<std::string>{"H C:\\ALPHA\\", "H C:\\BETA\\DEEP\\"}));
  EXPECT_EQ(results[1], "F Readme.txt");
  EXPECT_EQ(results[4], "F Readme.txt");
  EXPECT_TRUE(gShown.empty());
  // The pattern is kept in the form the program shows names in.
  EXPECT_STREQ(FfModuleState().pattern, "Readme.txt");
}

TEST(FfFindTest, LinksBackIntoTheSearchOrOutOfTheDriveAreNotSearchedAndTheUserIsTold) {
  FfFixture f;
  f.machine.dir.WriteFile("outside/README.TXT", "outside");
  // ln -s . self; a link up to the drive's root; one out of the drive; one to the host's root.
  const std::pair<const char*, std::string> links[] = {
      {"ALPHA/SELF", "."}, {"BETA/DEEP/UP", "../.."}, {"ALPHA/OUT", f.machine.dir.Path("outside")}, {"BETA/ROOT", "/"}};
  for (const auto& [name, target] : links)
    ASSERT_EQ(symlink(target.c_str(), f.machine.dir.Path(std::string("drive_c/") + name).c_str()), 0) << name;
  FfFixture::Tick('C', TRUE);
  std::vector<std::string> results;
  FfFixture::Search("readme.txt");
  ModalSteps().push_back([&] {
    results = FfFixture::Results();
    FfClose();
  });
  FFOpen();
  std::vector<std::string> headings;
  for (const std::string& row : results)
    if (row.rfind("H ", 0) == 0) headings.push_back(row);
  std::sort(headings.begin(), headings.end());
  // Following SELF or UP would list the same files again under longer paths, and OUT would bring
  // in the file outside the drive. Only the two real directories may appear.
  EXPECT_EQ(headings, (std::vector<std::string>{"H C:\\ALPHA\\", "H C:\\BETA\\DEEP\\"}));
  // Four links were passed over, but the user gets a single message for the whole search.
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].id, static_cast<UINT>(IDS_FF_LEFT_OUT));
}

TEST(FfFindTest, WildcardsMatchOnlyTheirNamesAndANoteMarksItsFile) {
  FfFixture f;
  // The note goes into the database before the search, since the mark is read from the row the
  // search makes.
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\ALPHA\\OTHER.DOC", "a note"), 0);
  FfFixture::Tick('C', TRUE);
  std::vector<std::string> results;
  std::vector<WORD> noted;
  FfFixture::Search("*.doc");
  ModalSteps().push_back([&] {
    results = FfFixture::Results();
    for (const FfItem* item = FfOpeningState().first; item != nullptr; item = item->next)
      if (item->kind == FF_ITEM_FILE) noted.push_back(reinterpret_cast<const FfFile*>(item)->noted);
    FfClose();
  });
  FFOpen();
  EXPECT_EQ(results, (std::vector<std::string>{"H C:\\ALPHA\\", "F Other.doc"}));
  EXPECT_EQ(noted, (std::vector<WORD>{1}));
}

TEST(FfFindTest, HitsShowTheirSizeDateAndAttributesAndHiddenFoldersAreNotSearched) {
  FfFixture f;
  // The text is exactly 12 characters long and no other README.TXT here has that length, so the
  // size identifies this hit later on.
  f.Write("GAMMA/README.TXT", "twelve bytes");
  f.Write("GAMMA/SECRET/README.TXT", "hidden away");
  f.Write("GAMMA/SYSTEM/README.TXT", "system");
  // A hidden file is still found. It is hidden and system folders that the search passes over, as
  // SECRET and SYSTEM show.
  ASSERT_EQ(DosSetAttributes("C:\\GAMMA\\README.TXT", DOS_ATTR_HIDDEN | DOS_ATTR_READONLY), 0);
  ASSERT_EQ(DosSetAttributes("C:\\GAMMA\\SECRET", DOS_ATTR_HIDDEN), 0);
  ASSERT_EQ(DosSetAttributes("C:\\GAMMA\\SYSTEM", DOS_ATTR_SYSTEM), 0);
  FfFixture::Tick('C', TRUE);
  std::vector<std::string> headings;
  // The rows are copied whole, so they can be checked once the dialog is closed.
  std::vector<FfFile> hits;
  FfFixture::Search("readme.txt");
  ModalSteps().push_back([&] {
    for (const FfItem* item = FfOpeningState().first; item != nullptr; item = item->next) {
      if (item->kind == FF_ITEM_FILE)
        hits.push_back(*reinterpret_cast<const FfFile*>(item));
      else if (std::string(reinterpret_cast<const FfHeading*>(item)->path) != "\\")
        headings.push_back(reinterpret_cast<const FfHeading*>(item)->path);
    }
    FfClose();
  });
  FFOpen();
  std::sort(headings.begin(), headings.end());
  EXPECT_EQ(headings, (std::vector<std::string>{"C:\\ALPHA\\", "C:\\BETA\\DEEP\\", "C:\\GAMMA\\"}));
  for (const FfFile& hit : hits) {
    SCOPED_TRACE(hit.size);
    if (hit.size != 12) continue;
    DosFindRecord record{};
    // DosFindFirst gives a hidden file only when the attribute is asked for.
    ASSERT_EQ(DosFindFirst("C:\\GAMMA\\README.TXT", DOS_ATTR_HIDDEN, &record), 0);
    EXPECT_EQ(hit.attribute, DOS_ATTR_HIDDEN | DOS_ATTR_READONLY);
    EXPECT_EQ(hit.date, WORD(record.date));
    EXPECT_EQ(hit.time, WORD(record.time));
    // A DOS date keeps the years since 1980 in its top seven bits, so a file made today must give
    // at least 20.
    EXPECT_GE(hit.date >> 9, 2000 - 1980);
  }
  // The loop above skips other sizes, so without this count it would pass with the hidden file
  // missing.
  EXPECT_EQ(std::count_if(hits.begin(), hits.end(), [](const FfFile& hit) { return hit.size == 12; }), 1);
}

TEST(FfFindTest, DoubleClickedHitOpensItsDirectoryWithTheFileSelected) {
  FfFixture f;
  FfFixture::Tick('C', TRUE);
  FfFixture::Search("other.doc");
  ModalSteps().push_back([] {
    // Row 1 is the file under its heading.
    SendMessage(FfOpeningState().list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(30, FF_ROW_HEIGHT + 3));
  });
  FFOpen();
  EXPECT_EQ(f.CurrentPath(), "C:\\ALPHA");
  const LPFDBINSTANCE current = f.Current();
  ASSERT_NE(current, nullptr);
  // The index is signed because -1 means that no entry is selected; the last check uses this to
  // show that only one is.
  const SHORT selected = LPOFDBGETFIRSTSELECTEDINDEX(current);
  ASSERT_GE(selected, 0);
  char name[FDB_NAME_SIZE] = {};
  LPOFDBGETENTRYNAME(current, static_cast<WORD>(selected), name);
  EXPECT_STREQ(name, "Other.doc");
  EXPECT_EQ(LPOFDBGETNEXTSELECTEDINDEX(current), -1);
}

TEST(FfFindTest, StartIsActiveOnlyWithAPatternOfOneNameAndATickedDrive) {
  FfFixture f;
  struct Case {
    const char* pattern;
    bool tick;
    BOOL active;
  };
  // The last three patterns hold a parent directory, a drive and a slash, so they are more than a
  // plain name. The third is a good pattern without a ticked drive.
  const Case cases[] = {
      {"*.txt", true, TRUE},    {"", true, FALSE},        {"*.txt", false, FALSE},
      {"..\\*.*", true, FALSE}, {"c:*.txt", true, FALSE}, {"a/b", true, FALSE},
  };
  std::vector<BOOL> seen;
  ModalSteps().push_back([&] {
    for (const Case& c : cases) {
      // The tick is set for each row, so no row depends on the one before.
      FfFixture::Tick('C', c.tick ? TRUE : FALSE);
      SetWindowText(FfOpeningState().edit, c.pattern);
      seen.push_back(FfStartActive());
    }
    FfClose();
  });
  FFOpen();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].active) << cases[i].pattern;
}

TEST(FfFindTest, ADriveThatDoesNotAnswerIsAskedAgainOrSkippedAndNothingFoundIsTold) {
  FfFixture f;
  FfFixture::Tick('B', TRUE);
  FfFixture::Tick('C', TRUE);
  // B: is reported, tried again and reported a second time. The stop then gives up only that
  // drive, and C: is still searched. By the third message the answers have run out, and EE_STOP is
  // returned by default.
  gAnswers = {EE_RETRY, EE_STOP};
  FfFixture::Search("nothing.xyz");
  ModalSteps().push_back([] { FfClose(); });
  FFOpen();
  ASSERT_EQ(gShown.size(), 3u);
  EXPECT_EQ(gShown[0].id, static_cast<UINT>(IDS_FF_NOT_READY));
  EXPECT_NE(gShown[0].text.find("Drive B is not ready."), std::string::npos);
  EXPECT_EQ(gShown[1].id, static_cast<UINT>(IDS_FF_NOT_READY));
  EXPECT_EQ(gShown[2].id, static_cast<UINT>(IDS_FF_NONE_FOUND));
  EXPECT_EQ(gShown[2].title, static_cast<UINT>(IDS_FF_TITLE));
  // The message shows the pattern as the program writes names, not as it was typed.
  EXPECT_NE(gShown[2].text.find("No files matching Nothing.xyz found."), std::string::npos);
}

// The message as the engine shows it: the drive's letter in its text.
TEST(FfFindTest, TheNotReadyMessageNamesTheDriveThatDoesNotAnswer) {
  FfFixture f;
  // Taking the recorder away makes the engine show its own dialog, which the step below can read.
  EESetMessageProc(nullptr);
  const ErEnvironment environment{Fpo().instance, Fpo().frame, 20, 0, 0, 0, nullptr};
  ErSetEnvironment(&environment);
  ASSERT_TRUE(EEInitialize());
  FfFixture::Tick('B', TRUE);
  std::string shown;
  FfFixture::Search("readme.txt");
  ModalSteps().push_back([&] {
    const EeEngine& engine = EeState();
    for (int line = 0; line < engine.lineCount; ++line) shown += engine.lines[line];
    // The message's dialog is the active window at this point, so this answers it. The next step
    // finds the find dialog in front again and closes it.
    EndDialog(GetActiveWindow(), EE_STOP);
  });
  ModalSteps().push_back([] { FfClose(); });
  FFOpen();
  // The engine ends before its environment is taken away, and that happens while the local
  // environment still exists.
  EETerminate();
  ErSetEnvironment(nullptr);
  EXPECT_EQ(shown, "Drive B is not ready.");
}

TEST(FfFindTest, StopEndsTheSearchWithoutTheNothingFoundMessage) {
  FfFixture f;
  FfFixture::Tick('B', TRUE);
  FfFixture::Tick('C', TRUE);
  // While B:'s message is up the user presses and releases Stop.
  gWhileShown = [] { DlgClick(FfOpeningState().start); };
  std::vector<std::string> results;
  FfFixture::Search("readme.txt");
  ModalSteps().push_back([&] {
    results = FfFixture::Results();
    FfClose();
  });
  FFOpen();
  // With no answers queued, B:'s message gets EE_STOP, which alone would only skip the drive. The
  // click on Stop must therefore be what ends the search, and a search ended this way shows no
  // second message.
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].id, static_cast<UINT>(IDS_FF_NOT_READY));
  // C: holds two files of this name, so an empty list shows that it was not searched.
  EXPECT_TRUE(results.empty());
}

TEST(FfFindTest, OpeningAgainKeepsTheTicksAndTheLastPatternSelectedWithAnEmptyList) {
  FfFixture f;
  FfFixture::Tick('N', TRUE);
  FfFixture::Search("readme.txt");
  ModalSteps().push_back([] { FfClose(); });
  FFOpen();
  std::string text;
  DWORD selection = 0;
  const FfItem* first = nullptr;
  ModalSteps().push_back([&] {
    char buffer[FF_PATTERN_READ] = {};
    GetWindowText(FfOpeningState().edit, buffer, sizeof buffer);
    text = buffer;
    // EM_GETSEL returns the start of the selection in the low word and its end in the high word.
    // For "Readme.txt", 0 and 10 mean that all of it is selected.
    selection = static_cast<DWORD>(SendMessage(FfOpeningState().edit, EM_GETSEL, 0, 0));
    first = FfOpeningState().first;
    FfClose();
  });
  FFOpen();
  EXPECT_EQ(text, "Readme.txt");
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), text.size());
  EXPECT_EQ(first, nullptr);
  EXPECT_TRUE(FfModuleState().drives['N' - 'A'].ticked);
  // N: is still ticked from before, so opening the dialog does not tick the view panel's drive as
  // well.
  EXPECT_FALSE(FfModuleState().drives['C' - 'A'].ticked);
  EXPECT_EQ(FfModuleState().tickedCount, 1);
}

TEST(FfFindTest, NoDriveTickedTicksTheViewPanelsDrive) {
  FfFixture f;
  f.OpenPath("C:\\ALPHA");
  ModalSteps().push_back([] { FfClose(); });
  FFOpen();
  EXPECT_TRUE(FfModuleState().drives['C' - 'A'].ticked);
  EXPECT_EQ(FfModuleState().tickedCount, 1);
}

// Makes `count` empty files NAME0.HIT, NAME1.HIT, ... in `folder` of drive C: (host calls:
// fast enough for a hundred thousand).
void MakeHits(const FfFixture& f, const std::string& folder, int count) {
  const std::string host = f.machine.dir.Path("drive_c/" + folder);
  std::filesystem::create_directories(host);
  for (int i = 0; i < count; ++i) {
    const std::string name = host + "/H" + std::to_string(i) + ".HIT";
    // Creating and closing the file at once leaves it empty and keeps only one descriptor in use,
    // however many files are made.
    close(open(name.c_str(), O_CREAT | O_WRONLY, 0644));
  }
}

TEST(FfFindTest, AFolderWithThreeHundredSubfoldersIsSearchedWhole) {
  FfFixture f;
  // One file to each folder makes the number of headings equal to the number of folders reached.
  for (int i = 0; i < 300; ++i) f.Write("MANY/SUB" + std::to_string(i) + "/X.HIT");
  FfFixture::Tick('C', TRUE);
  size_t files = 0, headings = 0;
  FfFixture::Search("x.hit");
  ModalSteps().push_back([&] {
    for (const std::string& row : FfFixture::Results()) {
      // The comparison counts as 1 or 0, so each row adds to the total for its kind.
      files += row.rfind("F ", 0) == 0;
      headings += row.rfind("H ", 0) == 0;
    }
    FfClose();
  });
  FFOpen();
  EXPECT_EQ(files, 300u);
  EXPECT_EQ(headings, 300u);
  EXPECT_TRUE(gShown.empty());
}

TEST(FfFindTest, AHundredThousandHitsFillTheListAndTheSearchSaysWhereItStopped) {
  FfFixture f;
  MakeHits(f, "HITS", 100000);
  FfFixture::Tick('C', TRUE);
  std::vector<std::string> results;
  FfFixture::Search("*.hit");
  ModalSteps().push_back([&] {
    results = FfFixture::Results();
    FfClose();
  });
  // The answer only needs to be in place before FFOpen, where the message comes up.
  gAnswers = {EE_OKAY};
  FFOpen();
  // The limit counts rows and not hits: the heading takes the first row, so the files found are
  // one fewer.
  ASSERT_EQ(results.size(), static_cast<size_t>(FF_MAX_ITEMS));
  EXPECT_EQ(results[0], "H C:\\HITS\\");
  // The last row is a file, so the list is filled right up to its limit.
  EXPECT_EQ(results.back().rfind("F H", 0), 0u);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].id, static_cast<UINT>(IDS_FF_LIST_FULL));
  EXPECT_NE(gShown[0].text.find("only the first 65535 rows"), std::string::npos);
}

}  // namespace

namespace {

// A hit's row keeps its columns apart: the widest DOS name in bold is cut FF_COLUMN_GAP
// columns before the widest size the column holds would start, and the size, date and time
// end at their places.
TEST(FfFindTest, AWideNameIsCutBeforeTheSizeColumn) {
  FfFixture f;
  FfFile file{};
  file.item.kind = FF_ITEM_FILE;
  lstrcpyn(file.name, "Mmmmmmmm.mmm", FF_NAME_SIZE);
  file.size = 0xFFFFFFFFu;
  // A DOS date has the year since 1980 from bit 9, the month from bit 5 and the day below, so this
  // is 30 May 2024. The time has the hour from bit 11 and the minutes from bit 5: 12:59.
  file.date = static_cast<WORD>(((2024 - 1980) << 9) | (5 << 5) | 30);
  file.time = static_cast<WORD>((12 << 11) | (59 << 5));
  const HDC screen = GetDC(0);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP row = CreateCompatibleBitmap(screen, FF_ROW_WIDTH, FF_ROW_HEIGHT);
  ReleaseDC(0, screen);
  const HGDIOBJ old = SelectObject(memory, row);
  FfComposeRow(memory, &file.item);
  const auto inked = [&](int x) {
    // Text is drawn in white, so one white pixel in a column means that a letter reaches it.
    for (int y = 0; y < FF_ROW_HEIGHT; ++y)
      if (GetPixel(memory, x, y) == RGB(255, 255, 255)) return true;
    return false;
  };
  // GetTextExtent measures in the selected font, so the font has to be chosen before the width is
  // taken.
  SelectObject(memory, DlgNormalFont());
  // Sizes are aligned to the right, so the widest one starts its own width to the left of
  // FF_SIZE_RIGHT.
  const int sizeStart = FF_SIZE_RIGHT - LOWORD(GetTextExtent(memory, FF_WIDEST_SIZE, lstrlen(FF_WIDEST_SIZE)));
  int nameEnd = FF_NAME_X;
  for (int x = FF_NAME_X; x < sizeStart; ++x)
    if (inked(x)) nameEnd = x + 1;
  EXPECT_LE(nameEnd, sizeStart - FF_COLUMN_GAP) << "the name runs into the size column";
  EXPECT_TRUE(inked(FF_NAME_X + 1) || inked(FF_NAME_X + 2)) << "the name is drawn";
  SelectObject(memory, old);
  DeleteObject(row);
  DeleteDC(memory);
}

}  // namespace
