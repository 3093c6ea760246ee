// A settings file in the Windows profile form, held as its lines so that a rewrite keeps
// comments, blank and unknown lines exactly as they were.
//
//   [Section]        section names and keys are matched without regard to case (ASCII)
//   key = value      blanks around key and value are not part of them; the first '='
//                    ends the key
//   ; comment        kept, never read as a key
//
// Sections of the same name (a file edited by hand may repeat one) act as one section: a
// key is found in the first of them that holds it, the key list covers them all, and a
// delete removes the key (or the section) from every one of them.
//
// Lines that are none of the above are "problems": kept on rewrite, never read. A header
// without its ']' is one, yet still starts a section of that name (best effort), so that
// its keys are not taken for keys of the section before it.
//
// Used by the profile functions and by the platform's own machine.ini.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct IniDocument {
  std::vector<std::string> lines;  // without line ends
  bool utf8Mark = false;           // the text began with a UTF-8 byte order mark (kept)
};

// A line that is neither a section, a key, a comment nor blank: reported, kept, ignored.
struct IniProblem {
  int line;  // 1-based
  std::string text;
};

// Reads `hostPath`; false (and an empty document) when it cannot be read.
bool IniLoadFile(const std::string& hostPath, IniDocument& document);
// Lines end at LF; a CR before the LF is not part of the line. A last line without its
// line end is a line like any other.
void IniParseText(std::string_view text, IniDocument& document);
// Writes beside the file, then replaces it, so that a failed write never leaves a
// truncated file behind. False when the file could not be written.
bool IniSaveFile(const std::string& hostPath, const IniDocument& document);
// The file's text: every line ended by CR LF.
std::string IniText(const IniDocument& document);

// The value as it stands in the file (trimmed, quotes kept).
bool IniGetValue(const IniDocument& document, std::string_view section, std::string_view key, std::string& value);
// Names in file order, each once (the first spelling); empty names are left out.
std::vector<std::string> IniSectionNames(const IniDocument& document);
std::vector<std::string> IniKeyNames(const IniDocument& document, std::string_view section);

// Sets the key where it is found, else adds it after the last entry of the section (before
// the comments and blanks that end it), else adds the section at the end. `value` is
// written as given.
void IniSetValue(IniDocument& document, std::string_view section, std::string_view key, std::string_view value);
// True when something was removed.
bool IniDeleteKey(IniDocument& document, std::string_view section, std::string_view key);
// Removes the header, its entries and the comments among them, and the blank lines after
// them. A block of comments at the section's end stays: it introduces what follows.
bool IniDeleteSection(IniDocument& document, std::string_view section);

std::vector<IniProblem> IniProblems(const IniDocument& document);

// The document's entries looked up by name, built in one pass, for files that are read
// many times between changes. Same answers as IniGetValue, IniSectionNames, IniKeyNames.
struct IniIndex {
  std::vector<std::string> sectionNames;
  std::unordered_map<std::string, std::vector<std::string>> keyNames;  // by folded section
  std::unordered_map<std::string, std::string> values;                 // folded section, NUL, folded key
};
IniIndex IniBuildIndex(const IniDocument& document);
bool IniIndexValue(const IniIndex& index, std::string_view section, std::string_view key, std::string& value);
// The section's key names; empty when the section is missing.
const std::vector<std::string>& IniIndexKeys(const IniIndex& index, std::string_view section);

// Comparison of section and key names: ASCII letters without regard to case.
bool IniSameName(std::string_view a, std::string_view b);
// Blanks (space, tab) and stray CRs off both ends.
std::string_view IniTrim(std::string_view text);
