// The shell's compiled pictures load through the platform as the programs load them.
#include <gtest/gtest.h>

#include "support/temp_machine.h"
#include "windows.h"

namespace {

TEST(ArtLoad, ShellPicturesLoadAtTheirSizes) {
  TempMachine machine;
  HINSTANCE self = GetModuleHandle(nullptr);
  struct Case {
    const char* name;
    int width, height;
  };
  const Case bitmaps[] = {{"STARTUP", 638, 400}, {"EEO", 421, 141}, {"eebutstopon", 78, 33}, {"ODPODay7", 98, 44}};
  for (const Case& c : bitmaps) {
    HBITMAP bitmap = LoadBitmap(self, c.name);
    ASSERT_NE(bitmap, 0) << c.name;
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info)) << c.name;
    EXPECT_EQ(info.bmWidth, c.width) << c.name;
    EXPECT_EQ(info.bmHeight, c.height) << c.name;
    DeleteObject(bitmap);
  }
  for (const char* icon : {"pcsFoundation", "HDREGICO", "CDROMANIICO"}) EXPECT_NE(LoadIcon(self, icon), 0) << icon;
  for (const char* cursor : {"WAITCUR", "VPTDIVCUR", "FOLDREGCUR"}) EXPECT_NE(LoadCursor(self, cursor), 0) << cursor;
}

}  // namespace
