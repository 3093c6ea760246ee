// The run path of the machine's copies of the host programs.
#include "kernel/elf_runpath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/install_layout.h"

namespace {

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Holds(const std::vector<char>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

const std::string kProbe = std::string(BRIGHTFELL_BINARY_DIR) + "/bin/DOSPROBE.EXE";

TEST(ElfRunPath, AProgramBuiltWithTheReserveTakesAnAbsoluteLibraryFolder) {
  std::vector<char> bytes = ReadAll(kProbe);
  ASSERT_FALSE(bytes.empty());
  const size_t size = bytes.size();
  const std::string folder = "/opt/somewhere/lib/brightfell";
  ASSERT_EQ(ElfRewriteRunPath(bytes, folder), ElfRunPath::Rewritten);
  EXPECT_EQ(bytes.size(), size);
  EXPECT_TRUE(Holds(bytes, folder + std::string(1, '\0')));
  EXPECT_FALSE(Holds(bytes, "$ORIGIN/"));
  // A second rewrite has only the room of the first path's string left: it must fit in it.
  EXPECT_EQ(ElfRewriteRunPath(bytes, std::string(folder.size() + 1, 'x')), ElfRunPath::NoRoom);
  EXPECT_EQ(ElfRewriteRunPath(bytes, "/short"), ElfRunPath::Rewritten);
}

TEST(ElfRunPath, WhatCannotBeRewrittenIsLeftAsItWas) {
  const std::vector<char> probe = ReadAll(kProbe);
  ASSERT_FALSE(probe.empty());
  struct Case {
    const char* what;
    std::vector<char> bytes;
    std::string path;
    ElfRunPath expected;
  };
  std::vector<char> truncated(probe.begin(), probe.begin() + 100);
  std::vector<Case> cases = {
      {"text", std::vector<char>{'h', 'e', 'l', 'l', 'o'}, "/x", ElfRunPath::NotElf},
      {"a path longer than the reserve", probe, std::string(4 * kElfRunPathReserve, 'y'), ElfRunPath::NoRoom},
      {"a file cut after its headers", truncated, "/x", ElfRunPath::Damaged},
  };
  for (Case& c : cases) {
    const std::vector<char> before = c.bytes;
    EXPECT_EQ(ElfRewriteRunPath(c.bytes, c.path), c.expected) << c.what;
    EXPECT_EQ(c.bytes, before) << c.what;
  }
}

TEST(InstallLayout, ABuildTreeAndAnInstalledTreeAreToldApart) {
  const InstallLayout build = InstallLayoutFor(std::string(BRIGHTFELL_BINARY_DIR) + "/bin");
  EXPECT_FALSE(build.installed);
  EXPECT_EQ(build.fonts, std::string(BRIGHTFELL_BINARY_DIR) + "/bin/fonts");
  EXPECT_EQ(build.pictures, std::string(BRIGHTFELL_BINARY_DIR) + "/resources/quilmere/wip");
}

}  // namespace
