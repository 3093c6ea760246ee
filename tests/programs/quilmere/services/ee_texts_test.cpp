// The coded messages of every program as their resource scripts hold them: the message
// dialog shows a name in bold only on a line that starts with "<", so a "<" anywhere else
// would reach the user as it stands ("in the group file <C:\...>").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr size_t kPrefixLength = 7;  // "*RS  X!"

TEST(EeTexts, EveryMarkedNameInACodedMessageStartsItsLine) {
  const std::regex entry(R"re(^\s*(\d+),\s*"(.*)"\s*$)re");
  int messages = 0;
  for (const auto& item : fs::recursive_directory_iterator(fs::path(BRIGHTFELL_SOURCE_DIR) / "resources")) {
    if (item.path().extension() != ".rc") continue;
    std::ifstream in(item.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch match;
      if (!std::regex_match(line, match, entry)) continue;
      const std::string text = match[2];
      if (text.size() < kPrefixLength || text[0] != '*' || text[kPrefixLength - 1] != '!') continue;
      ++messages;
      std::string body = text.substr(kPrefixLength);
      size_t start = 0;
      for (;;) {
        const size_t end = body.find("\\n", start);
        const std::string shown = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t mark = shown.find('<');
        EXPECT_TRUE(mark == std::string::npos || mark == 0)
            << item.path().filename().string() << " " << match[1] << ": \"" << shown << "\"";
        if (end == std::string::npos) break;
        start = end + 2;
      }
    }
  }
  EXPECT_GT(messages, 50) << "the resource scripts were found";
}

}  // namespace
