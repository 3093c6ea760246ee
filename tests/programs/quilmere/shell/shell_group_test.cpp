// The group file reader: what it reports for a group and its items (application directory
// and run-minimised tags, the command rewritten, the icon bits), how a report can end the
// reading, and the files it reports nothing for: missing, foreign, truncated or damaged in
// any of their offsets, sizes and tags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/grp_builder.h"
#include "shell/shell_fixture.h"
#include "shell/shell_group.h"
#include "win_icon.h"

namespace {

// One call of Record, copied into values so that a test can look at it after the reading has
// ended. For the group's own report isItem stays false and item stays empty.
struct Report {
  std::string group;
  bool isItem = false;
  std::string item;
  std::string command;
  std::string directory;
  WORD show = 0;
  bool hasIcon = false;
  HICON icon = 0;
};
std::vector<Report> gReports;
// Record counts this down and no reading resets it, so a test that lowers it has to put 0xFFFF
// back, or later readings would end early.
WORD gStopAfter = 0xFFFF;  // item reports answered with 1 before the answer 0

// The callback has no context argument, so it passes its results on through gReports and takes its
// answer from gStopAfter. A null item marks the report of the group itself.
WORD CALLBACK Record(LPCSTR group, LPCSTR item, LPCVOID header, LPCVOID andPlane, LPCVOID xorPlane, LPSTR command,
                     LPSTR directory, WORD show) {
  Report r;
  r.group = group;
  r.isItem = item != nullptr;
  if (item != nullptr) r.item = item;
  r.command = command;
  r.directory = directory;
  r.show = show;
  r.hasIcon = header != nullptr && andPlane != nullptr && xorPlane != nullptr;
  // The handle made here outlives the reading, and the test that gets it has to destroy it. It
  // stays 0 when the depths differ, even if the bits were handed over.
  if (r.hasIcon && ShellGroupIconsMatchDisplay()) r.icon = ShellCreateGroupIcon(0, header, andPlane, xorPlane);
  gReports.push_back(r);
  if (item == nullptr) return 0;  // the group's report cannot end the reading
  // The report is already stored at this point, so the item answered with 0 is still found in
  // gReports.
  if (gStopAfter == 0) return 0;
  --gStopAfter;
  return 1;
}

// The entry point answers 0 for good, damaged and missing files alike, so tests that care about
// the reason ask ShellReadGroupFile for its status as well.
std::vector<Report> ReadFile(LPCSTR path) {
  gReports.clear();
  EXPECT_EQ(LPOSHELLREADGROUPFILE(path, Record), 0);
  return gReports;
}

// The same file twice: the DOS path the reader opens, and the path below drive C: that the
// fixture's Write takes. They have to change together.
constexpr char kPath[] = "C:\\GROUPS\\A.GRP";
constexpr char kRelative[] = "GROUPS/A.GRP";

// Four planes of one bit each give 2^4 = 16 colours.
const char* kDisplay16 = "[Display]\nPlanes=4\nBitsPerPixel=1\n";

TEST(ShellGroupReader, ReportsTheGroupThenEachItemInSlotOrder) {
  ShellFixture f(kDisplay16);
  GrpFile grp;
  grp.name = "Accessories";
  grp.emptySlotsFirst = 2;
  grp.items = {
      {"Notes", "C:\\APPS\\EDIT.EXE NOTES.TXT", "D:\\WORK", true, 32},
      {"Clock", "CLOCK.EXE", "", false, 0},
      {"Minimised", "C:\\BIN\\CALC.EXE", "", true, 0},
  };
  f.Write(kRelative, grp.Build());
  const std::vector<Report> reports = ReadFile(kPath);
  // One report for the group and three for the items; the two empty slots in front give none.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].group, "Accessories");
  EXPECT_FALSE(reports[0].isItem);
  EXPECT_FALSE(reports[0].hasIcon);
  // Only Notes has an application directory: D:\WORK replaces C:\APPS in its command, and C:\APPS
  // becomes the working directory. Without one the command stays whole and the directory empty, as
  // for C:\BIN\CALC.EXE. Show is 7 for a minimised item and 1 otherwise.
  struct Expected {
    const char* item;
    const char* command;
    const char* directory;
    WORD show;
    bool icon;
  } expected[] = {
      {"Notes", "D:\\WORK\\EDIT.EXE NOTES.TXT", "C:\\APPS", 7, true},
      {"Clock", "CLOCK.EXE", "", 1, false},
      {"Minimised", "C:\\BIN\\CALC.EXE", "", 7, false},
  };
  for (size_t i = 0; i < 3; ++i) {
    const Report& r = reports[i + 1];
    EXPECT_EQ(r.group, "Accessories");
    EXPECT_TRUE(r.isItem);
    EXPECT_EQ(r.item, expected[i].item);
    EXPECT_EQ(r.command, expected[i].command);
    EXPECT_EQ(r.directory, expected[i].directory);
    EXPECT_EQ(r.show, expected[i].show);
    EXPECT_EQ(r.hasIcon, expected[i].icon) << r.item;
  }
  // The stored 4 x 1 icons match a 16-colour display and give an icon of their own.
  EXPECT_TRUE(ShellGroupIconsMatchDisplay());
  ASSERT_NE(reports[1].icon, 0);
  DestroyIcon(reports[1].icon);
}

// What counts is planes times bits: 4 x 1 and 1 x 4 both give the display's 4 bits per pixel,
// while 1 x 8 and 1 x 1 do not.
TEST(ShellGroupReader, IconsOfAnotherDepthDoNotMatchTheDisplay) {
  struct Case {
    uint8_t planes;
    uint8_t bits;
    bool oldLayout;  // 16-bit bits per pixel at 28 and planes at 30
    bool matches;
  } cases[] = {
      {4, 1, false, true},  {1, 4, false, true}, {1, 8, false, false},
      {1, 1, false, false}, {4, 1, true, true},  {1, 8, true, false},
  };
  for (const Case& c : cases) {
    ShellFixture f(kDisplay16);
    GrpFile grp;
    grp.planes = c.planes;
    grp.bitsPerPixel = c.bits;
    grp.items = {{"Icon", "X.EXE", "", false, 16}};
    std::vector<uint8_t> bytes = grp.Build();
    // Only these two words change, so the reader has to tell the layouts apart by what they hold.
    if (c.oldLayout) {
      GrpFile::Put16(bytes, 28, c.bits);
      GrpFile::Put16(bytes, 30, c.planes);
    }
    f.Write(kRelative, bytes);
    const std::vector<Report> reports = ReadFile(kPath);
    ASSERT_EQ(reports.size(), 2u);
    // The function takes no argument and speaks of the group read last, so it has to be asked
    // after ReadFile and before another reading.
    EXPECT_EQ(ShellGroupIconsMatchDisplay() != FALSE, c.matches) << int(c.planes) << "x" << int(c.bits);
    EXPECT_EQ(reports[1].icon != 0, c.matches);
    if (reports[1].icon != 0) DestroyIcon(reports[1].icon);
  }
}

// Bad icon fields cost the item its icon only: it is still reported, with its command, and the
// file does not count as damaged.
TEST(ShellGroupReader, IconBitsAreOnlyHandedOnWhenTheyHoldTheShape) {
  ShellFixture f(kDisplay16);
  GrpFile grp;
  grp.items = {{"Icon", "X.EXE", "", false, 32}};
  // Called for what it leaves in grp: the bytes and the record offsets used below.
  grp.Build();
  const size_t record = grp.recordAt[0];
  // Sizes are at 6, 8 and 10 of the record, offsets at 12 and 16. A 32 x 32 plane of one bit per
  // pixel takes 32 * 32 / 8 = 128 bytes, so 4 and 100 are too small at any depth.
  struct Case {
    const char* what;
    size_t at;  // a field of the item record
    unsigned value;
  } cases[] = {
      {"AND plane too small", record + 8, 4},       {"XOR plane too small", record + 10, 100},
      {"shape header too small", record + 6, 8},    {"XOR plane past the end", record + 16, 0xFFF0},
      {"header past the end", record + 12, 0xFFFF},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = grp.bytes;
    GrpFile::Put16(bytes, c.at, c.value);
    f.Write(kRelative, bytes);
    const std::vector<Report> reports = ReadFile(kPath);
    ASSERT_EQ(reports.size(), 2u) << c.what;
    EXPECT_FALSE(reports[1].hasIcon) << c.what;
    EXPECT_EQ(reports[1].command, "X.EXE");
  }
  // An icon is made only from bits being reported, never from pointers kept afterwards.
  const uint8_t* kept = grp.bytes.data() + grp.recordAt[0];
  EXPECT_EQ(ShellCreateGroupIcon(0, kept, kept, kept), 0);
  EXPECT_EQ(ShellCreateGroupIcon(0, nullptr, nullptr, nullptr), 0);
}

TEST(ShellGroupReader, AReportAnsweringZeroEndsTheReading) {
  ShellFixture f;
  GrpFile grp;
  grp.items = {{"One", "A.EXE", ""}, {"Two", "B.EXE", ""}, {"Three", "C.EXE", ""}};
  f.Write(kRelative, grp.Build());
  for (WORD stopAfter : {0, 1}) {
    gStopAfter = stopAfter;
    const std::vector<Report> reports = ReadFile(kPath);
    // Put back before the assertions, because a failing ASSERT leaves the test at once and would
    // carry the low count into the next one.
    gStopAfter = 0xFFFF;
    // With 0 the group and One are reported, with 1 also Two; Three is never reached.
    ASSERT_EQ(reports.size(), 2u + stopAfter);
    EXPECT_EQ(reports.back().item, stopAfter == 0 ? "One" : "Two");
  }
}

// Damage in the second item also keeps back the group and the first item, so the whole file has to
// be checked before the first report goes out.
TEST(ShellGroupReader, FilesThatAreNoGroupOrDamagedGiveNoReport) {
  ShellFixture f;
  GrpFile grp;
  grp.items = {{"One", "A.EXE", "C:\\APPS"}, {"Two", "B.EXE", "", true}};
  const std::vector<uint8_t> good = grp.Build();
  const size_t record = grp.recordAt[0];
  // Within a tag the item slot is at 2, the size at 4 and the data at 6. The size counts this
  // header too, which is why 3 is refused below.
  const size_t tags = grp.groupSize + 10;  // the first tag proper (One's directory)
  using Bytes = std::vector<uint8_t>;
  struct Case {
    const char* what;
    ShellGroupStatus status;
    Bytes bytes;
  };
  auto with = [&](size_t at, unsigned value) {
    Bytes b = good;
    GrpFile::Put16(b, at, value);
    return b;
  };
  Bytes noMark = good;
  noMark[0] = 'X';
  // An item's name that runs into the file's end.
  Bytes unterminated(good.begin(), good.begin() + static_cast<long>(grp.groupSize));
  // The file is cut where the tags would begin and its last byte is no longer a NUL. Two's name
  // then starts on that byte and finds no end.
  unterminated.back() = 'X';
  GrpFile::Put16(unterminated, grp.recordAt[1] + 18, static_cast<unsigned>(grp.groupSize - 1));
  Bytes directoryUnterminated = good;
  // The data starts at 6 and C:\APPS has 7 characters, so this overwrites the NUL at tags + 13.
  directoryUnterminated[tags + 6 + std::strlen("C:\\APPS")] = 'X';
  const Case cases[] = {
      {"shorter than the header", SHELL_GROUP_NOT_A_GROUP, Bytes(good.begin(), good.begin() + 35)},
      {"no PMCC", SHELL_GROUP_NOT_A_GROUP, noMark},
      {"group data longer than the file", SHELL_GROUP_DAMAGED, with(6, 0xFFFF)},
      {"slot table past the end", SHELL_GROUP_DAMAGED, with(32, 0xFFFF)},
      {"group name past the end", SHELL_GROUP_DAMAGED, with(22, 0xFFFE)},
      {"item record past the end", SHELL_GROUP_DAMAGED, with(34, static_cast<unsigned>(good.size() - 4))},
      {"item name past the end", SHELL_GROUP_DAMAGED, with(record + 18, 0xFFFF)},
      {"command past the end", SHELL_GROUP_DAMAGED, with(record + 20, static_cast<unsigned>(good.size()))},
      {"a string without its NUL", SHELL_GROUP_DAMAGED, unterminated},
      {"tag of size 0", SHELL_GROUP_DAMAGED, with(tags + 4, 0)},
      {"tag shorter than its header", SHELL_GROUP_DAMAGED, with(tags + 4, 3)},
      {"tag past the end", SHELL_GROUP_DAMAGED, with(tags + 4, 0x4000)},
      {"directory without its NUL", SHELL_GROUP_DAMAGED, directoryUnterminated},
  };
  for (const Case& c : cases) {
    // Each case goes through the parser alone, then the entry point, then the reader that returns
    // the status; all have to agree.
    EXPECT_EQ(ShellParseGroup(c.bytes.data(), c.bytes.size()).status, c.status) << c.what;
    f.Write(kRelative, c.bytes);
    EXPECT_TRUE(ReadFile(kPath).empty()) << c.what;
    EXPECT_EQ(ShellReadGroupFile(kPath, Record), c.status) << c.what;
  }
  EXPECT_TRUE(ReadFile("C:\\GROUPS\\NONE.GRP").empty());
  EXPECT_EQ(ShellReadGroupFile("C:\\GROUPS\\NONE.GRP", Record), SHELL_GROUP_NOT_READ);
  // Without the mark in front of the tags the area is not there; slots of tags beyond the
  // item slots are of no item.
  GrpFile::Put16(grp.bytes, grp.groupSize + 6, 0);
  EXPECT_EQ(ShellParseGroup(grp.bytes.data(), grp.bytes.size()).entries.at(0).command, "A.EXE");
  // The tag for slot 40 is passed over without ending the walk: One keeps its plain command, and
  // Two's minimised tag behind it still counts.
  const Bytes foreignSlot = with(tags + 2, 40);
  const ShellGroupContents contents = ShellParseGroup(foreignSlot.data(), foreignSlot.size());
  ASSERT_EQ(contents.status, SHELL_GROUP_OK);
  EXPECT_EQ(contents.entries.at(0).command, "A.EXE");
  EXPECT_EQ(contents.entries.at(1).show, SHELL_SHOW_MINIMISED);
}

TEST(ShellGroupReader, ItemsWhoseCommandDoesNotFitAreLeftOutAndNamed) {
  ShellFixture f;
  GrpFile grp;
  // 153 characters. With a backslash and the 21 of the command that makes 175, over the limit of
  // 159, though the stored command alone would fit.
  const std::string longDirectory = "C:\\" + std::string(150, 'D');
  grp.items = {
      {"Long", std::string(SHELL_COMMAND_MAX + 1, 'A'), ""},
      {"Rewritten", "PROGRAM.EXE ARGUMENTS", longDirectory},
      {"Fits", std::string(SHELL_COMMAND_MAX, 'B'), ""},
  };
  f.Write(kRelative, grp.Build());
  std::vector<std::string> skipped;
  // ReadFile is bypassed here to get at the skipped names, so the old reports have to be cleared
  // by hand.
  gReports.clear();
  EXPECT_EQ(ShellReadGroupFile(kPath, Record, &skipped), SHELL_GROUP_OK);
  EXPECT_EQ(skipped, (std::vector<std::string>{"Long", "Rewritten"}));
  ASSERT_EQ(gReports.size(), 2u);
  EXPECT_EQ(gReports[1].command, std::string(SHELL_COMMAND_MAX, 'B'));
}

TEST(ShellGroupReader, TheApplicationDirectoryRule) {
  struct Case {
    const char* applicationDirectory;
    const char* command;
    const char* newCommand;  // null: does not fit
    const char* directory;
  } cases[] = {
      {"D:\\WORK", "C:\\APPS\\EDIT.EXE NOTES.TXT", "D:\\WORK\\EDIT.EXE NOTES.TXT", "C:\\APPS"},
      {"C:\\APPS", "EDIT.EXE", "C:\\APPS\\EDIT.EXE", ""},
      {"C:\\APPS\\", "C:\\EDIT.EXE", "C:\\APPS\\EDIT.EXE", "C:\\"},
      {"C:\\APPS", "\\EDIT.EXE /A  /B", "C:\\APPS\\EDIT.EXE /A  /B", "\\"},
      {"C:\\APPS", "C:\\A\\B\\EDIT.EXE", "C:\\APPS\\EDIT.EXE", "C:\\A\\B"},
      {"C:\\", "EDIT.EXE", "C:\\EDIT.EXE", ""},
  };
  for (const Case& c : cases) {
    std::string command = c.command;
    // A value no case expects, which shows that the directory is also written when the command had
    // none.
    std::string directory = "unchanged";
    ASSERT_TRUE(ShellApplyApplicationDirectory(c.applicationDirectory, command, directory)) << c.command;
    EXPECT_EQ(command, c.newCommand);
    EXPECT_EQ(directory, c.directory);
  }
  // Too long once rewritten (the command), or a working directory too long for its buffer.
  const std::string longDirectory(SHELL_COMMAND_MAX - 9, 'D');  // + \EDIT.EXE: 159
  std::string command = "EDIT.EXE";
  std::string directory;
  EXPECT_TRUE(ShellApplyApplicationDirectory(longDirectory.c_str(), command, directory));
  // Two characters more make 161, and a refused call has to leave the command as it was.
  command = "EDIT.EXE X";
  EXPECT_FALSE(ShellApplyApplicationDirectory(longDirectory.c_str(), command, directory));
  EXPECT_EQ(command, "EDIT.EXE X");
  // The new command would be just C:\E.EXE, so it is the directory, 3 characters over
  // SHELL_DIRECTORY_MAX, that makes the call fail.
  command = "C:\\" + std::string(SHELL_DIRECTORY_MAX, 'P') + "\\E.EXE";
  EXPECT_FALSE(ShellApplyApplicationDirectory("C:\\", command, directory));
}

}  // namespace
