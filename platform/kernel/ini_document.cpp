// The line-keeping model of a profile file: parsing one line at a time, lookups across
// same-named sections, and edits that touch only the lines they must.
#include "kernel/ini_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr size_t kXattrListBytes = 4096;   // names of the attributes carried over on rewrite
constexpr size_t kXattrValueBytes = 4096;  // the DOS attribute byte and its kin: small

enum class LineKind { Blank, Comment, Section, Key, Unknown };

struct ParsedLine {
  LineKind kind;
  std::string_view name;   // section or key
  std::string_view value;  // key only
  bool malformed;          // a header without ']', a key line without a key, a NUL byte
};

ParsedLine Parse(std::string_view raw) {
  std::string_view line = IniTrim(raw);
  if (line.empty()) return {LineKind::Blank, {}, {}, false};
  if (line.find('\0') != std::string_view::npos) return {LineKind::Unknown, {}, {}, true};
  if (line[0] == ';') return {LineKind::Comment, {}, {}, false};
  if (line[0] == '[') {
    size_t close = line.find(']');
    if (close == std::string_view::npos) return {LineKind::Section, IniTrim(line.substr(1)), {}, true};
    return {LineKind::Section, IniTrim(line.substr(1, close - 1)), {}, false};
  }
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {LineKind::Unknown, {}, {}, true};
  std::string_view key = IniTrim(line.substr(0, eq));
  if (key.empty()) return {LineKind::Unknown, {}, {}, true};
  return {LineKind::Key, key, IniTrim(line.substr(eq + 1)), false};
}

// One past the last line of the section whose header is at `header`.
size_t SectionEnd(const IniDocument& d, size_t header) {
  size_t i = header + 1;
  while (i < d.lines.size() && Parse(d.lines[i]).kind != LineKind::Section) ++i;
  return i;
}

// One past the section's last entry: a block of comments and blanks at its end is left
// out, as it introduces what follows (the next section, or the end of the file).
size_t SectionBodyEnd(const IniDocument& d, size_t header) {
  size_t end = SectionEnd(d, header);
  while (end > header + 1) {
    LineKind kind = Parse(d.lines[end - 1]).kind;
    if (kind != LineKind::Comment && kind != LineKind::Blank) break;
    --end;
  }
  return end;
}

// Header lines of every section named `section`, in file order.
std::vector<size_t> FindSections(const IniDocument& d, std::string_view section) {
  std::vector<size_t> headers;
  for (size_t i = 0; i < d.lines.size(); ++i) {
    ParsedLine p = Parse(d.lines[i]);
    if (p.kind == LineKind::Section && IniSameName(p.name, section)) headers.push_back(i);
  }
  return headers;
}

// The first line holding `key` in any section named `section`; false when none.
bool FindKey(const IniDocument& d, std::string_view section, std::string_view key, size_t& at) {
  for (size_t header : FindSections(d, section)) {
    size_t end = SectionEnd(d, header);
    for (size_t i = header + 1; i < end; ++i) {
      ParsedLine p = Parse(d.lines[i]);
      if (p.kind == LineKind::Key && IniSameName(p.name, key)) {
        at = i;
        return true;
      }
    }
  }
  return false;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names)
    if (IniSameName(n, name)) return true;
  return false;
}

// The extended attributes of `from` (the DOS attributes among them) onto the open `to`.
void CopyExtendedAttributes(const std::string& from, int to) {
  char names[kXattrListBytes];
  ssize_t length = listxattr(from.c_str(), names, sizeof names);
  if (length <= 0) return;
  char value[kXattrValueBytes];
  for (ssize_t at = 0; at < length;) {
    const char* name = names + at;
    ssize_t size = getxattr(from.c_str(), name, value, sizeof value);
    if (size >= 0) (void)fsetxattr(to, name, value, static_cast<size_t>(size), 0);
    at += static_cast<ssize_t>(std::char_traits<char>::length(name)) + 1;
  }
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool IniSameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x -= 'a' - 'A';
    if (y >= 'a' && y <= 'z') y -= 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

std::string_view IniTrim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

void IniParseText(std::string_view text, IniDocument& document) {
  document.lines.clear();
  document.utf8Mark = text.starts_with(kUtf8Mark);
  if (document.utf8Mark) text.remove_prefix(kUtf8Mark.size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    document.lines.emplace_back(line);
    start = end + 1;
  }
}

bool IniLoadFile(const std::string& hostPath, IniDocument& document) {
  document = IniDocument{};
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  IniParseText(text, document);
  return true;
}

std::string IniText(const IniDocument& document) {
  std::string text;
  if (document.utf8Mark) text += kUtf8Mark;
  for (const std::string& line : document.lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool IniSaveFile(const std::string& hostPath, const IniDocument& document) {
  // A link is followed, so that the file it names is replaced and the link stays.
  std::string target = hostPath;
  if (char* real = realpath(hostPath.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat old {};
  bool existed = stat(target.c_str(), &old) == 0;

  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string aside = folder + "/.~" + base + ".XXXXXX";
  int fd = mkstemp(aside.data());
  if (fd < 0) return false;

  mode_t mode;
  if (existed) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0;
  if (existed) CopyExtendedAttributes(target, fd);
  ok = WriteAll(fd, IniText(document)) && ok;
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  if (!ok || std::rename(aside.c_str(), target.c_str()) != 0) {
    unlink(aside.c_str());
    return false;
  }
  return true;
}

bool IniGetValue(const IniDocument& document, std::string_view section, std::string_view key, std::string& value) {
  size_t at;
  if (!FindKey(document, section, key, at)) return false;
  value = std::string(Parse(document.lines[at]).value);
  return true;
}

std::vector<std::string> IniSectionNames(const IniDocument& document) {
  std::vector<std::string> names;
  for (const std::string& line : document.lines) {
    ParsedLine p = Parse(line);
    if (p.kind == LineKind::Section && !p.name.empty() && !Contains(names, p.name)) names.emplace_back(p.name);
  }
  return names;
}

std::vector<std::string> IniKeyNames(const IniDocument& document, std::string_view section) {
  std::vector<std::string> names;
  for (size_t header : FindSections(document, section)) {
    size_t end = SectionEnd(document, header);
    for (size_t i = header + 1; i < end; ++i) {
      ParsedLine p = Parse(document.lines[i]);
      if (p.kind == LineKind::Key && !Contains(names, p.name)) names.emplace_back(p.name);
    }
  }
  return names;
}

void IniSetValue(IniDocument& document, std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  size_t existing;
  if (FindKey(document, section, key, existing)) {
    document.lines[existing] = line;
    return;
  }
  std::vector<size_t> headers = FindSections(document, section);
  if (headers.empty()) {
    if (!document.lines.empty() && !IniTrim(document.lines.back()).empty()) document.lines.emplace_back();
    document.lines.push_back("[" + std::string(section) + "]");
    document.lines.push_back(line);
    return;
  }
  // After the section's last entry, so that the blank line and comments before the next
  // section stay where they are.
  size_t at = SectionBodyEnd(document, headers.front());
  document.lines.insert(document.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

bool IniDeleteKey(IniDocument& document, std::string_view section, std::string_view key) {
  bool removed = false;
  size_t at;
  while (FindKey(document, section, key, at)) {
    document.lines.erase(document.lines.begin() + static_cast<std::ptrdiff_t>(at));
    removed = true;
  }
  return removed;
}

bool IniDeleteSection(IniDocument& document, std::string_view section) {
  bool removed = false;
  for (std::vector<size_t> headers; !(headers = FindSections(document, section)).empty();) {
    size_t header = headers.front();
    size_t end = SectionBodyEnd(document, header);
    while (end < document.lines.size() && Parse(document.lines[end]).kind == LineKind::Blank) ++end;
    if (end == document.lines.size())
      while (header > 0 && Parse(document.lines[header - 1]).kind == LineKind::Blank) --header;
    document.lines.erase(document.lines.begin() + static_cast<std::ptrdiff_t>(header),
                         document.lines.begin() + static_cast<std::ptrdiff_t>(end));
    removed = true;
  }
  return removed;
}

std::vector<IniProblem> IniProblems(const IniDocument& document) {
  std::vector<IniProblem> problems;
  for (size_t i = 0; i < document.lines.size(); ++i)
    if (Parse(document.lines[i]).malformed) problems.push_back({static_cast<int>(i + 1), document.lines[i]});
  return problems;
}

namespace {

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return folded;
}

std::string ValueKey(std::string_view section, std::string_view key) { return Folded(section) + '\0' + Folded(key); }

}  // namespace

IniIndex IniBuildIndex(const IniDocument& document) {
  IniIndex index;
  bool inSection = false;
  std::string section;  // folded
  std::vector<std::string>* keys = nullptr;
  for (const std::string& line : document.lines) {
    ParsedLine p = Parse(line);
    if (p.kind == LineKind::Section) {
      inSection = true;
      section = Folded(p.name);
      auto [found, added] = index.keyNames.try_emplace(section);
      if (added && !p.name.empty()) index.sectionNames.emplace_back(p.name);
      keys = &found->second;
    } else if (p.kind == LineKind::Key && inSection) {
      if (index.values.try_emplace(section + '\0' + Folded(p.name), p.value).second) keys->emplace_back(p.name);
    }
  }
  return index;
}

bool IniIndexValue(const IniIndex& index, std::string_view section, std::string_view key, std::string& value) {
  auto found = index.values.find(ValueKey(section, key));
  if (found == index.values.end()) return false;
  value = found->second;
  return true;
}

const std::vector<std::string>& IniIndexKeys(const IniIndex& index, std::string_view section) {
  static const std::vector<std::string> kNone;
  auto found = index.keyNames.find(Folded(section));
  return found == index.keyNames.end() ? kNone : found->second;
}
