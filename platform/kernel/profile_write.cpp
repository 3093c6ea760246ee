// Writing profile files: setting and deleting keys, deleting sections, and refusing names
// and values that would not read back as one line of the file.
#include <string>
#include <string_view>

#include "kernel/profile.h"

namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool ValidSection(std::string_view name) {
  return !name.empty() && !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool ValidKey(std::string_view name) {
  return !name.empty() && !HasLineBreak(name) && name.find('=') == std::string_view::npos && name.front() != '[' &&
         name.front() != ';';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value as it goes into the file: quoted when reading would otherwise lose its outer
// blanks or its own quotes.
std::string StoredValue(std::string_view value) {
  bool outerBlank = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  if (outerBlank || quoted) return "\"" + std::string(value) + "\"";
  return std::string(value);
}

}  // namespace

BOOL ProfileWriteString(const ProfileTarget& target, LPCSTR section, LPCSTR key, LPCSTR value) {
  if (!section) return key == nullptr && value == nullptr;  // a flush: nothing is held back
  // Line breaks are looked for before trimming, which would drop a CR at either end.
  if (HasLineBreak(section) || (key && HasLineBreak(key)) || (value && HasLineBreak(value))) return FALSE;
  std::string_view sectionName = IniTrim(section);
  if (!ValidSection(sectionName)) return FALSE;

  if (!key) {
    return ProfileStoreEdit(target, [&](IniDocument& document) {
      return IniDeleteSection(document, sectionName) ? ProfileEditResult::Changed : ProfileEditResult::Unchanged;
    });
  }
  std::string_view keyName = IniTrim(key);
  if (!ValidKey(keyName)) return FALSE;

  if (!value) {
    return ProfileStoreEdit(target, [&](IniDocument& document) {
      return IniDeleteKey(document, sectionName, keyName) ? ProfileEditResult::Changed : ProfileEditResult::Unchanged;
    });
  }
  std::string stored = StoredValue(value);
  return ProfileStoreEdit(target, [&](IniDocument& document) {
    IniSetValue(document, sectionName, keyName, stored);
    return ProfileEditResult::Changed;
  });
}
