// Rename patterns: a typed name or pattern parsed into 8 name and 3 extension positions,
// and applied to an old entry name. A position holds a character to put, '?' (take the old
// name's character there) or the end mark; "*" fills the rest of its part with '?'.
#include <cstring>

#include "operations/rn_internal.h"

namespace {

constexpr char kKeep = '?';
constexpr char kRest = '*';
constexpr char kEnd = 0;
constexpr char kBlank = ' ';
// Longest typed text looked at; the name box gives at most 12 characters, other callers may
// give a path in front of the name.
constexpr size_t kTypedSize = 128;

// The parts of a typed text: its last component split at its last dot.
struct TypedParts {
  char name[kTypedSize];
  char extension[kTypedSize];  // with its leading dot, "" when none
};

void SplitTyped(LPCSTR text, TypedParts* parts) {
  char copy[kTypedSize];
  std::strncpy(copy, text, kTypedSize - 1);
  copy[kTypedSize - 1] = 0;
  // A drive or directory typed in front of the name is ignored.
  const char* start = copy;
  for (const char* p = copy; *p; ++p)
    if (*p == '\\' || *p == ':') start = p + 1;
  const char* dot = std::strrchr(start, '.');
  const size_t nameLength = dot ? static_cast<size_t>(dot - start) : std::strlen(start);
  std::memcpy(parts->name, start, nameLength);
  parts->name[nameLength] = 0;
  std::strcpy(parts->extension, dot ? dot : "");
  // Entry style, so that the first letter of the name (not of a drive in front) is upper case.
  RnEntryStyle(parts->name);
  for (char* p = parts->extension; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
}

// Fills `positions` from `typed`; TRUE in *keepsAll when the part keeps every old character.
void ParsePart(const char* typed, char* positions, int count, bool* wildcard, bool* keepsAll) {
  std::memset(positions, kKeep, static_cast<size_t>(count));
  bool plain = false;
  for (int i = 0; i < count; ++i) {
    const char c = typed[i];
    if (c == kEnd) {
      positions[i] = kEnd;
      *keepsAll = false;
      return;
    }
    if (c == kRest) {
      *wildcard = true;
      *keepsAll = !plain;
      return;
    }
    if (c == kKeep) {
      *wildcard = true;
      continue;
    }
    positions[i] = c;
    plain = true;
  }
  *keepsAll = !plain;
}

// Applies `count` positions to the old part `old` (null: ended from the start) into `out`,
// ending it at the first end mark and dropping the blanks at its end.
void ApplyPart(const char* positions, int count, const char* old, char* out) {
  bool ended = old == nullptr;
  int length = 0;
  for (int i = 0; i < count; ++i) {
    if (!ended && old[i] == kEnd) ended = true;
    const char c = positions[i] != kKeep ? positions[i] : (ended ? kBlank : old[i]);
    if (c == kEnd) break;
    out[length++] = c;
  }
  while (length > 0 && out[length - 1] == kBlank) --length;
  out[length] = kEnd;
}

}  // namespace

WORD RenameParsePattern(LPCSTR text) {
  TypedParts parts;
  SplitTyped(text ? text : "", &parts);
  RnPattern& pattern = RnGetState().pattern;
  bool wildcard = false;
  bool nameKeepsAll = false;
  bool extensionKeepsAll = false;
  ParsePart(parts.name, pattern.name, RN_NAME_PART, &wildcard, &nameKeepsAll);
  if (parts.extension[0] == '.') {
    ParsePart(parts.extension + 1, pattern.extension, RN_EXT_PART, &wildcard, &extensionKeepsAll);
  } else {
    std::memset(pattern.extension, kEnd, sizeof pattern.extension);
  }
  if (nameKeepsAll && extensionKeepsAll) return RN_CLASS_KEEPS_ALL;
  return wildcard ? RN_CLASS_PATTERN : RN_CLASS_FIXED;
}

void RenameApplyPattern(LPCSTR oldName, LPSTR newName) {
  // The old name's parts: up to 8 characters before the dot, up to 3 after it.
  char oldBase[RN_NAME_PART + 1] = {};
  char oldExtension[RN_EXT_PART + 1] = {};
  const char* dot = std::strchr(oldName, '.');
  const size_t baseLength = dot ? static_cast<size_t>(dot - oldName) : std::strlen(oldName);
  std::memcpy(oldBase, oldName, baseLength < RN_NAME_PART ? baseLength : RN_NAME_PART);
  if (dot) std::strncpy(oldExtension, dot + 1, RN_EXT_PART);

  const RnPattern& pattern = RnGetState().pattern;
  char base[RN_NAME_PART + 1];
  char extension[RN_EXT_PART + 1];
  ApplyPart(pattern.name, RN_NAME_PART, oldBase, base);
  ApplyPart(pattern.extension, RN_EXT_PART, dot ? oldExtension : nullptr, extension);
  std::strcpy(newName, base);
  if (extension[0]) {
    std::strcat(newName, ".");
    std::strcat(newName, extension);
  }
}
