// The registered wildcard: registration (a DOS name pattern split into an 8-position name
// and a 3-position extension pattern) and matching of entry names against it.
#include <cstring>

#include "filesystem/fdb_internal.h"
#include "win_kernel.h"

namespace {

constexpr int kNameLength = 8;
constexpr int kExtensionLength = 3;

// Wildcards and names are compared in one case form: all letters lower case, the first
// character of the name part upper case (Readme.txt).
void Normalise(const char* text, char* out) {
  lstrcpyn(out, text, FDB_WILDCARD_SIZE + 1);
  AnsiLowerBuff(out, static_cast<UINT>(std::strlen(out)));
}

// Splits a normalised wildcard or name into its name and extension parts (a directory part
// is ignored); `extension` is null when there is no "." part.
void Split(char* text, char** name, char** extension) {
  char* start = text;
  for (char* p = text; *p; ++p)
    if (*p == '\\' || *p == ':') start = p + 1;
  *name = start;
  *extension = nullptr;
  char* dot = std::strrchr(start, '.');
  if (dot) {
    *dot = 0;
    *extension = dot + 1;
  }
  if (**name) AnsiUpperBuff(*name, 1);
}

// Fills `pattern` from the text of one part; clears `any` at a stored character or at the
// part's end.
void BuildPart(const char* text, char* pattern, int length, bool* any) {
  std::memset(pattern, '?', static_cast<size_t>(length));
  *any = true;
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    if (c == 0) {
      pattern[i] = 0;
      *any = false;
      return;
    }
    if (c == '*') return;
    if (c != '?') {
      pattern[i] = c;
      *any = false;
    }
  }
}

bool MatchPart(const char* pattern, const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    char p = pattern[i];
    if (p != '?' && p != c) return false;
    if (p == 0 || c == 0) return true;
  }
  return true;
}

}  // namespace

void LPOFDBREGISTERWILDCARD(LPCSTR wildcard) {
  if (!wildcard) FsAbnormality(FDB_UNIT_WILDCARD, 901, 1);
  FdbWildcard& registered = FdbGetState().wildcard;
  char text[FDB_WILDCARD_SIZE + 1];
  Normalise(wildcard, text);
  char* name;
  char* extension;
  Split(text, &name, &extension);
  BuildPart(name, registered.name, kNameLength, &registered.anyName);
  if (!extension) {
    registered.anyExtension = true;
    std::memset(registered.extension, '?', sizeof registered.extension);
    return;
  }
  BuildPart(extension, registered.extension, kExtensionLength, &registered.anyExtension);
}

int LPOFDBMATCHWILDCARD(LPCSTR entryName) {
  if (!entryName) FsAbnormality(FDB_UNIT_WILDCARD, 902, 1);
  const FdbWildcard& registered = FdbGetState().wildcard;
  if (registered.anyName && registered.anyExtension) return 1;
  char text[FDB_WILDCARD_SIZE + 1];
  Normalise(entryName, text);
  char* name;
  char* extension;
  Split(text, &name, &extension);
  if (!registered.anyName && !MatchPart(registered.name, name, kNameLength)) return 0;
  if (registered.anyExtension) return 1;
  return MatchPart(registered.extension, extension ? extension : "", kExtensionLength) ? 1 : 0;
}
