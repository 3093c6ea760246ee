// Reading and writing the compiled help file (layout in help_file.h).
#include "help/help_file.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "win_kernel.h"

namespace {

// A cursor over untrusted bytes: every read is checked against the end, and the first
// failure sticks.
struct Reader {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  std::string why;

  bool Fail(const std::string& reason) {
    if (why.empty()) why = reason + " at byte " + std::to_string(at);
    return false;
  }
  bool U8(uint8_t& value) {
    if (bytes.size() - at < 1) return Fail("the file ends early");
    value = bytes[at++];
    return true;
  }
  bool U16(uint16_t& value) {
    if (bytes.size() - at < 2) return Fail("the file ends early");
    value = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
    at += 2;
    return true;
  }
  bool String(std::string& value, bool mayBeEmpty) {
    uint16_t length = 0;
    if (!U16(length)) return false;
    if (length > kHelpMaxString) return Fail("a string is too long");
    if (length == 0 && !mayBeEmpty) return Fail("an empty title or keyword");
    if (bytes.size() - at < length) return Fail("the file ends inside a string");
    value.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
    for (unsigned char c : value)
      if (c < 0x20) return Fail("a control character in a string");
    at += length;
    return true;
  }
};

bool ReadParagraph(Reader& r, size_t topicCount, HelpParagraph& paragraph) {
  uint8_t style = 0;
  uint16_t spanCount = 0;
  if (!r.U8(style) || !r.U16(spanCount)) return false;
  if (style >= static_cast<uint8_t>(HelpParagraphStyle::Count)) return r.Fail("an unknown paragraph style");
  paragraph.style = static_cast<HelpParagraphStyle>(style);
  // Each span takes at least three bytes: a count beyond what is left is a lie, refused
  // before anything is reserved for it.
  if (spanCount > (r.bytes.size() - r.at) / 3) return r.Fail("more spans than bytes");
  paragraph.spans.resize(spanCount);
  for (HelpSpan& span : paragraph.spans) {
    uint8_t kind = 0;
    if (!r.U8(kind)) return false;
    if (kind >= static_cast<uint8_t>(HelpSpanKind::Count)) return r.Fail("an unknown span kind");
    span.kind = static_cast<HelpSpanKind>(kind);
    if (span.kind == HelpSpanKind::Link) {
      if (!r.U16(span.target)) return false;
      if (span.target >= topicCount) return r.Fail("a link to no topic");
    }
    if (!r.String(span.text, span.kind == HelpSpanKind::Text)) return false;
  }
  return true;
}

bool ReadTopic(Reader& r, size_t topicCount, HelpTopic& topic) {
  uint16_t keywordCount = 0;
  uint16_t paragraphCount = 0;
  if (!r.U16(topic.context) || !r.String(topic.title, false) || !r.U16(keywordCount)) return false;
  if (keywordCount > (r.bytes.size() - r.at) / 3) return r.Fail("more keywords than bytes");
  topic.keywords.resize(keywordCount);
  for (std::string& keyword : topic.keywords)
    if (!r.String(keyword, false)) return false;
  if (!r.U16(paragraphCount)) return false;
  if (paragraphCount > (r.bytes.size() - r.at) / 3) return r.Fail("more paragraphs than bytes");
  topic.paragraphs.resize(paragraphCount);
  for (HelpParagraph& paragraph : topic.paragraphs)
    if (!ReadParagraph(r, topicCount, paragraph)) return false;
  return true;
}

void PutU16(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

bool PutString(std::vector<uint8_t>& out, const std::string& text, bool mayBeEmpty, std::string& why) {
  if (text.size() > kHelpMaxString) {
    why = "too long: \"" + text.substr(0, 40) + "...\"";
    return false;
  }
  if (text.empty() && !mayBeEmpty) {
    why = "an empty title or keyword";
    return false;
  }
  for (unsigned char c : text)
    if (c < 0x20) {
      why = "a control character in \"" + text + "\"";
      return false;
    }
  PutU16(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
  return true;
}

}  // namespace

bool HelpFileParse(std::span<const uint8_t> bytes, HelpFile& out, std::string& why) {
  Reader r;
  r.bytes = bytes;
  out = HelpFile();
  why.clear();
  if (bytes.size() > kHelpMaxFileBytes) {
    why = "larger than " + std::to_string(kHelpMaxFileBytes) + " bytes";
    return false;
  }
  if (bytes.size() < sizeof kHelpMagic || std::memcmp(bytes.data(), kHelpMagic, sizeof kHelpMagic) != 0) {
    why = "not a help file of this system";
    return false;
  }
  r.at = sizeof kHelpMagic;
  uint16_t version = 0;
  uint16_t topicCount = 0;
  bool read = r.U16(version) && (version == kHelpVersion || r.Fail("help file version " + std::to_string(version))) &&
              r.U16(topicCount) && r.U16(out.contents) && r.String(out.title, true);
  if (read && (topicCount == 0 || topicCount > kHelpMaxTopics)) read = r.Fail("no topics, or too many");
  if (read && out.contents >= topicCount) read = r.Fail("the contents topic is not there");
  // A topic takes at least eight bytes.
  if (read && topicCount > (bytes.size() - r.at) / 8) read = r.Fail("more topics than bytes");
  if (read) {
    out.topics.resize(topicCount);
    for (HelpTopic& topic : out.topics)
      if (!(read = ReadTopic(r, topicCount, topic))) break;
  }
  if (read && r.at != bytes.size()) read = r.Fail("bytes after the last topic");
  why = r.why;
  return read;
}

bool HelpFileEncode(const HelpFile& file, std::vector<uint8_t>& out, std::string& why) {
  const size_t count = file.topics.size();
  if (count == 0 || count > kHelpMaxTopics) {
    why = "no topics, or more than " + std::to_string(kHelpMaxTopics);
    return false;
  }
  if (file.contents >= count) {
    why = "the contents topic is not there";
    return false;
  }
  out.insert(out.end(), kHelpMagic, kHelpMagic + sizeof kHelpMagic);
  PutU16(out, kHelpVersion);
  PutU16(out, count);
  PutU16(out, file.contents);
  if (!PutString(out, file.title, true, why)) return false;
  for (const HelpTopic& topic : file.topics) {
    PutU16(out, topic.context);
    if (!PutString(out, topic.title, false, why)) return false;
    if (topic.keywords.size() > 0xFFFF || topic.paragraphs.size() > 0xFFFF) {
      why = "too many keywords or paragraphs in \"" + topic.title + "\"";
      return false;
    }
    PutU16(out, topic.keywords.size());
    for (const std::string& keyword : topic.keywords)
      if (!PutString(out, keyword, false, why)) return false;
    PutU16(out, topic.paragraphs.size());
    for (const HelpParagraph& paragraph : topic.paragraphs) {
      if (paragraph.spans.size() > 0xFFFF) {
        why = "too many spans in a paragraph of \"" + topic.title + "\"";
        return false;
      }
      out.push_back(static_cast<uint8_t>(paragraph.style));
      PutU16(out, paragraph.spans.size());
      for (const HelpSpan& span : paragraph.spans) {
        out.push_back(static_cast<uint8_t>(span.kind));
        if (span.kind == HelpSpanKind::Link) {
          if (span.target >= count) {
            why = "a link to no topic in \"" + topic.title + "\"";
            return false;
          }
          PutU16(out, span.target);
        }
        if (!PutString(out, span.text, span.kind == HelpSpanKind::Text, why)) return false;
      }
    }
  }
  if (out.size() > kHelpMaxFileBytes) {
    why = "larger than " + std::to_string(kHelpMaxFileBytes) + " bytes";
    return false;
  }
  return true;
}

std::vector<HelpKeyword> HelpFileKeywords(const HelpFile& file) {
  // Ordered by lstrcmpi, so that words differing only in case meet in one entry; a map keeps
  // a file of many thousand keywords at n log n.
  struct CaseBlind {
    bool operator()(const std::string& a, const std::string& b) const { return lstrcmpi(a.c_str(), b.c_str()) < 0; }
  };
  std::map<std::string, std::vector<uint16_t>, CaseBlind> words;
  for (size_t t = 0; t < file.topics.size(); ++t) {
    for (const std::string& word : file.topics[t].keywords) {
      std::vector<uint16_t>& topics = words[word];
      if (topics.empty() || topics.back() != t) topics.push_back(static_cast<uint16_t>(t));
    }
  }
  std::vector<HelpKeyword> index;
  index.reserve(words.size());
  for (auto& [word, topics] : words) index.push_back({word, std::move(topics)});
  return index;
}

int HelpFileTopicOfContext(const HelpFile& file, uint32_t context) {
  if (context == 0) return -1;
  for (size_t t = 0; t < file.topics.size(); ++t)
    if (file.topics[t].context == context) return static_cast<int>(t);
  return -1;
}
