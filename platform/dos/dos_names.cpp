// DOS file names: allowed characters, the 8.3 and FCB forms, wildcard matching and aliases.
#include "dos/dos_names.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::string_view kDosPunctuation = "!#$%&'()-@^_`{}~";
constexpr std::array<std::string_view, 12> kDeviceNames = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                           "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

// Alias layout: the cleaned name cut to a basis, "~", a code from the hash.
constexpr size_t kAliasBasis = 5;
constexpr size_t kAliasCode = 2;
// After this many probes a directory is crowded with one basis: longer codes, shorter basis.
constexpr unsigned kShortCodeProbes = 32;
constexpr size_t kCrowdedBasis = 3;
constexpr size_t kCrowdedCode = 4;
constexpr std::string_view kCodeDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiNameChar(unsigned char c) {
  return IsAsciiAlnum(c) || kDosPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// FNV-1a: fixed, so that an alias is the same in every run and on every host.
uint32_t NameHash(std::string_view text, unsigned probe) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  hash ^= probe * 0x9E3779B9u;
  // Final mix so that neighbouring probes give unrelated codes.
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  hash ^= hash >> 16;
  return hash;
}

// The characters of `part` usable in an alias: spaces and dots dropped, every other byte
// that DOS does not allow (one per UTF-8 sequence) replaced by "_", letters upper case.
std::string CleanPart(std::string_view part) {
  std::string clean;
  for (size_t i = 0; i < part.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(part[i]);
    if (c == ' ' || c == '.') continue;
    if (c >= 0x80) {
      clean += '_';
      while (i + 1 < part.size() && (static_cast<unsigned char>(part[i + 1]) & 0xC0) == 0x80) ++i;
      continue;
    }
    clean += IsAsciiNameChar(c) ? UpperChar(static_cast<char>(c)) : '_';
  }
  return clean;
}

}  // namespace

bool DosIsNameChar(unsigned char c) { return c >= 0x80 || IsAsciiNameChar(c); }

std::string DosUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperChar(c);
  return upper;
}

bool DosIsDeviceName(std::string_view name) {
  // Asked of every name of every listing: compared in place, without an upper-case copy.
  std::string_view stem = name.substr(0, name.find('.'));
  if (stem.size() < 3 || stem.size() > 6) return false;  // "CON" to "CLOCK$"
  auto sameLetter = [](char c, char device) { return UpperChar(c) == device; };
  for (std::string_view device : kDeviceNames)
    if (stem.size() == device.size() && std::equal(stem.begin(), stem.end(), device.begin(), sameLetter)) return true;
  return false;
}

bool DosIsShortName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view stem = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (stem.empty() || stem.size() > kDosNameLength) return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > kDosExtensionLength)) return false;
  for (unsigned char c : stem)
    if (!IsAsciiNameChar(c)) return false;
  for (unsigned char c : extension)
    if (!IsAsciiNameChar(c)) return false;
  return !DosIsDeviceName(name);
}

bool DosNormalizeName(std::string_view given, std::string& name, bool allowWildcards) {
  name.clear();
  size_t dot = given.find('.');
  std::string_view stem = given.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : given.substr(dot + 1);
  if (stem.empty() || extension.find('.') != std::string_view::npos) return false;
  auto allowed = [&](unsigned char c) { return DosIsNameChar(c) || (allowWildcards && (c == '*' || c == '?')); };
  for (unsigned char c : stem)
    if (!allowed(c)) return false;
  for (unsigned char c : extension)
    if (!allowed(c)) return false;
  name = DosUpper(stem.substr(0, kDosNameLength));
  // "NAME." is NAME; a pattern keeps its dot, since "*." means "no extension".
  if (!extension.empty() || (allowWildcards && dot != std::string_view::npos)) {
    name += '.';
    name += DosUpper(extension.substr(0, kDosExtensionLength));
  }
  return true;
}

namespace {

void FillFcbPart(std::string_view part, size_t width, std::string& out) {
  // The part up to its first "*" or its width, then "?" to the width after a "*" within it,
  // blanks otherwise.
  const size_t star = part.find('*');
  const size_t kept = std::min(std::min(star, part.size()), width);
  out.append(part.data(), kept);
  out.append(width - kept, star < width ? '?' : ' ');
}

}  // namespace

std::string DosFcbForm(std::string_view name) {
  std::string fcb;
  if (name == "." || name == "..") {
    fcb = name;
    fcb.append(kDosFcbNameLength - name.size(), ' ');
    return fcb;
  }
  size_t dot = name.find('.');
  FillFcbPart(name.substr(0, dot), kDosNameLength, fcb);
  FillFcbPart(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1), kDosExtensionLength, fcb);
  return fcb;
}

std::string DosFcbPattern(std::string_view pattern) {
  // As DOS parses it into the FCB: a pattern without a dot has a blank extension and so
  // finds only names without one ("README" is not README.TXT, "*" is not "*.*").
  return DosFcbForm(pattern);
}

bool DosFcbMatch(std::string_view fcbPattern, std::string_view fcbName) {
  if (fcbPattern.size() != kDosFcbNameLength || fcbName.size() != kDosFcbNameLength) return false;
  for (size_t i = 0; i < kDosFcbNameLength; ++i)
    if (fcbPattern[i] != '?' && fcbPattern[i] != fcbName[i]) return false;
  return true;
}

bool DosFcbMatchName(std::string_view fcbPattern, std::string_view name) {
  if (fcbPattern.size() != kDosFcbNameLength) return false;
  if (name == "." || name == "..") return DosFcbMatch(fcbPattern, DosFcbForm(name));
  const size_t dot = name.find('.');
  // Each part as FillFcbPart lays it out: cut to its width, "?" after a "*", blanks after its end.
  auto partMatches = [&](std::string_view part, size_t at, size_t width) {
    bool star = false;
    for (size_t i = 0; i < width; ++i) {
      star = star || (i < part.size() && part[i] == '*');
      const char c = star ? '?' : (i < part.size() ? part[i] : ' ');
      if (fcbPattern[at + i] != '?' && fcbPattern[at + i] != c) return false;
    }
    return true;
  };
  return partMatches(name.substr(0, dot), 0, kDosNameLength) &&
         partMatches(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1), kDosNameLength,
                     kDosExtensionLength);
}

std::string DosAliasName(std::string_view hostName, unsigned probe) {
  std::string_view body = hostName;
  while (!body.empty() && body.front() == '.') body.remove_prefix(1);
  size_t dot = body.rfind('.');
  std::string_view stem = body;
  std::string extension;
  if (dot != std::string_view::npos) {
    extension = CleanPart(body.substr(dot + 1)).substr(0, kDosExtensionLength);
    stem = body.substr(0, dot);
  }
  bool crowded = probe >= kShortCodeProbes;
  std::string basis = CleanPart(stem).substr(0, crowded ? kCrowdedBasis : kAliasBasis);
  if (basis.empty()) basis.push_back('_');
  uint32_t hash = NameHash(hostName, probe);
  std::string alias = basis;
  alias += '~';
  for (size_t i = 0, n = crowded ? kCrowdedCode : kAliasCode; i < n; ++i) {
    alias += kCodeDigits[hash % kCodeDigits.size()];
    hash /= static_cast<uint32_t>(kCodeDigits.size());
  }
  if (!extension.empty()) alias += '.' + extension;
  return alias;
}

std::string DosWantedName(std::string_view hostName, unsigned probe) {
  if (DosIsShortName(hostName)) return probe == 0 ? DosUpper(hostName) : DosAliasName(hostName, probe);
  return DosAliasName(hostName, probe);
}
