// Classic dialog template parser and encoder (layout in resource_dialog.h).
#include "kernel/resource_dialog.h"

#include <array>
#include <cctype>

namespace {

constexpr std::array<const char*, 6> kPredefinedClassNames = {"BUTTON",  "EDIT",      "STATIC",
                                                              "LISTBOX", "SCROLLBAR", "COMBOBOX"};

struct DialogReader {
  std::span<const uint8_t> bytes;
  size_t at = 0;

  bool U8(uint8_t& v) {
    if (at + 1 > bytes.size()) return false;
    v = bytes[at++];
    return true;
  }
  bool U16(uint16_t& v) {
    if (at + 2 > bytes.size()) return false;
    v = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
    at += 2;
    return true;
  }
  bool I16(int16_t& v) {
    uint16_t u;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t lo, hi;
    if (!U16(lo) || !U16(hi)) return false;
    v = static_cast<uint32_t>(lo) | static_cast<uint32_t>(hi) << 16;
    return true;
  }
  bool Text(std::string& s) {
    s.clear();
    while (at < bytes.size()) {
      char c = static_cast<char>(bytes[at++]);
      if (c == '\0') return true;
      s.push_back(c);
    }
    return false;
  }
  bool Peek(uint8_t& v) const {
    if (at >= bytes.size()) return false;
    v = bytes[at];
    return true;
  }
};

struct DialogWriter {
  std::vector<uint8_t>& out;
  void U8(uint8_t v) { out.push_back(v); }
  void U16(uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Text(const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
  }
};

bool HasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

bool ParseItem(DialogReader& r, DialogItemTemplate& item) {
  if (!r.I16(item.x) || !r.I16(item.y) || !r.I16(item.cx) || !r.I16(item.cy)) return false;
  if (!r.U16(item.id) || !r.U32(item.style)) return false;
  uint8_t first;
  if (!r.Peek(first)) return false;
  if (first & 0x80) {
    r.at++;
    const char* name = DialogPredefinedClassName(first);
    if (!name) return false;
    item.classAtom = first;
    item.className = name;
  } else if (!r.Text(item.className)) {
    return false;
  }
  if (!r.Peek(first)) return false;
  if (first == kDialogNameOrdinal) {
    r.at++;
    item.textIsOrdinal = true;
    if (!r.U16(item.textOrdinal)) return false;
  } else if (!r.Text(item.text)) {
    return false;
  }
  uint8_t extra;
  if (!r.U8(extra)) return false;
  if (r.at + extra > r.bytes.size()) return false;
  item.creationData.assign(r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                           r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at + extra));
  r.at += extra;
  return true;
}

}  // namespace

const char* DialogPredefinedClassName(uint8_t classAtom) {
  if (classAtom < kDialogClassButton || classAtom > kDialogClassComboBox) return nullptr;
  return kPredefinedClassNames[classAtom - kDialogClassButton];
}

uint8_t DialogPredefinedClassAtom(const std::string& name) {
  for (size_t i = 0; i < kPredefinedClassNames.size(); ++i) {
    const char* known = kPredefinedClassNames[i];
    size_t n = 0;
    while (known[n] && n < name.size() && std::toupper(static_cast<unsigned char>(name[n])) == known[n]) ++n;
    if (!known[n] && n == name.size()) return static_cast<uint8_t>(kDialogClassButton + i);
  }
  return 0;
}

bool DialogTemplateParse(std::span<const uint8_t> bytes, DialogTemplate& out) {
  out = DialogTemplate{};
  DialogReader r{bytes};
  uint8_t count;
  if (!r.U32(out.style) || !r.U8(count)) return false;
  if (!r.I16(out.x) || !r.I16(out.y) || !r.I16(out.cx) || !r.I16(out.cy)) return false;
  uint8_t first;
  if (!r.Peek(first)) return false;
  if (first == 0) {
    r.at++;
  } else if (first == kDialogNameOrdinal) {
    r.at++;
    out.hasMenu = out.menuIsOrdinal = true;
    if (!r.U16(out.menuOrdinal)) return false;
  } else {
    out.hasMenu = true;
    if (!r.Text(out.menuName)) return false;
  }
  if (!r.Text(out.className) || !r.Text(out.caption)) return false;
  if (out.style & kDialogStyleSetFont) {
    out.hasFont = true;
    if (!r.U16(out.pointSize) || !r.Text(out.faceName)) return false;
  }
  out.items.resize(count);
  for (DialogItemTemplate& item : out.items)
    if (!ParseItem(r, item)) return false;
  return true;
}

bool DialogTemplateEncode(const DialogTemplate& dialog, std::vector<uint8_t>& out) {
  if (dialog.items.size() > kDialogMaxItems) return false;
  if (HasNul(dialog.menuName) || HasNul(dialog.className) || HasNul(dialog.caption) || HasNul(dialog.faceName))
    return false;
  uint32_t style = dialog.style | (dialog.hasFont ? kDialogStyleSetFont : 0);
  DialogWriter w{out};
  w.U32(style);
  w.U8(static_cast<uint8_t>(dialog.items.size()));
  for (int16_t v : {dialog.x, dialog.y, dialog.cx, dialog.cy}) w.U16(static_cast<uint16_t>(v));
  if (!dialog.hasMenu) {
    w.U8(0);
  } else if (dialog.menuIsOrdinal) {
    w.U8(kDialogNameOrdinal);
    w.U16(dialog.menuOrdinal);
  } else {
    if (dialog.menuName.empty()) return false;
    w.Text(dialog.menuName);
  }
  w.Text(dialog.className);
  w.Text(dialog.caption);
  if (style & kDialogStyleSetFont) {
    w.U16(dialog.pointSize);
    w.Text(dialog.faceName);
  }
  for (const DialogItemTemplate& item : dialog.items) {
    if (HasNul(item.className) || HasNul(item.text) || item.creationData.size() > 255) return false;
    for (int16_t v : {item.x, item.y, item.cx, item.cy}) w.U16(static_cast<uint16_t>(v));
    w.U16(item.id);
    w.U32(item.style);
    uint8_t atom = item.classAtom ? item.classAtom : DialogPredefinedClassAtom(item.className);
    if (atom) {
      if (!DialogPredefinedClassName(atom)) return false;
      w.U8(atom);
    } else {
      // A class name must not start with a byte that reads as a predefined class.
      if (item.className.empty() || (static_cast<uint8_t>(item.className[0]) & 0x80)) return false;
      w.Text(item.className);
    }
    if (item.textIsOrdinal) {
      w.U8(kDialogNameOrdinal);
      w.U16(item.textOrdinal);
    } else {
      if (!item.text.empty() && static_cast<uint8_t>(item.text[0]) == kDialogNameOrdinal) return false;
      w.Text(item.text);
    }
    w.U8(static_cast<uint8_t>(item.creationData.size()));
    out.insert(out.end(), item.creationData.begin(), item.creationData.end());
  }
  return true;
}
