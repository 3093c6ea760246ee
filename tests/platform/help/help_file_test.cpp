// The compiled help file: what the encoder writes reads back the same, and every way a file
// can be damaged makes the whole file unreadable (never half a file, never a crash).
#include <gtest/gtest.h>

#include <functional>

#include "help/help_file.h"

namespace {

HelpFile TwoTopics() {
  HelpFile file;
  file.title = "Test Help";
  file.contents = 0;
  HelpTopic contents;
  contents.title = "Contents";
  contents.keywords = {"index", "Start"};
  contents.paragraphs = {
      {HelpParagraphStyle::Body, {{HelpSpanKind::Text, 0, "See "}, {HelpSpanKind::Link, 1, "the bees"}}},
      {HelpParagraphStyle::Item, {{HelpSpanKind::Text, 0, "an item"}}}};
  HelpTopic bees;
  bees.context = 42;
  bees.title = "Bees";
  bees.keywords = {"bee", "INDEX"};
  bees.paragraphs = {{HelpParagraphStyle::Heading, {{HelpSpanKind::Text, 0, "Hives"}}}};
  file.topics = {contents, bees};
  return file;
}

std::vector<uint8_t> Encoded(const HelpFile& file) {
  std::vector<uint8_t> bytes;
  std::string why;
  EXPECT_TRUE(HelpFileEncode(file, bytes, why)) << why;
  return bytes;
}

TEST(HelpFile, WhatIsWrittenReadsBackTheSame) {
  const HelpFile file = TwoTopics();
  HelpFile read;
  std::string why;
  ASSERT_TRUE(HelpFileParse(Encoded(file), read, why)) << why;
  EXPECT_EQ(read.title, "Test Help");
  ASSERT_EQ(read.topics.size(), 2u);
  EXPECT_EQ(read.topics[1].context, 42);
  EXPECT_EQ(read.topics[0].keywords, file.topics[0].keywords);
  ASSERT_EQ(read.topics[0].paragraphs.size(), 2u);
  EXPECT_EQ(read.topics[0].paragraphs[1].style, HelpParagraphStyle::Item);
  const HelpSpan& link = read.topics[0].paragraphs[0].spans[1];
  EXPECT_EQ(link.kind, HelpSpanKind::Link);
  EXPECT_EQ(link.target, 1);
  EXPECT_EQ(link.text, "the bees");
  EXPECT_EQ(HelpFileTopicOfContext(read, 42), 1);
  EXPECT_EQ(HelpFileTopicOfContext(read, 7), -1);
  EXPECT_EQ(HelpFileTopicOfContext(read, 0), -1);
}

TEST(HelpFile, TheKeywordIndexMeetsWordsOfEitherCaseInSortOrder) {
  const std::vector<HelpKeyword> index = HelpFileKeywords(TwoTopics());
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(index[0].word, "bee");
  EXPECT_EQ(index[1].word, "index");
  EXPECT_EQ(index[1].topics, (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(index[2].word, "Start");
}

TEST(HelpFile, ADamagedFileIsRefusedWhole) {
  const std::vector<uint8_t> good = Encoded(TwoTopics());
  const struct {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"another magic", [](auto& b) { b[0] = 'X'; }},
      {"another version", [](auto& b) { b[6] = 2; }},
      {"no topics", [](auto& b) { b[8] = 0; }},
      {"more topics than there are", [](auto& b) { b[8] = 3; }},
      {"a topic count beyond the bytes", [](auto& b) { b[8] = 0xB8, b[9] = 0x0B; }},  // 3000
      {"contents topic not there", [](auto& b) { b[10] = 2; }},
      {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
      {"bytes after the end", [](auto& b) { b.push_back(0); }},
      {"a string longer than the file", [](auto& b) { b[12] = 0xCF, b[13] = 0x07; }},  // 1999
      {"a control character", [](auto& b) { b[14] = '\n'; }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    HelpFile read;
    std::string why;
    EXPECT_FALSE(HelpFileParse(bytes, read, why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(HelpFile, TheEncoderRefusesWhatCouldNotBeReadBack) {
  const struct {
    const char* name;
    std::function<void(HelpFile&)> spoil;
  } cases[] = {
      {"a link to no topic", [](HelpFile& f) { f.topics[0].paragraphs[0].spans[1].target = 9; }},
      {"an empty title", [](HelpFile& f) { f.topics[1].title.clear(); }},
      {"an empty keyword", [](HelpFile& f) { f.topics[1].keywords.push_back(""); }},
      {"a tab in the text", [](HelpFile& f) { f.topics[0].paragraphs[1].spans[0].text = "a\tb"; }},
      {"a string too long",
       [](HelpFile& f) { f.topics[0].paragraphs[1].spans[0].text.assign(kHelpMaxString + 1, 'x'); }},
      {"no contents", [](HelpFile& f) { f.contents = 2; }},
      {"no topics", [](HelpFile& f) { f.topics.clear(); }},
  };
  for (const auto& c : cases) {
    HelpFile file = TwoTopics();
    c.spoil(file);
    std::vector<uint8_t> bytes;
    std::string why;
    EXPECT_FALSE(HelpFileEncode(file, bytes, why)) << c.name;
  }
}

}  // namespace
