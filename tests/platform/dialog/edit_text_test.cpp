// The edit control's text model: wrapping, line breaks, caret positions and hit testing,
// with every character one pixel wide so that widths read as character counts.
#include <gtest/gtest.h>

#include "user/edit_text.h"

namespace {

EditMetrics OnePixelEach() {
  EditMetrics m;
  m.widths.fill(1);
  m.lineHeight = 10;
  return m;
}

std::vector<std::string> Lines(const std::string& text, bool multi, bool wrap, int width) {
  std::vector<std::string> out;
  for (const EditLine& l : EditLayout(text, multi, wrap, width, OnePixelEach()))
    out.push_back(text.substr(l.start, l.end - l.start));
  return out;
}

TEST(EditTextTest, LayoutBreaksAtLineBreaksAndWrapsAtWords) {
  struct Case {
    const char* text;
    bool multi, wrap;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", true, true, 5, {""}},
      {"one two", false, false, 3, {"one two"}},                // single-line: one line
      {"a\r\nb\nc", true, false, 100, {"a", "b", "c"}},         // both breaks
      {"ab\r\n", true, true, 10, {"ab", ""}},                   // a break at the end
      {"one two three", true, true, 8, {"one two ", "three"}},  // spaces stay on the line
      {"one   two", true, true, 4, {"one   ", "two"}},
      {"abcdefgh", true, true, 3, {"abc", "def", "gh"}},  // a word longer than the width
      {"ab cdefgh", true, true, 4, {"ab ", "cdef", "gh"}},
      {"x", true, true, 0, {"x"}},                             // no width: no wrapping
      {"long line here", true, false, 4, {"long line here"}},  // auto-h-scroll: no wrapping
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.multi, c.wrap, c.width), c.lines) << c.text;
}

TEST(EditTextTest, CaretPositionsSkipLineBreaksAndBelongToTheRightLine) {
  const std::string text = "ab\r\ncd ef";
  EXPECT_EQ(EditNextPosition(text, 2), 4u);  // over "\r\n" at once
  EXPECT_EQ(EditPreviousPosition(text, 4), 2u);
  EXPECT_EQ(EditNextPosition(text, text.size()), text.size());
  EXPECT_EQ(EditPreviousPosition(text, 0), 0u);
  EXPECT_EQ(EditValidPosition(text, 3), 2u);  // between \r and \n
  EXPECT_EQ(EditValidPosition(text, 99), text.size());
  EXPECT_EQ(EditNextWord(text, 4), 7u);
  EXPECT_EQ(EditPreviousWord(text, 9), 7u);
  size_t s = 0, e = 0;
  EditWordAt(text, 5, &s, &e);
  EXPECT_EQ(s, 4u);
  EXPECT_EQ(e, 6u);

  const auto lines = EditLayout("abcdef", true, true, 3, OnePixelEach());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(EditLineOf(lines, 3), 1u);  // a wrapped line's end starts the next line
  EXPECT_EQ(EditLineOf(lines, 2), 0u);
  const auto broken = EditLayout("ab\r\ncd", true, true, 10, OnePixelEach());
  EXPECT_EQ(EditLineOf(broken, 2), 0u);  // before a break: still the first line
  EXPECT_EQ(EditLineOf(broken, 4), 1u);
}

TEST(EditTextTest, HitTestingTakesTheNearerSideOfACharacter) {
  EditMetrics m = OnePixelEach();
  m.widths['a'] = 10;
  const std::string text = "aaa";
  const EditLine line{0, 3, 3};
  EXPECT_EQ(EditIndexAtX(text, line, -5, m), 0u);
  EXPECT_EQ(EditIndexAtX(text, line, 4, m), 0u);
  EXPECT_EQ(EditIndexAtX(text, line, 5, m), 1u);
  EXPECT_EQ(EditIndexAtX(text, line, 29, m), 3u);
  EXPECT_EQ(EditIndexAtX(text, line, 500, m), 3u);
}

}  // namespace
