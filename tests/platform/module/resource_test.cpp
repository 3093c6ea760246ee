// Resources compiled into a module: strings, lookup by name and number, raw data, bitmaps,
// icon and cursor groups, dialog templates, and resource handles.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "../../data/rc/module_test_ids.h"
#include "kernel/resource.h"
#include "kernel/resource_dialog.h"
#include "kernel/resource_group.h"
#include "windows.h"

namespace {

constexpr uint32_t kWsPopup = 0x80000000, kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsBorder = 0x00800000,
                   kWsCaption = 0x00C00000, kWsGroup = 0x00020000, kWsTabStop = 0x00010000;

std::string Bytes(HINSTANCE module, LPCSTR name, LPCSTR type) {
  std::span<const uint8_t> bytes;
  if (!ResourceBytes(module, name, type, bytes)) return "<absent>";
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string FileBytes(const char* name) {
  std::ifstream file(std::string(RC_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(LoadString, CopiesTruncatesAndReportsMissingStrings) {
  struct Case {
    UINT id;
    int size;
    const char* expected;
  };
  const Case cases[] = {
      {IDS_PLAIN, 64, "Plain text"},
      {IDS_ESCAPES, 64, "Tab\there\nline\\backAB \"q\""},
      {IDS_QUOTE, 64, "Say \"hi\""},
      {IDS_LONG, 64, "0123456789"},
      {IDS_LONG, 5, "0123"},  // truncated to size - 1
      {IDS_LONG, 11, "0123456789"},
      {IDS_LONG, 1, ""},
      {3, 64, ""},   // absent inside a block that exists
      {16, 64, ""},  // absent block before a present one
      {301, 64, ""},
      {65535, 64, ""},
  };
  for (const Case& c : cases) {
    char buffer[65];
    std::memset(buffer, 'x', sizeof buffer);
    int n = LoadString(0, c.id, buffer, c.size);
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.id << "/" << c.size;
    EXPECT_STREQ(buffer, c.expected) << c.id << "/" << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << "nothing written past the buffer";
  }
  char untouched = 'x';
  EXPECT_EQ(LoadString(0, IDS_PLAIN, &untouched, 0), 0);
  EXPECT_EQ(untouched, 'x');
  EXPECT_EQ(LoadString(0, IDS_PLAIN, nullptr, 10), 0);
  EXPECT_EQ(LoadString(0x7777, IDS_PLAIN, &untouched, 1), 0);
}

TEST(FindResource, MatchesNamesAndTypesWithoutRegardToCaseOrByNumber) {
  HINSTANCE self = GetModuleHandle(NULL);
  EXPECT_NE(FindResource(self, "Tiny", RT_BITMAP), 0);
  EXPECT_EQ(FindResource(self, "tiny", RT_BITMAP), FindResource(self, "TINY", RT_BITMAP));
  EXPECT_EQ(FindResource(self, "Tiny", RT_ICON), 0) << "the type must match too";
  EXPECT_NE(FindResource(self, "fpocustomdialogbox", RT_DIALOG), 0);
  EXPECT_NE(FindResource(self, MAKEINTRESOURCE(IDD_DEMO), RT_DIALOG), 0);
  EXPECT_EQ(FindResource(self, "#100", RT_DIALOG), FindResource(self, MAKEINTRESOURCE(100), RT_DIALOG));
  EXPECT_EQ(FindResource(self, "100", RT_DIALOG), 0) << "a name, not a number";
  EXPECT_EQ(FindResource(self, "#10a", RT_DIALOG), 0);
  EXPECT_NE(FindResource(self, "notes", "manualtext"), 0);
  EXPECT_NE(FindResource(self, "RAW", "#300"), 0);
  EXPECT_EQ(FindResource(self, "Missing", RT_BITMAP), 0);
  EXPECT_EQ(FindResource(self, MAKEINTRESOURCE(0), RT_DIALOG), 0);
  EXPECT_EQ(FindResource(self, nullptr, RT_BITMAP), 0);
}

TEST(Resources, RawDataAndFilesKeepTheirBytes) {
  HINSTANCE self = GetModuleHandle(NULL);
  // Words little-endian, a long as four bytes, strings without terminator.
  EXPECT_EQ(Bytes(self, MAKEINTRESOURCE(ID_SAMPLE_DATA), RT_RCDATA), std::string("\x01\x00\x03\x02\x07\x06\x05\x04"
                                                                                 "ab",
                                                                                 10));
  EXPECT_EQ(Bytes(self, "NOTES", "MANUALTEXT"), "raw");
  std::string bmp = FileBytes("tiny.bmp");
  EXPECT_EQ(Bytes(self, "RAW", MAKEINTRESOURCE(300)), bmp) << "user types take the whole file";
  EXPECT_EQ(Bytes(self, "TINY", RT_BITMAP), bmp.substr(14)) << "a bitmap is a packed DIB";
}

TEST(Resources, IconAndCursorGroupsListTheirImages) {
  HINSTANCE self = GetModuleHandle(NULL);
  std::span<const uint8_t> group;
  ASSERT_TRUE(ResourceBytes(self, "PICTURE", RT_GROUP_ICON, group));
  std::vector<ResourceGroupEntry> icons;
  ASSERT_TRUE(ResourceGroupParse(group, kGroupTypeIcon, icons));
  ASSERT_EQ(icons.size(), 2u);
  std::string ico = FileBytes("two.ico");
  const size_t imageOffsets[] = {6 + 2 * 16, 6 + 2 * 16 + icons[0].imageSize};
  const uint16_t sizes[] = {16, 32}, bits[] = {1, 4};
  for (size_t i = 0; i < icons.size(); ++i) {
    EXPECT_EQ(icons[i].width, sizes[i]);
    EXPECT_EQ(icons[i].height, sizes[i]);
    EXPECT_EQ(icons[i].bitsPerPixel, bits[i]);
    std::span<const uint8_t> image;
    ASSERT_TRUE(ResourceBytes(self, MAKEINTRESOURCE(icons[i].imageId), RT_ICON, image));
    EXPECT_EQ(image.size(), icons[i].imageSize);
    EXPECT_EQ(0, std::memcmp(image.data(), ico.data() + imageOffsets[i], image.size()));
  }
  EXPECT_NE(icons[0].imageId, icons[1].imageId);

  ASSERT_TRUE(ResourceBytes(self, "pointer", RT_GROUP_CURSOR, group));
  std::vector<ResourceGroupEntry> cursors;
  ASSERT_TRUE(ResourceGroupParse(group, kGroupTypeCursor, cursors));
  ASSERT_EQ(cursors.size(), 1u);
  EXPECT_EQ(cursors[0].width, 32);
  EXPECT_EQ(cursors[0].height, 32);
  std::span<const uint8_t> image;
  ASSERT_TRUE(ResourceBytes(self, MAKEINTRESOURCE(cursors[0].imageId), RT_CURSOR, image));
  ASSERT_EQ(image.size(), cursors[0].imageSize);
  EXPECT_EQ(image[0] | image[1] << 8, 5) << "hot spot x";
  EXPECT_EQ(image[2] | image[3] << 8, 7) << "hot spot y";
  EXPECT_FALSE(ResourceGroupParse(group.subspan(0, 10), kGroupTypeCursor, cursors));
  EXPECT_FALSE(ResourceGroupParse(group, kGroupTypeIcon, cursors));
}

TEST(Resources, DialogTemplateParsesBackWithItsControls) {
  std::span<const uint8_t> bytes;
  ASSERT_TRUE(ResourceBytes(0, MAKEINTRESOURCE(IDD_DEMO), RT_DIALOG, bytes));
  DialogTemplate d;
  ASSERT_TRUE(DialogTemplateParse(bytes, d));
  EXPECT_EQ(d.style, kWsPopup | kWsVisible | kWsBorder | kWsCaption | kDialogStyleSetFont);
  EXPECT_EQ(d.x, 20);
  EXPECT_EQ(d.cx, 160);
  EXPECT_EQ(d.cy, 80);
  EXPECT_EQ(d.caption, "Demo");
  EXPECT_EQ(d.className, "DemoClass");
  EXPECT_TRUE(d.hasFont);
  EXPECT_EQ(d.pointSize, 8);
  EXPECT_EQ(d.faceName, "MS Sans Serif");
  ASSERT_EQ(d.items.size(), 5u);
  struct Expected {
    const char* className;
    uint16_t id;
    uint32_t style;
    const char* text;
    int16_t x, cy;
  };
  const Expected expected[] = {
      {"STATIC", IDC_LABEL, kWsChild | kWsVisible | kWsGroup, "&Name:", 4, 8},
      {"EDIT", IDC_NAME, kWsChild | kWsVisible | kWsTabStop | 0x80, "", 36, 12},
      {"BUTTON", 1, kWsChild | kWsVisible | kWsTabStop | 0x01, "OK", 36, 14},
      {"CustomWClass", 200, kWsChild | kWsVisible | 0x04, "", 1, 4},
      {"STATIC", 0xFFFF, kWsChild | kWsVisible | 0x03, "PICTURE", 140, 0},
  };
  for (size_t i = 0; i < d.items.size(); ++i) {
    const DialogItemTemplate& item = d.items[i];
    EXPECT_EQ(item.className, expected[i].className) << i;
    EXPECT_EQ(item.id, expected[i].id) << i;
    EXPECT_EQ(item.style, expected[i].style) << i;
    EXPECT_EQ(item.text, expected[i].text) << i;
    EXPECT_EQ(item.x, expected[i].x) << i;
    EXPECT_EQ(item.cy, expected[i].cy) << i;
  }

  ASSERT_TRUE(ResourceBytes(0, "FPOCUSTOMDIALOGBOX", RT_DIALOG, bytes));
  ASSERT_TRUE(DialogTemplateParse(bytes, d));
  EXPECT_EQ(d.style, kWsPopup) << "STYLE replaces the default; no caption added";
  EXPECT_TRUE(d.items.empty());
  EXPECT_TRUE(d.className.empty());
}

TEST(ResourceHandles, LoadLockFreeAndSize) {
  HINSTANCE self = GetModuleHandle(NULL);
  HRSRC found = FindResource(self, MAKEINTRESOURCE(ID_SAMPLE_DATA), RT_RCDATA);
  ASSERT_NE(found, 0);
  EXPECT_EQ(SizeofResource(self, found), 10u);
  EXPECT_EQ(LockResource(found), nullptr) << "not loaded yet";
  HGLOBAL loaded = LoadResource(self, found);
  ASSERT_NE(loaded, 0);
  EXPECT_EQ(LoadResource(0, found), loaded);
  const char* data = static_cast<const char*>(LockResource(loaded));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data + 8, 2), "ab");
  EXPECT_EQ(FreeResource(loaded), 0);
  EXPECT_EQ(FreeResource(loaded), 0);
  EXPECT_EQ(FreeResource(loaded), loaded) << "freed more often than loaded";
  EXPECT_EQ(LockResource(loaded), nullptr);

  // Handles of one module are not resources of another.
  HINSTANCE lib = LoadLibrary(MODULE_TEST_LIBRARY);
  ASSERT_GE(lib, 32);
  EXPECT_EQ(LoadResource(lib, found), 0);
  EXPECT_EQ(SizeofResource(lib, found), 0u);
  HRSRC libIcon = FindResource(lib, "LPOREG", RT_GROUP_ICON);
  EXPECT_NE(libIcon, 0);
  EXPECT_EQ(FindResource(lib, "TINY", RT_BITMAP), 0) << "each module has only its own";
  char text[32];
  EXPECT_EQ(LoadString(lib, 1, text, sizeof text), 14);
  EXPECT_EQ(LoadString(lib, IDS_ESCAPES, text, sizeof text), 0);
  FreeLibrary(lib);
  EXPECT_EQ(SizeofResource(0, libIcon), 0u) << "the library's handles end with it";
}

}  // namespace
