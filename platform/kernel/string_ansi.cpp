// The string calls of the kernel: lengths and copies, ANSI case conversion and character
// classes, character stepping.
#include <cstring>

#include "kernel/string_ansi.h"
#include "win_kernel.h"

namespace {

// A "string" pointer whose value is below 64 K carries one character in its low byte.
bool IsPackedCharacter(const void* text) { return reinterpret_cast<uintptr_t>(text) >> 16 == 0; }

LPSTR PackCharacter(unsigned char c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)); }

unsigned char PackedCharacter(const void* text) {
  return static_cast<unsigned char>(reinterpret_cast<uintptr_t>(text) & 0xFF);
}

template <unsigned char (*Convert)(unsigned char)>
LPSTR ConvertString(LPSTR text) {
  if (IsPackedCharacter(text)) return PackCharacter(Convert(PackedCharacter(text)));
  for (auto* p = reinterpret_cast<unsigned char*>(text); *p; ++p) *p = Convert(*p);
  return text;
}

template <unsigned char (*Convert)(unsigned char)>
UINT ConvertBuffer(LPSTR text, UINT length) {
  if (!text) return 0;
  auto* p = reinterpret_cast<unsigned char*>(text);
  for (UINT i = 0; i < length; ++i) p[i] = Convert(p[i]);
  return length;
}

unsigned char Upper(unsigned char c) { return AnsiToUpper(c); }
unsigned char Lower(unsigned char c) { return AnsiToLower(c); }

}  // namespace

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
  if (!destination) return nullptr;
  std::strcpy(destination, source ? source : "");
  return destination;
}

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int size) {
  if (!destination || size <= 0) return destination;
  const size_t length = source ? strnlen(source, static_cast<size_t>(size) - 1) : 0;
  std::memcpy(destination, source ? source : "", length);
  destination[length] = '\0';
  return destination;
}

LPSTR lstrcat(LPSTR destination, LPCSTR source) {
  if (!destination) return nullptr;
  std::strcat(destination, source ? source : "");
  return destination;
}

LPSTR AnsiUpper(LPSTR text) { return ConvertString<Upper>(text); }
LPSTR AnsiLower(LPSTR text) { return ConvertString<Lower>(text); }
UINT AnsiUpperBuff(LPSTR text, UINT length) { return ConvertBuffer<Upper>(text, length); }
UINT AnsiLowerBuff(LPSTR text, UINT length) { return ConvertBuffer<Lower>(text, length); }

LPSTR AnsiNext(LPCSTR current) {
  if (!current) return nullptr;
  return const_cast<LPSTR>(*current ? current + 1 : current);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) { return const_cast<LPSTR>(current > start ? current - 1 : start); }

BOOL IsCharAlpha(char c) { return AnsiIsAlpha(static_cast<unsigned char>(c)); }
BOOL IsCharAlphaNumeric(char c) { return AnsiIsAlpha(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9'); }
BOOL IsCharUpper(char c) { return AnsiIsUpper(static_cast<unsigned char>(c)); }
BOOL IsCharLower(char c) { return AnsiIsLower(static_cast<unsigned char>(c)); }
