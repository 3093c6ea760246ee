// DOS file names: the characters DOS allows, the 8.3 form, the 11-character FCB form that
// wildcards are matched in, and the aliases that host names which are no 8.3 names get.
#pragma once

#include <string>
#include <string_view>

constexpr size_t kDosNameLength = 8;       // characters before the dot
constexpr size_t kDosExtensionLength = 3;  // characters after it
constexpr size_t kDosFcbNameLength = kDosNameLength + kDosExtensionLength;
constexpr size_t kDosShortNameMax = kDosNameLength + 1 + kDosExtensionLength;  // "NAMENAME.EXT"

// True for a character DOS allows in a name (either case; bytes 80h and above are allowed,
// as DOS takes them for the code page's letters).
bool DosIsNameChar(unsigned char c);

// True when `name` is a DOS 8.3 name in some case: 1-8 name characters, optionally a dot and
// 1-3 extension characters, nothing else, and not a device name (CON, NUL, ...). Only ASCII
// counts here: a host name with other bytes is spelled in UTF-8 and gets an alias.
bool DosIsShortName(std::string_view name);

// True for the names of DOS's character devices (CON, PRN, AUX, NUL, COM1-4, LPT1-3,
// CLOCK$), with or without an extension: a file of such a name cannot be reached by DOS.
bool DosIsDeviceName(std::string_view name);

// ASCII upper case, as DOS folds names (bytes 80h and above are left alone).
std::string DosUpper(std::string_view text);

// A name as DOS takes it from a program: upper case, the name part cut to 8 characters and
// the extension to 3 (DOS truncates silently). False when a character is not allowed or
// the name is empty; wildcards count as not allowed unless `allowWildcards`.
bool DosNormalizeName(std::string_view given, std::string& name, bool allowWildcards = false);

// The FCB form of a normalised name: 8 + 3 characters padded with blanks.
std::string DosFcbForm(std::string_view name);

// The FCB form of a normalised pattern: "*" fills the rest of its part with "?", and a
// pattern without a dot (or ending in one) matches only names without an extension.
std::string DosFcbPattern(std::string_view pattern);

// DOS's match of an FCB-form pattern against an FCB-form name: "?" matches any character,
// including the padding blanks.
bool DosFcbMatch(std::string_view fcbPattern, std::string_view fcbName);

// DosFcbMatch of `fcbPattern` against the FCB form of the normalised name `name`, without
// making the form (asked of every entry of a folder a search passes).
bool DosFcbMatchName(std::string_view fcbPattern, std::string_view name);

// The alias of a host name that is no 8.3 name: up to five characters of its cleaned name,
// "~", two characters of a hash of the whole host name (varied by `probe`), and up to three
// characters of its cleaned extension, e.g. "Long file name.txt" -> "LONGF~3A.TXT".
std::string DosAliasName(std::string_view hostName, unsigned probe);

// The name that the host entry `hostName` asks for at `probe`: its own name in upper case
// when it is an 8.3 name and `probe` is 0, otherwise an alias (probe 0 of a short name is
// its own name, so its aliases start at probe 1).
std::string DosWantedName(std::string_view hostName, unsigned probe);
