// The ANSI character set of the platform (Windows code page 1252 letters): case mapping and
// character classes shared by the string calls and the atom tables. Internal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr bool AnsiIsUpper(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
constexpr bool AnsiIsLower(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7); }
constexpr bool AnsiIsAlpha(unsigned char c) { return AnsiIsUpper(c) || AnsiIsLower(c); }

// The distance between a letter and its other case, in both ranges of the set.
constexpr unsigned char kAnsiCaseDistance = 0x20;

constexpr unsigned char AnsiToUpper(unsigned char c) {
  // 0xDF and 0xFF have no upper-case form in the set.
  return AnsiIsLower(c) && c != 0xDF && c != 0xFF ? static_cast<unsigned char>(c - kAnsiCaseDistance) : c;
}
constexpr unsigned char AnsiToLower(unsigned char c) {
  return AnsiIsUpper(c) ? static_cast<unsigned char>(c + kAnsiCaseDistance) : c;
}

// lstrcmp (caseSensitive) and lstrcmpi: -1, 0 or 1 in the language order of win_kernel.h.
int AnsiCompare(const char* first, const char* second, bool caseSensitive);

// The code page 1252 byte of Unicode character `codePoint`; -1 when the code page lacks it
// (control characters included).
int AnsiFromUnicode(uint32_t codePoint);
// UTF-8 text (what a host's keyboard makes) in code page 1252. Characters the code page
// lacks, and bytes that are no UTF-8, are left out and counted in `refused`.
std::string AnsiFromUtf8(std::string_view utf8, int& refused);
// Code page 1252 text in UTF-8 (for the host: window titles); bytes the code page leaves
// undefined become U+FFFD.
std::string AnsiToUtf8(std::string_view ansi);
