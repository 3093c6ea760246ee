// Tokens of resource scripts with the preprocessor folded in: #define (object-like),
// #undef, #include, #if/#ifdef/#ifndef/#elif/#else/#endif, // and /* */ comments. Included
// files named *.h contribute only their directives, so C headers of constants can be used.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rc_compile.h"

enum class RcTokenKind { End, Word, Number, String, Punct };

struct RcToken {
  RcTokenKind kind = RcTokenKind::End;
  std::string text;     // a word as written, a string's decoded bytes, the punctuation
  uint32_t value = 0;   // a number's value
  bool isLong = false;  // the number had an L suffix
  int depth = 0;        // macro expansion depth that produced it
  std::string file;     // where it was written (for a macro's tokens: where it was used)
  int line = 0;
};

struct RcSource {
  std::string path;
  std::string dir;
  std::string text;
  size_t at = 0;
  int line = 1;
  bool headerOnly = false;          // a .h file: only directives count
  std::vector<int> conditions;      // per open #if: 1 taking, 0 skipping, 2 already taken
  std::vector<int> conditionLines;  // where each open #if stands
};

struct RcLexer {
  RcOptions options;
  std::vector<std::unique_ptr<RcSource>> sources;  // include stack
  std::map<std::string, std::vector<RcToken>> macros;
  std::vector<RcToken> pending;  // expansions, next token last
  bool havePeek = false;
  RcToken peeked;
  std::string error;
  std::string errorPlace;  // file:line where the first error arose
  std::vector<std::string>* dependencies = nullptr;
  std::string lastPath;
  int lastLine = 0;
};

// Starts lexing `text` as the file `path`.
void RcLexerStart(RcLexer& lexer, const std::string& path, const std::string& text);

const RcToken& RcPeek(RcLexer& lexer);
RcToken RcNext(RcLexer& lexer);

// Records the first error at the current place; later ones are ignored.
void RcFail(RcLexer& lexer, const std::string& message);
bool RcFailed(const RcLexer& lexer);

// Records the first error at the place of `token` (the end of input for the End token).
void RcFailAt(RcLexer& lexer, const RcToken& token, const std::string& message);

// "file:line" of the token last returned.
std::string RcPlace(const RcLexer& lexer);

// The directory of the file being read (pictures are found from there).
std::string RcCurrentDir(const RcLexer& lexer);

// Reads a whole file; false when it cannot be read or is larger than `limit` bytes.
bool RcReadFile(const std::string& path, std::string& out, size_t limit);

// Built-in constants (window, dialog and control styles, dialog answers) by name.
bool RcBuiltinConstant(const std::string& name, uint32_t& value);
