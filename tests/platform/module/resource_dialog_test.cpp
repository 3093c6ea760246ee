// The dialog template parser on damaged input, and the encoder's refusals.
#include <gtest/gtest.h>

#include "kernel/resource_dialog.h"

namespace {

DialogTemplate Sample() {
  DialogTemplate d;
  d.style = 0x80000000;
  d.x = -5;
  d.cy = 80;
  d.hasMenu = true;
  d.menuIsOrdinal = true;
  d.menuOrdinal = 7;
  d.className = "FPODLGClass";
  d.caption = "Title";
  d.hasFont = true;
  d.pointSize = 8;
  d.faceName = "Helv";
  DialogItemTemplate button;
  button.classAtom = kDialogClassButton;
  button.id = 1;
  button.text = "OK";
  button.creationData = {1, 2, 3};
  DialogItemTemplate icon;
  icon.className = "Static";
  icon.textIsOrdinal = true;
  icon.textOrdinal = 300;
  DialogItemTemplate custom;
  custom.className = "MyClass";
  d.items = {button, icon, custom};
  return d;
}

TEST(DialogTemplate, EncodedTemplatesParseBack) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(DialogTemplateEncode(Sample(), bytes));
  DialogTemplate d;
  ASSERT_TRUE(DialogTemplateParse(bytes, d));
  EXPECT_EQ(d.style, 0x80000000 | kDialogStyleSetFont);
  EXPECT_EQ(d.x, -5);
  EXPECT_TRUE(d.menuIsOrdinal);
  EXPECT_EQ(d.menuOrdinal, 7);
  EXPECT_EQ(d.faceName, "Helv");
  ASSERT_EQ(d.items.size(), 3u);
  EXPECT_EQ(d.items[0].creationData, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(d.items[1].classAtom, kDialogClassStatic) << "predefined names are stored as bytes";
  EXPECT_EQ(d.items[1].className, "STATIC");
  EXPECT_TRUE(d.items[1].textIsOrdinal);
  EXPECT_EQ(d.items[1].textOrdinal, 300);
  EXPECT_EQ(d.items[2].classAtom, 0);
  EXPECT_EQ(d.items[2].className, "MyClass");
}

TEST(DialogTemplate, EveryTruncationIsRefused) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(DialogTemplateEncode(Sample(), bytes));
  for (size_t n = 0; n < bytes.size(); ++n) {
    DialogTemplate d;
    EXPECT_FALSE(DialogTemplateParse(std::span<const uint8_t>(bytes.data(), n), d)) << n;
  }
}

TEST(DialogTemplate, DamagedFieldsAreRefused) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(DialogTemplateEncode(Sample(), bytes));
  DialogTemplate d;
  // More items announced than present.
  std::vector<uint8_t> tooMany = bytes;
  tooMany[4] = 4;
  EXPECT_FALSE(DialogTemplateParse(tooMany, d));
  // A class byte that is no predefined class (the first item's, after the fixed part).
  size_t firstItem = bytes.size();
  for (size_t i = 0; i + 3 < bytes.size(); ++i)
    if (bytes[i] == kDialogClassButton && bytes[i + 1] == 'O' && bytes[i + 2] == 'K') firstItem = i;
  ASSERT_LT(firstItem, bytes.size());
  std::vector<uint8_t> badClass = bytes;
  badClass[firstItem] = 0x9F;
  EXPECT_FALSE(DialogTemplateParse(badClass, d));
  // Creation data longer than what is left.
  std::vector<uint8_t> shortData = bytes;
  shortData[firstItem + 4] = 200;
  EXPECT_FALSE(DialogTemplateParse(shortData, d));
}

TEST(DialogTemplate, EncoderRefusesWhatTheLayoutCannotHold) {
  std::vector<uint8_t> out;
  DialogTemplate nul = Sample();
  nul.caption = std::string("a\0b", 3);
  EXPECT_FALSE(DialogTemplateEncode(nul, out));
  DialogTemplate crowded;
  crowded.items.resize(kDialogMaxItems + 1, Sample().items[0]);
  EXPECT_FALSE(DialogTemplateEncode(crowded, out));
  DialogTemplate unnamed;
  unnamed.items.resize(1);  // neither a class byte nor a class name
  EXPECT_FALSE(DialogTemplateEncode(unnamed, out));
}

}  // namespace
