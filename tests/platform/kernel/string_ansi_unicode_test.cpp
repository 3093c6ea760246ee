// Code page 1252 from the host's UTF-8 text: what keeps its character, what is refused.
#include <gtest/gtest.h>

#include "kernel/string_ansi.h"

namespace {

TEST(AnsiFromUtf8, KeepsWhatTheCodePageHasAndCountsTheRest) {
  struct Case {
    const char* utf8;
    const char* ansi;
    int refused;
  };
  const Case cases[] = {
      {"zyx-_", "zyx-_", 0},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF", 0},  // äöüß
      {"\xE2\x82\xAC", "\x80", 0},                                  // € is 0x80
      {"@\xC2\xB5", "@\xB5", 0},                                    // µ, as AltGr+M makes it
      {"\xC5\x93\xC5\xB8", "\x9C\x9F", 0},                          // œ Ÿ from the 0x80-0x9F block
      {"\xC2\x81", "", 1},                                          // a C1 control: no character
      {"a\xE2\x86\x92"
       "b",
       "ab", 1},                    // → is not in the code page
      {"\xF0\x9F\x98\x80", "", 1},  // neither is an emoji
      {"\xC3", "", 1},              // cut short
      {"\xC0\xAF", "", 1},          // an overlong '/', refused whole
      {"\xED\xA0\x80", "", 1},      // a lone surrogate
      {"\x01\x7F", "", 2},          // control characters
  };
  for (const Case& c : cases) {
    int refused = -1;
    EXPECT_EQ(AnsiFromUtf8(c.utf8, refused), c.ansi) << c.utf8;
    EXPECT_EQ(refused, c.refused) << c.utf8;
  }
}

TEST(AnsiToUtf8, EveryDefinedByteGoesThereAndBack) {
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) continue;
    const std::string ansi(1, static_cast<char>(byte));
    int refused = -1;
    EXPECT_EQ(AnsiFromUtf8(AnsiToUtf8(ansi), refused), ansi) << byte;
    EXPECT_EQ(refused, 0) << byte;
  }
  EXPECT_EQ(AnsiToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(AnsiToUtf8("\x81"), "\xEF\xBF\xBD");
}

}  // namespace
