// Damaged settings files: what can be read is read, the rest gives defaults, and the first
// bad line is reported once on standard error with the file and the line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "profile_test_support.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(BRIGHTFELL_SOURCE_DIR) + "/tests/data/profile/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct MalformedCase {
  const char* fixture;  // a file of tests/data/profile, or empty for `text`
  std::string text;
  const char* section;
  const char* key;
  const char* expected;      // "?" is the default
  const char* reportedLine;  // the line the report names, or nullptr for no report
};

TEST(ProfileMalformed, ReadsWhatItCanAndReportsOnce) {
  const std::string longValue(200000, 'v');
  const MalformedCase cases[] = {
      {"unterminated_header.ini", "", "Location", "XLoc", "5", "line 2"},
      {"unterminated_header.ini", "", "ViewPanel", "InitialView", "2", "line 2"},
      {"nul_bytes.ini", "", "S", "A", "1", "line 3"},
      {"nul_bytes.ini", "", "S", "B", "?", "line 3"},
      {"nul_bytes.ini", "", "S", "C", "?", "line 3"},
      {"nul_bytes.ini", "", "S", "D", "4", "line 3"},
      {"binary_junk.ini", "", "S", "K", "v", "line 1"},
      {"", "[S]\r\nK=last", "S", "K", "last", nullptr},  // no final line end
      {"", "[S]\r\n=no key\r\nK=1\r\n", "S", "K", "1", "line 2"},
      {"", "[S]\r\nK=" + longValue + "\r\nL=2\r\n", "S", "L", "2", nullptr},
      {"", "\xEF\xBB\xBF[S]\r\nK=marked\r\n", "S", "K", "marked", nullptr},
      {"", "[S]\r\rK=1\r\r\n", "S", "K", "?", nullptr},  // old CR-only ends: one line
  };
  for (const MalformedCase& c : cases) {
    ProfileFile file(*c.fixture ? Fixture(c.fixture) : c.text);
    testing::internal::CaptureStderr();
    std::string first = file.Get(c.section, c.key);
    std::string again = file.Get(c.section, c.key);
    file.GetInt(c.section, c.key);
    char list[64];
    ProfileGetString(file.Target(), nullptr, nullptr, "", list, sizeof list);
    std::string report = testing::internal::GetCapturedStderr();
    std::string name = *c.fixture ? c.fixture : c.text.substr(0, 12);
    EXPECT_EQ(first, c.expected) << name << " " << c.key;
    EXPECT_EQ(again, c.expected) << name;
    if (c.reportedLine) {
      EXPECT_NE(report.find(file.Path()), std::string::npos) << name << ": " << report;
      EXPECT_NE(report.find(std::string(c.reportedLine) + ":"), std::string::npos) << name << ": " << report;
      EXPECT_EQ(report.find('\n'), report.size() - 1) << name << ": reported more than once: " << report;
    } else {
      EXPECT_EQ(report, "") << name;
    }
  }
}

TEST(ProfileMalformed, ReportedAgainOnlyWhenTheContentChanges) {
  ProfileFile file("[S]\r\njunk\r\nK=1\r\n");
  testing::internal::CaptureStderr();
  file.Get("S", "K");
  ProfileStoreForget();  // the cache gone, the content the same: still no second report...
  file.Get("S", "K");
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("line 2:"), std::string::npos) << report;
  // ...but a write is not a change of the bad line, and an outside edit that moves it is.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(file.Write("S", "K", "2"));
  file.Get("S", "K");
  file.dir.WriteFile(file.name, "[S]\r\nK=1\r\n\r\njunk\r\n");
  file.Get("S", "K");
  report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(report.find("line 2:"), std::string::npos) << report;
  EXPECT_NE(report.find("line 4:"), std::string::npos) << report;
}

// Writing into a damaged file changes only the line it must; the damage stays as it was.
TEST(ProfileMalformed, WriteKeepsDamagedLinesByteForByte) {
  std::string damaged = Fixture("nul_bytes.ini");
  ProfileFile file(damaged);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(file.Write("S", "D", "5"));
  testing::internal::GetCapturedStderr();
  std::string expected = damaged;
  expected.replace(expected.find("D=4"), 3, "D=5");
  EXPECT_EQ(file.Text(), expected);
}

TEST(ProfileMalformed, HugeFileIsReadInPartAndNeverRewritten) {
  std::string text = "[S]\r\nK=start\r\n";
  const std::string line = "; " + std::string(1000, 'x') + "\r\n";
  while (text.size() <= kProfileMaxFileBytes) text += line;
  text += "[S]\r\nBeyond=1\r\n";
  ProfileFile file(text);
  testing::internal::CaptureStderr();
  EXPECT_EQ(file.Get("S", "K"), "start");
  EXPECT_EQ(file.Get("S", "Beyond"), "?");
  EXPECT_FALSE(file.Write("S", "K", "changed"));
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("larger than"), std::string::npos) << report;
  EXPECT_EQ(file.Text().size(), text.size());
}

}  // namespace
