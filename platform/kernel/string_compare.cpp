// lstrcmp and lstrcmpi: comparison in a language order (letters by their base letter without
// regard to case, then accents, then case), not by byte value.
#include <array>

#include "kernel/string_ansi.h"
#include "win_kernel.h"

namespace {

struct CollationWeight {
  uint16_t primary = 0;  // 0 only for the end of the string
  uint8_t accent = 0;    // 0 for the plain letter or character
  uint8_t upper = 0;     // 1 for an upper-case letter
};

// Primary weight bands: everything that is neither digit nor letter sorts first, in code
// order; then the digits; then the letters, two steps apart so that a letter of its own
// (0xC6 after A, 0xDE after Z) fits behind its neighbour.
constexpr uint16_t kSymbolBase = 1;
constexpr uint16_t kDigitBase = 300;
constexpr uint16_t kLetterBase = 400;
constexpr uint16_t kLetterStep = 2;

constexpr uint16_t LetterWeight(char upperBase) {
  return static_cast<uint16_t>(kLetterBase + (upperBase - 'A') * kLetterStep);
}

// The accented upper-case letters 0xC0-0xDE: base letter and accent rank (their lower-case
// forms 0x20 above share them). A base of '+' marks a letter sorting right after the one
// before it in the alphabet; 0 marks 0xD7, which is no letter.
struct AccentedLetter {
  char base;
  uint8_t accent;
};
constexpr std::array<AccentedLetter, 31> kAccented = {{
    {'A', 1}, {'A', 2}, {'A', 3}, {'A', 4}, {'A', 5}, {'A', 6},  // C0-C5
    {'+', 0},                                                    // C6: after A
    {'C', 1},                                                    // C7
    {'E', 1}, {'E', 2}, {'E', 3}, {'E', 4},                      // C8-CB
    {'I', 1}, {'I', 2}, {'I', 3}, {'I', 4},                      // CC-CF
    {'D', 1}, {'N', 1},                                          // D0, D1
    {'O', 1}, {'O', 2}, {'O', 3}, {'O', 4}, {'O', 5},            // D2-D6
    {0, 0},                                                      // D7: multiplication sign
    {'O', 6},                                                    // D8
    {'U', 1}, {'U', 2}, {'U', 3}, {'U', 4},                      // D9-DC
    {'Y', 1},                                                    // DD
    {'#', 0},                                                    // DE: after Z
}};
constexpr unsigned char kFirstAccented = 0xC0;

std::array<CollationWeight, 256> MakeWeights() {
  std::array<CollationWeight, 256> w{};
  for (int c = 1; c < 256; ++c) w[c].primary = static_cast<uint16_t>(kSymbolBase + c);
  for (int d = 0; d <= 9; ++d) w['0' + d].primary = static_cast<uint16_t>(kDigitBase + d);
  // Superscript one, two and three beside their digits.
  w[0xB9] = {static_cast<uint16_t>(kDigitBase + 1), 1, 0};
  w[0xB2] = {static_cast<uint16_t>(kDigitBase + 2), 1, 0};
  w[0xB3] = {static_cast<uint16_t>(kDigitBase + 3), 1, 0};
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    w[static_cast<unsigned char>(letter)] = {LetterWeight(letter), 0, 1};
    w[static_cast<unsigned char>(letter + kAnsiCaseDistance)] = {LetterWeight(letter), 0, 0};
  }
  for (size_t i = 0; i < kAccented.size(); ++i) {
    const AccentedLetter& a = kAccented[i];
    if (a.base == 0) continue;
    uint16_t primary = 0;
    if (a.base == '+')
      primary = LetterWeight('A') + 1;
    else if (a.base == '#')
      primary = LetterWeight('Z') + 1;
    else
      primary = LetterWeight(a.base);
    const auto upper = static_cast<unsigned char>(kFirstAccented + i);
    w[upper] = {primary, a.accent, 1};
    w[upper + kAnsiCaseDistance] = {primary, a.accent, 0};
  }
  w[0xDF] = {LetterWeight('S'), 1, 0};  // sharp s
  w[0xFF] = {LetterWeight('Y'), 2, 0};  // y with diaeresis
  return w;
}

const std::array<CollationWeight, 256>& Weights() {
  static const std::array<CollationWeight, 256> weights = MakeWeights();
  return weights;
}

// Compares the two strings by one level of weights; the strings have equal length when
// every earlier level tied.
template <typename Level>
int CompareLevel(const unsigned char* a, const unsigned char* b, Level level) {
  const auto& w = Weights();
  for (size_t i = 0;; ++i) {
    const int wa = a[i] ? level(w[a[i]]) : -1;
    const int wb = b[i] ? level(w[b[i]]) : -1;
    if (wa != wb) return wa < wb ? -1 : 1;
    if (!a[i]) return 0;
  }
}

}  // namespace

int AnsiCompare(const char* first, const char* second, bool caseSensitive) {
  const auto* a = reinterpret_cast<const unsigned char*>(first ? first : "");
  const auto* b = reinterpret_cast<const unsigned char*>(second ? second : "");
  if (int r = CompareLevel(a, b, [](const CollationWeight& w) { return int{w.primary}; })) return r;
  if (int r = CompareLevel(a, b, [](const CollationWeight& w) { return int{w.accent}; })) return r;
  if (!caseSensitive) return 0;
  return CompareLevel(a, b, [](const CollationWeight& w) { return int{w.upper}; });
}

int lstrcmp(LPCSTR first, LPCSTR second) { return AnsiCompare(first, second, true); }
int lstrcmpi(LPCSTR first, LPCSTR second) { return AnsiCompare(first, second, false); }
