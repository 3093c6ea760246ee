// Reading help sources: topics, keywords, context numbers, paragraphs joined from lines,
// headings, items, links resolved by name, text in code page 1252; and the mistakes an
// author makes, reported with their lines.
#include <gtest/gtest.h>

#include "help_source.h"

namespace {

// Parses one source that mixes the constructs and then checks the result piece by piece; the
// parser's first error is printed if it refuses the text.
TEST(HelpSource, ReadsTopicsParagraphsAndLinks) {
  const std::string source =
      "; a comment\n"
      "title: Test Help\n"
      "contents: second\n"
      "\n"
      "# first: The First\n"
      "keywords: one; two ;\n"
      "context: 12\n"
      "\n"
      "A paragraph on\n"
      "two lines with [a link](second).\n"
      "\n"
      "## A heading\n"
      "- an item that goes\n"
      "  on here\n"
      "- [Location] is no link, \\[neither] this\n"
      "\n"
      "# second: Zweite Seite \xC3\xA4\n"
      "Back to [the first](first)\n";
  HelpFile file;
  std::vector<HelpSourceError> errors;
  ASSERT_TRUE(HelpSourceParse(source, file, errors)) << errors.front().line << ": " << errors.front().message;
  EXPECT_EQ(file.title, "Test Help");
  // The contents line names a topic that is defined only later. Names are resolved to positions in
  // `topics`, so "second" becomes 1.
  EXPECT_EQ(file.contents, 1);
  ASSERT_EQ(file.topics.size(), 2u);
  const HelpTopic& first = file.topics[0];
  EXPECT_EQ(first.title, "The First");
  // Spaces round a keyword are trimmed, and the empty piece after the last semicolon adds no
  // keyword.
  EXPECT_EQ(first.keywords, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(first.context, 12);
  // The joined text, the heading and the two items; blank lines separate paragraphs but make none.
  ASSERT_EQ(first.paragraphs.size(), 4u);
  const HelpParagraph& body = first.paragraphs[0];
  ASSERT_EQ(body.spans.size(), 3u);
  // The line break inside the paragraph has become a single space.
  EXPECT_EQ(body.spans[0].text, "A paragraph on two lines with ");
  EXPECT_EQ(body.spans[1].kind, HelpSpanKind::Link);
  EXPECT_EQ(body.spans[1].text, "a link");
  EXPECT_EQ(body.spans[1].target, 1);
  EXPECT_EQ(body.spans[2].text, ".");
  EXPECT_EQ(first.paragraphs[1].style, HelpParagraphStyle::Heading);
  EXPECT_EQ(first.paragraphs[2].style, HelpParagraphStyle::Item);
  EXPECT_EQ(first.paragraphs[2].spans[0].text, "an item that goes on here");
  // Brackets without a target in parentheses remain plain text, and a backslash before a bracket
  // is removed.
  EXPECT_EQ(first.paragraphs[3].spans[0].text, "[Location] is no link, [neither] this");
  // The two UTF-8 bytes C3 A4 become the single byte E4 of code page 1252.
  EXPECT_EQ(file.topics[1].title, "Zweite Seite \xE4");
  // Span 0 is the text before the link, so the link is span 1.
  EXPECT_EQ(file.topics[1].paragraphs[0].spans[1].target, 0);
}

TEST(HelpSource, MistakesAreReportedWithTheirLines) {
  const struct {
    const char* name;
    const char* source;
    int line;
  } cases[] = {
      {"a link to no topic", "# a: A\nsee [b](nowhere)\n", 2},
      {"two topics of one name", "# a: A\nx\n# a: Again\n", 3},
      {"text before the first topic", "stray text\n# a: A\n", 1},
      {"a topic line without a title", "# a\n", 1},
      {"a character the code page lacks", "# a: A\n\xE2\x86\x92 arrow\n", 2},
      {"a context that is no number", "# a: A\ncontext: twelve\n", 2},
      {"a contents topic that is not there", "contents: b\n# a: A\n", 1},
      {"no topics", "; nothing\n", 0},
  };
  for (const auto& c : cases) {
    HelpFile file;
    std::vector<HelpSourceError> errors;
    EXPECT_FALSE(HelpSourceParse(c.source, file, errors)) << c.name;
    // Must be an ASSERT: front() below is undefined on an empty list.
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_EQ(errors.front().line, c.line) << c.name << ": " << errors.front().message;
  }
}

}  // namespace
