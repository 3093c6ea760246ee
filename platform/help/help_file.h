// Help files of the platform's help engine: the compiled form that WinHelp reads (made at
// build time by tools/help from a readable source), its reader for untrusted bytes and its
// encoder.
//
// Layout (little-endian, packed). A "string" is a u16 byte count (at most kHelpMaxString)
// and that many bytes of text in the machine's code page, none below 20h.
//   header
//     6 bytes  magic "BFHLP" 1Ah
//     u16      version (kHelpVersion)
//     u16      topic count (1 to kHelpMaxTopics)
//     u16      contents topic (an index below the count)
//     string   the file's title (the viewer's caption)
//   then, topic count times:
//     u16      context number (what HELP_CONTEXT asks for; 0: none)
//     string   title (not empty)
//     u16      keyword count, then that many strings (not empty): the search index
//     u16      paragraph count, then per paragraph:
//       u8     style (HelpParagraphStyle)
//       u16    span count, then per span:
//         u8   kind (HelpSpanKind)
//         u16  target topic index (links only; below the topic count)
//         string text
// and nothing after the last topic. Whatever breaks one of these rules makes the whole file
// unreadable: the viewer never shows part of a damaged file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr char kHelpMagic[6] = {'B', 'F', 'H', 'L', 'P', 0x1A};
inline constexpr uint16_t kHelpVersion = 1;
inline constexpr size_t kHelpMaxFileBytes = 1 << 20;
inline constexpr size_t kHelpMaxTopics = 4000;
inline constexpr size_t kHelpMaxString = 2000;

enum class HelpParagraphStyle : uint8_t {
  Body = 0,     // running text
  Heading = 1,  // a heading inside the topic
  Item = 2,     // an item of a list: indented behind a bullet
  Count
};

enum class HelpSpanKind : uint8_t {
  Text = 0,
  Link = 1,  // a jump to another topic
  Count
};

struct HelpSpan {
  HelpSpanKind kind = HelpSpanKind::Text;
  uint16_t target = 0;  // links: the topic index
  std::string text;
};

struct HelpParagraph {
  HelpParagraphStyle style = HelpParagraphStyle::Body;
  std::vector<HelpSpan> spans;
};

struct HelpTopic {
  uint16_t context = 0;
  std::string title;
  std::vector<std::string> keywords;
  std::vector<HelpParagraph> paragraphs;
};

struct HelpFile {
  std::string title;
  uint16_t contents = 0;
  std::vector<HelpTopic> topics;
};

// Reads a help file from `bytes`. False, with `why` saying what is wrong (for the session's
// log), when the bytes break any rule of the layout; `out` is then unspecified.
bool HelpFileParse(std::span<const uint8_t> bytes, HelpFile& out, std::string& why);

// Appends the compiled form of `file` to `out`. False, with `why`, when `file` could not be
// read back: too many topics, a string too long or with a control character, an empty
// title or keyword, a link to no topic, a contents topic that is not there.
bool HelpFileEncode(const HelpFile& file, std::vector<uint8_t>& out, std::string& why);

// One keyword of the file's search index and the topics that carry it, in file order.
struct HelpKeyword {
  std::string word;
  std::vector<uint16_t> topics;
};

// The search index: every keyword once (keywords that differ only in case are one), in the
// system's sort order (lstrcmpi).
std::vector<HelpKeyword> HelpFileKeywords(const HelpFile& file);

// The topic with context number `context`, or -1.
int HelpFileTopicOfContext(const HelpFile& file, uint32_t context);
