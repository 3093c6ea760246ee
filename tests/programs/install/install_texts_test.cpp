// The texts and the decision of the installation programs at their boundaries: the Program
// Manager commands, the DOS part's path, and dosprobe's exit code from the answers it gets.
#include <gtest/gtest.h>

#include <algorithm>

#include "dosprobe_probe.h"
#include "ondraset_text.h"

namespace {

TEST(OndrasetTexts, CommandsNameTheGroupFileInTheWindowsDirectory) {
  EXPECT_EQ(OndrasetCreateGroupCommand("C:\\WINDOWS"), "[creategroup(Fernwick Demo,C:\\WINDOWS\\FWDEMO.GRP)]");
  // A Windows directory at a drive's root loses its backslash first.
  EXPECT_EQ(OndrasetCreateGroupCommand("C:\\"), "[creategroup(Fernwick Demo,C:\\FWDEMO.GRP)]");
  const std::string longest(kOndrasetWindowsDirectoryMax, 'W');
  EXPECT_NE(OndrasetCreateGroupCommand(longest), "");
  // Longer than the program takes: no command at all rather than a cut path.
  EXPECT_EQ(OndrasetCreateGroupCommand(longest + "W"), "");
  EXPECT_EQ(OndrasetAddItemCommand(),
            "[additem(c:\\quilmere\\quilmere.exe,Brightfell Demo,c:\\quilmere\\quilmere.exe,0)]");
}

TEST(OndrasetTexts, RunPathIsCapitalisedAfterEachBackslash) {
  const struct {
    const char* directory;
    const char* path;
  } cases[] = {
      {"C:\\INSTALL\\DISK1", "C:\\Install\\Disk1\\Ondraset.exe"},
      {"a:\\", "A:\\Ondraset.exe"},
      {"c:\\setup\\", "C:\\Setup\\Ondraset.exe"},
      {"D:\\A\\B.C\\1X", "D:\\A\\B.c\\1x\\Ondraset.exe"},
      {"e", "E\\Ondraset.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(OndrasetRunPath(c.directory), c.path) << c.directory;
  // Only the first 80 characters of the directory are taken.
  const std::string deep = "C:\\" + std::string(100, 'X');
  EXPECT_EQ(OndrasetRunPath(deep), "C:\\X" + std::string(76, 'x') + "\\Ondraset.exe");
}

TEST(OndrasetTexts, InstructionsEndWithThePathAndAFullStop) {
  const std::string text = OndrasetDosInstructions("C:\\Install\\Ondraset.exe");
  EXPECT_EQ(text.rfind("\nA program called Ondraset.exe will automatically create the\n", 0), 0u);
  const std::string tail = "When Run... prompts you for a file name, enter\nC:\\Install\\Ondraset.exe.\n\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
}

TEST(DosprobeDecision, WindowsAndRoomGiveTheExitCode) {
  constexpr uint16_t kNoEnhanced = 0x1600, kNoEnhanced80 = 0x1680, kEnhanced310 = 0x0A03;
  constexpr uint16_t kNoStandard = 0x4680, kStandardAnswered = 0x0000;
  const struct {
    const char* name;
    uint16_t enhanced, standard;
    bool windir, known;
    uint64_t free;
    int code;
  } cases[] = {
      {"enhanced 3.10, room", kEnhanced310, kNoStandard, false, true, 2000000, 1},
      {"old 386 version 01h", 0x1601, kNoStandard, false, true, 2000000, 1},
      {"old 386 version FFh", 0x16FF, kNoStandard, false, true, 2000000, 1},
      {"plain DOS", kNoEnhanced, kNoStandard, false, true, 2000000, 0},
      {"AL 80h is no Windows", kNoEnhanced80, kNoStandard, true, true, 2000000, 0},
      {"stray 4680h answer, no WINDIR", kNoEnhanced, kStandardAnswered, false, true, 2000000, 0},
      {"4680h answered, WINDIR set", kNoEnhanced, kStandardAnswered, true, true, 2000000, 1},
      {"WINDIR without any answer", kNoEnhanced, kNoStandard, true, true, 2000000, 0},
      {"exactly enough", kEnhanced310, kNoStandard, false, true, 1500000, 1},
      {"one byte short", kEnhanced310, kNoStandard, false, true, 1499999, 3},
      {"one byte short, no Windows", kNoEnhanced, kNoStandard, false, true, 1499999, 3},
      {"free space unknown", kNoEnhanced, kNoStandard, false, false, 0, 3},
  };
  for (const auto& c : cases) {
    ProbeFacts facts;
    facts.enhancedAnswer = c.enhanced;
    facts.standardAnswer = c.standard;
    facts.windirSet = c.windir;
    facts.freeSpaceKnown = c.known;
    facts.freeBytes = c.free;
    EXPECT_EQ(ProbeResult(facts), c.code) << c.name;
  }
}

TEST(DosprobeDecision, FreeBytesDoNotWrapAt32Bits) {
  EXPECT_EQ(ProbeFreeBytes(2930, 1, 512), 1500160u);
  // 65535 clusters of 128 sectors of 1024 bytes: more than 4 GiB, not a small remainder.
  EXPECT_EQ(ProbeFreeBytes(65535, 128, 1024), 65535ull * 128 * 1024);
  EXPECT_EQ(ProbeFreeBytes(0, 64, 512), 0u);
}

}  // namespace
