// The shredder and the eraser with the program's own services behind the service table: the
// files of a real machine overwritten and deleted, a real write failure, and notes kept or
// erased in the drive's notes database. Only the progress dialog and the messages are test
// doubles (the messages answered by the test).
#include <gtest/gtest.h>

#include <array>

#include "applets/applet_interface.h"
#include "foundation/svc_table.h"
#include "operations/cp_fixture.h"
#include "operations/wip_dialog.h"

namespace {

constexpr char kPatternFill = static_cast<char>(0x84);
constexpr size_t kBlock = 4096;
constexpr size_t kPatternTextOffset = 3584;

std::vector<DWORD> gUpdates;
WORD NoDialogNew(DWORD, LPCSTR) { return 0; }
WORD NoDialogUpdate(DWORD done) {
  gUpdates.push_back(done);
  return 0;
}
WORD NoDialogFree() { return 0; }

struct AppletOnMachine : CpFixture {
  std::array<FARPROC, LPO_SERVICE_COUNT> table{};
  HINSTANCE module = 0;
  LPOLBUTTONUPPROC drop = nullptr;

  void Load(const char* path) {
    SvcBuildTable();
    std::copy_n(SvcServiceTable(), LPO_SERVICE_COUNT, table.begin());
    table[LPO_SLOT_LPOWIPNEW] = reinterpret_cast<FARPROC>(static_cast<decltype(&LPOWIPNEW)>(NoDialogNew));
    table[LPO_SLOT_LPOWIPUPDATE] = reinterpret_cast<FARPROC>(static_cast<decltype(&LPOWIPUPDATE)>(NoDialogUpdate));
    table[LPO_SLOT_LPOWIPFREE] = reinterpret_cast<FARPROC>(static_cast<decltype(&LPOWIPFREE)>(NoDialogFree));
    table[LPO_SLOT_LPOEELPOREPORTERROR] =
        reinterpret_cast<FARPROC>(static_cast<decltype(&LPOEELPOREPORTERROR)>(CpRecordMessage));
    module = LoadLibrary(path);
    ASSERT_GE(module, 32);
    auto initialize = reinterpret_cast<LPOINITIALIZEPROC>(GetProcAddress(module, LPO_ENTRY_INITIALIZE));
    drop = reinterpret_cast<LPOLBUTTONUPPROC>(GetProcAddress(module, LPO_ENTRY_BUTTON_UP));
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(initialize(table.data(), SvcSharedRecord(), module), 0);
    gUpdates.clear();
  }
  void TearDown() override {
    if (module >= 32) {
      reinterpret_cast<LPOTERMINATEPROC>(GetProcAddress(module, LPO_ENTRY_TERMINATE))();
      FreeLibrary(module);
    }
    SvcClearTable();
    CpFixture::TearDown();
  }
  // Drops the selection of `instance` with the totals the slate gives.
  void Drop(LPFDBINSTANCE instance) {
    CpSource source = Source(instance);
    DWORD size = 0, notes = 0;
    WORD count = 0;
    LPOCPGETENTRYSIZETOTAL(&source, &size, &count, &notes);
    drop(&source, count, size, notes);
  }
  int Shown(const std::string& piece) const {
    return static_cast<int>(std::count_if(gCpShown.begin(), gCpShown.end(),
                                          [&](const CpShown& m) { return m.text.find(piece) != std::string::npos; }));
  }
};

TEST_F(AppletOnMachine, ShredsAFolderAndWhatItHolds) {
  Load(MULCHER_MODULE);
  Put("WORK/DIR/A.TXT", std::string(5000, 'a'));
  Put("WORK/DIR/SUB/B.TXT", "b");
  Put("WORK/KEEP.TXT", "k");
  ASSERT_EQ(LPOFILECHANGEATTRIBUTES("C:\\WORK\\DIR\\A.TXT", DOS_ATTR_READONLY), 0);
  ASSERT_EQ(LPOFILESETPATH("C:\\WORK", 0), 0);
  LPFDBINSTANCE work = Select("C:\\WORK", {"DIR"});
  // The walk gives Sub\B.TXT, Sub, A.TXT, then DIR: All to the first confirmation, Yes to
  // "is Read Only".
  gCpAnswers = {EE_ALL, EE_YES};
  Drop(work);
  EXPECT_EQ(Tree("WORK"), std::vector<std::string>{"KEEP.TXT"});
  EXPECT_EQ(Shown("is Read Only"), 1);
  EXPECT_EQ(Shown("Do you want to shred"), 1);
  EXPECT_EQ(gUpdates.back(), 4u + 5001u) << "four entries and their bytes";
  char path[FILE_PATH_SIZE] = {};
  LPOFILEGETPATH('C', path);
  EXPECT_STREQ(path, "C:\\WORK") << "the drive's current directory is put back";
}

TEST_F(AppletOnMachine, AFileWhoseOverwritingFailsIsKept) {
  Load(MULCHER_MODULE);
  Put("S.TXT", std::string(5000, 's'), "drive_f");  // F: fails its second write
  Put("T.TXT", "t", "drive_f");
  LPFDBINSTANCE root = Select("F:");
  gCpAnswers = {EE_ALL, EE_STOP, EE_OKAY};  // All; Stop at the file layer's write problem; Okay
  Drop(root);
  const std::string kept = Read("S.TXT", "drive_f");
  ASSERT_EQ(kept.size(), 5000u) << "the file is still there, with its length";
  EXPECT_EQ(kept.substr(0, kPatternTextOffset), std::string(kPatternTextOffset, kPatternFill))
      << "its first block was overwritten";
  EXPECT_EQ(kept.substr(kBlock), std::string(904, 's')) << "the rest was not";
  EXPECT_EQ(Shown("could not be overwritten"), 1);
  EXPECT_FALSE(Exists("T.TXT", "drive_f")) << "the walk goes on";
}

TEST_F(AppletOnMachine, TheNoteGoesOnlyWithItsFile) {
  Load(WIPELING_MODULE);
  Put("WORK/A.TXT", "a");
  Put("WORK/B.TXT", "b");
  // As the note dialog makes them: for the entry's path as the view shows it.
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\WORK\\A.txt", "note of a"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\WORK\\B.txt", "note of b"), 0);
  LPFDBINSTANCE work = Select("C:\\WORK", {"A.TXT", "B.TXT"});
  // A: Yes to the note, No to the confirmation. B: Yes, Yes.
  gCpAnswers = {EE_YES, EE_NO, EE_YES, EE_YES};
  Drop(work);
  ASSERT_EQ(Shown("has a Note associated to it"), 2);
  char text[512] = {};
  EXPECT_TRUE(Exists("WORK/A.TXT"));
  EXPECT_EQ(LPONDBGETTEXTOFNOTE("C:\\WORK\\A.txt", text), 0) << "No keeps the note";
  EXPECT_STREQ(text, "note of a");
  EXPECT_FALSE(Exists("WORK/B.TXT"));
  EXPECT_NE(LPONDBGETTEXTOFNOTE("C:\\WORK\\B.txt", text), 0) << "the note went with its file";
}

TEST_F(AppletOnMachine, NoInsideAFolderKeepsTheFolderWithTheFileLayersMessage) {
  Load(WIPELING_MODULE);
  Put("WORK/DIR/A.TXT", "a");
  Put("WORK/DIR/B.TXT", "b");
  LPFDBINSTANCE work = Select("C:\\WORK", {"DIR"});
  gCpAnswers = {EE_NO, EE_YES, EE_YES, EE_OKAY};  // No to A, Yes to B and to the folder
  Drop(work);
  EXPECT_EQ(Tree("WORK"), (std::vector<std::string>{"DIR", "DIR/A.TXT"}));
  ASSERT_EQ(gCpShown.size(), 4u) << "three questions, then the file layer's problem";
  EXPECT_EQ(gCpShown[3].text.rfind("*O   S!Problem deleting\n<C:\\WORK\\Dir>.", 0), 0u) << gCpShown[3].text;
}

}  // namespace
