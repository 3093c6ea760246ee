// The statements of resource scripts: STRINGTABLE, BITMAP, ICON, CURSOR, FONT, DIALOG,
// RCDATA and user-defined types. The first error ends the compilation.
#include <algorithm>
#include <cctype>
#include <map>

#include "kernel/resource_dialog.h"
#include "rc_compile.h"
#include "rc_expr.h"
#include "rc_lexer.h"
#include "rc_pictures.h"

namespace {

constexpr uint16_t kTypeCursor = 1, kTypeBitmap = 2, kTypeIcon = 3, kTypeDialog = 5, kTypeString = 6, kTypeFont = 8,
                   kTypeRcData = 10, kTypeGroupCursor = 12, kTypeGroupIcon = 14;
constexpr size_t kMaxStringLength = 255;  // a length byte leads each string
constexpr size_t kStringsPerBlock = 16;
constexpr size_t kMaxPictureFile = 64u << 20;

constexpr uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000,
                   WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000;
constexpr uint32_t kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;

const char* const kLoadOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                    "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
const char* const kUnsupportedTypes[] = {"MENU",     "MENUEX",       "ACCELERATORS", "VERSIONINFO",
                                         "DIALOGEX", "MESSAGETABLE", "FONTDIR",      "LANGUAGE"};

// A control statement: its class, default style, and whether it has a text first.
struct ControlKind {
  const char* keyword;
  uint8_t classAtom;
  uint32_t style;
  bool hasText;
};
constexpr ControlKind kControls[] = {
    {"LTEXT", kDialogClassStatic, 0x00 | WS_GROUP, true},
    {"RTEXT", kDialogClassStatic, 0x02 | WS_GROUP, true},
    {"CTEXT", kDialogClassStatic, 0x01 | WS_GROUP, true},
    {"PUSHBUTTON", kDialogClassButton, 0x00 | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", kDialogClassButton, 0x01 | WS_TABSTOP, true},
    {"CHECKBOX", kDialogClassButton, 0x02 | WS_TABSTOP, true},
    {"AUTOCHECKBOX", kDialogClassButton, 0x03 | WS_TABSTOP, true},
    {"RADIOBUTTON", kDialogClassButton, 0x04 | WS_TABSTOP, true},
    {"STATE3", kDialogClassButton, 0x05 | WS_TABSTOP, true},
    {"AUTO3STATE", kDialogClassButton, 0x06 | WS_TABSTOP, true},
    {"GROUPBOX", kDialogClassButton, 0x07, true},
    {"AUTORADIOBUTTON", kDialogClassButton, 0x09 | WS_TABSTOP, true},
    {"EDITTEXT", kDialogClassEdit, 0x00 | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", kDialogClassListBox, 0x01 | WS_BORDER, false},
    {"COMBOBOX", kDialogClassComboBox, 0x01 | WS_TABSTOP, false},
    {"SCROLLBAR", kDialogClassScrollBar, 0x00, false},
};
constexpr uint32_t kIconControlStyle = 0x03;  // SS_ICON

struct Parser {
  RcLexer lx;
  RcResult* result = nullptr;
  std::map<uint16_t, std::string> strings;
  std::map<uint16_t, std::string> stringPlaces;
  uint16_t nextIconId = 1;
  uint16_t nextCursorId = 1;
};

bool IsWord(const RcToken& t, const char* word) {
  if (t.kind != RcTokenKind::Word) return false;
  std::string upper = t.text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == word;
}

bool IsPunct(const RcToken& t, const char* p) { return t.kind == RcTokenKind::Punct && t.text == p; }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Shown(const RcToken& t) {
  switch (t.kind) {
    case RcTokenKind::End:
      return "end of input";
    case RcTokenKind::String:
      return "string \"" + t.text.substr(0, 20) + "\"";
    default:
      return "'" + t.text + "'";
  }
}

bool Fail(Parser& p, const RcToken& at, const std::string& message) {
  RcFailAt(p.lx, at, message);
  return false;
}

bool Expect(Parser& p, const char* punct) {
  RcToken t = RcNext(p.lx);
  if (IsPunct(t, punct)) return true;
  return Fail(p, t, std::string("'") + punct + "' expected, found " + Shown(t));
}

bool Begin(Parser& p) {
  RcToken t = RcNext(p.lx);
  if (IsWord(t, "BEGIN") || IsPunct(t, "{")) return true;
  return Fail(p, t, "BEGIN expected, found " + Shown(t));
}

bool AtEnd(Parser& p) {
  const RcToken& t = RcPeek(p.lx);
  return IsWord(t, "END") || IsPunct(t, "}");
}

void SkipComma(Parser& p) {
  if (IsPunct(RcPeek(p.lx), ",")) RcNext(p.lx);
}

bool Value(Parser& p, RcValue& v) {
  RcExprInput in;
  in.lexer = &p.lx;
  std::string error;
  return RcEvaluate(in, v, error);
}

// A number in [low, high]; `what` names it in errors.
bool Number(Parser& p, int64_t low, int64_t high, const char* what, int64_t& out) {
  RcToken at = RcPeek(p.lx);
  RcValue v;
  if (!Value(p, v)) return false;
  if (v.value < low || v.value > high)
    return Fail(p, at, std::string(what) + " " + std::to_string(v.value) + " out of range");
  out = v.value;
  return true;
}

bool Coordinate(Parser& p, int16_t& out) {
  int64_t v;
  if (!Number(p, -32768, 32767, "coordinate", v)) return false;
  out = static_cast<int16_t>(v);
  return true;
}

bool ControlId(Parser& p, uint16_t& out) {
  int64_t v;
  if (!Number(p, -32768, 65535, "control id", v)) return false;
  out = static_cast<uint16_t>(v);
  return true;
}

// Style terms joined by '|'; "NOT term" takes the bits away, from the default too.
bool Style(Parser& p, uint32_t& style) {
  uint32_t set = 0, cleared = 0;
  for (;;) {
    bool negate = IsWord(RcPeek(p.lx), "NOT");
    if (negate) RcNext(p.lx);
    RcExprInput in;
    in.lexer = &p.lx;
    RcValue v;
    std::string error;
    if (!RcEvaluate(in, v, error, kPrecBitXor)) return false;
    (negate ? cleared : set) |= static_cast<uint32_t>(v.value);
    if (!IsPunct(RcPeek(p.lx), "|")) break;
    RcNext(p.lx);
  }
  style = (style | set) & ~cleared;
  return true;
}

bool Text(Parser& p, std::string& out, const char* what) {
  RcToken t = RcNext(p.lx);
  if (t.kind != RcTokenKind::String) return Fail(p, t, std::string(what) + " expected, found " + Shown(t));
  out = t.text;
  return true;
}

void SkipLoadOptions(Parser& p) {
  for (;;) {
    const RcToken& t = RcPeek(p.lx);
    bool option = false;
    for (const char* o : kLoadOptions) option = option || IsWord(t, o);
    if (!option) return;
    RcNext(p.lx);
  }
}

bool AddResource(Parser& p, const RcToken& at, RcResource r) {
  for (const RcResource& e : p.result->resources)
    if (e.typeId == r.typeId && e.typeName == r.typeName && e.nameId == r.nameId && e.name == r.name)
      return Fail(p, at, "resource " + (r.name.empty() ? std::to_string(r.nameId) : r.name) + " defined twice");
  p.result->resources.push_back(std::move(r));
  return true;
}

// The file a statement names, read whole, found from the script that names it.
bool ReadNamedFile(Parser& p, std::string& bytes, std::string& shownName) {
  RcToken t = RcNext(p.lx);
  if (t.kind != RcTokenKind::String && t.kind != RcTokenKind::Word)
    return Fail(p, t, "file name expected, found " + Shown(t));
  std::string name = t.text;
  shownName = name;
  for (char& c : name)
    if (c == '\\') c = '/';
  std::string path = name;
  if (name.empty() || name[0] != '/') {
    size_t cut = t.file.find_last_of('/');
    std::string dir = cut == std::string::npos ? "." : t.file.substr(0, cut);
    path = dir + "/" + name;
  }
  if (!RcReadFile(path, bytes, kMaxPictureFile)) return Fail(p, t, "cannot read file '" + shownName + "'");
  p.result->dependencies.push_back(path);
  return true;
}

bool PictureResource(Parser& p, const RcToken& at, RcResource base, bool cursor) {
  std::string bytes, shown;
  if (!ReadNamedFile(p, bytes, shown)) return false;
  std::vector<RcPicture> pictures;
  std::string error;
  if (!RcPicturesFromFile(bytes, cursor, pictures, error)) return Fail(p, at, "'" + shown + "' " + error);
  std::vector<uint16_t> ids;
  uint16_t& next = cursor ? p.nextCursorId : p.nextIconId;
  for (RcPicture& picture : pictures) {
    if (next == 0) return Fail(p, at, "too many pictures");
    RcResource image;
    image.typeId = cursor ? kTypeCursor : kTypeIcon;
    image.nameId = next;
    image.data = picture.data;
    ids.push_back(next++);
    if (!AddResource(p, at, std::move(image))) return false;
  }
  base.typeId = cursor ? kTypeGroupCursor : kTypeGroupIcon;
  base.data = RcGroupDirectory(pictures, ids, cursor);
  return AddResource(p, at, std::move(base));
}

bool BitmapResource(Parser& p, const RcToken& at, RcResource r) {
  std::string bytes, shown, error;
  if (!ReadNamedFile(p, bytes, shown)) return false;
  if (!RcBitmapFromFile(bytes, r.data, error)) return Fail(p, at, "'" + shown + "' " + error);
  r.typeId = kTypeBitmap;
  return AddResource(p, at, std::move(r));
}

// BEGIN data END: numbers as 16-bit words (32-bit with L), strings as their bytes.
bool RawData(Parser& p, std::vector<uint8_t>& out) {
  if (!Begin(p)) return false;
  while (!AtEnd(p)) {
    const RcToken& t = RcPeek(p.lx);
    if (t.kind == RcTokenKind::End) return Fail(p, t, "END expected, found end of input");
    if (t.kind == RcTokenKind::String) {
      RcToken s = RcNext(p.lx);
      out.insert(out.end(), s.text.begin(), s.text.end());
    } else {
      RcValue v;
      if (!Value(p, v)) return false;
      uint32_t u = static_cast<uint32_t>(v.value);
      for (int i = 0; i < (v.isLong ? 4 : 2); ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    SkipComma(p);
  }
  RcNext(p.lx);
  return !RcFailed(p.lx);
}

bool StringTable(Parser& p) {
  SkipLoadOptions(p);
  if (!Begin(p)) return false;
  while (!AtEnd(p)) {
    RcToken at = RcPeek(p.lx);
    if (at.kind == RcTokenKind::End) return Fail(p, at, "END expected, found end of input");
    int64_t id;
    if (!Number(p, 0, 65535, "string id", id)) return false;
    SkipComma(p);
    std::string text;
    if (!Text(p, text, "string")) return false;
    if (text.size() > kMaxStringLength)
      return Fail(p, at, "string " + std::to_string(id) + " longer than 255 characters");
    uint16_t key = static_cast<uint16_t>(id);
    if (p.strings.count(key))
      return Fail(p, at, "string " + std::to_string(id) + " defined twice (first at " + p.stringPlaces[key] + ")");
    p.strings[key] = text;
    p.stringPlaces[key] = at.file + ":" + std::to_string(at.line);
  }
  RcNext(p.lx);
  return !RcFailed(p.lx);
}

bool ControlStatement(Parser& p, const RcToken& keyword, DialogItemTemplate& item) {
  uint32_t style = WS_CHILD | WS_VISIBLE;
  if (IsWord(keyword, "CONTROL")) {
    RcToken t = RcPeek(p.lx);
    if (t.kind == RcTokenKind::String) {
      item.text = RcNext(p.lx).text;
    } else {
      int64_t ordinal;
      if (!Number(p, 0, 65535, "control text id", ordinal)) return false;
      item.textIsOrdinal = true;
      item.textOrdinal = static_cast<uint16_t>(ordinal);
    }
    if (!Expect(p, ",") || !ControlId(p, item.id) || !Expect(p, ",")) return false;
    RcToken cls = RcNext(p.lx);
    if (cls.kind != RcTokenKind::String && cls.kind != RcTokenKind::Word)
      return Fail(p, cls, "control class expected, found " + Shown(cls));
    item.classAtom = DialogPredefinedClassAtom(cls.text);
    item.className = item.classAtom ? DialogPredefinedClassName(item.classAtom) : cls.text;
    if (item.className.empty() || (static_cast<uint8_t>(item.className[0]) & 0x80))
      return Fail(p, cls, "control class name '" + cls.text + "' cannot be stored");
    if (!Expect(p, ",") || !Style(p, style) || !Expect(p, ",")) return false;
    if (!Coordinate(p, item.x) || !Expect(p, ",") || !Coordinate(p, item.y) || !Expect(p, ",") ||
        !Coordinate(p, item.cx) || !Expect(p, ",") || !Coordinate(p, item.cy))
      return false;
    item.style = style;
    return true;
  }
  if (IsWord(keyword, "ICON")) {
    RcToken name = RcNext(p.lx);
    if (name.kind == RcTokenKind::Number) {
      item.textIsOrdinal = true;
      item.textOrdinal = static_cast<uint16_t>(name.value);
    } else if (name.kind == RcTokenKind::String || name.kind == RcTokenKind::Word) {
      item.text = name.kind == RcTokenKind::Word ? Upper(name.text) : name.text;
    } else {
      return Fail(p, name, "icon name expected, found " + Shown(name));
    }
    item.classAtom = kDialogClassStatic;
    item.className = DialogPredefinedClassName(kDialogClassStatic);
    style |= kIconControlStyle;
    if (!Expect(p, ",") || !ControlId(p, item.id) || !Expect(p, ",") || !Coordinate(p, item.x) || !Expect(p, ",") ||
        !Coordinate(p, item.y))
      return false;
    if (IsPunct(RcPeek(p.lx), ",")) {
      RcNext(p.lx);
      if (!Coordinate(p, item.cx) || !Expect(p, ",") || !Coordinate(p, item.cy)) return false;
      if (IsPunct(RcPeek(p.lx), ",")) {
        RcNext(p.lx);
        if (!Style(p, style)) return false;
      }
    }
    item.style = style;
    return true;
  }
  const ControlKind* kind = nullptr;
  for (const ControlKind& k : kControls)
    if (IsWord(keyword, k.keyword)) kind = &k;
  if (!kind) return Fail(p, keyword, "unknown control statement " + Shown(keyword));
  item.classAtom = kind->classAtom;
  item.className = DialogPredefinedClassName(kind->classAtom);
  style |= kind->style;
  if (kind->hasText && (!Text(p, item.text, "control text") || !Expect(p, ","))) return false;
  if (!ControlId(p, item.id) || !Expect(p, ",") || !Coordinate(p, item.x) || !Expect(p, ",") ||
      !Coordinate(p, item.y) || !Expect(p, ",") || !Coordinate(p, item.cx) || !Expect(p, ",") ||
      !Coordinate(p, item.cy))
    return false;
  if (IsPunct(RcPeek(p.lx), ",")) {
    RcNext(p.lx);
    if (!Style(p, style)) return false;
  }
  item.style = style;
  return true;
}

bool DialogResource(Parser& p, const RcToken& at, RcResource r) {
  SkipLoadOptions(p);
  DialogTemplate d;
  if (!Coordinate(p, d.x) || !Expect(p, ",") || !Coordinate(p, d.y) || !Expect(p, ",") || !Coordinate(p, d.cx) ||
      !Expect(p, ",") || !Coordinate(p, d.cy))
    return false;
  uint32_t style = kDefaultDialogStyle;
  bool hasCaption = false;
  for (;;) {
    RcToken t = RcPeek(p.lx);
    if (IsWord(t, "BEGIN") || IsPunct(t, "{")) break;
    RcNext(p.lx);
    if (IsWord(t, "STYLE")) {
      style = 0;
      if (!Style(p, style)) return false;
    } else if (IsWord(t, "CAPTION")) {
      if (!Text(p, d.caption, "caption text")) return false;
      hasCaption = true;
    } else if (IsWord(t, "FONT")) {
      int64_t size;
      if (!Number(p, 0, 65535, "font size", size) || !Expect(p, ",") || !Text(p, d.faceName, "font name")) return false;
      d.hasFont = true;
      d.pointSize = static_cast<uint16_t>(size);
    } else if (IsWord(t, "CLASS")) {
      RcToken c = RcNext(p.lx);
      if (c.kind != RcTokenKind::String && c.kind != RcTokenKind::Word)
        return Fail(p, c, "class name expected, found " + Shown(c));
      d.className = c.text;
    } else if (IsWord(t, "MENU")) {
      RcToken m = RcNext(p.lx);
      d.hasMenu = true;
      if (m.kind == RcTokenKind::Number) {
        d.menuIsOrdinal = true;
        d.menuOrdinal = static_cast<uint16_t>(m.value);
      } else if (m.kind == RcTokenKind::Word || m.kind == RcTokenKind::String) {
        d.menuName = Upper(m.text);
      } else {
        return Fail(p, m, "menu name expected, found " + Shown(m));
      }
    } else {
      return Fail(p, t, "dialog statement or BEGIN expected, found " + Shown(t));
    }
  }
  if (!Begin(p)) return false;
  while (!AtEnd(p)) {
    RcToken keyword = RcNext(p.lx);
    if (keyword.kind == RcTokenKind::End) return Fail(p, keyword, "END expected, found end of input");
    if (keyword.kind != RcTokenKind::Word)
      return Fail(p, keyword, "control statement expected, found " + Shown(keyword));
    DialogItemTemplate item;
    if (!ControlStatement(p, keyword, item)) return false;
    if (d.items.size() >= kDialogMaxItems) return Fail(p, keyword, "more than 255 controls in one dialog");
    d.items.push_back(std::move(item));
  }
  RcNext(p.lx);
  if (hasCaption) style |= WS_CAPTION;
  d.style = style;
  r.typeId = kTypeDialog;
  if (!DialogTemplateEncode(d, r.data)) return Fail(p, at, "dialog texts must not contain NUL characters");
  return AddResource(p, at, std::move(r));
}

bool Statement(Parser& p) {
  RcToken first = RcNext(p.lx);
  if (IsWord(first, "STRINGTABLE")) return StringTable(p);
  RcResource r;
  if (first.kind == RcTokenKind::Number) {
    if (first.value == 0 || first.value > 0xFFFF) return Fail(p, first, "resource id " + first.text + " out of range");
    r.nameId = static_cast<uint16_t>(first.value);
  } else if (first.kind == RcTokenKind::Word || first.kind == RcTokenKind::String) {
    if (first.text.empty()) return Fail(p, first, "empty resource name");
    r.name = Upper(first.text);
  } else {
    return Fail(p, first, "resource name expected, found " + Shown(first));
  }
  RcToken type = RcNext(p.lx);
  for (const char* u : kUnsupportedTypes)
    if (IsWord(type, u)) return Fail(p, type, std::string(u) + " resources are not supported");
  if (IsWord(type, "BITMAP")) return SkipLoadOptions(p), BitmapResource(p, first, std::move(r));
  if (IsWord(type, "ICON")) return SkipLoadOptions(p), PictureResource(p, first, std::move(r), false);
  if (IsWord(type, "CURSOR")) return SkipLoadOptions(p), PictureResource(p, first, std::move(r), true);
  if (IsWord(type, "DIALOG")) return DialogResource(p, first, std::move(r));
  if (IsWord(type, "RCDATA")) {
    SkipLoadOptions(p);
    r.typeId = kTypeRcData;
    if (!RawData(p, r.data)) return false;
    return AddResource(p, first, std::move(r));
  }
  if (IsWord(type, "FONT")) {
    r.typeId = kTypeFont;
  } else if (type.kind == RcTokenKind::Number) {
    if (type.value == 0 || type.value > 0xFFFF) return Fail(p, type, "resource type " + type.text + " out of range");
    r.typeId = static_cast<uint16_t>(type.value);
  } else if (type.kind == RcTokenKind::Word || type.kind == RcTokenKind::String) {
    r.typeName = Upper(type.text);
  } else {
    return Fail(p, type, "resource type expected after " + Shown(first) + ", found " + Shown(type));
  }
  SkipLoadOptions(p);
  const RcToken& next = RcPeek(p.lx);
  if (IsWord(next, "BEGIN") || IsPunct(next, "{")) {
    if (!RawData(p, r.data)) return false;
  } else {
    std::string bytes, shown;
    if (!ReadNamedFile(p, bytes, shown)) return false;
    r.data.assign(bytes.begin(), bytes.end());
  }
  return AddResource(p, first, std::move(r));
}

// Strings go out in blocks of 16 as the original kept them: block n holds 16(n-1)..16n-1.
void StringBlocks(Parser& p) {
  std::map<uint16_t, std::vector<uint8_t>> blocks;
  for (const auto& entry : p.strings) blocks[static_cast<uint16_t>(entry.first / kStringsPerBlock + 1)];
  for (auto& [block, bytes] : blocks) {
    for (size_t i = 0; i < kStringsPerBlock; ++i) {
      auto it = p.strings.find(static_cast<uint16_t>((block - 1) * kStringsPerBlock + i));
      if (it == p.strings.end()) {
        bytes.push_back(0);
      } else {
        bytes.push_back(static_cast<uint8_t>(it->second.size()));
        bytes.insert(bytes.end(), it->second.begin(), it->second.end());
      }
    }
    RcResource r;
    r.typeId = kTypeString;
    r.nameId = block;
    r.data = std::move(bytes);
    p.result->resources.push_back(std::move(r));
  }
}

}  // namespace

bool RcCompileText(const std::string& text, const std::string& path, const RcOptions& options, RcResult& result) {
  result = RcResult{};
  Parser p;
  p.result = &result;
  p.lx.options = options;
  p.lx.dependencies = &result.dependencies;
  RcLexerStart(p.lx, path, text);
  while (!RcFailed(p.lx) && RcPeek(p.lx).kind != RcTokenKind::End)
    if (!Statement(p)) break;
  if (RcFailed(p.lx)) {
    result.error = p.lx.errorPlace + ": error: " + p.lx.error;
    result.resources.clear();
    return false;
  }
  StringBlocks(p);
  return true;
}

bool RcCompileFile(const std::string& path, const RcOptions& options, RcResult& result) {
  std::string text;
  if (!RcReadFile(path, text, 16u << 20)) {
    result = RcResult{};
    result.error = path + ": error: cannot read the script";
    return false;
  }
  bool ok = RcCompileText(text, path, options, result);
  result.dependencies.insert(result.dependencies.begin(), path);
  return ok;
}
