// The list view as a user meets it: the view panel on a test machine with a small folder
// tree, four panes of the chain, selection by clicks and drags through the input queue,
// double-clicks that open folders, what the bundle is told, and the drawn rows' pixels;
// plus the layout arithmetic.
#include "view/vplbo_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/gdi_screen.h"
#include "support/modal_steps.h"
#include "user/user_input.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "view/vpo_drag.h"
#include "vpo_fixture.h"
#include "win_font.h"
#include "win_gdi.h"

namespace {

// The base is told not to start the panel, because the list view and the bold font have to be in
// place before VPOInitialize runs. A test makes its files, calls Begin, opens a path and then
// reads the panes back through the static helpers.
struct ListFixture : VpoFixture {
  ListFixture() : VpoFixture("[ViewPanel]\nInitialView=1\n", false) {
    // Input state is global and outlives a fixture, so it is reset here and again in the
    // destructor; one test's held button or key must not reach the next.
    UserInputReset();
    // The program's bold list font, whose cell height gives the drawn rows.
    Fpo().boldFont =
        CreateFont(FPO_FONT_HEIGHT, 0, 0, 0, FPO_FONT_WEIGHT_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | DEFAULT_PITCH, FPO_FONT_FACE);
    VPORegisterView(VPO_MODE_LIST, VPLBOView());
    SBOInitialize();
  }
  ~ListFixture() {
    // The panel goes first, while the scroll bars and the font it draws with still exist. The base
    // destructor runs after this one and calls VPOTerminate a second time, so that call has to
    // bear repetition.
    VPOTerminate();
    SBOTerminate();
    VPLBOSetNoteDialogProc(nullptr);
    DeleteObject(Fpo().boldFont);
    UserInputReset();
  }
  // Kept out of the constructor because a fatal gtest assertion returns from its function and
  // cannot be used in a constructor.
  void Begin() {
    Start();
    ASSERT_TRUE(started);
  }

  static const ListPane& Pane(int index) { return *VPLBOPane(index); }
  static std::string PanePath(int index) {
    const LPFDBINSTANCE instance = Pane(index).link.instance;
    // A pane with no directory has a null instance and answers an empty string, so comparing paths
    // also works for empty panes.
    return instance != nullptr ? instance->path : "";
  }
  // Gives the entry's position in the pane's present order, or -1 when there is none. Tests look
  // positions up this way where the order of files and folders would otherwise have to be assumed.
  static int EntryNamed(int pane, const char* name) {
    const ListPane& p = Pane(pane);
    char entry[FDB_NAME_SIZE];
    for (WORD i = 0; i < p.link.total; ++i) {
      LPOFDBGETENTRYNAME(p.link.instance, i, entry);
      // Case is ignored because names may be shown in another case than they were written on disk.
      if (lstrcmpi(entry, name) == 0) return i;
    }
    return -1;
  }
  static bool Selected(int pane, int entry) {
    BYTE attribute = 0;
    WORD selection = 0;
    LPOFDBGETENTRYATTRIBUTES(Pane(pane).link.instance, static_cast<WORD>(entry), &attribute, &selection);
    return selection != 0;
  }
  // Screen point of the middle of the row that shows `entry` of `pane`.
  static POINT RowPoint(int pane, int entry) {
    RECT rect;
    GetWindowRect(Pane(pane).window, &rect);
    // With rows of 13 pixels, entry 19 in a pane whose top is 5 lies in row 14, so y is 14 * 13 +
    // 6 = 188 below the pane's edge. The entry is not checked against the total, which lets a test
    // aim below the last entry; it must not lie above the top.
    return POINT{rect.left + 40, rect.top + (entry - Pane(pane).link.top) * VPLBO_HIT_ROW_HEIGHT + 6};
  }
  // Pumping here makes the pane handle the move before a button event is queued, and lets a test
  // look at the selection in the middle of a drag.
  static void MoveTo(POINT point) {
    UserInputMouseMove(point.x, point.y);
    PumpMessages();
  }
  static void Click(POINT point, bool shift = false) {
    // Shift goes down before the move and comes up only after the click has been pumped, so it is
    // held for both the press and the release.
    if (shift) UserInputKey(VK_SHIFT, true);
    MoveTo(point);
    UserInputMouseButton(UserMouseButton::Left, true);
    UserInputMouseButton(UserMouseButton::Left, false);
    PumpMessages();
    if (shift) UserInputKey(VK_SHIFT, false);
    PumpMessages();
  }
  static void DoubleClick(POINT point) {
    MoveTo(point);
    // Both clicks are queued at one point with no pumping in between, so nothing the first one
    // causes can come between them.
    for (int i = 0; i < 2; ++i) {
      UserInputMouseButton(UserMouseButton::Left, true);
      UserInputMouseButton(UserMouseButton::Left, false);
    }
    PumpMessages();
  }
  // Copies the matching records in the order they were heard, so back() is the latest. The global
  // list keeps growing within a test; clear it before a step whose messages are to be looked at
  // alone.
  std::vector<VpoHeard> HeardOf(UINT message) const {
    std::vector<VpoHeard> found;
    for (const VpoHeard& heard : gVpoHeard)
      if (heard.message == message) found.push_back(heard);
    return found;
  }
};

// An entry on the first page of 15 rows leaves the top at 0. Otherwise the entry is placed seven
// rows down and the top capped so that the last page stays full: 30 of 40 gives 30 - 7 = 23, while
// 18 of 20 gives 11, capped to 20 - 15 = 5.
TEST(VplboLayout, ScrollToEntryAndTopCaps) {
  struct Case {
    WORD entry, total, top;
  };
  for (const Case& c :
       {Case{30, 40, 23}, Case{18, 20, 5}, Case{14, 40, 0}, Case{0, 1, 0}, Case{15, 16, 1}, Case{39, 40, 25}}) {
    EXPECT_EQ(VplboScrollTopFor(c.entry, c.total), c.top) << c.entry << " of " << c.total;
  }
  // The largest top is the total less 15 rows, and 0 when the entries fit: 20 entries allow 5,
  // while 14 or 15 allow none.
  EXPECT_EQ(VplboCapTop(10, 20), 5);
  EXPECT_EQ(VplboCapTop(3, 20), 3);
  EXPECT_EQ(VplboCapTop(7, 14), 0);
  EXPECT_EQ(VplboCapTop(7, 15), 0);
}

TEST(VplboLayout, HitTestAndPanePlaces) {
  struct Case {
    int y;
    WORD top, total;
    int entry;
  };
  // The cases sit on the edges of the 13-pixel rows: y 12 is still row 0 and y 13 is row 1. With
  // top 5, y 194 is row 14 and so entry 19, while y 195 would be a sixteenth row and hits nothing.
  // Points above the pane, past the last entry or in an empty pane also give -1.
  for (const Case& c : {Case{0, 0, 3, 0}, Case{12, 0, 3, 0}, Case{13, 0, 3, 1}, Case{38, 0, 3, 2}, Case{39, 0, 3, -1},
                        Case{-1, 0, 3, -1}, Case{194, 5, 40, 19}, Case{195, 5, 40, -1}, Case{0, 0, 0, -1}}) {
    EXPECT_EQ(VplboHitEntry(c.y, c.top, c.total), c.entry) << "y " << c.y;
  }
  // Panes stand 158 pixels apart: 6 + 3 * 158 = 480.
  EXPECT_EQ(VplboPaneX(0), 6);
  EXPECT_EQ(VplboPaneX(3), 480);
}

TEST(VplboList, APathOfSixLinksShowsItsLastFourWithTheNextOneOpen) {
  ListFixture f;
  f.Folder("A/B/C/D/E");
  f.Write("A/B/C/D/E/last.txt");
  f.Begin();
  f.OpenPath("C:\\A\\B\\C\\D\\E");
  // The path has six links counting the root; four are in the panes, so C: and C:\A remain in the
  // ancestors list.
  EXPECT_EQ(VpoLinkCount(VPO_ANCESTORS), 2);
  const char* shown[] = {"C:\\A\\B", "C:\\A\\B\\C", "C:\\A\\B\\C\\D", "C:\\A\\B\\C\\D\\E"};
  for (int pane = 0; pane < 4; ++pane) EXPECT_EQ(ListFixture::PanePath(pane), shown[pane]);
  // The last pane is left out because E holds just a file and nothing is open in it. In the other
  // three the next folder is the sole entry, hence index 0.
  for (int pane = 0; pane < 3; ++pane) {
    const VpoLinkState& link = ListFixture::Pane(pane).link;
    EXPECT_EQ(link.openEntry, 0) << pane;
    EXPECT_EQ(link.selectionCount, 1) << pane;
    EXPECT_TRUE(ListFixture::Selected(pane, 0));
  }
  EXPECT_EQ(f.CurrentPath(), "C:\\A\\B\\C\\D\\E");

  // Handing the view over rests the whole chain in the ancestors list again.
  f.Send(VPOM_SETVIEW, VPO_MODE_ICON);
  // Chain reads the ancestors list alone, so finding six paths there shows that the four panes
  // have given their links back, in order.
  const std::vector<std::string> chain = {"C:",          "C:\\A",          "C:\\A\\B",
                                          "C:\\A\\B\\C", "C:\\A\\B\\C\\D", "C:\\A\\B\\C\\D\\E"};
  EXPECT_EQ(f.Chain(), chain);
}

TEST(VplboList, ADirectoryBelowTheRootLeavesTheRightPanesEmptyAndShiftingForwardDoesNothing) {
  ListFixture f;
  f.Folder("A");
  f.Begin();
  f.OpenPath("C:\\A");
  EXPECT_EQ(ListFixture::PanePath(0), "C:");
  EXPECT_EQ(ListFixture::PanePath(1), "C:\\A");
  EXPECT_EQ(ListFixture::Pane(2).link.instance, nullptr);
  EXPECT_EQ(ListFixture::Pane(3).link.instance, nullptr);
  // The first step moves C: out on the left and leaves C:\A as the one filled pane; the second
  // already has nothing left to shift.
  f.Send(VPOM_SHIFTFORWARD, 1);
  f.Send(VPOM_SHIFTFORWARD, 1);
  EXPECT_EQ(ListFixture::PanePath(0), "C:\\A");
  f.Send(VPOM_SHIFTFORWARD, 1);  // only pane 0 filled: nothing changes
  EXPECT_EQ(ListFixture::PanePath(0), "C:\\A");
  EXPECT_EQ(ListFixture::Pane(1).link.instance, nullptr);
  // Five steps are asked for but a single link waits in the ancestors, so the shift ends once the
  // root is back in pane 0.
  f.Send(VPOM_SHIFTBACK, 5);
  EXPECT_EQ(ListFixture::PanePath(0), "C:");
  EXPECT_EQ(ListFixture::PanePath(1), "C:\\A");
}

TEST(VplboList, AnOpenEntryFarDownIsScrolledIntoSight) {
  ListFixture f;
  // Two-digit numbers make the order by name equal the order by number, so D10 is entry 0 and D40
  // is entry 30.
  for (int i = 0; i < 40; ++i) f.Folder("BIG/D" + std::to_string(10 + i));
  f.Begin();
  f.OpenPath("C:\\BIG\\D40");  // entry 30 of 40
  ASSERT_EQ(ListFixture::PanePath(1), "C:\\BIG");
  EXPECT_EQ(ListFixture::Pane(1).link.openEntry, 30);
  // Seven rows above the open entry, 30 - 7 = 23, which is under the cap of 40 - 15 = 25.
  EXPECT_EQ(ListFixture::Pane(1).link.top, 23);
}

TEST(VplboList, DoubleClickingAFolderInTheLastPaneSlidesThePanes) {
  ListFixture f;
  f.Folder("A/B/C/D");
  f.Begin();
  f.OpenPath("C:\\A\\B\\C");
  ASSERT_EQ(ListFixture::PanePath(3), "C:\\A\\B\\C");
  const int d = ListFixture::EntryNamed(3, "D");
  ASSERT_GE(d, 0);
  // The chain already fills the four panes, so a fifth link pushes C: into the ancestors and moves
  // the others one pane to the left.
  ListFixture::DoubleClick(ListFixture::RowPoint(3, d));
  EXPECT_EQ(ListFixture::PanePath(0), "C:\\A");
  EXPECT_EQ(ListFixture::PanePath(3), "C:\\A\\B\\C\\D");
  // The folder that was in pane 3 is now in pane 2, so the index found before the double-click is
  // still the right one there.
  EXPECT_EQ(ListFixture::Pane(2).link.openEntry, d);
  EXPECT_EQ(VpoLinkCount(VPO_ANCESTORS), 1);
  // Opening a folder by mouse must also update the directory remembered for the drive, which is
  // where selecting that drive later returns.
  char remembered[FDB_PATH_SIZE] = "";
  FileGetDriveDirectory('C', remembered);
  EXPECT_STREQ(remembered, "C:\\A\\B\\C\\D");
}

TEST(VplboList, ClickingAnotherEntryBesideAnOpenFolderClosesThePanesToItsRight) {
  ListFixture f;
  f.Folder("A/B");
  f.Write("A/B/file.txt");
  f.Write("other.txt");
  f.Begin();
  f.OpenPath("C:\\A\\B");
  // Select the file in pane 2 so that closing it has a selection to drop.
  const int file = ListFixture::EntryNamed(2, "file.txt");
  ASSERT_GE(file, 0);
  ListFixture::Click(ListFixture::RowPoint(2, file));
  EXPECT_EQ(ListFixture::Pane(2).link.selectionCount, 1);
  // Kept as an identity to compare with lParam; the pane is closed below, so the pointer must not
  // be followed after that.
  const LPFDBINSTANCE closed = ListFixture::Pane(2).link.instance;
  // Opening the path and selecting the file have already told the bundle things; from here on the
  // records belong to the next click.
  gVpoHeard.clear();

  const int other = ListFixture::EntryNamed(0, "other.txt");
  ASSERT_GE(other, 0);
  ListFixture::Click(ListFixture::RowPoint(0, other));
  EXPECT_EQ(ListFixture::Pane(0).link.openEntry, VPO_NO_ENTRY);
  EXPECT_EQ(ListFixture::Pane(1).link.instance, nullptr);
  EXPECT_EQ(ListFixture::Pane(2).link.instance, nullptr);
  EXPECT_FALSE(ListFixture::Selected(0, ListFixture::EntryNamed(0, "A")));
  bool droppedClosed = false;
  // BPOM_REMOVE carries the number of entries still selected in wParam and the instance in lParam,
  // so 0 means the closed directory has left the bundle altogether.
  for (const VpoHeard& heard : f.HeardOf(BPOM_REMOVE))
    droppedClosed = droppedClosed || (heard.lParam == reinterpret_cast<LPARAM>(closed) && heard.wParam == 0);
  EXPECT_TRUE(droppedClosed);
  // The pane's own single selection changed from A to the file: the bundle drops and adds.
  const std::vector<VpoHeard> counts = f.HeardOf(BPOM_SETCOUNT);
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was heard.
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.back().wParam, 1u);
  EXPECT_EQ(counts.back().lParam, reinterpret_cast<LPARAM>(ListFixture::Pane(0).link.instance));
}

TEST(VplboList, DraggingSelectsTheRangeAndShiftToggles) {
  ListFixture f;
  for (int i = 0; i < 6; ++i) f.Write("R/f" + std::to_string(i) + ".txt");
  f.Begin();
  f.OpenPath("C:\\R");
  const int pane = 1;
  ASSERT_EQ(ListFixture::Pane(pane).link.total, 6);
  // Shows the selection as one mark per entry, so a failed comparison prints the whole pattern.
  const auto selection = [&] {
    std::string marks;
    for (int i = 0; i < 6; ++i) marks += ListFixture::Selected(pane, i) ? 'x' : '.';
    return marks;
  };

  // Press on 3, drag down to 5, back across the anchor to 1, release.
  ListFixture::MoveTo(ListFixture::RowPoint(pane, 3));
  UserInputMouseButton(UserMouseButton::Left, true);
  PumpMessages();
  ListFixture::MoveTo(ListFixture::RowPoint(pane, 5));
  EXPECT_EQ(selection(), "...xxx");
  // Crossing the anchor at 3 has to give up 4 and 5 again: the selection is the range from the
  // anchor to the pointer, not the rows passed so far.
  ListFixture::MoveTo(ListFixture::RowPoint(pane, 1));
  UserInputMouseButton(UserMouseButton::Left, false);
  PumpMessages();
  EXPECT_EQ(selection(), ".xxx..");
  EXPECT_EQ(ListFixture::Pane(pane).link.selectionCount, 3);
  ASSERT_FALSE(f.HeardOf(BPOM_SETCOUNT).empty());
  EXPECT_EQ(f.HeardOf(BPOM_SETCOUNT).back().wParam, 3u);

  // Shift-pressing a selected entry deselects it; a Shift drag toggles each row passed.
  gVpoHeard.clear();
  ListFixture::Click(ListFixture::RowPoint(pane, 2), true);
  EXPECT_EQ(selection(), ".x.x..");
  ASSERT_FALSE(f.HeardOf(BPOM_REMOVE).empty());
  // Three were selected and one was taken away; the bundle hears the two that remain, not the one
  // dropped.
  EXPECT_EQ(f.HeardOf(BPOM_REMOVE).back().wParam, 2u);
  UserInputKey(VK_SHIFT, true);
  ListFixture::MoveTo(ListFixture::RowPoint(pane, 0));
  UserInputMouseButton(UserMouseButton::Left, true);
  PumpMessages();
  // One jump from row 0 to row 4 must toggle the rows between as well, although no move lands on
  // them. Toggling entries 0 to 4 of ".x.x.." gives "x.x.x.".
  ListFixture::MoveTo(ListFixture::RowPoint(pane, 4));
  UserInputMouseButton(UserMouseButton::Left, false);
  UserInputKey(VK_SHIFT, false);
  PumpMessages();
  EXPECT_EQ(selection(), "x.x.x.");
}

TEST(VplboList, RowsAreDrawnWithTheirSelectionAndFolderPicture) {
  ListFixture f;
  f.Folder("P/SUB");
  f.Write("P/plain.txt");
  f.Begin();
  f.OpenPath("C:\\P");
  const int pane = 1;
  const int file = ListFixture::EntryNamed(pane, "plain.txt");
  const int sub = ListFixture::EntryNamed(pane, "SUB");
  ListFixture::Click(ListFixture::RowPoint(pane, file));
  PumpMessages();
  RECT rect;
  GetWindowRect(ListFixture::Pane(pane).window, &rect);
  const HDC screen = GetDC(0);
  const int row = VPLBO_HIT_ROW_HEIGHT;
  EXPECT_EQ(GetPixel(screen, rect.left + 120, rect.top + file * row + 2), FPO_BLUE_RGB);
  // Taken at 80 because the folder picture begins at 105 and would otherwise be able to cover the
  // background being tested.
  EXPECT_EQ(GetPixel(screen, rect.left + 80, rect.top + sub * row + 2), FPO_NAVY_RGB);
  EXPECT_EQ(GetPixel(screen, rect.left + 60, rect.top + 5 * row + 2), FPO_NAVY_RGB);  // below the last entry
  // The closed folder picture of the unselected directory.
  const HBITMAP folder = VPOGetPicture("VPOSFOLDERCLOSEOFF");
  ASSERT_NE(folder, 0);
  const HDC memory = CreateCompatibleDC(0);
  const HGDIOBJ before = SelectObject(memory, folder);
  BITMAP info{};
  GetObject(folder, sizeof info, &info);
  int same = 0;
  // The picture starts one pixel below the row's top, so at most 12 of the 13 pixel lines can
  // belong to it; the comparison stops there, and the expected count uses the same limit.
  for (int y = 0; y < info.bmHeight && y < row - 1; ++y)
    for (int x = 0; x < info.bmWidth; ++x)
      same += GetPixel(memory, x, y) == GetPixel(screen, rect.left + 105 + x, rect.top + sub * row + 1 + y);
  EXPECT_EQ(same, info.bmWidth * (info.bmHeight < row - 1 ? info.bmHeight : row - 1));
  // The old bitmap goes back first, so the picture is not selected into the context when that is
  // deleted.
  SelectObject(memory, before);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  GdiScreenshot(f.machine.dir.Path("list.png"), nullptr);
}

// A global, because the dialog procedure is a plain function pointer and can carry no state of its
// own; the test sets it to 0 before use.
WORD gNoteCalls = 0;
// Takes the dialog's place so that no modal window waits for input. The test expects the entry to
// have a note state once this has answered 1.
WORD RecordNoteDialog(HWND, LPFDBINSTANCE, WORD) {
  ++gNoteCalls;
  return 1;
}

TEST(VplboList, RightClickOpensTheNoteOfARealEntryOnly) {
  ListFixture f;
  f.Write("N/one.txt");
  f.Begin();
  f.OpenPath("C:\\N");
  gNoteCalls = 0;
  VPLBOSetNoteDialogProc(RecordNoteDialog);
  const auto rightClick = [](POINT point) {
    ListFixture::MoveTo(point);
    UserInputMouseButton(UserMouseButton::Right, true);
    UserInputMouseButton(UserMouseButton::Right, false);
    PumpMessages();
  };
  // The folder has one entry, so row 3 is inside the pane but hits no entry.
  rightClick(ListFixture::RowPoint(1, 3));  // below the last entry
  EXPECT_EQ(gNoteCalls, 0);
  rightClick(ListFixture::RowPoint(1, 0));
  EXPECT_EQ(gNoteCalls, 1);
  EXPECT_NE(LPOFDBGETNOTESTATE(ListFixture::Pane(1).link.instance, 0), 0);
}

TEST(VplboList, AFolderThatVanishedIsReportedAndTheRootOpened) {
  ListFixture f;
  f.Folder("GONE");
  f.Folder("KEEP");
  f.Begin();
  f.OpenPath("C:\\KEEP");
  const int gone = ListFixture::EntryNamed(0, "GONE");
  ASSERT_GE(gone, 0);
  // Removed behind the panel's back: pane 0 has already read the root and goes on listing GONE.
  std::filesystem::remove_all(f.machine.DrivePath("GONE"));
  ListFixture::Click(ListFixture::RowPoint(0, gone));
  ListFixture::DoubleClick(ListFixture::RowPoint(0, gone));
  // The recorder leaves the file layer's own messages out, so this one is the panel's report. With
  // no answers prepared it is answered 1.
  ASSERT_EQ(gVpoShown.size(), 1u);
  EXPECT_EQ(gVpoShown[0].id, static_cast<UINT>(VPLBO_MESSAGE_NO_PATH));
  EXPECT_NE(gVpoShown[0].text.find("Path\n<C:\\GONE>\n"), std::string::npos);
  EXPECT_EQ(ListFixture::PanePath(0), "C:");
  EXPECT_EQ(ListFixture::Pane(1).link.instance, nullptr);
}

}  // namespace

namespace {

TEST(VplboList, DraggingBelowThePaneScrollsAndSelectsToTheEnd) {
  ListFixture f;
  for (int i = 0; i < 30; ++i) f.Write("S/f" + std::to_string(10 + i) + ".txt");
  f.Begin();
  f.OpenPath("C:\\S");
  const int pane = 1;
  ASSERT_EQ(ListFixture::Pane(pane).link.total, 30);
  ListFixture::MoveTo(ListFixture::RowPoint(pane, 2));
  UserInputMouseButton(UserMouseButton::Left, true);
  PumpMessages();
  RECT rect;
  GetWindowRect(ListFixture::Pane(pane).window, &rect);
  // A single move below the pane is enough to reach the end. The anchor, entry 2, is scrolled out
  // of sight by then but still bounds the range.
  ListFixture::MoveTo(POINT{rect.left + 40, rect.bottom + 8});  // below: the pane scrolls to its end
  UserInputMouseButton(UserMouseButton::Left, false);
  PumpMessages();
  // Thirty entries less 15 rows leave 15 as the last top; entries 2 to 29 make the 28 selected.
  EXPECT_EQ(ListFixture::Pane(pane).link.top, 15);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(ListFixture::Selected(pane, i), i >= 2) << i;
  EXPECT_EQ(ListFixture::Pane(pane).link.selectionCount, 28);
  ASSERT_FALSE(f.HeardOf(BPOM_SETCOUNT).empty());
  EXPECT_EQ(f.HeardOf(BPOM_SETCOUNT).back().wParam, 28u);
  // The scrolled-in last row is drawn selected.
  const HDC screen = GetDC(0);
  // Row 14 at top 15 is entry 29, which was not on screen when the drag began.
  EXPECT_EQ(GetPixel(screen, rect.left + 120, rect.top + 14 * VPLBO_HIT_ROW_HEIGHT + 2), FPO_BLUE_RGB);
  ReleaseDC(0, screen);
  // The button was released outside the pane, and the drag must have ended all the same.
  EXPECT_EQ(VPODragState().selectionDrag, FALSE);
}

}  // namespace

namespace {

TEST(VplboList, TheScrollBarScrollsThePaneByOneRowOrToAnyTop) {
  ListFixture f;
  for (int i = 0; i < 30; ++i) f.Write("T/f" + std::to_string(10 + i) + ".txt");
  f.Begin();
  f.OpenPath("C:\\T");
  const int pane = 1;
  const HWND window = ListFixture::Pane(pane).window;
  // Entry 15 is the first one below the opening page of rows 0 to 14, so it cannot be clicked yet
  // and is selected in the directory instance instead.
  LPOFDBSELECTBYINDEX(ListFixture::Pane(pane).link.instance, 15, 1);
  RECT rect;
  GetWindowRect(window, &rect);
  const auto rowColour = [&](int row) {
    const HDC screen = GetDC(0);
    const COLORREF colour = GetPixel(screen, rect.left + 120, rect.top + row * VPLBO_HIT_ROW_HEIGHT + 2);
    ReleaseDC(0, screen);
    return colour;
  };
  struct Step {
    WORD top;
    int selectedRow;  // where entry 15 shows
  };
  // Entry 15 shows at row 15 less the top. The steps go one row forward twice, one back, then jump
  // by 9 and by 5 to the last possible top.
  for (const Step& step : {Step{1, 14}, Step{2, 13}, Step{1, 14}, Step{10, 5}, Step{15, 0}}) {
    SendMessage(window, SBOM_SCROLLTO, step.top, 0);
    PumpMessages();
    EXPECT_EQ(ListFixture::Pane(pane).link.top, step.top);
    // Checking each row, not just the selected one, also catches a blue row left behind at its
    // earlier place.
    for (int row = 0; row < VPLBO_ROWS; ++row)
      EXPECT_EQ(rowColour(row), row == step.selectedRow ? FPO_BLUE_RGB : FPO_NAVY_RGB)
          << "top " << step.top << " row " << row;
  }
}

}  // namespace
