// Code page 1252 from Unicode: the characters a host keyboard makes, as the programs take
// them. Only 0x80-0x9F differ from ISO 8859-1.
#include "kernel/string_ansi.h"

#include "kernel/cp1252.h"

namespace {

constexpr uint32_t kDelete = 0x7F;
constexpr uint32_t kLatin1Last = 0xFF;

// One UTF-8 sequence at `at`: its code point and length; false for a malformed one (which
// counts as one refused byte).
bool DecodeUtf8(std::string_view text, size_t at, uint32_t& codePoint, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[at + i]); };
  const uint8_t first = byte(0);
  uint32_t minimum = 0;
  if (first < 0x80) {
    codePoint = first;
    length = 1;
    return true;
  }
  if ((first & 0xE0) == 0xC0) {
    length = 2, codePoint = first & 0x1F, minimum = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, codePoint = first & 0x0F, minimum = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, codePoint = first & 0x07, minimum = 0x10000;
  } else {
    length = 1;
    return false;
  }
  if (at + length > text.size()) {
    length = 1;
    return false;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      length = 1;
      return false;
    }
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  return codePoint >= minimum && codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
}

}  // namespace

int AnsiFromUnicode(uint32_t codePoint) {
  if (codePoint < 0x20 || codePoint == kDelete) return -1;
  if (codePoint < kCp1252FirstSpecial) return static_cast<int>(codePoint);
  if (codePoint > kCp1252LastSpecial && codePoint <= kLatin1Last) return static_cast<int>(codePoint);
  for (uint32_t i = 0; i < kCp1252Specials.size(); ++i)
    if (kCp1252Specials[i] != 0 && kCp1252Specials[i] == codePoint) return static_cast<int>(kCp1252FirstSpecial + i);
  return -1;
}

std::string AnsiFromUtf8(std::string_view utf8, int& refused) {
  std::string out;
  refused = 0;
  for (size_t at = 0; at < utf8.size();) {
    uint32_t codePoint = 0;
    size_t length = 1;
    const bool valid = DecodeUtf8(utf8, at, codePoint, length);
    at += length;
    const int ansi = valid ? AnsiFromUnicode(codePoint) : -1;
    if (ansi < 0) {
      ++refused;
      continue;
    }
    out.push_back(static_cast<char>(ansi));
  }
  return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  for (const char c : ansi) {
    const auto byte = static_cast<uint8_t>(c);
    uint32_t codePoint = Cp1252CodePoint(byte);
    if (codePoint == 0) codePoint = 0xFFFD;
    if (codePoint < 0x80) {
      out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
      out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
      out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
  }
  return out;
}
