// Lexer and preprocessor of resource scripts.
#include "rc_lexer.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "rc_expr.h"

namespace {

constexpr size_t kMaxIncludeDepth = 16;
constexpr int kMaxMacroDepth = 32;
constexpr size_t kMaxScriptSize = 16u << 20;

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

// Words also take the characters of bare file names (art\startup.bmp).
bool IsWordChar(const RcSource& s, size_t at) {
  char c = s.text[at];
  if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '\\') return true;
  if (c == '/') {
    char next = at + 1 < s.text.size() ? s.text[at + 1] : '\0';
    return next != '/' && next != '*';
  }
  return false;
}

std::string DirOf(const std::string& path) {
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? "." : (cut == 0 ? "/" : path.substr(0, cut));
}

RcSource& Top(RcLexer& lx) { return *lx.sources.back(); }

bool Skipping(const RcSource& s) {
  for (int c : s.conditions)
    if (c != 1) return true;
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Skips blanks and comments; stops at a line end when `stopAtLine`.
void SkipSpace(RcLexer& lx, RcSource& s, bool stopAtLine) {
  while (s.at < s.text.size()) {
    char c = s.text[s.at];
    if (c == '\n') {
      if (stopAtLine) return;
      ++s.line;
      ++s.at;
    } else if (c == '\\' && s.at + 1 < s.text.size() && s.text[s.at + 1] == '\n' && stopAtLine) {
      s.at += 2;  // a continued directive line
      ++s.line;
    } else if (std::isspace(static_cast<unsigned char>(c)) || c == '\x1a') {
      ++s.at;
    } else if (c == '/' && s.at + 1 < s.text.size() && s.text[s.at + 1] == '/') {
      while (s.at < s.text.size() && s.text[s.at] != '\n') ++s.at;
    } else if (c == '/' && s.at + 1 < s.text.size() && s.text[s.at + 1] == '*') {
      size_t end = s.text.find("*/", s.at + 2);
      if (end == std::string::npos) {
        RcFail(lx, "comment not closed");
        s.at = s.text.size();
        return;
      }
      for (size_t i = s.at; i < end; ++i)
        if (s.text[i] == '\n') ++s.line;
      s.at = end + 2;
    } else {
      return;
    }
  }
}

// Reads one token at s.at (after SkipSpace). Strings decode their escapes.
RcToken LexToken(RcLexer& lx, RcSource& s) {
  RcToken t;
  const std::string& x = s.text;
  char c = x[s.at];
  if (IsWordStart(c)) {
    size_t start = s.at;
    while (s.at < x.size() && IsWordChar(s, s.at)) ++s.at;
    t.kind = RcTokenKind::Word;
    t.text = x.substr(start, s.at - start);
    return t;
  }
  if (std::isdigit(static_cast<unsigned char>(c))) {
    size_t start = s.at;
    uint64_t v = 0;
    bool overflow = false;
    if (c == '0' && s.at + 1 < x.size() && (x[s.at + 1] == 'x' || x[s.at + 1] == 'X')) {
      s.at += 2;
      if (s.at >= x.size() || HexDigit(x[s.at]) < 0) {
        RcFail(lx, "hexadecimal digits expected after 0x");
        return t;
      }
      while (s.at < x.size() && HexDigit(x[s.at]) >= 0) {
        v = v * 16 + static_cast<uint64_t>(HexDigit(x[s.at++]));
        overflow = overflow || v > 0xFFFFFFFFu;
      }
    } else {
      while (s.at < x.size() && std::isdigit(static_cast<unsigned char>(x[s.at]))) {
        v = v * 10 + static_cast<uint64_t>(x[s.at++] - '0');
        overflow = overflow || v > 0xFFFFFFFFu;
      }
    }
    while (s.at < x.size() && (x[s.at] == 'L' || x[s.at] == 'l' || x[s.at] == 'U' || x[s.at] == 'u')) {
      if (x[s.at] == 'L' || x[s.at] == 'l') t.isLong = true;
      ++s.at;
    }
    if (s.at < x.size() && IsWordChar(s, s.at)) {
      while (s.at < x.size() && IsWordChar(s, s.at)) ++s.at;
      RcFail(lx, "malformed number '" + x.substr(start, s.at - start) + "'");
      return t;
    }
    if (overflow) {
      RcFail(lx, "number " + x.substr(start, s.at - start) + " does not fit in 32 bits");
      return t;
    }
    t.kind = RcTokenKind::Number;
    t.value = static_cast<uint32_t>(v);
    t.text = x.substr(start, s.at - start);
    return t;
  }
  if (c == '"') {
    ++s.at;
    for (;;) {
      if (s.at >= x.size() || x[s.at] == '\n') {
        RcFail(lx, "string not closed on its line");
        return RcToken{};
      }
      char d = x[s.at++];
      if (d == '"') {
        if (s.at < x.size() && x[s.at] == '"') {  // "" stands for one quote
          t.text.push_back('"');
          ++s.at;
          continue;
        }
        break;
      }
      if (d != '\\' || s.at >= x.size()) {
        t.text.push_back(d);
        continue;
      }
      char e = x[s.at++];
      switch (e) {
        case 'n':
          t.text.push_back('\n');
          break;
        case 't':
          t.text.push_back('\t');
          break;
        case 'r':
          t.text.push_back('\r');
          break;
        case 'a':
          t.text.push_back('\a');
          break;
        case 'b':
          t.text.push_back('\b');
          break;
        case 'f':
          t.text.push_back('\f');
          break;
        case 'v':
          t.text.push_back('\v');
          break;
        case '\\':
          t.text.push_back('\\');
          break;
        case '"':
          t.text.push_back('"');
          break;
        case '\'':
          t.text.push_back('\'');
          break;
        case 'x':
        case 'X': {
          int v = 0, n = 0;
          while (n < 2 && s.at < x.size() && HexDigit(x[s.at]) >= 0) v = v * 16 + HexDigit(x[s.at++]), ++n;
          if (n == 0) {
            RcFail(lx, "hexadecimal digits expected after \\x");
            return RcToken{};
          }
          t.text.push_back(static_cast<char>(v));
          break;
        }
        case '\n':
          RcFail(lx, "string not closed on its line");
          return RcToken{};
        default:
          if (e >= '0' && e <= '7') {
            int v = e - '0', n = 1;
            while (n < 3 && s.at < x.size() && x[s.at] >= '0' && x[s.at] <= '7') v = v * 8 + (x[s.at++] - '0'), ++n;
            if (v > 0xFF) {
              RcFail(lx, "octal escape out of range");
              return RcToken{};
            }
            t.text.push_back(static_cast<char>(v));
          } else {  // an unknown escape stays as written
            t.text.push_back('\\');
            t.text.push_back(e);
          }
      }
    }
    t.kind = RcTokenKind::String;
    return t;
  }
  static const char* const kTwoCharPuncts[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
  for (const char* p : kTwoCharPuncts)
    if (x.compare(s.at, 2, p) == 0) {
      s.at += 2;
      t.kind = RcTokenKind::Punct;
      t.text = p;
      return t;
    }
  if (std::string("(),|&^+-*/%~!<>{}=").find(c) != std::string::npos) {
    ++s.at;
    t.kind = RcTokenKind::Punct;
    t.text = std::string(1, c);
    return t;
  }
  ++s.at;
  char shown[8];
  std::snprintf(shown, sizeof shown, std::isprint(static_cast<unsigned char>(c)) ? "%c" : "\\x%02X",
                static_cast<unsigned char>(c));
  RcFail(lx, std::string("unexpected character '") + shown + "'");
  return RcToken{};
}

// The tokens of the rest of the directive line.
std::vector<RcToken> LineTokens(RcLexer& lx, RcSource& s) {
  std::vector<RcToken> tokens;
  for (;;) {
    SkipSpace(lx, s, true);
    if (RcFailed(lx) || s.at >= s.text.size() || s.text[s.at] == '\n') return tokens;
    RcToken t = LexToken(lx, s);
    if (RcFailed(lx)) return tokens;
    tokens.push_back(t);
  }
}

void SkipRestOfLine(RcSource& s) {
  while (s.at < s.text.size() && s.text[s.at] != '\n') {
    if (s.text[s.at] == '\\' && s.at + 1 < s.text.size() && s.text[s.at + 1] == '\n') {
      ++s.line;
      ++s.at;
    }
    ++s.at;
  }
}

// Replaces macros in a directive's tokens (after `defined` was resolved).
std::vector<RcToken> ExpandLine(RcLexer& lx, const std::vector<RcToken>& in, int depth = 0) {
  std::vector<RcToken> out;
  for (const RcToken& t : in) {
    auto m = t.kind == RcTokenKind::Word ? lx.macros.find(t.text) : lx.macros.end();
    if (m == lx.macros.end()) {
      out.push_back(t);
    } else if (depth >= kMaxMacroDepth) {
      RcFail(lx, "macro '" + t.text + "' expands without end");
      return out;
    } else {
      std::vector<RcToken> sub = ExpandLine(lx, m->second, depth + 1);
      out.insert(out.end(), sub.begin(), sub.end());
    }
  }
  return out;
}

bool EvaluateCondition(RcLexer& lx, std::vector<RcToken> tokens) {
  std::vector<RcToken> resolved;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == RcTokenKind::Word && tokens[i].text == "defined") {
      bool paren = i + 1 < tokens.size() && tokens[i + 1].text == "(";
      size_t nameAt = i + (paren ? 2 : 1);
      if (nameAt >= tokens.size() || tokens[nameAt].kind != RcTokenKind::Word ||
          (paren && (nameAt + 1 >= tokens.size() || tokens[nameAt + 1].text != ")"))) {
        RcFail(lx, "malformed 'defined'");
        return false;
      }
      RcToken n;
      n.kind = RcTokenKind::Number;
      n.value = lx.macros.count(tokens[nameAt].text) ? 1 : 0;
      resolved.push_back(n);
      i = nameAt + (paren ? 1 : 0);
    } else {
      resolved.push_back(tokens[i]);
    }
  }
  std::vector<RcToken> expanded = ExpandLine(lx, resolved);
  if (RcFailed(lx)) return false;
  RcExprInput in;
  in.list = &expanded;
  in.unknownIsZero = true;
  RcValue v;
  std::string error;
  if (!RcEvaluate(in, v, error) || in.at != expanded.size()) {
    RcFail(lx, error.empty() ? "malformed #if condition" : error);
    return false;
  }
  return v.value != 0;
}

bool PushFile(RcLexer& lx, const std::string& path, bool headerOnly) {
  std::string text;
  if (!RcReadFile(path, text, kMaxScriptSize)) return false;
  auto s = std::make_unique<RcSource>();
  s->path = path;
  s->dir = DirOf(path);
  s->text = std::move(text);
  s->headerOnly = headerOnly;
  lx.sources.push_back(std::move(s));
  if (lx.dependencies) lx.dependencies->push_back(path);
  return true;
}

bool EndsWithHeader(const std::string& name) {
  return name.size() > 2 &&
         (name.compare(name.size() - 2, 2, ".h") == 0 || name.compare(name.size() - 2, 2, ".H") == 0);
}

void Include(RcLexer& lx, RcSource& s, const std::vector<RcToken>& tokens) {
  std::string name;
  if (tokens.size() == 1 && tokens[0].kind == RcTokenKind::String) {
    name = tokens[0].text;
  } else if (!tokens.empty() && tokens.front().text == "<" && tokens.back().text == ">") {
    for (size_t i = 1; i + 1 < tokens.size(); ++i) name += tokens[i].text;
  } else {
    RcFail(lx, "#include needs a file name in quotes");
    return;
  }
  for (char& c : name)
    if (c == '\\') c = '/';
  if (lx.sources.size() >= kMaxIncludeDepth) {
    RcFail(lx, "#include nested too deeply");
    return;
  }
  std::vector<std::string> candidates;
  if (!name.empty() && name[0] == '/') {
    candidates.push_back(name);
  } else {
    candidates.push_back(s.dir + "/" + name);
    for (const std::string& dir : lx.options.includeDirs) candidates.push_back(dir + "/" + name);
  }
  for (const std::string& candidate : candidates)
    if (PushFile(lx, candidate, EndsWithHeader(name))) return;
  RcFail(lx, "cannot open include file '" + name + "'");
}

void Directive(RcLexer& lx, RcSource& s) {
  ++s.at;  // '#'
  SkipSpace(lx, s, true);
  size_t start = s.at;
  while (s.at < s.text.size() && std::isalpha(static_cast<unsigned char>(s.text[s.at]))) ++s.at;
  std::string name = s.text.substr(start, s.at - start);
  bool skipping = Skipping(s);
  if (name == "if" || name == "ifdef" || name == "ifndef") {
    s.conditionLines.push_back(s.line);
    if (skipping) {
      SkipRestOfLine(s);
      s.conditions.push_back(2);
      return;
    }
    std::vector<RcToken> tokens = LineTokens(lx, s);
    bool taken;
    if (name == "if") {
      taken = EvaluateCondition(lx, tokens);
    } else {
      if (tokens.size() != 1 || tokens[0].kind != RcTokenKind::Word) {
        RcFail(lx, "#" + name + " needs one name");
        return;
      }
      taken = lx.macros.count(tokens[0].text) == (name == "ifdef" ? 1u : 0u);
    }
    s.conditions.push_back(taken ? 1 : 0);
    return;
  }
  if (name == "elif" || name == "else" || name == "endif") {
    if (s.conditions.empty()) {
      RcFail(lx, "#" + name + " without #if");
      return;
    }
    int& state = s.conditions.back();
    if (name == "endif") {
      SkipRestOfLine(s);
      s.conditions.pop_back();
      s.conditionLines.pop_back();
      return;
    }
    bool outerSkipping = false;
    for (size_t i = 0; i + 1 < s.conditions.size(); ++i) outerSkipping |= s.conditions[i] != 1;
    if (name == "else") {
      SkipRestOfLine(s);
      state = (state == 0 && !outerSkipping) ? 1 : 2;
      return;
    }
    if (state == 0 && !outerSkipping) {
      std::vector<RcToken> tokens = LineTokens(lx, s);
      state = EvaluateCondition(lx, tokens) ? 1 : 0;
    } else {
      SkipRestOfLine(s);
      state = 2;
    }
    return;
  }
  if (skipping) {
    SkipRestOfLine(s);
    return;
  }
  if (name == "define") {
    SkipSpace(lx, s, true);
    if (s.at >= s.text.size() || !IsWordStart(s.text[s.at])) {
      RcFail(lx, "#define needs a name");
      return;
    }
    size_t nameStart = s.at;
    while (s.at < s.text.size() && (std::isalnum(static_cast<unsigned char>(s.text[s.at])) || s.text[s.at] == '_'))
      ++s.at;
    std::string macro = s.text.substr(nameStart, s.at - nameStart);
    if (s.at < s.text.size() && s.text[s.at] == '(') {  // function-like: of no use here
      SkipRestOfLine(s);
      return;
    }
    // In a header, a definition this lexer cannot read is left out rather than fatal.
    std::string before = lx.error;
    std::vector<RcToken> body = LineTokens(lx, s);
    if (RcFailed(lx) && s.headerOnly && before.empty()) {
      lx.error.clear();
      lx.errorPlace.clear();
      SkipRestOfLine(s);
      return;
    }
    lx.macros[macro] = body;
    return;
  }
  if (name == "undef") {
    std::vector<RcToken> tokens = LineTokens(lx, s);
    if (tokens.size() != 1 || tokens[0].kind != RcTokenKind::Word) {
      RcFail(lx, "#undef needs one name");
      return;
    }
    lx.macros.erase(tokens[0].text);
    return;
  }
  if (name == "include") {
    std::vector<RcToken> tokens = LineTokens(lx, s);
    if (!RcFailed(lx)) Include(lx, s, tokens);
    return;
  }
  if (name == "pragma" || name.empty()) {
    SkipRestOfLine(s);
    return;
  }
  if (name == "error") {
    size_t from = s.at;
    SkipRestOfLine(s);
    RcFail(lx, "#error" + s.text.substr(from, s.at - from));
    return;
  }
  if (s.headerOnly) {  // other C preprocessor lines of a header do not concern scripts
    SkipRestOfLine(s);
    return;
  }
  RcFail(lx, "unknown directive #" + name);
}

bool AtLineStart(const RcSource& s) {
  for (size_t i = s.at; i > 0; --i) {
    char c = s.text[i - 1];
    if (c == '\n') return true;
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

RcToken Produce(RcLexer& lx) {
  for (;;) {
    if (RcFailed(lx)) return RcToken{};
    if (!lx.pending.empty()) {
      RcToken t = lx.pending.back();
      lx.pending.pop_back();
      if (t.kind == RcTokenKind::Word) {
        auto m = lx.macros.find(t.text);
        if (m != lx.macros.end()) {
          if (t.depth >= kMaxMacroDepth) {
            RcFail(lx, "macro '" + t.text + "' expands without end");
            return RcToken{};
          }
          for (auto it = m->second.rbegin(); it != m->second.rend(); ++it) {
            RcToken sub = *it;
            sub.depth = t.depth + 1;
            sub.file = t.file;
            sub.line = t.line;
            lx.pending.push_back(sub);
          }
          continue;
        }
      }
      return t;
    }
    if (lx.sources.empty()) return RcToken{};
    RcSource& s = Top(lx);
    SkipSpace(lx, s, false);
    if (RcFailed(lx)) return RcToken{};
    if (s.at >= s.text.size()) {
      if (!s.conditions.empty()) {
        RcToken open;
        open.file = s.path;
        open.line = s.conditionLines.back();
        RcFailAt(lx, open, "#if without #endif");
        return RcToken{};
      }
      lx.sources.pop_back();
      continue;
    }
    lx.lastPath = s.path;
    lx.lastLine = s.line;
    if (s.text[s.at] == '#' && AtLineStart(s)) {
      Directive(lx, s);
      continue;
    }
    if (Skipping(s) || s.headerOnly) {
      SkipRestOfLine(s);
      continue;
    }
    int line = s.line;
    RcToken t = LexToken(lx, s);
    if (RcFailed(lx)) return RcToken{};
    t.file = s.path;
    t.line = line;
    lx.pending.push_back(t);  // through the macro check above
  }
}

}  // namespace

bool RcReadFile(const std::string& path, std::string& out, size_t limit) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > limit) return false;
  file.seekg(0);
  out.assign(static_cast<size_t>(size), '\0');
  file.read(out.data(), size);
  return file.gcount() == size;
}

void RcLexerStart(RcLexer& lx, const std::string& path, const std::string& text) {
  auto s = std::make_unique<RcSource>();
  s->path = path;
  s->dir = DirOf(path);
  s->text = text;
  lx.sources.push_back(std::move(s));
  lx.lastPath = path;
  lx.lastLine = 1;
  for (const auto& [name, value] : lx.options.defines) {
    RcSource scratch;
    scratch.text = value.empty() ? "1" : value;
    std::vector<RcToken> body = LineTokens(lx, scratch);
    lx.macros[name] = body;
  }
}

const RcToken& RcPeek(RcLexer& lx) {
  if (!lx.havePeek) {
    lx.peeked = Produce(lx);
    lx.havePeek = true;
  }
  return lx.peeked;
}

RcToken RcNext(RcLexer& lx) {
  RcPeek(lx);
  lx.havePeek = false;
  return lx.peeked;
}

void RcFail(RcLexer& lx, const std::string& message) {
  if (!lx.error.empty()) return;
  lx.error = message;
  if (!lx.sources.empty()) {
    lx.errorPlace = Top(lx).path + ":" + std::to_string(Top(lx).line);
  } else {
    lx.errorPlace = RcPlace(lx);
  }
}

void RcFailAt(RcLexer& lx, const RcToken& token, const std::string& message) {
  if (!lx.error.empty()) return;
  lx.error = message;
  lx.errorPlace = token.file.empty() ? RcPlace(lx) : token.file + ":" + std::to_string(token.line);
}

bool RcFailed(const RcLexer& lx) { return !lx.error.empty(); }

std::string RcPlace(const RcLexer& lx) { return lx.lastPath + ":" + std::to_string(lx.lastLine); }

std::string RcCurrentDir(const RcLexer& lx) {
  size_t cut = lx.lastPath.find_last_of('/');
  return cut == std::string::npos ? "." : (cut == 0 ? "/" : lx.lastPath.substr(0, cut));
}
