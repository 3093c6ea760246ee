// Reading a help source (see README.md for its form).
#include "help_source.h"

#include <cstdlib>
#include <map>

#include "fonts_cp1252.h"

namespace {

struct PendingLink {
  size_t topic = 0;
  size_t paragraph = 0;
  size_t span = 0;
  std::string name;
  int line = 0;
};

struct Reader {
  Reader(HelpFile& f, std::vector<HelpSourceError>& e) : file(f), errors(e) {}
  HelpFile& file;
  std::vector<HelpSourceError>& errors;
  std::map<std::string, size_t> topicOfName;
  std::vector<PendingLink> links;
  std::string contentsName;
  int contentsLine = 0;
  bool inParagraph = false;  // the last paragraph takes more lines
  int line = 0;

  void Error(const std::string& message) { errors.push_back({line, message}); }

  HelpTopic* Topic() { return file.topics.empty() ? nullptr : &file.topics.back(); }

  // The UTF-8 `text` in code page 1252; characters it does not have are errors.
  std::string ToCodePage(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      uint32_t code = lead;
      size_t length = 1;
      if (lead >= 0xC0 && lead < 0xE0)
        length = 2, code = lead & 0x1F;
      else if (lead >= 0xE0 && lead < 0xF0)
        length = 3, code = lead & 0x0F;
      else if (lead >= 0xF0)
        length = 4, code = lead & 0x07;
      else if (lead >= 0x80)
        length = 0;
      if (length == 0 || i + length > text.size()) {
        Error("not UTF-8 text");
        return out;
      }
      for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      i += length;
      int byte = -1;
      for (int b = 0x20; b < 0x100 && byte < 0; ++b)
        if (Cp1252ToUnicode(static_cast<uint8_t>(b)) == code) byte = b;
      if (byte < 0) {
        Error("a character code page 1252 does not have (U+" + std::to_string(code) + ")");
        continue;
      }
      out += static_cast<char>(byte);
    }
    return out;
  }

  // Appends the text of one source line to paragraph `p`, links as "[shown](name)".
  void AddText(HelpParagraph& p, const std::string& text) {
    HelpTopic& topic = *Topic();
    auto plain = [&](const std::string& piece) {
      if (piece.empty()) return;
      if (p.spans.empty() || p.spans.back().kind != HelpSpanKind::Text) p.spans.push_back({});
      p.spans.back().text += piece;
    };
    if (!p.spans.empty()) plain(" ");
    std::string piece;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\\' && i + 1 < text.size()) {
        piece += text[++i];
        continue;
      }
      if (c != '[') {
        piece += c;
        continue;
      }
      // "[shown](name)" is a link; a "[" that does not start one is itself.
      const size_t close = text.find(']', i + 1);
      const bool link = close != std::string::npos && close + 1 < text.size() && text[close + 1] == '(';
      const size_t end = link ? text.find(')', close) : std::string::npos;
      if (end == std::string::npos) {
        piece += c;
        continue;
      }
      plain(ToCodePage(piece));
      piece.clear();
      HelpSpan jump;
      jump.kind = HelpSpanKind::Link;
      jump.text = ToCodePage(text.substr(i + 1, close - i - 1));
      if (jump.text.find_first_not_of(' ') == std::string::npos) Error("a link without text");
      links.push_back({file.topics.size() - 1, static_cast<size_t>(&p - topic.paragraphs.data()), p.spans.size(),
                       text.substr(close + 2, end - close - 2), line});
      p.spans.push_back(std::move(jump));
      i = end;
    }
    plain(ToCodePage(piece));
  }

  void StartTopic(const std::string& rest) {
    const size_t colon = rest.find(':');
    const std::string name = colon == std::string::npos ? "" : Trim(rest.substr(0, colon));
    const std::string title = colon == std::string::npos ? "" : Trim(rest.substr(colon + 1));
    if (name.empty() || title.empty() || name.find_first_of(" []()") != std::string::npos) {
      Error("a topic line is \"# name: Title\"");
      return;
    }
    if (!topicOfName.emplace(name, file.topics.size()).second) Error("a second topic named \"" + name + "\"");
    file.topics.push_back({});
    file.topics.back().title = ToCodePage(title);
    inParagraph = false;
  }

  void HeaderLine(const std::string& key, const std::string& value) {
    HelpTopic* topic = Topic();
    if (topic == nullptr && key == "title") {
      file.title = ToCodePage(value);
    } else if (topic == nullptr && key == "contents") {
      contentsName = value;
      contentsLine = line;
    } else if (topic != nullptr && key == "keywords") {
      size_t at = 0;
      while (at <= value.size()) {
        const size_t end = std::min(value.find(';', at), value.size());
        const std::string word = Trim(value.substr(at, end - at));
        if (!word.empty()) topic->keywords.push_back(ToCodePage(word));
        at = end + 1;
      }
    } else if (topic != nullptr && key == "context") {
      char* end = nullptr;
      const long number = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != 0 || number <= 0 || number > 0xFFFF)
        Error("a context number is 1 to 65535");
      else
        topic->context = static_cast<uint16_t>(number);
    } else {
      Error("\"" + key + ":\" does not belong here");
    }
  }

  static std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
  }

  void Line(const std::string& raw) {
    std::string text = raw;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) {
      inParagraph = false;
      return;
    }
    if (text[0] == ';') return;
    if (text.rfind("# ", 0) == 0) return StartTopic(text.substr(2));
    HelpTopic* topic = Topic();
    // "key: value" lines stand before a topic's text (and before the first topic).
    const size_t colon = text.find(':');
    const std::string key = colon == std::string::npos ? "" : text.substr(0, colon);
    const bool isKey = key == "title" || key == "contents" || key == "keywords" || key == "context";
    if ((topic == nullptr || topic->paragraphs.empty()) && !inParagraph && isKey)
      return HeaderLine(key, Trim(text.substr(colon + 1)));
    if (topic == nullptr) return Error("text before the first topic");
    const bool continues =
        inParagraph && (text[0] == ' ' || topic->paragraphs.back().style != HelpParagraphStyle::Item);
    if (text.rfind("## ", 0) == 0) {
      topic->paragraphs.push_back({HelpParagraphStyle::Heading, {}});
      AddText(topic->paragraphs.back(), Trim(text.substr(3)));
      inParagraph = false;
      return;
    }
    if (text.rfind("- ", 0) == 0) {
      topic->paragraphs.push_back({HelpParagraphStyle::Item, {}});
      AddText(topic->paragraphs.back(), Trim(text.substr(2)));
      inParagraph = true;
      return;
    }
    if (!continues) topic->paragraphs.push_back({HelpParagraphStyle::Body, {}});
    AddText(topic->paragraphs.back(), trimmed);
    inParagraph = true;
  }

  void ResolveLinks() {
    for (const PendingLink& l : links) {
      auto found = topicOfName.find(l.name);
      if (found == topicOfName.end()) {
        errors.push_back({l.line, "a link to \"" + l.name + "\", which is no topic"});
        continue;
      }
      file.topics[l.topic].paragraphs[l.paragraph].spans[l.span].target = static_cast<uint16_t>(found->second);
    }
    if (!contentsName.empty()) {
      auto found = topicOfName.find(contentsName);
      if (found == topicOfName.end())
        errors.push_back({contentsLine, "the contents topic \"" + contentsName + "\" is not there"});
      else
        file.contents = static_cast<uint16_t>(found->second);
    }
    if (file.topics.empty()) errors.push_back({0, "no topics"});
  }
};

}  // namespace

bool HelpSourceParse(const std::string& text, HelpFile& out, std::vector<HelpSourceError>& errors) {
  out = HelpFile();
  errors.clear();
  Reader reader(out, errors);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    ++reader.line;
    reader.Line(text.substr(at, end - at));
    at = end + 1;
  }
  reader.ResolveLinks();
  return errors.empty();
}
