// The group dialog as a user meets it: a group's items in a grid of icon wells with a scroll
// bar, selection, starting an item by double click, and the Properties dialog saving an item
// as a run file; driven by input queued whenever a modal loop goes idle. Also the text rules
// behind the Properties dialog's fields and the wells' hit test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "gdi/gdi_screen.h"
#include "icons/idb_database.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "shell/grp_internal.h"
#include "shell_fixture.h"
#include "support/session_run.h"
#include "support/modal_steps.h"
#include "user/user_input.h"
#include "view/sbo_scrollbar.h"
#include "win_dialog.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

// ---- the text rules and the hit test -------------------------------------------------------

TEST(GrpTextRulesTest, PathsAreCapitalisedAndRunFilesNamedAfterTheProgram) {
  // A backslash starts a new word; a space or a dot does not. So "my dir" becomes "My dir" and
  // "X.RUN" becomes "X.run", and after the digit in "1ST" the letters are still lowered.
  struct Capitalised {
    const char* path;
    const char* shown;
  };
  const Capitalised paths[] = {
      {"c:\\QUILMERE\\RUN\\", "C:\\Quilmere\\Run\\"},
      {"C:\\TEMP\\X.RUN", "C:\\Temp\\X.run"},
      {"", ""},
      {"d:\\1ST\\my dir", "D:\\1st\\My dir"},
  };
  for (const Capitalised& c : paths) {
    char path[GRP_RUN_PATH_SIZE];
    // GrpCapitalise changes the text in place, so it gets a copy and not the literal from the
    // table.
    std::strcpy(path, c.path);
    GrpCapitalise(path);
    EXPECT_STREQ(path, c.shown) << c.path;
  }
  // The run file's name is the program's name without folder, arguments and last extension,
  // capitalised and put behind the given folder.
  struct Named {
    const char* command;
    const char* runFile;
  };
  const Named names[] = {
      {"C:\\WINDOWS\\NOTEPAD.EXE readme.txt", "C:\\Quilmere\\Run\\Notepad.run"},
      {"calc", "C:\\Quilmere\\Run\\Calc.run"},
      {"WRITE.EXE", "C:\\Quilmere\\Run\\Write.run"},
      {"D:TOOLS.V2\\X.Y.Z", "C:\\Quilmere\\Run\\X.y.run"},  // only the last extension goes
  };
  for (const Named& n : names) {
    char runFile[GRP_RUN_PATH_SIZE];
    GrpRunFileName("C:\\Quilmere\\Run\\", n.command, runFile);
    EXPECT_STREQ(runFile, n.runFile) << n.command;
  }
  // The folder takes 77 characters and "Program.run" another 11. The result must stop at the
  // buffer's end with its terminator in place.
  char cut[GRP_RUN_PATH_SIZE];
  GrpRunFileName("C:\\A_VERY_LONG\\RUN_FOLDER\\THAT_FILLS\\MOST_OF_THE\\EIGHTY_CHARACTERS\\OF_A_PATH\\", "PROGRAM.EXE",
                 cut);
  EXPECT_EQ(std::strlen(cut), GRP_RUN_PATH_SIZE - 1u);
  // The letters' case is ignored, but the last extension has to be exactly "run": "C:\RUN" has no
  // dot and ".RUNS" goes on too long.
  EXPECT_TRUE(GrpHasRunExtension("C:\\X.RUN"));
  EXPECT_TRUE(GrpHasRunExtension("a.b.run"));
  EXPECT_FALSE(GrpHasRunExtension("C:\\X.TXT"));
  EXPECT_FALSE(GrpHasRunExtension("C:\\RUN"));
  EXPECT_FALSE(GrpHasRunExtension("C:\\X.RUNS"));
}

TEST(GrpTextRulesTest, OnlyTheIconWellsOfExistingItemsAreHit) {
  struct Case {
    int x, y;
    WORD first, count;
    WORD item;
  };
  // The first well covers x 49 to 87 and y 5 to 43, both ends included. Wells are numbered by rows
  // of three, and the first item shown is added: the well at (184, 70) is the fifth, so it gives
  // item 4, or item 7 when the view starts at 3.
  const Case cases[] = {
      {49, 5, 0, 10, 0},
      {87, 43, 0, 10, 0},
      {48, 5, 0, 10, GRP_NO_ITEM},   // left of the first well
      {49, 44, 0, 10, GRP_NO_ITEM},  // below it
      {184, 70, 0, 10, 4},
      {319, 135, 0, 10, 8},
      {319, 135, 3, 10, GRP_NO_ITEM},  // 11 is past the count
      {184, 70, 3, 10, 7},
      {100, 20, 0, 10, GRP_NO_ITEM},  // between two wells
      {49, 200, 0, 10, GRP_NO_ITEM},
      {-1, 5, 0, 10, GRP_NO_ITEM},
      {49, 5, 0, 0, GRP_NO_ITEM},
  };
  for (const Case& c : cases) EXPECT_EQ(GrpItemAt(c.x, c.y, c.first, c.count), c.item) << c.x << "," << c.y;
}

// ---- the dialogs -----------------------------------------------------------------------------

constexpr int kCaption = 20;

// A nonzero handle alone isn't enough; it counts as open only while it still names a window.
bool PropertiesOpen() { return GrpPropertiesState().dialog != 0 && IsWindow(GrpPropertiesState().dialog); }
bool MainOpen() { return GrpMainState().dialog != 0 && IsWindow(GrpMainState().dialog); }

// Each idle moment of a modal loop runs the next step; with none left every dialog is ended,
// so that a test that went wrong fails rather than hangs.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A modal dialog's loop sends this to its owner when no messages are waiting. The frame owns the
  // dialogs, so this is where the queued steps get their turn.
  if (message == WM_ENTERIDLE) {
    if (ModalRunNextStep()) return 0;
    // Closes the innermost window first: a message, then Properties, then the group dialog. One
    // goes per idle moment, and the loop underneath comes idle in turn for the next.
    if (HWND box = ShownCodedMessage())
      EndDialog(box, EE_NO);
    else if (PropertiesOpen())
      EndDialog(GrpPropertiesState().dialog, 0);
    else if (MainOpen())
      GrpCloseMain();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void ClickAt(int x, int y, bool twice = false) {
  ClickScreenAt(x, y);
  if (twice) {
    // The second press follows at the same spot with nothing in between, so that the two count as
    // a double click.
    UserInputMouseButton(UserMouseButton::Left, true);
    UserInputMouseButton(UserMouseButton::Left, false);
  }
}

// A click on the icon well of `item` (among those shown).
void ClickItem(WORD item, bool twice = false) {
  // Where a well lies depends on the scroll position, so a step that scrolls has to take effect
  // before the step that clicks here.
  POINT well = GrpWellOf(item, GrpMainState().firstShown);
  ClientToScreen(GrpMainState().listWindow, &well);
  ClickAt(well.x + GRP_WELL_SIZE / 2, well.y + GRP_WELL_SIZE / 2, twice);
}

std::string FieldText(int field) {
  // The zeroed buffer keeps the result a valid string even if no text is fetched.
  char text[200] = {};
  GetWindowText(GrpPropertiesState().fields[field], text, sizeof text);
  return text;
}

// Replaces a field's text as typing would: everything selected and deleted, then new keys.
void Retype(int field, const char* text) {
  const HWND edit = GrpPropertiesState().fields[field];
  // Keys go to the window with the focus, so this has to come before the first of them.
  SetFocus(edit);
  // The 16-bit form of the message packs start and end into lParam; 0 to 0x7FFF covers the whole
  // text. With an empty `text` the deletion below is all that happens.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  PressKey(VK_DELETE);
  for (const char* c = text; *c != '\0'; ++c) {
    // Virtual key codes of letters are the capital letters' codes. Shift isn't held for them, so
    // they arrive in lower case, whichever way they are written in `text`.
    const char upper = *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
    if (upper == '\\')
      PressKey(VK_OEM_5);
    else if (upper == '.')
      PressKey(VK_OEM_PERIOD);
    else if (upper == ':') {
      // A colon is the shifted key. Shift is released at once, or the letters after it would come
      // out as capitals.
      UserInputKey(VK_SHIFT, true);
      PressKey(VK_OEM_1);
      UserInputKey(VK_SHIFT, false);
    } else {
      PressKey(static_cast<UINT>(upper));
    }
  }
}

// A test fills `list`, queues its steps and then calls GroupDialogShow, which doesn't return until
// the dialog has closed. What the steps see while it is open is stored in locals and checked
// afterwards. An ASSERT inside a step ends only that step, not the test.
class GrpDialogTest : public ::testing::Test {
 protected:
  ShellFixture shell;
  HWND frame = 0;
  ShellGroupItemList list{};

  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    UserInputReset();
    // Steps left over from a test that failed would otherwise run in this one.
    ModalSteps().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "GrpTestFrame";
    RegisterClass(&wc);
    // The frame is the owner the dialogs get through Fpo().frame below, and its window procedure
    // is what runs the steps.
    frame = CreateWindow("GrpTestFrame", "Brightfell", WS_POPUP | WS_VISIBLE, 0, 0, FPO_FRAME_WIDTH,
                         kCaption + FPO_FRAME_EXTRA_HEIGHT, 0, 0, GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(frame, 0);
    // The dialogs take their instance, frame, folder, background and brushes from this shared
    // state, so it has to be filled before one is opened.
    Fpo().instance = GetModuleHandle(nullptr);
    Fpo().frame = frame;
    Fpo().captionHeight = kCaption;
    std::strcpy(Fpo().programDirectory, "C:\\QUILMERE\\");
    Fpo().dialogBackground = LoadBitmap(Fpo().instance, "FDBS1");
    Fpo().navyBrush = CreateSolidBrush(FPO_NAVY_RGB);
    Fpo().blueBrush = CreateSolidBrush(FPO_BLUE_RGB);
    ASSERT_TRUE(FpoLoadKindPictures());
    ASSERT_EQ(IdbInitialize(), 0);
    const ErEnvironment environment{GetModuleHandle(nullptr), frame, kCaption, 0, 0, 0, nullptr};
    ErSetEnvironment(&environment);
    ASSERT_TRUE(EEInitialize());
    SBOInitialize();
    // Writing a file makes the two folders that saving needs. FilesIn passes over names that begin
    // with a dot, so these don't disturb its counts.
    shell.Write("QUILMERE/RUN/.keep", "");
    shell.Write("QUILMERE/ICONS/.keep", "");
    // Clears the messages of the frame's creation before the first step.
    PumpMessages();
  }

  void TearDown() override {
    // The services are ended in the reverse of the order in which SetUp started them.
    SBOTerminate();
    EETerminate();
    IdbTerminate();
    ErSetEnvironment(nullptr);
    // An object may still be 0 when SetUp stopped early, hence the test before deleting.
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(Fpo().dialogBackground), static_cast<HGDIOBJ>(Fpo().navyBrush),
                           static_cast<HGDIOBJ>(Fpo().blueBrush)})
      if (object != 0) DeleteObject(object);
    // The window goes first, because a class can't be unregistered while a window of it exists.
    // The name must be free again for the next SetUp.
    DestroyWindow(frame);
    UnregisterClass("GrpTestFrame", GetModuleHandle(nullptr));
    PumpMessages();
  }

  // `show` is 1 for a normal start; 7 is the value that ticks Run Minimized in the Properties
  // dialog.
  void Add(const char* description, const char* command, const char* directory = "", WORD show = 1) {
    ShellGroupItem& item = list.items[list.count++];
    std::strcpy(item.description, description);
    std::strcpy(item.command, command);
    std::strcpy(item.directory, directory);
    item.show = show;
  }

  std::string RunFile(const std::string& relative) const { return ReadText(shell.machine.DrivePath(relative)); }
};

TEST_F(GrpDialogTest, TenItemsScrollByRowsAndOnlyAWellSelectsEnablingOptions) {
  std::strcpy(list.groupName, "Accessories");
  // Ten items in rows of three need four rows, one more than the list shows, so item 9 is reached
  // only by scrolling.
  for (int i = 0; i < 10; ++i) Add(("Item " + std::to_string(i)).c_str(), "C:\\TOOLS\\X.EXE");
  bool optionsOffAtFirst = false, noSelectionBetweenWells = false, optionsOnAfter = false;
  WORD firstAfterScroll = 0, selected = GRP_NO_ITEM;
  COLORREF highlight = 0;
  // The work is split into steps because a click is only queued: its effect can be read once the
  // loop has handled it and gone idle again.
  ModalSteps().push_back([&] {
    ASSERT_TRUE(MainOpen());
    optionsOffAtFirst = !GrpMainState().buttons[GRP_BUTTON_OPTIONS].enabled;
    RECT list;
    GetWindowRect(GrpMainState().listWindow, &list);
    // The same point, (100, 20), that the hit test above gives as lying between two wells.
    ClickAt(list.left + 100, list.top + 20);  // between the first two wells
  });
  ModalSteps().push_back([&] {
    noSelectionBetweenWells = GrpMainState().selected == GRP_NO_ITEM;
    SendMessage(GrpMainState().listWindow, 2226 /* SBOM_SCROLLTO */, 1, 0);
    PostMessage(GrpMainState().dialog, WM_NULL, 0, 0);  // the loop idles again after this step
  });
  ModalSteps().push_back([&] {
    // One row down is three items on, so 3 is expected here.
    firstAfterScroll = GrpMainState().firstShown;
    ClickItem(9);
  });
  ModalSteps().push_back([&] {
    selected = GrpMainState().selected;
    optionsOnAfter = GrpMainState().buttons[GRP_BUTTON_OPTIONS].enabled;
    POINT well = GrpWellOf(9, GrpMainState().firstShown);
    ClientToScreen(GrpMainState().listWindow, &well);
    const HDC screen = GetDC(0);
    // Two pixels outside the well's corner lies the selection frame, which is expected to be blue.
    highlight = GetPixel(screen, well.x - 2, well.y - 2);
    ReleaseDC(0, screen);
    ClickCentre(GrpMainState().buttons[GRP_BUTTON_CANCEL].window);
  });
  GroupDialogShow(&list);
  // An empty queue shows that the steps were all started before the dialog closed.
  EXPECT_TRUE(ModalSteps().empty());
  EXPECT_FALSE(MainOpen());
  EXPECT_TRUE(optionsOffAtFirst);
  EXPECT_TRUE(noSelectionBetweenWells);
  EXPECT_EQ(firstAfterScroll, 3);
  EXPECT_EQ(selected, 9);
  EXPECT_TRUE(optionsOnAfter);
  EXPECT_EQ(highlight, RGB(0, 0, 255));
  EXPECT_NE(list.items[9].descriptionWidth, 0) << "the descriptions shown are measured";
}

// A group name of 80 characters is cut with an ellipsis so that the title, " Group" and all,
// stays in its band.
TEST_F(GrpDialogTest, ALongGroupNameIsCutToTheTitleBand) {
  // A wide letter makes the name far too long for the band.
  std::string name(SHELL_GROUP_NAME_SIZE - 2, 'W');
  std::strcpy(list.groupName, name.c_str());
  Add("Item", "C:\\TOOLS\\X.EXE");
  std::string title;
  // Starting at -1 makes the check for 0 fail if the step never gets as far as counting.
  int whiteBeyond = -1, whiteInside = -1;
  ModalSteps().push_back([&] {
    ASSERT_TRUE(MainOpen());
    // Paints what is still waiting to be drawn, so the pixels read below are those of the finished
    // title.
    UpdateWindow(GrpMainState().dialog);
    title = GrpMainState().title;
    RECT dialog;
    GetWindowRect(GrpMainState().dialog, &dialog);
    const HDC screen = GetDC(0);
    whiteBeyond = whiteInside = 0;
    // Scans the title band over the dialog's full width. A white pixel counts as beyond from
    // GRP_TITLE_MARGIN + GRP_TITLE_WIDTH onwards, otherwise as inside.
    for (int y = dialog.top + GRP_TITLE_MARGIN; y < dialog.top + GRP_TITLE_MARGIN + GRP_TITLE_BAND; ++y)
      for (int x = dialog.left; x < dialog.left + GRP_BACKGROUND_WIDTH; ++x) {
        const bool white = GetPixel(screen, x, y) == RGB(255, 255, 255);
        (x >= dialog.left + GRP_TITLE_MARGIN + GRP_TITLE_WIDTH ? whiteBeyond : whiteInside) += white;
      }
    ReleaseDC(0, screen);
    ClickCentre(GrpMainState().buttons[GRP_BUTTON_CANCEL].window);
  });
  GroupDialogShow(&list);
  // The first 3 and the last 9 characters are compared below; more than 12 keeps the two from
  // overlapping.
  ASSERT_GT(title.size(), 12u);
  EXPECT_EQ(title.substr(0, 3), "WWW");
  EXPECT_EQ(title.substr(title.size() - 9), "... Group") << title;
  // Without this, a title that wasn't drawn at all would pass the check for no white beyond the
  // band.
  EXPECT_GT(whiteInside, 100);
  EXPECT_EQ(whiteBeyond, 0) << title;
}

TEST_F(GrpDialogTest, ADoubleClickStartsTheItemAndClosesTheDialog) {
  shell.Program("TOOLS/EDIT.EXE");
  std::strcpy(list.groupName, "Main");
  Add("Editor", "C:\\TOOLS\\EDIT.EXE notes.txt", "C:\\TOOLS");
  // One step is enough: the double click both starts the program and closes the dialog.
  ModalSteps().push_back([&] { ClickItem(0, true); });
  GroupDialogShow(&list);
  EXPECT_FALSE(MainOpen());
  const std::vector<ShellRun> runs = shell.Runs(1);
  ASSERT_EQ(runs.size(), 1u);
  // The command line is split at the space: the program runs under its own name and the rest
  // arrives as its one argument.
  EXPECT_EQ(runs[0].program, "EDIT.EXE");
  ASSERT_EQ(runs[0].arguments.size(), 1u);
  EXPECT_EQ(runs[0].arguments[0], "notes.txt");
  EXPECT_EQ(runs[0].directory, shell.Host("TOOLS"));
}

TEST_F(GrpDialogTest, PropertiesFillTheFieldsAndSaveWritesTheRunFile) {
  std::strcpy(list.groupName, "Main");
  // A 19-character description and a command of 128 characters keep 18 and 127.
  const std::string command = "c:\\tools\\notepad.exe " + std::string(107, 'a');
  // "c:\tools\notepad.exe " is 21 characters, and 107 more make 128.
  ASSERT_EQ(command.size(), 128u);
  Add("Nineteen characters", command.c_str(), "c:\\TOOLS\\DOCS", 7);
  std::string fields[GRP_FIELD_COUNT];
  bool ticked = false, saveOn = false, doneAfter = false;
  ModalSteps().push_back([&] { ClickItem(0); });
  ModalSteps().push_back([&] { ClickCentre(GrpMainState().buttons[GRP_BUTTON_OPTIONS].window); });
  ModalSteps().push_back([&] {
    ASSERT_TRUE(PropertiesOpen());
    // The fields are read while the dialog is open, since their windows are gone by the time
    // GroupDialogShow returns.
    for (int i = 0; i < GRP_FIELD_COUNT; ++i) fields[i] = FieldText(i);
    ticked = GrpPropertiesState().show == 7;
    saveOn = GrpPropertiesState().buttons[GRP_PU_BUTTON_SAVE].enabled;
    // The item came with `show` 7, so this click clears the box, and the file is expected to hold
    // Flags=1.
    ClickCentre(GrpPropertiesState().checkBox);  // Run Minimized off
  });
  ModalSteps().push_back([&] { ClickCentre(GrpPropertiesState().buttons[GRP_PU_BUTTON_SAVE].window); });
  ModalSteps().push_back([&] {
    // Read after saving, when the group dialog is in front again and shows that something was
    // done.
    doneAfter = GrpMainState().doneShown;
    ClickCentre(GrpMainState().buttons[GRP_BUTTON_CANCEL].window);
  });
  GroupDialogShow(&list);
  EXPECT_TRUE(ModalSteps().empty());
  EXPECT_EQ(fields[0], "C:\\Quilmere\\Run\\Notepad.run");
  // The command is shown whole and in its own spelling, while the run file's name and the folder
  // are capitalised. It is shortened only on its way into the file.
  EXPECT_EQ(fields[1], command);
  EXPECT_EQ(fields[2], "C:\\Tools\\Docs");
  EXPECT_EQ(fields[3], "Nineteen characters");
  EXPECT_TRUE(ticked);
  EXPECT_TRUE(saveOn);
  EXPECT_TRUE(doneAfter);
  const std::string runFile = RunFile("QUILMERE/RUN/NOTEPAD.RUN");
  EXPECT_NE(runFile.find("[Run Entry]"), std::string::npos) << runFile;
  // The line end belongs to the search text; without it a command written with all 128 characters
  // would match as well.
  EXPECT_NE(runFile.find("Command=" + command.substr(0, 127) + "\r\n"), std::string::npos) << runFile;
  EXPECT_NE(runFile.find("Startup Dir=C:\\Tools\\Docs"), std::string::npos) << runFile;
  EXPECT_NE(runFile.find("Description=Nineteen character\r\n"), std::string::npos) << runFile;
  EXPECT_NE(runFile.find("Flags=1"), std::string::npos) << runFile;
}

TEST_F(GrpDialogTest, SaveRefusesOtherTypesAsksBeforeReplacingAndNeedsNameAndCommand) {
  std::strcpy(list.groupName, "Main");
  Add("Calculator", "CALC.EXE");
  shell.Write("TEMP/X.RUN", "[Run Entry]\r\nCommand=old\r\n");
  bool openAfterType = false, openAfterNo = false, saveOffWhenEmpty = false, saveOnAgain = false;
  ModalSteps().push_back([&] { ClickItem(0); });
  ModalSteps().push_back([&] { ClickCentre(GrpMainState().buttons[GRP_BUTTON_OPTIONS].window); });
  ModalSteps().push_back([&] { Retype(GRP_FIELD_COMMAND, ""); });
  ModalSteps().push_back([&] {
    saveOffWhenEmpty = !GrpPropertiesState().buttons[GRP_PU_BUTTON_SAVE].enabled;
    // The button's state is read first, then the command is typed back. Whether Save comes on
    // again can be seen only in the next step, after the keys have been handled.
    Retype(GRP_FIELD_COMMAND, "calc.exe");
  });
  ModalSteps().push_back([&] {
    saveOnAgain = GrpPropertiesState().buttons[GRP_PU_BUTTON_SAVE].enabled;
    Retype(GRP_FIELD_RUN_FILE, "c:\\temp\\x.txt");
  });
  ModalSteps().push_back([&] { ClickCentre(GrpPropertiesState().buttons[GRP_PU_BUTTON_SAVE].window); });
  ModalSteps().push_back([&] {
    ASSERT_NE(ShownCodedMessage(), 0) << "no message for a .txt run file";
    // Refusing the type must leave Properties open, which the next step records before typing a
    // name that is allowed.
    EndDialog(ShownCodedMessage(), EE_OKAY);
  });
  ModalSteps().push_back([&] {
    openAfterType = PropertiesOpen();
    // This file exists already, so the following Save asks before replacing it. The answer No has
    // to leave the dialog open for another try.
    Retype(GRP_FIELD_RUN_FILE, "c:\\temp\\x.run");
  });
  ModalSteps().push_back([&] { ClickCentre(GrpPropertiesState().buttons[GRP_PU_BUTTON_SAVE].window); });
  ModalSteps().push_back([&] {
    ASSERT_NE(ShownCodedMessage(), 0) << "no question before replacing";
    EndDialog(ShownCodedMessage(), EE_NO);
  });
  ModalSteps().push_back([&] {
    openAfterNo = PropertiesOpen();
    ClickCentre(GrpPropertiesState().buttons[GRP_PU_BUTTON_SAVE].window);
  });
  ModalSteps().push_back([&] { EndDialog(ShownCodedMessage(), EE_YES); });
  // No step closes the group dialog. After the last answer the queue is empty, and FrameProc ends
  // what is still open.
  GroupDialogShow(&list);
  EXPECT_TRUE(saveOffWhenEmpty);
  EXPECT_TRUE(saveOnAgain);
  EXPECT_TRUE(openAfterType);
  EXPECT_TRUE(openAfterNo);
  const std::string runFile = RunFile("TEMP/X.RUN");
  EXPECT_NE(runFile.find("Command=calc.exe"), std::string::npos) << runFile;
  // The earlier text is gone altogether, so the file was replaced and not added to.
  EXPECT_EQ(runFile.find("old"), std::string::npos) << runFile;
}

// Answers every coded message the next `count` modal loops show with `code`.
void AnswerMessages(int count, WORD code) {
  // A step is used up whether or not a message is showing, so callers clear what is left before
  // they go on.
  for (int i = 0; i < count; ++i)
    ModalSteps().push_back([code] {
      if (ShownCodedMessage() != 0) EndDialog(ShownCodedMessage(), code);
    });
}

GrpRunEntry RunEntry(const char* path, const char* command, HICON icon = 0) {
  // Zeroed first, so the members not set here are 0 or empty.
  GrpRunEntry entry{};
  std::strcpy(entry.path, path);
  std::strcpy(entry.command, command);
  entry.show = 1;
  entry.icon = icon;
  return entry;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(folder))
    if (file.path().filename().string()[0] != '.') names.push_back(file.path().filename().string());
  // The directory iterator promises no order; sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(GrpDialogTest, ARunFileBeingReplacedStaysWholeUntilTheNewOneHasItsName) {
  const std::string old = "[Run Entry]\r\nCommand=old.exe\r\n";
  struct Case {
    const char* what;
    DosFaultOp op;
    uint32_t nth;
  };
  // `nth` counts calls of the operation. The first rename moves the old file aside and the second
  // gives the new one its name. In the last case the old file has already lost its name when the
  // fault strikes, so it has to be put back.
  const Case cases[] = {
      {"the new file cannot be made", DosFaultOp::Create, 1},
      {"the old file cannot be moved aside", DosFaultOp::Rename, 1},
      {"the new file cannot take the name", DosFaultOp::Rename, 2},
  };
  DosDrive& c = *DosMachineDrive(2);
  for (const Case& fault : cases) {
    SCOPED_TRACE(fault.what);
    shell.Write("TEMP/X.RUN", old);
    // Clears the rule of the case before, so that just one operation fails in each round.
    c.faults = {};
    c.faults[static_cast<size_t>(fault.op)] = DosFaultRule{fault.nth, 5, 0};
    GrpRunEntry entry = RunEntry("C:\\TEMP\\X.RUN", "new.exe");
    AnswerMessages(3, EE_YES);  // "Overwrite?", then what went wrong
    EXPECT_FALSE(GrpSaveRunFile(entry));
    // Three answers were queued but a case may use fewer; the rest must not reach the next one.
    ModalSteps().clear();
    EXPECT_EQ(RunFile("TEMP/X.RUN"), old);
    EXPECT_EQ(FilesIn(shell.machine.DrivePath("TEMP")), std::vector<std::string>{"X.RUN"}) << "nothing left beside it";
  }
  // The same save without a fault succeeds, which shows that the refusals above came from the
  // faults.
  c.faults = {};
  GrpRunEntry entry = RunEntry("C:\\TEMP\\X.RUN", "new.exe");
  AnswerMessages(1, EE_YES);
  EXPECT_TRUE(GrpSaveRunFile(entry));
  ModalSteps().clear();
  const std::string saved = RunFile("TEMP/X.RUN");
  EXPECT_NE(saved.find("Command=new.exe"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("old.exe"), std::string::npos) << saved;
  // The old file that was moved aside has been removed as well.
  EXPECT_EQ(FilesIn(shell.machine.DrivePath("TEMP")), std::vector<std::string>{"X.RUN"});
}

TEST_F(GrpDialogTest, ARunFileSavedAgainTakesItsOldIconFileAwayUnlessAnotherUsesIt) {
  const HICON icon = LoadIcon(0, IDI_APPLICATION);
  const std::string icons = shell.machine.DrivePath("QUILMERE/ICONS");
  GrpRunEntry entry = RunEntry("C:\\TEMP\\Y.RUN", "calc.exe", icon);
  // No answer is queued: there is no Y.RUN yet, so nothing has to be confirmed.
  ASSERT_TRUE(GrpSaveRunFile(entry));
  const std::vector<std::string> first = FilesIn(icons);
  ASSERT_EQ(first.size(), 1u);
  // Each further save writes an icon file again, so without clearing up there would be three at
  // the end.
  for (int save = 0; save < 2; ++save) {
    AnswerMessages(1, EE_YES);
    EXPECT_TRUE(GrpSaveRunFile(entry));
    ModalSteps().clear();
  }
  const std::vector<std::string> now = FilesIn(icons);
  ASSERT_EQ(now.size(), 1u) << "one icon file for the one run file";
  char associated[IDB_ICON_FILE_SIZE];
  ASSERT_TRUE(IdbExactIconFile("C:\\TEMP\\Y.RUN", associated));
  // Compared without regard to case, since the database and the host's folder may spell the name
  // differently.
  EXPECT_EQ(lstrcmpi(associated, now[0].c_str()), 0);

  // Another file shown with the same icon file keeps it.
  WORD inUse = 0;
  ASSERT_EQ(LPOIDBICONASSOCIATE("C:\\TEMP\\OTHER.EXE", associated, &inUse), IDB_OK);
  AnswerMessages(1, EE_YES);
  EXPECT_TRUE(GrpSaveRunFile(entry));
  ModalSteps().clear();
  // One is the old icon file, kept for OTHER.EXE, and the other is the new one for Y.RUN.
  EXPECT_EQ(FilesIn(icons).size(), 2u);
}

}  // namespace
