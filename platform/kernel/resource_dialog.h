// Dialog templates in the classic binary layout of the original platform, with a parser
// (from untrusted bytes, bounds checked) for the dialog manager and an encoder for the
// resource compiler.
//
// Layout (little-endian, packed, no alignment):
//   template header
//     u32 style
//     u8  item count
//     i16 x, y, cx, cy            dialog units
//     menu                        0x00: none | 0xFF, u16 ordinal | NUL-terminated name
//     class                       0x00: the standard dialog class | NUL-terminated name
//     caption                     NUL-terminated text
//     only when style has DS_SETFONT (0x40):
//       u16 point size, NUL-terminated face name
//   then, item count times:
//     i16 x, y, cx, cy            dialog units
//     u16 id
//     u32 style
//     class                       one byte 0x80-0x85 (a predefined class, see below)
//                                 | NUL-terminated class name
//     text                        0xFF, u16 ordinal (a resource id, e.g. of an ICON)
//                                 | NUL-terminated text
//     u8  creation data size, then that many bytes
//
// Predefined item classes: 0x80 BUTTON, 0x81 EDIT, 0x82 STATIC, 0x83 LISTBOX,
// 0x84 SCROLLBAR, 0x85 COMBOBOX.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr uint32_t kDialogStyleSetFont = 0x40;  // DS_SETFONT: a font follows the caption
constexpr uint8_t kDialogNameOrdinal = 0xFF;    // an ordinal follows instead of a string
constexpr uint8_t kDialogClassButton = 0x80;
constexpr uint8_t kDialogClassEdit = 0x81;
constexpr uint8_t kDialogClassStatic = 0x82;
constexpr uint8_t kDialogClassListBox = 0x83;
constexpr uint8_t kDialogClassScrollBar = 0x84;
constexpr uint8_t kDialogClassComboBox = 0x85;
constexpr size_t kDialogMaxItems = 255;

struct DialogItemTemplate {
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  uint32_t style = 0;
  uint8_t classAtom = 0;  // 0x80-0x85, or 0 when className names the class
  std::string className;  // upper case for a predefined class ("BUTTON", ...)
  bool textIsOrdinal = false;
  uint16_t textOrdinal = 0;
  std::string text;
  std::vector<uint8_t> creationData;
};

struct DialogTemplate {
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  bool hasMenu = false;
  bool menuIsOrdinal = false;
  uint16_t menuOrdinal = 0;
  std::string menuName;
  std::string className;  // empty: the standard dialog class
  std::string caption;
  bool hasFont = false;  // mirrors DS_SETFONT in style
  uint16_t pointSize = 0;
  std::string faceName;
  std::vector<DialogItemTemplate> items;
};

// The class name of a predefined item class byte, or nullptr when it is not one.
const char* DialogPredefinedClassName(uint8_t classAtom);

// The predefined class byte for `name` (without regard to case), 0 when it is not one.
uint8_t DialogPredefinedClassAtom(const std::string& name);

// Parses a template from `bytes`. False (out unspecified) when the bytes end inside the
// template, a string is not terminated, or a class byte is not a predefined class.
bool DialogTemplateParse(std::span<const uint8_t> bytes, DialogTemplate& out);

// Appends the binary form of `dialog` to `out`. False when it has more than 255 items or a
// string contains a NUL. The font is written when dialog.hasFont or DS_SETFONT is set.
bool DialogTemplateEncode(const DialogTemplate& dialog, std::vector<uint8_t>& out);
