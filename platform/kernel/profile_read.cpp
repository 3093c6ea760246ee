// Reading profile files: values, key and section lists and integers, with the buffer rules
// the programs were written for.
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

#include "kernel/profile.h"

namespace {

constexpr int kListTerminatorBytes = 2;  // the NUL after the last name and the list's own

// A value in matching double quotes is read without them.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

int CopyValue(std::string_view value, LPSTR buffer, int size) {
  size_t room = static_cast<size_t>(size) - 1;
  size_t count = value.size() < room ? value.size() : room;
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

// Names, each ended by a NUL, then one more NUL; cut to the buffer as the original cuts it.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  if (size < kListTerminatorBytes) {
    buffer[0] = '\0';
    return 0;
  }
  if (list.empty()) {
    buffer[0] = buffer[1] = '\0';
    return 0;
  }
  size_t room = static_cast<size_t>(size);
  if (list.size() + 1 <= room) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<int>(list.size());
  }
  size_t kept = room - kListTerminatorBytes;
  std::memcpy(buffer, list.data(), kept);
  buffer[kept] = buffer[kept + 1] = '\0';
  return static_cast<int>(kept);
}

std::string_view DefaultText(LPCSTR fallback) {
  std::string_view text = fallback ? fallback : "";
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The leading decimal number of `text` after blanks; false when there is none.
bool LeadingNumber(std::string_view text, int& number) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
  // Accumulated as a negative value (its range holds INT_MIN), held just beyond INT_MIN
  // once it passes it, so that any number of digits fits.
  constexpr long long kBeyond = static_cast<long long>(INT_MIN) - 1;
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 - (text[at] - '0');
    if (value < kBeyond) value = kBeyond;
  }
  if (negative) {
    number = value < INT_MIN ? INT_MIN : static_cast<int>(value);
  } else {
    number = value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
  }
  return true;
}

}  // namespace

int ProfileGetString(const ProfileTarget& target, LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  ProfileSnapshot file = ProfileStoreRead(target);
  const IniIndex& index = *file.index;
  if (!section) return CopyList(index.sectionNames, buffer, size);
  if (!key) return CopyList(IniIndexKeys(index, section), buffer, size);
  std::string value;
  if (IniIndexValue(index, section, key, value)) return CopyValue(Unquote(value), buffer, size);
  return CopyValue(DefaultText(fallback), buffer, size);
}

int ProfileGetInt(const ProfileTarget& target, LPCSTR section, LPCSTR key, int fallback) {
  if (!section || !key) return fallback;
  ProfileSnapshot file = ProfileStoreRead(target);
  std::string value;
  int number;
  if (IniIndexValue(*file.index, section, key, value) && LeadingNumber(Unquote(value), number)) return number;
  return fallback;
}
