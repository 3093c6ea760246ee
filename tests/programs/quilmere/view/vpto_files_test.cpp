// The tree view's file list as a user meets it: the kinds and flags a row shows, selection by
// press and drag (Shift toggles) with auto-scroll, the right-button note dialog, opening a
// folder (and one that has vanished) by double click, and dragging the divider.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "filesystem/fdb_instance.h"
#include "services/fpo_program.h"
#include "gdi/gdi_screen.h"
#include "notes/nit_dialog.h"
#include "support/modal_steps.h"
#include "user/user_input.h"
#include "view/sbo_scrollbar.h"
#include "view/vpto_files.h"
#include "view/vpto_tree.h"
#include "view/vpto_view.h"
#include "vpo_fixture.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

constexpr int kManyFiles = 30;

struct FilesFixture : VpoFixture {
  FilesFixture() : VpoFixture("", false) {
    UserInputReset();
    Fpo().boldFont = MakeFont(FPO_FONT_WEIGHT_BOLD);
    Fpo().normalFont = MakeFont(FPO_FONT_WEIGHT_NORMAL);
    Folder("MANY/SUB");
    for (int i = 0; i < kManyFiles; ++i) Write("MANY/F" + std::to_string(100 + i) + ".TXT");
    VptoResetAll();
  }
  ~FilesFixture() {
    VPOTerminate();
    SBOTerminate();
    VPTOSetNoteDialogProc(nullptr);
    VptoResetAll();
    DeleteObject(Fpo().boldFont);
    DeleteObject(Fpo().normalFont);
    UserInputReset();
  }
  static HFONT MakeFont(int weight) {
    return CreateFont(FPO_FONT_HEIGHT, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | DEFAULT_PITCH, FPO_FONT_FACE);
  }
  void Begin(const char* path) {
    VPORegisterView(VPO_MODE_TREE, VptoView());
    ASSERT_TRUE(SBOInitialize());
    Start();
    ASSERT_TRUE(started);
    OpenPath(path);
  }
  int EntryNamed(const char* name) const {
    char entry[FDB_NAME_SIZE];
    const LPFDBINSTANCE instance = Current();
    for (WORD i = 0; i <= instance->lastPosition && instance->lastPosition != FDB_NO_POSITION; ++i) {
      LPOFDBGETENTRYNAME(instance, i, entry);
      if (lstrcmpi(entry, name) == 0) return i;
    }
    return -1;
  }
  bool Selected(int entry) const {
    BYTE attribute = 0;
    WORD selection = 0;
    LPOFDBGETENTRYATTRIBUTES(Current(), static_cast<WORD>(entry), &attribute, &selection);
    return selection != 0;
  }
  // Screen point inside the row showing `entry`, at file-list x `x`.
  POINT RowPoint(int entry, int x = 60) const {
    RECT rect;
    GetWindowRect(VptoFileWindow(), &rect);
    const WORD top = static_cast<WORD>(Send(VPOM_GETTOP));
    return POINT{rect.left + x, rect.top + (entry - top) * VPTO_ROW_HEIGHT + 6};
  }
  static void MoveTo(POINT point) {
    UserInputMouseMove(point.x, point.y);
    PumpMessages();
  }
  static void Click(POINT point, bool shift = false) {
    if (shift) UserInputKey(VK_SHIFT, true);
    MoveTo(point);
    UserInputMouseButton(UserMouseButton::Left, true);
    UserInputMouseButton(UserMouseButton::Left, false);
    PumpMessages();
    if (shift) UserInputKey(VK_SHIFT, false);
    PumpMessages();
  }
  // Panel pixel inside the file list row on screen row `row`, between the time and the flags.
  COLORREF RowPixel(int row) const {
    const HDC dc = GetDC(panel);
    const COLORREF colour = GetPixel(dc, VptoDividerX() + 29 + 306, 9 + row * VPTO_ROW_HEIGHT + 6);
    ReleaseDC(panel, dc);
    return colour;
  }
};

TEST(VptoFiles, KindsComeFromTheExtensionAndAreKeptInTheEntry) {
  FilesFixture fs;
  struct Case {
    const char* name;
    WORD kind;
  };
  const Case cases[] = {{"A.BAT", VPTO_KIND_BAT},     {"B.COM", VPTO_KIND_COM},    {"C.PIF", VPTO_KIND_PIF},
                        {"D.RUN", VPTO_KIND_RUN},     {"E.GRP", VPTO_KIND_GROUP},  {"F.QUO", VPTO_KIND_QUO},
                        {"G.FRM", VPTO_KIND_FRM},     {"NOEXT", VPTO_KIND_DATA},   {"X.XYZ", VPTO_KIND_DATA},
                        {"LOWER.bat", VPTO_KIND_BAT}, {"P.EXE", VPTO_KIND_DOS_EXE}};
  for (const Case& c : cases) fs.Write(std::string("KINDS/") + c.name, "not a program");
  WORD code = 0;
  const LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE("C:\\KINDS", "*.*", &code);
  ASSERT_NE(instance, nullptr);
  for (const Case& c : cases) {
    WORD position = 0xFFFF;
    char name[FDB_NAME_SIZE];
    for (WORD i = 0; i <= instance->lastPosition; ++i) {
      LPOFDBGETENTRYNAME(instance, i, name);
      if (lstrcmpi(name, c.name) == 0) position = i;
    }
    ASSERT_NE(position, 0xFFFF) << c.name;
    EXPECT_EQ(VptoFileKind(instance, position), c.kind) << c.name;
    WORD kept = 0;
    LPOFDBGETUSERDATA(instance, position, &kept);
    EXPECT_EQ(kept, c.kind) << c.name;
  }
  EXPECT_STREQ(VptoKindPicture(VPTO_KIND_DOS_EXE, TRUE), "VPOSDOSEXEON");
  EXPECT_STREQ(VptoKindPicture(VPTO_KIND_GROUP, FALSE), "VPOSGROUPOF");
  LPOFDBDELETEINSTANCE(instance);
}

TEST(VptoFiles, FlagPicturesFollowNoteThenArchiveHiddenReadOnlySystem) {
  FdbEntry entry{};
  const char* names[VPTO_FLAG_PICTURE_MAX];
  EXPECT_EQ(VptoFlagPictures(entry, FALSE, names), 0);
  entry.noteState = NIT_HAS_NOTE;
  entry.attribute = DOS_ATTR_SYSTEM | DOS_ATTR_READONLY | DOS_ATTR_ARCHIVE;
  ASSERT_EQ(VptoFlagPictures(entry, TRUE, names), 4);
  EXPECT_STREQ(names[0], "VPOSFANOTEON");
  EXPECT_STREQ(names[1], "VPOSFAARCON");
  EXPECT_STREQ(names[2], "VPOSFAROON");
  EXPECT_STREQ(names[3], "VPOSFASYSON");
  entry.attribute = DOS_ATTR_HIDDEN;
  entry.noteState = 0;
  ASSERT_EQ(VptoFlagPictures(entry, FALSE, names), 1);
  EXPECT_STREQ(names[0], "VPOSFAHIDOF");
}

TEST(VptoFiles, PressAndDragSelectAndShiftToggles) {
  FilesFixture fs;
  fs.Begin("C:\\MANY");
  ASSERT_EQ(fs.Current()->lastPosition + 1, kManyFiles + 1);
  // Press on row 1, drag to row 4, release: 1..4 selected and drawn blue.
  fs.MoveTo(fs.RowPoint(1));
  UserInputMouseButton(UserMouseButton::Left, true);
  PumpMessages();
  fs.MoveTo(fs.RowPoint(4));
  UserInputMouseButton(UserMouseButton::Left, false);
  PumpMessages();
  for (int entry = 0; entry < 7; ++entry) EXPECT_EQ(fs.Selected(entry), entry >= 1 && entry <= 4) << entry;
  EXPECT_EQ(fs.RowPixel(2), FPO_BLUE_RGB);
  EXPECT_EQ(fs.RowPixel(5), FPO_NAVY_RGB);
  // Shift-click toggles one row and keeps the rest.
  fs.Click(fs.RowPoint(2), true);
  EXPECT_FALSE(fs.Selected(2));
  EXPECT_TRUE(fs.Selected(3));
  EXPECT_EQ(fs.RowPixel(2), FPO_NAVY_RGB);
  // A plain click keeps only its own row.
  fs.Click(fs.RowPoint(6));
  for (int entry = 0; entry < 8; ++entry) EXPECT_EQ(fs.Selected(entry), entry == 6) << entry;
  if (const char* shot = std::getenv("VPTO_SCREENSHOT")) GdiScreenshot(shot, nullptr);
}

// What the bundle heard about the current directory since `gVpoHeard` was last emptied.
std::vector<std::pair<UINT, WPARAM>> ToldAbout(LPFDBINSTANCE instance) {
  std::vector<std::pair<UINT, WPARAM>> told;
  for (const VpoHeard& heard : gVpoHeard)
    if ((heard.message == BPOM_SETCOUNT || heard.message == BPOM_REMOVE) &&
        heard.lParam == reinterpret_cast<LPARAM>(instance))
      told.emplace_back(heard.message, heard.wParam);
  return told;
}

using Told = std::vector<std::pair<UINT, WPARAM>>;

// The bundle lists the selected files: each change of the selection by the mouse is told.
TEST(VptoFiles, EachSelectionByTheMouseIsToldToTheBundle) {
  FilesFixture fs;
  fs.Begin("C:\\MANY");
  gVpoHeard.clear();
  fs.MoveTo(fs.RowPoint(1));
  UserInputMouseButton(UserMouseButton::Left, true);
  PumpMessages();
  fs.MoveTo(fs.RowPoint(4));
  UserInputMouseButton(UserMouseButton::Left, false);
  PumpMessages();
  EXPECT_EQ(ToldAbout(fs.Current()), (Told{{BPOM_SETCOUNT, 4}}));
  gVpoHeard.clear();
  fs.Click(fs.RowPoint(6));
  EXPECT_EQ(ToldAbout(fs.Current()), (Told{{BPOM_REMOVE, 1}}));
  gVpoHeard.clear();
  fs.Click(fs.RowPoint(8));  // another single file: the bundle shows it instead
  EXPECT_EQ(ToldAbout(fs.Current()), (Told{{BPOM_REMOVE, 1}, {BPOM_SETCOUNT, 1}}));
  gVpoHeard.clear();
  fs.Click(fs.RowPoint(9), true);
  EXPECT_EQ(ToldAbout(fs.Current()), (Told{{BPOM_SETCOUNT, 2}}));
}

TEST(VptoFiles, DraggingBelowTheListScrollsItAndExtendsTheSelection) {
  FilesFixture fs;
  fs.Begin("C:\\MANY");
  fs.MoveTo(fs.RowPoint(10));
  UserInputMouseButton(UserMouseButton::Left, true);
  PumpMessages();
  RECT rect;
  GetWindowRect(VptoFileWindow(), &rect);
  // Below the list (within the confinement), then released: one row scrolled.
  UserInputMouseMove(rect.left + 60, rect.bottom + 5);
  UserInputMouseButton(UserMouseButton::Left, false);
  PumpMessages();
  EXPECT_EQ(fs.Send(VPOM_GETTOP), 1);
  // Rows 10 to 14 as far as the edge, then the row scrolled in.
  for (int entry = 9; entry <= 16; ++entry) EXPECT_EQ(fs.Selected(entry), entry >= 10 && entry <= 15) << entry;
  EXPECT_EQ(GetCapture(), 0);
}

// Scrolled to the end by a drag below the list, the scroll bar shows what a fresh paint of
// it shows: the down arrow disabled and the tack at the bottom.
TEST(VptoFiles, AutoScrollingToTheEndLeavesTheScrollBarUpToDate) {
  FilesFixture fs;
  fs.Begin("C:\\MANY");
  fs.MoveTo(fs.RowPoint(10));
  UserInputMouseButton(UserMouseButton::Left, true);
  PumpMessages();
  RECT rect;
  GetWindowRect(VptoFileWindow(), &rect);
  UserInputMouseMove(rect.left + 60, rect.bottom + 5);
  PumpMessages();  // scrolls while nothing else comes
  UserInputMouseButton(UserMouseButton::Left, false);
  PumpMessages();
  ASSERT_EQ(fs.Send(VPOM_GETTOP), 31 - 15);
  auto bar = [&] {
    std::vector<COLORREF> pixels;
    const HDC dc = GetDC(fs.panel);
    for (int y = 6; y < 207; ++y)
      for (int x = VptoDividerX() + 4; x < VptoDividerX() + 25; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(fs.panel, dc);
    return pixels;
  };
  const std::vector<COLORREF> shown = bar();
  InvalidateRect(fs.panel, nullptr, FALSE);
  UpdateWindow(fs.panel);
  PumpMessages();
  const std::vector<COLORREF> fresh = bar();
  int differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != fresh[i];
  EXPECT_EQ(differing, 0);
}

WORD gNoteAnswer = NIT_HAS_NOTE;
WORD AnswerNote(HWND, LPFDBINSTANCE, WORD) { return gNoteAnswer; }

TEST(VptoFiles, RightReleaseOpensTheNoteDialogAndShowsTheNewState) {
  FilesFixture fs;
  fs.Begin("C:\\MANY");
  VPTOSetNoteDialogProc(AnswerNote);
  const int entry = fs.EntryNamed("F105.TXT");
  ASSERT_GE(entry, 0);
  const POINT point = fs.RowPoint(entry);
  fs.MoveTo(point);
  UserInputMouseButton(UserMouseButton::Right, true);
  UserInputMouseButton(UserMouseButton::Right, false);
  PumpMessages();
  EXPECT_EQ(LPOFDBGETNOTESTATE(fs.Current(), static_cast<WORD>(entry)), NIT_HAS_NOTE);
}

// The bundle shows the one selected file with its note flag: a new note there is told.
TEST(VptoFiles, ANewNoteOnTheOneSelectedFileIsToldToTheBundle) {
  FilesFixture fs;
  fs.Begin("C:\\MANY");
  VPTOSetNoteDialogProc(AnswerNote);
  const int entry = fs.EntryNamed("F105.TXT");
  ASSERT_GE(entry, 0);
  fs.Click(fs.RowPoint(entry));
  gVpoHeard.clear();
  fs.MoveTo(fs.RowPoint(entry));
  UserInputMouseButton(UserMouseButton::Right, true);
  UserInputMouseButton(UserMouseButton::Right, false);
  PumpMessages();
  EXPECT_EQ(ToldAbout(fs.Current()), (Told{{BPOM_REMOVE, 1}, {BPOM_SETCOUNT, 1}}));
}

// The note dialog saves a changed text: the note was there before and stays, and the entry
// is stamped with a new date (here 30 May 1992, 12:00), which its row then shows.
WORD EditNoteAndStamp(HWND, LPFDBINSTANCE instance, WORD position) {
  char name[FDB_NAME_SIZE];
  LPOFDBGETENTRYNAME(instance, position, name);
  const std::string path = std::string(instance->path) + "\\" + name;
  const DWORD stamp = (static_cast<DWORD>((1992 - 1980) << 9 | 5 << 5 | 30) << 16) | (12 << 11);
  LPOFILESETDATETIME(path.c_str(), stamp);
  return LPOFDBGETNOTESTATE(instance, position);
}

TEST(VptoFiles, AnEditedNoteShowsTheEntrysNewDate) {
  FilesFixture fs;
  fs.Begin("C:\\MANY");
  VPTOSetNoteDialogProc(EditNoteAndStamp);
  const int entry = fs.EntryNamed("F105.TXT");
  ASSERT_GE(entry, 0);
  fs.MoveTo(fs.RowPoint(entry));
  UserInputMouseButton(UserMouseButton::Right, true);
  UserInputMouseButton(UserMouseButton::Right, false);
  PumpMessages();
  const FdbEntry& shown = fs.Current()->entries[fs.Current()->order[entry]];
  EXPECT_EQ(shown.date, (1992 - 1980) << 9 | 5 << 5 | 30);
  EXPECT_EQ(shown.time, 12 << 11);
}

TEST(VptoFiles, DoubleClickOpensAFolderAndAVanishedOneFallsBackToTheRoot) {
  FilesFixture fs;
  fs.Begin("C:\\MANY");
  const int sub = fs.EntryNamed("Sub");
  ASSERT_GE(sub, 0);
  auto doubleClick = [&](int entry) {
    fs.MoveTo(fs.RowPoint(entry));
    for (int i = 0; i < 2; ++i) {
      UserInputMouseButton(UserMouseButton::Left, true);
      UserInputMouseButton(UserMouseButton::Left, false);
    }
    PumpMessages();
  };
  doubleClick(sub);
  EXPECT_STREQ(AnsiUpper(fs.CurrentPath().data()), "C:\\MANY\\SUB");
  EXPECT_EQ(VptoTree('C')->currentNode, VptoFindNode('C', "C:\\Many\\Sub"));
  ASSERT_GE(fs.Chain().size(), 1u);
  // Back in MANY, the folder goes away behind the view's back.
  fs.OpenPath("C:\\MANY");
  std::filesystem::remove_all(fs.machine.DrivePath("MANY/SUB"));
  gVpoShown.clear();
  doubleClick(fs.EntryNamed("Sub"));
  ASSERT_EQ(gVpoShown.size(), 1u);
  EXPECT_EQ(gVpoShown[0].id, 86u);
  EXPECT_EQ(gVpoShown[0].title, 212u);
  EXPECT_NE(gVpoShown[0].text.find("SUB"), std::string::npos);
  EXPECT_STREQ(AnsiUpper(fs.CurrentPath().data()), "C:");
  EXPECT_EQ(VptoTree('C')->currentNode, VptoTree('C')->root.get());
}

std::vector<std::string> gFileMessages;
// The file layer's messages, answered Okay; the others go on to the fixture's recorder.
WORD RecordFileMessage(const EeMessage* message) {
  if (!IsFileLayerMessage(message)) return VpoRecordMessage(message);
  gFileMessages.push_back(message->text);
  return 6;  // Okay
}

// A folder at a 77-character path has no room for its listing's pattern: opening it says so.
TEST(VptoFiles, AFolderThatCannotBeListedSaysWhy) {
  FilesFixture fs;
  std::string parent = "C:";
  std::string host;
  for (int level = 0; level < 8; ++level) {
    const std::string name = "LEVEL00" + std::to_string(level);
    parent += "\\" + name;
    host += (host.empty() ? "" : "/") + name;
  }
  ASSERT_EQ(parent.size(), 74u);
  fs.Folder(host + "/AB");
  fs.Begin(parent.c_str());
  ASSERT_STREQ(fs.CurrentPath().c_str(), parent.c_str());
  gFileMessages.clear();
  const EeMessageProc before = EESetMessageProc(RecordFileMessage);
  fs.MoveTo(fs.RowPoint(fs.EntryNamed("Ab")));
  for (int i = 0; i < 2; ++i) {
    UserInputMouseButton(UserMouseButton::Left, true);
    UserInputMouseButton(UserMouseButton::Left, false);
  }
  PumpMessages();
  EESetMessageProc(before);
  ASSERT_EQ(gFileMessages.size(), 1u);
  EXPECT_NE(gFileMessages[0].find("Problem reading"), std::string::npos) << gFileMessages[0];
  EXPECT_NE(gFileMessages[0].find("Path is too long"), std::string::npos) << gFileMessages[0];
  EXPECT_STREQ(fs.CurrentPath().c_str(), parent.c_str()) << "the view stays where it was";
}

TEST(VptoFiles, DividerDragStopsAt360AndMovesTheFileList) {
  FilesFixture fs;
  fs.Begin("C:\\MANY");
  RECT divider;
  HWND dividerWindow = ChildWindowFromPoint(fs.panel, POINT{197, 100});
  ASSERT_NE(dividerWindow, 0);
  GetWindowRect(dividerWindow, &divider);
  const POINT press = {divider.left + 1, divider.top + 100};
  fs.MoveTo(press);
  UserInputMouseButton(UserMouseButton::Left, true);
  PumpMessages();
  fs.MoveTo(POINT{press.x + 80, press.y});
  // The ghost: the strip darkened by the shadow pattern where the divider would go.
  const HDC dc = GetDC(fs.panel);
  int darkened = 0;
  for (int x = 196 + 80; x < 196 + 80 + 4; ++x)
    for (int y = 100; y < 104; ++y) darkened += GetPixel(dc, x, y) != FPO_NAVY_RGB;
  EXPECT_GT(darkened, 0);
  EXPECT_EQ(GetPixel(dc, 196 + 80 + 10, 100), FPO_NAVY_RGB);
  ReleaseDC(fs.panel, dc);
  fs.MoveTo(POINT{press.x + 400, press.y + 30});
  UserInputMouseButton(UserMouseButton::Left, false);
  PumpMessages();
  EXPECT_EQ(VptoDividerX(), 360);
  RECT files;
  GetWindowRect(VptoFileWindow(), &files);
  EXPECT_EQ(files.right - files.left, 240);
  RECT tree;
  GetWindowRect(VptoTreeWindow(), &tree);
  EXPECT_EQ(tree.right - tree.left, 360 - 34);
  EXPECT_EQ(GetCapture(), 0);
}

}  // namespace
