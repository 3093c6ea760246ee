// Paths built by whole pieces: each piece fits or is refused with the path left as it was,
// at the exact edge of the buffer; a root written "C:" or "C:\" takes one backslash.
#include "services/path_text.h"

#include <gtest/gtest.h>

#include <string>

#include "filesystem/file_layer.h"

namespace {

TEST(PathText, APieceFitsUpToTheLastByteAndIsRefusedOneBeyond) {
  const std::string fits(PATH_DOS_SIZE - 1, 'A');
  PathText<PATH_DOS_SIZE> path;
  EXPECT_EQ(path.Set(fits.c_str()), PATH_OK);
  EXPECT_EQ(path.Length(), fits.size());
  EXPECT_EQ(path.Append("B"), PATH_TOO_LONG);
  EXPECT_EQ(path.Join("B"), PATH_TOO_LONG);
  EXPECT_EQ(std::string(path), fits);  // nothing of a refused piece stays

  const std::string over(PATH_DOS_SIZE, 'A');
  EXPECT_EQ(path.Set("C:\\DOS"), PATH_OK);
  EXPECT_EQ(path.Set(over.c_str()), PATH_TOO_LONG);
  EXPECT_STREQ(path, "C:\\DOS");

  // "C:\" + 76 characters is the longest path; one more is refused.
  EXPECT_EQ(path.Set("C:"), PATH_OK);
  EXPECT_EQ(path.Join(std::string(PATH_DOS_SIZE - 4, 'N').c_str()), PATH_OK);
  EXPECT_EQ(path.Length(), static_cast<size_t>(PATH_DOS_SIZE - 1));
  EXPECT_EQ(path.Set("C:"), PATH_OK);
  EXPECT_EQ(path.Join(std::string(PATH_DOS_SIZE - 3, 'N').c_str()), PATH_TOO_LONG);
  EXPECT_STREQ(path, "C:");
}

TEST(PathText, JoinPutsOneBackslashBetweenAndAppendNone) {
  struct Case {
    const char* directory;
    const char* name;
    const char* joined;
  } cases[] = {
      {"C:", "DOS", "C:\\DOS"},
      {"C:\\", "DOS", "C:\\DOS"},
      {"C:\\DOS", "EDIT.COM", "C:\\DOS\\EDIT.COM"},
      {"", "ROOT", "\\ROOT"},
  };
  for (const Case& c : cases) {
    PathText<PATH_DOS_SIZE> path;
    ASSERT_EQ(path.SetBelow(c.directory, c.name), PATH_OK) << c.directory;
    EXPECT_STREQ(path, c.joined) << c.directory;
  }
  PathText<PATH_DOS_SIZE> pattern;
  ASSERT_EQ(pattern.Set("C:\\WIP\\"), PATH_OK);
  ASSERT_EQ(pattern.Append("*.BMP"), PATH_OK);
  EXPECT_STREQ(pattern, "C:\\WIP\\*.BMP");
}

// A rename's new path: a directory of the longest kind and a name that would run past the
// buffer is refused whole; cut short it would name another file.
TEST(PathText, ARenamePathThatWouldOverflowIsRefusedNotCut) {
  const std::string directory = "C:\\" + std::string(FILE_PATH_MAX - 3, 'D');
  const std::string name(FILE_LONG_PATH_SIZE - directory.size() - 1, 'N');  // one too many
  PathText<FILE_LONG_PATH_SIZE> path;
  ASSERT_EQ(path.Set("C:\\KEPT"), PATH_OK);
  EXPECT_EQ(path.SetBelow(directory.c_str(), name.c_str()), PATH_TOO_LONG);
  EXPECT_STREQ(path, "C:\\KEPT");
  EXPECT_EQ(path.SetBelow(directory.c_str(), name.substr(1).c_str()), PATH_OK);
  EXPECT_EQ(path.Length(), static_cast<size_t>(FILE_LONG_PATH_SIZE - 1));
}

TEST(PathText, CopyingOutRefusesASmallerBufferAndLeavesItUntouched) {
  PathText<PATH_DOS_LONG_SIZE> path;
  ASSERT_EQ(path.SetBelow("C:\\QUILMERE", "QUILMERE.INI"), PATH_OK);
  char small[8] = "kept";
  EXPECT_EQ(path.CopyTo(small, sizeof small), PATH_TOO_LONG);
  EXPECT_STREQ(small, "kept");
  char exact[sizeof "C:\\QUILMERE\\QUILMERE.INI"];
  EXPECT_EQ(path.CopyTo(exact, sizeof exact), PATH_OK);
  EXPECT_STREQ(exact, "C:\\QUILMERE\\QUILMERE.INI");
}

}  // namespace
