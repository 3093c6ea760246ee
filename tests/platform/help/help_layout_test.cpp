// Laying out a help topic: lines never run past the width (a word too long for a line is
// broken, however narrow the window), links keep their places across line breaks, list
// items stand behind their bullet.
#include <gtest/gtest.h>

#include "help/help_layout.h"
#include "support/temp_machine.h"
#include "win_font.h"
#include "win_gdi.h"

namespace {

class HelpLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc = CreateCompatibleDC(0);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  }
  void TearDown() override { DeleteDC(dc); }

  int Width(const std::string& text) { return LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()))); }

  TempMachine machine;  // the system font comes with the platform
  HDC dc = 0;
};

HelpTopic OneParagraph(std::vector<HelpSpan> spans, HelpParagraphStyle style = HelpParagraphStyle::Body) {
  HelpTopic topic;
  topic.title = "T";
  topic.paragraphs.push_back({style, std::move(spans)});
  return topic;
}

TEST_F(HelpLayoutTest, LinesKeepToTheWidthAndTheRunsMeasureAsDrawn) {
  const HelpTopic topic =
      OneParagraph({{HelpSpanKind::Text, 0, "the quick brown fox jumps over the lazy dog again and again"}});
  for (int width : {400, 150, 60, 1}) {
    const HelpLayout layout = HelpLayoutTopic(dc, topic, width);
    std::string seen;
    for (const HelpRun& run : layout.runs) {
      EXPECT_EQ(run.width, Width(run.text)) << width;
      // Only a single character may stand wider than a line.
      if (run.text.size() > 1) {
        EXPECT_LE(run.x + run.width, width) << width << " " << run.text;
      }
      seen += run.text;
    }
    std::string letters = "thequickbrownfoxjumpsoverthelazydogagainandagain";
    std::erase(seen, ' ');
    EXPECT_EQ(seen, letters) << width;
  }
  EXPECT_EQ(HelpLayoutTopic(dc, topic, 2000).height, HelpLayoutTopic(dc, topic, 2000).lineHeight);
}

TEST_F(HelpLayoutTest, ALinkThatWrapsHasABoxOnEachLineAndIsFoundThere) {
  const HelpTopic topic =
      OneParagraph({{HelpSpanKind::Text, 0, "go to "}, {HelpSpanKind::Link, 3, "the other topic of this file"}});
  const int width = Width("go to the other topic");
  const HelpLayout layout = HelpLayoutTopic(dc, topic, width);
  ASSERT_EQ(layout.links.size(), 1u);
  EXPECT_EQ(layout.links[0].target, 3);
  ASSERT_EQ(layout.links[0].boxes.size(), 2u);
  const RECT first = layout.links[0].boxes[0];
  const RECT second = layout.links[0].boxes[1];
  EXPECT_EQ(first.left, Width("go to "));
  EXPECT_EQ(second.top, first.bottom);
  EXPECT_EQ(HelpLayoutLinkAt(layout, first.left + 1, first.top + 1), 0);
  EXPECT_EQ(HelpLayoutLinkAt(layout, second.left + 1, second.top + 1), 0);
  EXPECT_EQ(HelpLayoutLinkAt(layout, 1, first.top + 1), -1) << "the plain words are no link";
  EXPECT_EQ(HelpLayoutLinkAt(layout, first.left, first.bottom + layout.lineHeight * 3), -1);
}

TEST_F(HelpLayoutTest, AnItemStandsBehindItsBullet) {
  const HelpLayout layout =
      HelpLayoutTopic(dc, OneParagraph({{HelpSpanKind::Text, 0, "item"}}, HelpParagraphStyle::Item), 300);
  ASSERT_EQ(layout.runs.size(), 2u);
  EXPECT_EQ(layout.runs[0].text, "\x95");
  EXPECT_GT(layout.runs[1].x, layout.runs[0].x + layout.runs[0].width);
}

}  // namespace
