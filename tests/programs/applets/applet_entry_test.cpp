// The entry points of the two applet modules as the program's loader and slate call them:
// version, initialization with the service table, slate name and icons, the calls that do
// nothing, and the shredder's Lake.
#include <gtest/gtest.h>

#include "applets/applet_fake.h"
#include "support/temp_machine.h"
#include "windows.h"

namespace {

// One row for each module: the file to load, the name GetModuleHandle knows it by, the name it
// gives to the slate, and the dialog title in its string table.
struct AppletCase {
  const char* module;
  const char* moduleName;
  const char* slateName;
  const char* progressTitle;
};

const AppletCase kApplets[] = {
    {MULCHER_MODULE, "Mulcher", "Shredder", "Shred In Progress"},
    {WIPELING_MODULE, "Wipeling", "Eraser", "Erase In Progress"},
};

TEST(AppletEntry, VersionInfoAndResources) {
  TempMachine machine;
  for (const AppletCase& c : kApplets) {
    // Declared before the applet, so that it is destroyed after it: the service table stays valid
    // until the module has been unloaded.
    FakeServices world;
    LoadedApplet applet(c.module);
    // LoadLibrary reports errors as values below 32, so anything from 32 up is a loaded module.
    ASSERT_GE(applet.module, 32) << c.module;
    for (FARPROC entry : {reinterpret_cast<FARPROC>(applet.version), reinterpret_cast<FARPROC>(applet.initialize),
                          reinterpret_cast<FARPROC>(applet.terminate), reinterpret_cast<FARPROC>(applet.getInfo),
                          reinterpret_cast<FARPROC>(applet.winhelp), reinterpret_cast<FARPROC>(applet.doubleClick),
                          reinterpret_cast<FARPROC>(applet.buttonUp)})
      EXPECT_NE(entry, nullptr) << c.moduleName << ": every entry point is found by the program's spelling";
    EXPECT_EQ(GetModuleHandle(c.moduleName), applet.module);
    EXPECT_EQ(applet.version(LPO_HOST_VERSION), LPO_APPLET_VERSION);
    ASSERT_EQ(applet.initialize(world.Table(), &world.record, applet.module), 0);

    char name[LPO_APPLET_NAME_SIZE] = {};
    HICON icon = 0, hover = 0;
    EXPECT_EQ(applet.getInfo(name, &icon, &hover), 0);
    EXPECT_STREQ(name, c.slateName);
    EXPECT_NE(icon, 0);
    EXPECT_NE(hover, 0);
    EXPECT_NE(icon, hover);
    // The same handles must come back, so the applet passes on the module's icons by these
    // resource names and not copies of them.
    EXPECT_EQ(icon, LoadIcon(applet.module, "LPOREG"));
    EXPECT_EQ(hover, LoadIcon(applet.module, "LPOANI"));

    EXPECT_EQ(applet.winhelp(), 0);
    // Initialization can log calls of its own, such as the creation of a Lake, so the log is
    // emptied first.
    world.log.clear();
    EXPECT_EQ(applet.doubleClick(), 0);
    EXPECT_TRUE(world.log.empty()) << "a double-click does nothing";

    char text[64] = {};
    LoadString(applet.module, 100, text, sizeof text);
    EXPECT_STREQ(text, c.progressTitle);
    EXPECT_NE(FindResource(applet.module, "EEErrorDialogBox", RT_DIALOG), 0);
    EXPECT_EQ(applet.terminate(), 0);
  }
}

TEST(AppletEntry, TheShredderKeepsItsPatternInItsOwnLake) {
  TempMachine machine;
  FakeServices world;
  LoadedApplet shredder(MULCHER_MODULE);
  ASSERT_EQ(shredder.initialize(world.Table(), &world.record, shredder.module), 0);
  // The logged line holds the name, the Lake flags, the droplet flags and the block size, in that
  // order.
  EXPECT_EQ(world.Logged("lake "), std::vector<std::string>{"lake Shredder Lake 66 64 16352"});
  EXPECT_EQ(shredder.terminate(), 0);
  EXPECT_EQ(world.lakesDestroyed, 1);

  // Without its Lake the shredder refuses, and so is never called again.
  world.failLake = true;
  EXPECT_EQ(shredder.initialize(world.Table(), &world.record, shredder.module), 1);
  shredder.terminate();
  // The count is still the 1 from the first terminate.
  EXPECT_EQ(world.lakesDestroyed, 1) << "no Lake, nothing to destroy";

  // The eraser needs none.
  LoadedApplet eraser(WIPELING_MODULE);
  // The world is shared with the shredder, whose Lake lines would otherwise be found below.
  world.log.clear();
  EXPECT_EQ(eraser.initialize(world.Table(), &world.record, eraser.module), 0);
  EXPECT_TRUE(world.Logged("lake ").empty());
}

}  // namespace
