// Finding and loading the applets: name order, the twenty-file limit, the files that are
// left out (no library, missing entry points, a refusal, a foreign version), the Applets
// directory that is not there, an applet calling the program through the table, and the
// shut-down that ends each counted applet.
#include "foundation/svc_applets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/fpo_program.h"
#include "foundation/svc_table.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "svc_test_applet.h"
#include "win_kernel.h"
#include "win_module.h"

namespace {

constexpr const char* kAppletsDirectory = "C:\\QUILMERE\\Applets";

// The file layer's messages are answered Stop; the others show as they would.
WORD QuietMessage(const EeMessage* message) { return IsFileLayerMessage(message) ? 1 : 0; }

class SvcAppletsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh machine comes with the build's applets installed: each test brings its own.
    std::filesystem::remove_all(machine.DrivePath("QUILMERE/APPLETS"));
    std::filesystem::create_directories(machine.DrivePath("QUILMERE"));
    MemInitialize();
    ErSetStartupComplete(TRUE);
    EESetMessageProc(QuietMessage);
    RealModeInitialize();
    FileInitialize();
    FpoResetProgram();
    Fpo().instance = GetModuleHandle(nullptr);
    std::strcpy(Fpo().programDirectory, "C:\\QUILMERE\\");
    SvcBuildTable();
  }
  void TearDown() override {
    SvcTerminate();
    for (HINSTANCE held : held_) FreeLibrary(held);
    FileTerminate();
    EESetMessageProc(nullptr);
    MemTerminate();
    FpoResetProgram();
  }

  // Puts the test applet of `kind` into the Applets directory as `name`.
  void Install(const char* kind, const std::string& name) {
    std::filesystem::create_directories(machine.DrivePath("QUILMERE/APPLETS"));
    std::filesystem::copy_file(std::string(SVC_TEST_APPLETS) + "/" + kind + ".app",
                               machine.DrivePath("QUILMERE/APPLETS/" + name));
  }
  // What the applet `name` recorded; the test holds the library until its end, so the log
  // outlives the loader's own use of it.
  SvcTestLog* LogOf(const std::string& name) {
    const HINSTANCE library = LoadLibrary((std::string(kAppletsDirectory) + "\\" + name).c_str());
    if (library < 32) return nullptr;
    held_.push_back(library);
    const auto log = reinterpret_cast<SVCTESTLOGPROC>(GetProcAddress(library, SVC_TEST_LOG_ENTRY));
    return log != nullptr ? log() : nullptr;
  }
  static std::string FileOf(const SvcApplet* applet) {
    char path[SVC_APPLET_PATH_SIZE] = "";
    if (applet != nullptr) GetModuleFileName(applet->library, path, sizeof path);
    return path;
  }

  TempMachine machine{"[Drives]\nC=drive_c\n"};

 private:
  std::vector<HINSTANCE> held_;
};

TEST_F(SvcAppletsTest, OnlyCompleteWillingAppletsOfThisInterfaceAreCountedInNameOrder) {
  Install("good", "ZED.APP");
  Install("good", "ALPHA.APP");
  Install("refusing", "MIDDLE.APP");
  Install("partial", "NOENTRY.APP");
  Install("foreign", "FOREIGN.APP");
  machine.dir.WriteFile("drive_c/QUILMERE/APPLETS/TEXT.APP", "this is not a library\r\n");
  machine.dir.WriteFile("drive_c/QUILMERE/APPLETS/OTHER.DLL", "not an applet by its name\r\n");
  // Held by the test from the start, so that what each one recorded outlives the loader.
  const SvcTestLog* alpha = LogOf("ALPHA.APP");
  const SvcTestLog* zed = LogOf("ZED.APP");
  const SvcTestLog* refusing = LogOf("MIDDLE.APP");
  const SvcTestLog* partial = LogOf("NOENTRY.APP");
  const SvcTestLog* foreign = LogOf("FOREIGN.APP");
  ASSERT_TRUE(alpha && zed && refusing && partial && foreign);

  ASSERT_TRUE(SvcInitialize());
  ASSERT_EQ(SvcAppletCount(), 2);
  EXPECT_EQ(FileOf(SvcAppletAt(0)), "C:\\QUILMERE\\APPLETS\\ALPHA.APP");
  EXPECT_EQ(FileOf(SvcAppletAt(1)), "C:\\QUILMERE\\APPLETS\\ZED.APP");
  EXPECT_EQ(SvcAppletAt(2), nullptr);

  // Every entry of a counted applet can be called.
  for (WORD i = 0; i < SvcAppletCount(); ++i) {
    const SvcApplet& applet = *SvcAppletAt(i);
    EXPECT_TRUE(applet.version && applet.initialize && applet.terminate && applet.getInfo && applet.invokeWinhelp &&
                applet.doubleClick && applet.buttonUp);
    char name[LPO_APPLET_NAME_SIZE] = "";
    HICON icon = 1, hover = 1;
    EXPECT_EQ(applet.getInfo(name, &icon, &hover), 0);
    EXPECT_STREQ(name, "Test");
  }

  EXPECT_EQ(alpha->versionCalls, 1);
  EXPECT_EQ(alpha->hostVersion, LPO_HOST_VERSION);
  EXPECT_EQ(alpha->initializeCalls, 1);
  EXPECT_EQ(alpha->table, SvcServiceTable());
  EXPECT_EQ(alpha->record, SvcSharedRecord());
  EXPECT_EQ(alpha->self, SvcAppletAt(0)->library);

  // The refusing applet was asked once and is never called again; the one without its
  // entry points and the foreign one are never handed the table.
  EXPECT_EQ(refusing->initializeCalls, 1);
  EXPECT_EQ(partial->initializeCalls, 0);
  EXPECT_EQ(foreign->versionCalls, 1);
  EXPECT_EQ(foreign->initializeCalls, 0);

  // Shut-down ends each counted applet once, and only those.
  SvcTerminate();
  EXPECT_EQ(SvcAppletCount(), 0);
  EXPECT_EQ(alpha->terminateCalls, 1);
  EXPECT_EQ(zed->terminateCalls, 1);
  EXPECT_EQ(refusing->terminateCalls, 0);
  EXPECT_EQ(foreign->terminateCalls, 0);
}

TEST_F(SvcAppletsTest, OnlyTheFirstTwentyAppletFilesAreTaken) {
  for (int i = 0; i < 23; ++i) Install("good", "APPLET" + std::to_string(10 + i) + ".APP");
  ASSERT_TRUE(SvcInitialize());
  EXPECT_EQ(SvcAppletCount(), SVC_MAX_APPLETS);
  // The twenty taken are in name order.
  for (WORD i = 1; i < SvcAppletCount(); ++i)
    EXPECT_LT(lstrcmp(FileOf(SvcAppletAt(i - 1)).c_str(), FileOf(SvcAppletAt(i)).c_str()), 0) << i;
}

TEST_F(SvcAppletsTest, AMissingAppletsDirectoryMeansNoAppletsAndIsNotMadeAndAnImpossibleOneFails) {
  ASSERT_TRUE(SvcInitialize());
  EXPECT_EQ(SvcAppletCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(machine.DrivePath("QUILMERE/APPLETS")));
  EXPECT_NE(SvcLoadApplets("Q:\\APPLETS"), 0);  // no drive Q:
  EXPECT_EQ(SvcAppletCount(), 0);
  std::strcpy(Fpo().programDirectory, "Q:\\QUILMERE\\");
  EXPECT_FALSE(SvcInitialize());
}

TEST_F(SvcAppletsTest, AnAppletCallsTheProgramsServicesThroughTheTable) {
  Install("good", "GOOD.APP");
  const SvcTestLog* good = LogOf("GOOD.APP");
  ASSERT_NE(good, nullptr);
  ASSERT_TRUE(SvcInitialize());
  ASSERT_EQ(SvcAppletCount(), 1);
  SvcAppletAt(0)->doubleClick();
  EXPECT_EQ(good->doubleClicks, 1);
  EXPECT_EQ(good->serviceResult, 0);
  EXPECT_TRUE(std::filesystem::is_directory(machine.DrivePath("FROMAPP")));
}

}  // namespace
