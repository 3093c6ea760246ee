// Renames and new folders on a fixture directory: the questions asked and the files,
// attributes and notes found afterwards, with the name box and the messages answered from
// a list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "filesystem/cu_track.h"
#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/fpo_program.h"
#include "notes/ndb_database.h"
#include "operations/rn_internal.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "view/vpo_messages.h"
#include "win_dos.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// C: fixed, A: write-protected floppy, B: a floppy drive that does not answer, F: fixed
// whose second rename fails with "access denied".
constexpr char kMachineIni[] =
    "[Drives]\nC=drive_c\nA=drive_a\nB=drive_b\nF=drive_f\n"
    "[Drive F]\nType=fixed\nFailRename=2,5\n"
    "[Drive A]\nType=floppy35\nReadOnly=1\n"
    "[Drive B]\nType=floppy525\nNotReady=1\n";

struct Shown {
  std::string title;
  std::string text;  // without the seven leading code characters
};

std::vector<Shown> gShown;            // the rename's own messages
std::vector<WORD> gAnswers;           // Stop when the list runs out
std::vector<std::string> gFileShown;  // the file layer's
const char* gTyped = nullptr;         // null: the name box is cancelled
WORD gBoxTitle = 0;

// The file layer's messages go to gFileShown answered Stop, the others to gShown.
WORD RecordMessage(const EeMessage* message) {
  if (IsFileLayerMessage(message)) {
    gFileShown.push_back(message->text);
    return 1;
  }
  gShown.push_back({message->title, std::string(message->text).substr(7)});
  if (gAnswers.empty()) return 1;
  const WORD answer = gAnswers.front();
  gAnswers.erase(gAnswers.begin());
  return answer;
}
int AnswerNameBox(WORD titleId, LPSTR text) {
  gBoxTitle = titleId;
  if (!gTyped) return 0;
  lstrcpyn(text, gTyped, RN_TEXT_MAX + 1);
  return 1;
}

LPFDBINSTANCE gViewInstance = nullptr;
LRESULT CALLBACK FakeViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == VPOM_GETINSTANCE) return reinterpret_cast<LRESULT>(gViewInstance);
  if (message >= WM_USER) return 0;
  return DefWindowProc(window, message, wParam, lParam);
}

struct RnFixture {
  RnFixture() : machine(kMachineIni) {
    for (const char* folder : {"drive_a", "drive_b", "drive_f", "drive_c/QUILMERE", "drive_c/WORK"})
      std::filesystem::create_directories(machine.dir.Path(folder));
    machine.dir.WriteFile("drive_c/QUILMERE/QUILMERE.INI", "");
    gShown.clear();
    gAnswers.clear();
    gFileShown.clear();
    gTyped = nullptr;
    gBoxTitle = 0;
    MemInitialize();
    ErSetStartupComplete(TRUE);
    EESetMessageProc(RecordMessage);
    FileSetSettingsFile(kSettingsFile);
    FdbSetSettingsFile(kSettingsFile);
    RealModeInitialize();
    FileInitialize();
    FdbInitialize();
    NdbInitialize();
    CUInitialize();
    FpoResetProgram();
    Fpo().instance = GetModuleHandle(nullptr);
    lstrcpyn(Fpo().settingsFile, kSettingsFile, sizeof Fpo().settingsFile);
    RenameSetNameBox(AnswerNameBox);
  }
  ~RnFixture() {
    if (instance) LPOFDBDELETEINSTANCE(instance);
    if (view) DestroyWindow(view);
    FpoPanelWindows() = FpoPanels{};
    UnregisterClass("RnFakeView", Fpo().instance);
    RenameSetNameBox(nullptr);
    CUTerminate();
    NdbTerminate();
    FdbTerminate();
    FileTerminate();
    EESetMessageProc(nullptr);
    MemTerminate();
  }
  RnFixture(const RnFixture&) = delete;
  RnFixture& operator=(const RnFixture&) = delete;

  static constexpr const char* kSettingsFile = "C:\\QUILMERE\\QUILMERE.INI";

  std::string Host(const std::string& relative) const { return machine.DrivePath(relative); }
  void Write(const std::string& relative, const std::string& contents = "x") const {
    machine.dir.WriteFile("drive_c/" + relative, contents);
  }
  void Folder(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Lists `directory` (DOS path) and selects the entries matching each of `names`.
  LPFDBINSTANCE Open(const char* directory, std::initializer_list<const char*> names) {
    if (instance) LPOFDBDELETEINSTANCE(instance);
    WORD code = 0;
    instance = LPOFDBCREATEINSTANCE(directory, "*.*", &code);
    for (const char* name : names) LPOFDBSELECTBYNAME(instance, name, 1, 1);
    return instance;
  }

  // A view panel that answers only which instance it shows.
  void ShowInView(LPFDBINSTANCE shown) {
    gViewInstance = shown;
    WNDCLASS fake{};
    fake.lpfnWndProc = FakeViewProc;
    fake.hInstance = Fpo().instance;
    fake.lpszClassName = "RnFakeView";
    RegisterClass(&fake);
    view = CreateWindow("RnFakeView", "", WS_POPUP, 0, 0, 10, 10, 0, 0, Fpo().instance, nullptr);
    FpoPanelWindows().viewPanel = view;
  }

  // Marks the entry `name` of the open instance as having a note, as the view does.
  void MarkNoted(const char* name) const {
    WORD files = 0, directories = 0, selected = 0;
    DWORD size = 0;
    LPOFDBGETINSTANCEINFO(instance, &files, &directories, &selected, &size);
    for (WORD position = 0; position < files + directories; ++position) {
      char entry[FDB_NAME_SIZE];
      LPOFDBGETENTRYNAME(instance, position, entry);
      if (lstrcmp(entry, name) == 0) LPOFDBSETNOTESTATE(instance, position, 1);
    }
  }

  TempMachine machine;
  LPFDBINSTANCE instance = nullptr;
  HWND view = 0;
};

BYTE AttributesOf(const char* path) {
  FileFindRecord found{};
  LPOFILESETQUIET();
  if (LPOFILEFINDFIRST(path, DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY, &found) != 0)
    return 0xFF;
  return found.attribute;
}

std::string NoteOf(const char* path) {
  char text[300] = {};
  WORD code = LPONDBGETTEXTOFNOTE(path, text);
  return code == 0 ? std::string(text) : "(none)";
}

std::string CurrentPath(char drive) {
  char path[FILE_LONG_PATH_SIZE] = {};
  LPOFILEGETPATH(drive, path);
  return path;
}

}  // namespace

TEST(RenameSelection, FixedNameRenamesOneEntryAndIsRefusedForTwo) {
  RnFixture f;
  f.Write("WORK/README.TXT", "readme");
  f.Write("WORK/OTHER.TXT", "other");

  gAnswers = {EE_YES};
  EXPECT_EQ(RenameSelection(f.Open("C:\\WORK", {"Readme.txt"}), "notes.doc"), 1);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].title, "Rename");
  EXPECT_EQ(gShown[0].text, "Rename\n<Readme.txt>\nto\n<Notes.doc>?");
  EXPECT_EQ(f.Read("WORK/NOTES.DOC"), "readme");
  EXPECT_FALSE(f.Exists("WORK/README.TXT"));

  gShown.clear();
  EXPECT_EQ(RenameSelection(f.Open("C:\\WORK", {"Notes.doc", "Other.txt"}), "one"), 0);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].text, "Multiple files can not be renamed to one name.");
  EXPECT_TRUE(f.Exists("WORK/NOTES.DOC"));
  EXPECT_TRUE(f.Exists("WORK/OTHER.TXT"));
}

// Patterns that would rename nothing, or give a name DOS can not hold or two entries one
// name, are refused before anything changes; the drive's directory is put back each time.
TEST(RenameSelection, RefusedPatternsTouchNothing) {
  RnFixture f;
  f.Write("WORK/A.TXT");
  f.Write("WORK/A.DOC");
  f.Write("WORK/AB");
  ASSERT_EQ(LPOFILESETPATH("C:\\WORK", 0), 0);
  struct Case {
    const char* typed;
    std::initializer_list<const char*> selected;
    const char* message;
  };
  const Case cases[] = {
      {"*.*", {"A.txt"}, "Files must be renamed to a new name."},
      {"????????.???", {"A.txt", "A.doc"}, "Files must be renamed to a new name."},
      {"*.bak", {"A.txt", "A.doc"}, "Several entries would be renamed to\n<A.bak>."},
      {"????x", {"Ab"}, "<Ab  x>\nis not a valid file name."},
      {"con.*", {"A.txt"}, "<Con.txt>\nis not a valid file name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    gShown.clear();
    EXPECT_EQ(RenameSelection(f.Open("C:\\WORK", c.selected), c.typed), 0);
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].text, c.message);
    EXPECT_EQ(CurrentPath('C'), "C:\\WORK");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.Host("WORK")), {}), 3);
  EXPECT_TRUE(f.Exists("WORK/A.TXT") && f.Exists("WORK/A.DOC") && f.Exists("WORK/AB"));
}

// Question 77 per entry: Yes, No, All and Stop.
TEST(RenameSelection, ConfirmationsDecideEachEntry) {
  RnFixture f;
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}) f.Write(std::string("WORK/") + name);

  gAnswers = {EE_YES, EE_NO, EE_ALL};
  EXPECT_EQ(RenameSelection(f.Open("C:\\WORK", {"*.txt"}), "*.bak"), 1);
  EXPECT_EQ(gShown.size(), 3u);  // All asks no more
  for (const char* name : {"A.BAK", "B.TXT", "C.BAK", "D.BAK", "E.BAK"})
    EXPECT_TRUE(f.Exists(std::string("WORK/") + name)) << name;

  gShown.clear();
  gAnswers = {EE_YES, EE_STOP};
  EXPECT_EQ(RenameSelection(f.Open("C:\\WORK", {"*.bak"}), "*.old"), 1);
  EXPECT_EQ(gShown.size(), 2u);
  for (const char* name : {"A.OLD", "C.BAK", "D.BAK", "E.BAK", "B.TXT"})
    EXPECT_TRUE(f.Exists(std::string("WORK/") + name)) << name;
}

// An existing file is replaced only when the user says so, read-only or not, and its note
// goes with it; the entry's note follows the entry. A name the entry already has is only
// reported.
TEST(RenameSelection, ExistingTargetsAreReplacedOnlyWhenAgreed) {
  RnFixture f;
  f.Write("WORK/NEW.TXT", "new");
  f.Write("WORK/OLD.TXT", "old");
  // Notes are kept under the paths the views build: directory path and entry name.
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\WORK\\New.txt", "note of new"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\WORK\\Old.txt", "note of old"), 0);
  ASSERT_EQ(LPOFILECHANGEATTRIBUTES("C:\\WORK\\OLD.TXT", DOS_ATTR_READONLY), 0);

  gAnswers = {EE_NO};
  EXPECT_EQ(RenameSelection(f.Open("C:\\WORK", {"New.txt"}), "old.txt"), 1);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].text, "File\n<Old.txt>\nalready exists.\nReplace it?");
  EXPECT_EQ(f.Read("WORK/OLD.TXT"), "old");
  EXPECT_EQ(f.Read("WORK/NEW.TXT"), "new");

  gShown.clear();
  gAnswers = {EE_YES};
  f.Open("C:\\WORK", {"New.txt"});
  f.MarkNoted("New.txt");
  f.MarkNoted("Old.txt");
  EXPECT_EQ(RenameSelection(f.instance, "old.txt"), 1);
  EXPECT_EQ(gShown.size(), 1u);
  EXPECT_TRUE(gFileShown.empty());
  EXPECT_EQ(f.Read("WORK/OLD.TXT"), "new");
  EXPECT_FALSE(f.Exists("WORK/NEW.TXT"));
  EXPECT_EQ(AttributesOf("C:\\WORK\\OLD.TXT") & DOS_ATTR_READONLY, 0);
  EXPECT_EQ(NoteOf("C:\\WORK\\Old.txt"), "note of new");
  EXPECT_EQ(NoteOf("C:\\WORK\\New.txt"), "(none)");
  std::string notes = "";
  LPSTR all = nullptr;
  if (LPONDBGETDIRNOTESSTRING("C:\\WORK", &all) == 0 && all) notes = all;
  EXPECT_EQ(notes.find("New.txt"), std::string::npos) << notes;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.Host("WORK")), {}), 1);  // nothing left aside

  // The entry's own name, typed in capitals: reported, and left as it is.
  gShown.clear();
  gAnswers = {EE_OKAY};
  EXPECT_EQ(RenameSelection(f.Open("C:\\WORK", {"Old.txt"}), "OLD.TXT"), 1);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].text, "File\n<Old.txt>\nalready exists.");
  EXPECT_EQ(f.Read("WORK/OLD.TXT"), "new");
}

// When the entry's own rename fails, the file it was to replace is back under its name.
TEST(RenameSelection, FailedReplaceKeepsTheOldFile) {
  RnFixture f;
  f.machine.dir.WriteFile("drive_f/NEW.TXT", "new");
  f.machine.dir.WriteFile("drive_f/OLD.TXT", "old");
  gAnswers = {EE_YES};
  EXPECT_EQ(RenameSelection(f.Open("F:", {"New.txt"}), "old.txt"), 1);
  EXPECT_EQ(gFileShown.size(), 1u);  // the failed rename
  std::ifstream oldFile(f.machine.dir.Path("drive_f/OLD.TXT"));
  std::ifstream newFile(f.machine.dir.Path("drive_f/NEW.TXT"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(oldFile), {}), "old");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(newFile), {}), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.machine.dir.Path("drive_f")), {}), 2);
}

// A directory in the way is never deleted: the notice, and the entry stays.
TEST(RenameSelection, DirectoryInTheWayIsOnlyReported) {
  RnFixture f;
  f.Write("WORK/A.TXT", "a");
  f.Folder("WORK/B.TXT");
  gAnswers = {EE_OKAY};
  EXPECT_EQ(RenameSelection(f.Open("C:\\WORK", {"A.txt"}), "b.txt"), 1);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].text, "File\n<B.txt>\nalready exists.");
  EXPECT_EQ(f.Read("WORK/A.TXT"), "a");
  EXPECT_TRUE(std::filesystem::is_directory(f.Host("WORK/B.TXT")));
}

TEST(RenameSelection, ReadOnlyEntryKeepsItsAttribute) {
  RnFixture f;
  f.Write("WORK/LOCKED.TXT", "l");
  ASSERT_EQ(LPOFILECHANGEATTRIBUTES("C:\\WORK\\LOCKED.TXT", DOS_ATTR_READONLY | DOS_ATTR_HIDDEN), 0);
  gAnswers = {EE_YES};
  EXPECT_EQ(RenameSelection(f.Open("C:\\WORK", {"Locked.txt"}), "free.txt"), 1);
  EXPECT_EQ(f.Read("WORK/FREE.TXT"), "l");
  EXPECT_EQ(AttributesOf("C:\\WORK\\FREE.TXT") & (DOS_ATTR_READONLY | DOS_ATTR_HIDDEN),
            DOS_ATTR_READONLY | DOS_ATTR_HIDDEN);
}

// A directory carries its own note and the notes of everything below it; the drive, whose
// current directory was inside it, stays at the root.
TEST(RenameSelection, DirectoryCarriesItsNotes) {
  RnFixture f;
  f.Write("WORK/PROJ/DEEP/FILE.TXT");
  f.Write("WORK/PROJ/TOP.TXT");
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\WORK\\Proj", "the folder"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\WORK\\Proj\\Top.txt", "top"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\WORK\\Proj\\Deep\\File.txt", "deep"), 0);
  ASSERT_EQ(LPOFILESETPATH("C:\\WORK\\PROJ", 0), 0);

  gAnswers = {EE_YES};
  f.Open("C:\\WORK", {"Proj"});
  f.MarkNoted("Proj");
  EXPECT_EQ(RenameSelection(f.instance, "plans"), 1);
  EXPECT_TRUE(gFileShown.empty());
  EXPECT_TRUE(f.Exists("WORK/PLANS/DEEP/FILE.TXT"));
  EXPECT_EQ(NoteOf("C:\\WORK\\Plans"), "the folder");
  EXPECT_EQ(NoteOf("C:\\WORK\\Plans\\Top.txt"), "top");
  EXPECT_EQ(NoteOf("C:\\WORK\\Plans\\Deep\\File.txt"), "deep");
  EXPECT_EQ(NoteOf("C:\\WORK\\Proj\\Top.txt"), "(none)");
  EXPECT_EQ(CurrentPath('C'), "C:\\");
}

TEST(RenameSelection, DriveNotReadyOrWriteProtectedAsksRetryOrStop) {
  RnFixture f;
  f.Write("WORK/A.TXT");
  // The instances are listed on C:, then pointed at the drives under test.
  struct Case {
    const char* directory;
    const char* message;
  };
  for (const Case& c : {Case{"B:", "Drive B is not ready."}, Case{"A:", "Drive A is not write enabled."}}) {
    SCOPED_TRACE(c.directory);
    LPFDBINSTANCE instance = f.Open("C:\\WORK", {"A.txt"});
    lstrcpyn(instance->path, c.directory, sizeof instance->path);
    gShown.clear();
    gAnswers = {EE_RETRY, EE_STOP};
    EXPECT_EQ(RenameSelection(instance, "b.txt"), 0);
    ASSERT_EQ(gShown.size(), 2u);
    EXPECT_EQ(gShown[1].text, c.message);
  }
  EXPECT_TRUE(f.Exists("WORK/A.TXT"));
}

TEST(CreateNewFolder, CreatesTheTypedFolderInTheViewsDirectory) {
  RnFixture f;
  f.ShowInView(f.Open("C:\\WORK", {}));

  gTyped = "projects";
  CreateNewFolder();
  EXPECT_EQ(gBoxTitle, 210);
  EXPECT_TRUE(std::filesystem::is_directory(f.Host("WORK/PROJECTS")));
  EXPECT_EQ(AttributesOf("C:\\WORK\\PROJECTS") & DOS_ATTR_DIRECTORY, DOS_ATTR_DIRECTORY);

  // The same name again: the file layer's message, nothing else.
  CreateNewFolder();
  ASSERT_EQ(gFileShown.size(), 1u);
  EXPECT_NE(gFileShown[0].find("Problem creating folder"), std::string::npos);
  EXPECT_TRUE(gShown.empty());
}

TEST(CreateNewFolder, RefusesNamesThatAreNotOneDosName) {
  RnFixture f;
  f.Folder("WORK/SUB");
  f.ShowInView(f.Open("C:\\WORK", {}));
  for (const char* typed : {"..\\x", "sub\\new", "a*", "nul", "a.b.c", "toolongname", "a b"}) {
    SCOPED_TRACE(typed);
    gShown.clear();
    gTyped = typed;
    CreateNewFolder();
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].title, "New Folder");
    EXPECT_NE(gShown[0].text.find("is not a valid file name."), std::string::npos);
  }
  EXPECT_FALSE(f.Exists("X"));  // ..\x would have made it beside WORK
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.Host("WORK")), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.Host("WORK/SUB")), {}), 0);
}

TEST(CreateNewFolder, CancelOrEmptyOrNoViewDoesNothing) {
  RnFixture f;
  CreateNewFolder();  // no view panel: not even the box
  EXPECT_EQ(gBoxTitle, 0);
  f.ShowInView(f.Open("C:\\WORK", {}));
  gTyped = nullptr;
  CreateNewFolder();
  EXPECT_EQ(gBoxTitle, 210);
  gTyped = "";
  CreateNewFolder();
  EXPECT_TRUE(gShown.empty() && gFileShown.empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.Host("WORK")), {}), 0);
}

TEST(RenameHeldItem, NothingHeldDoesNothing) {
  RnFixture f;
  gTyped = "x";
  EXPECT_EQ(RenameHeldItem(), 0);
  EXPECT_EQ(gBoxTitle, 0);
}
