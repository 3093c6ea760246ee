// The program manager's DDE commands on a test machine, as installers send them: each
// execute string with the acknowledgement it gets and what it leaves in the group files and
// PROGMAN.INI (good commands, malformed ones, unknown groups and items, a full group, a
// damaged group file); the requests for the group list and a group's items; and one
// conversation through the frame's window as a client holds it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pm_program.h"
#include "win_icon.h"
#include "shell/shell_group_parse.h"
#include "support/temp_machine.h"

namespace {

// Binary mode keeps the bytes exactly as they are on disk. A path that cannot be opened gives an
// empty vector rather than an error here, so a missing file shows up where the test parses or
// compares the result.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The program manager keeps its state in one global, so each test replaces it before and after.
// The temporary machine is a member: it is built before SetUp and destroyed after TearDown, so
// group files and PROGMAN.INI stay reachable while the windows and groups are taken down.
struct PmFixture : ::testing::Test {
  void SetUp() override {
    Pm() = PmState();
    PmInitialize(GetModuleHandle(nullptr));
  }
  void TearDown() override {
    // Only the tests that call PmCreateFrame have a frame. It is destroyed while the global state
    // is still in place, and the groups are freed before the assignment below replaces the list
    // that holds them.
    if (Pm().frame != 0) DestroyWindow(Pm().frame);
    PmFreeGroups();
    Pm() = PmState();
  }
  // The group file as Quilmere's reader takes it.
  ShellGroupContents Read(const std::string& relative) {
    // The buffer is a member because tests go on using it after Read returns: they parse the same
    // bytes again with PmParseGroup. A later Read replaces it.
    bytes = ReadBytes(machine.DrivePath(relative));
    return ShellParseGroup(bytes.data(), bytes.size());
  }
  // The file is read again on each call, so two calls around a command show what that command
  // changed on disk.
  std::string Ini() { return ReadText(machine.DrivePath("WINDOWS/PROGMAN.INI")); }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TempMachine machine;
  std::vector<uint8_t> bytes;
};

// The rows are one session on one machine, so their order matters. Notes, Clock and "Sums, and
// more" are added to Tools, Notes is then replaced by "Notes 2", and Clock is deleted, which
// leaves two items for the checks at the end.
TEST_F(PmFixture, CommandsGetTheAcknowledgementInstallersCheck) {
  const struct {
    const char* commands;
    BOOL acknowledged;
  } steps[] = {
      // Good commands, in the forms installers write them.
      {"[CreateGroup(Tools)]", TRUE},
      {"[AddItem(C:\\APPS\\EDIT.EXE NOTES.TXT,Notes,,,10,20,C:\\WORK,0,1)]", TRUE},
      {" [creategroup( Tools )] [additem(CLOCK.EXE)] ", TRUE},
      {"[AddItem(\"C:\\APPS\\CALC.EXE\",\"Sums, and more\")]", TRUE},
      {"[ShowGroup(Tools,1)]", TRUE},
      // Malformed.
      {"", FALSE},
      {"CreateGroup(Other)", FALSE},
      {"[CreateGroup(Other)", FALSE},
      {"[AddItem(a,b]", FALSE},
      {"[AddItem()]", FALSE},
      {"[AddItem]", FALSE},
      {"[AddItem(\"unterminated)]", FALSE},
      {"[NoSuchCommand(1)]", FALSE},
      {"[AddItem(X.EXE,X,X.EXE,zero)]", FALSE},
      {"[AddItem(X.EXE,X,X.EXE,0,10)]", FALSE},  // x without y
      {"[ShowGroup(Tools,99)]", FALSE},
      {"[CreateGroup(a,b,c)]", FALSE},
      // Unknown groups and items.
      {"[ShowGroup(Nowhere,1)]", FALSE},
      {"[DeleteGroup(Nowhere)]", FALSE},
      {"[Reload(Nowhere)]", FALSE},
      {"[DeleteItem(Nothing)]", FALSE},
      {"[ReplaceItem(Nothing)]", FALSE},
      // The item that replaces another takes its slot and place.
      {"[ReplaceItem(Notes)][AddItem(C:\\APPS\\WRITE.EXE,Notes 2)]", TRUE},
      {"[DeleteItem(clock)]", TRUE},
  };
  // EXPECT rather than ASSERT lets the remaining commands run after a mismatch, and the streamed
  // command string says which row failed.
  for (const auto& step : steps) EXPECT_EQ(PmExecuteCommands(step.commands), step.acknowledged) << step.commands;

  // A command that failed changed nothing: no group "Other", one group file listed.
  EXPECT_EQ(PmFindGroup("Other"), nullptr);
  const std::string ini = Ini();
  // No file was given to CreateGroup, so the path comes from the group's name: Tools becomes
  // TOOLS.GRP in the Windows directory.
  EXPECT_NE(ini.find("Group1=C:\\WINDOWS\\TOOLS.GRP"), std::string::npos) << ini;
  // Tools was created twice and acknowledged both times. Without a Group2 entry, the second
  // command must have settled on the existing group.
  EXPECT_EQ(ini.find("Group2="), std::string::npos) << ini;
  const ShellGroupContents tools = Read("WINDOWS/TOOLS.GRP");
  ASSERT_EQ(tools.status, SHELL_GROUP_OK);
  EXPECT_EQ(tools.name, "Tools");
  ASSERT_EQ(tools.entries.size(), 2u);
  EXPECT_STREQ(tools.entries[0].name, "Notes 2");
  EXPECT_EQ(tools.entries[0].command, "C:\\APPS\\WRITE.EXE");
  // The quotes around the argument keep its comma as text instead of a separator.
  EXPECT_STREQ(tools.entries[1].name, "Sums, and more");

  PmGroup group;
  // Quilmere's reader is not asked for item positions or icon paths here, so the bytes left by
  // Read are parsed once more with the program manager's own reader.
  ASSERT_EQ(PmParseGroup(bytes.data(), bytes.size(), group), PM_GROUP_OK);
  // The replacing AddItem named no position. The 10 and 20 are those given to Notes, which shows
  // that the new item inherited its place.
  EXPECT_EQ(group.items[0].x, 10);
  EXPECT_EQ(group.items[0].y, 20);
  // The AddItem for this item had no icon argument, so the program's own path is stored, without
  // the quotes of the command.
  EXPECT_EQ(group.items[1].iconPath, "C:\\APPS\\CALC.EXE");
}

TEST_F(PmFixture, AddItemKeepsEveryArgument) {
  // The second argument of CreateGroup chooses the file, so Work is stored in W.GRP and not under
  // a name made from the group's. The arguments of the full AddItem are, in order: command, name,
  // icon file, icon index, x, y, directory, hot key and run minimised.
  ASSERT_TRUE(
      PmExecuteCommands("[CreateGroup(Work,C:\\WINDOWS\\W.GRP)]"
                        "[AddItem(C:\\APPS\\EDIT.EXE NOTES.TXT,Notes,C:\\ICONS\\NOTES.ICO,3,150,60,C:\\WORK,1091,1)]"
                        "[AddItem(C:\\APPS\\PAINT.EXE)]"));
  PmGroup group;
  bytes = ReadBytes(machine.DrivePath("WINDOWS/W.GRP"));
  // The values are checked from the file and not from the loaded group, so each must have survived
  // the writing too.
  ASSERT_EQ(PmParseGroup(bytes.data(), bytes.size(), group), PM_GROUP_OK);
  ASSERT_EQ(group.items.size(), 2u);
  const PmItem& notes = group.items[0];
  EXPECT_EQ(notes.command, "C:\\APPS\\EDIT.EXE NOTES.TXT");
  EXPECT_EQ(notes.name, "Notes");
  EXPECT_EQ(notes.iconPath, "C:\\ICONS\\NOTES.ICO");
  EXPECT_EQ(notes.iconIndex, 3);
  EXPECT_EQ(notes.x, 150);
  EXPECT_EQ(notes.y, 60);
  EXPECT_EQ(notes.directory, "C:\\WORK");
  EXPECT_EQ(notes.hotKey, 1091);
  EXPECT_TRUE(notes.minimised);
  // Left out: the name from the program, the icon from the program, the next free place.
  const PmItem& paint = group.items[1];
  EXPECT_EQ(paint.name, "Paint");
  EXPECT_EQ(paint.iconPath, "C:\\APPS\\PAINT.EXE");
  EXPECT_FALSE(paint.minimised);
  // One differing coordinate is enough: the test requires a place of its own for the second item
  // without fixing which one.
  EXPECT_TRUE(paint.x != notes.x || paint.y != notes.y);
}

// An icon file as the icon path: its image for the screen (32 x 32, 256 colours here, the
// blue one of the file's four) becomes the item's icon bits; a damaged one gives none.
TEST_F(PmFixture, AnIconFileGivesTheItemItsIcon) {
  // The commands name DOS paths, so the icons are first copied from the source tree into drive C:
  // of the test machine.
  const std::filesystem::path data = std::filesystem::path(BRIGHTFELL_SOURCE_DIR) / "tests/platform/icon/data";
  std::filesystem::create_directories(machine.DrivePath("ICONS"));
  std::filesystem::copy_file(data / "multi.ico", machine.DrivePath("ICONS/MULTI.ICO"));
  std::filesystem::copy_file(data / "cut_mask.ico", machine.DrivePath("ICONS/CUT.ICO"));
  ASSERT_TRUE(
      PmExecuteCommands("[CreateGroup(Icons)][AddItem(C:\\X.EXE,Blue,C:\\ICONS\\MULTI.ICO,0)]"
                        "[AddItem(C:\\X.EXE,Cut,C:\\ICONS\\CUT.ICO,0)]"));
  // This points into the loaded groups, and blue below refers to its first item. No command may
  // run between here and the last check, as it could change the list underneath them.
  const PmOpenGroup* open = PmFindGroup("Icons");
  ASSERT_NE(open, nullptr);
  const PmIconBits& blue = open->group.items[0].icon;
  ASSERT_FALSE(blue.Empty());
  EXPECT_EQ(blue.width, 32);
  // The product is compared because 256 colours can be held as eight planes of one bit or one
  // plane of eight.
  EXPECT_EQ(blue.planes * blue.bitsPerPixel, 8);
  const HICON icon = PmIconFromBits(blue);
  ASSERT_NE(icon, 0);
  const HDC screen = GetDC(0);
  const HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen, not with dc: a new memory device context holds
  // a monochrome bitmap, and one made to match it could not show blue.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  // The background is white, so blue at the centre can only have come from the icon.
  PatBlt(dc, 0, 0, 32, 32, WHITENESS);
  DrawIcon(dc, 0, 0, icon);
  EXPECT_EQ(GetPixel(dc, 16, 16), RGB(0, 0, 255));
  // A bitmap cannot be deleted properly while it is selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(0, screen);
  DestroyIcon(icon);
  EXPECT_TRUE(open->group.items[1].icon.Empty());
}

TEST_F(PmFixture, AFullGroupRefusesTheNextItemAndStaysAsItWas) {
  ASSERT_TRUE(PmExecuteCommands("[CreateGroup(Full)]"));
  // One command string per item lets the streamed index tell which addition failed.
  for (int i = 0; i < PM_GROUP_ITEMS_MAX; ++i)
    ASSERT_TRUE(PmExecuteCommands(("[AddItem(C:\\APP" + std::to_string(i) + ".EXE)]").c_str())) << i;
  const std::vector<uint8_t> before = ReadBytes(machine.DrivePath("WINDOWS/FULL.GRP"));
  EXPECT_FALSE(PmExecuteCommands("[AddItem(C:\\ONEMORE.EXE)]"));
  // The whole file is compared byte for byte, so a partial or repeated write with different
  // content would show.
  EXPECT_EQ(ReadBytes(machine.DrivePath("WINDOWS/FULL.GRP")), before);
  // Room again once one goes.
  EXPECT_TRUE(PmExecuteCommands("[DeleteItem(App0)][AddItem(C:\\ONEMORE.EXE)]"));
  EXPECT_EQ(Read("WINDOWS/FULL.GRP").entries.size(), static_cast<size_t>(PM_GROUP_ITEMS_MAX));
}

TEST_F(PmFixture, ADamagedGroupFileIsReportedListedAndKept) {
  // The text starts with the PMCC mark, so it passes as a group file at first sight. That is why
  // the status expected below is PM_GROUP_DAMAGED and not PM_GROUP_NOT_A_GROUP.
  const std::string damaged = "PMCC\x01\x02\xFF\xFF and then nothing that holds together";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // PmLoadGroups reads it.
  std::ofstream(machine.DrivePath("WINDOWS/BAD.GRP"), std::ios::binary) << damaged;
  std::ofstream(machine.DrivePath("WINDOWS/PROGMAN.INI")) << "[Groups]\nGroup3=C:\\WINDOWS\\BAD.GRP\nOrder=3\n";
  PmLoadGroups(FALSE);
  ASSERT_EQ(Pm().groups.size(), 1u);
  EXPECT_EQ(Pm().groups[0]->status, PM_GROUP_DAMAGED);
  // Nothing is written into it: items are refused, and deleting the group only unlists it.
  EXPECT_FALSE(PmExecuteCommands("[ShowGroup(BAD.GRP,1)][AddItem(C:\\X.EXE)]"));
  EXPECT_FALSE(PmExecuteCommands("[CreateGroup(Again,C:\\WINDOWS\\BAD.GRP)]"));
  EXPECT_EQ(ReadText(machine.DrivePath("WINDOWS/BAD.GRP")), damaged);
  EXPECT_TRUE(PmExecuteCommands("[DeleteGroup(BAD.GRP)]"));
  EXPECT_EQ(ReadText(machine.DrivePath("WINDOWS/BAD.GRP")), damaged);
  EXPECT_EQ(Ini().find("Group3="), std::string::npos) << Ini();
}

TEST_F(PmFixture, DeleteGroupAndReloadWorkOnTheFiles) {
  // AddItem goes to the group created last: A.EXE lands in One and B.EXE in Two.
  ASSERT_TRUE(PmExecuteCommands("[CreateGroup(One)][AddItem(C:\\A.EXE)][CreateGroup(Two)][AddItem(C:\\B.EXE)]"));
  EXPECT_NE(Ini().find("Order=1 2"), std::string::npos) << Ini();
  // Another program changes a group file; Reload takes it up.
  PmGroup changed;
  bytes = ReadBytes(machine.DrivePath("WINDOWS/ONE.GRP"));
  ASSERT_EQ(PmParseGroup(bytes.data(), bytes.size(), changed), PM_GROUP_OK);
  changed.items.push_back(changed.items[0]);
  changed.items.back().name = "Copy";
  // This writes the file directly, behind the loaded group's back. In memory One still has a
  // single item until Reload reads the file.
  ASSERT_EQ(PmWriteGroupFile("C:\\WINDOWS\\ONE.GRP", changed), 0);
  EXPECT_TRUE(PmExecuteCommands("[Reload(One)]"));
  EXPECT_EQ(PmFindGroup("One")->group.items.size(), 2u);

  EXPECT_TRUE(PmExecuteCommands("[DeleteGroup(One)]"));
  EXPECT_FALSE(std::filesystem::exists(machine.DrivePath("WINDOWS/ONE.GRP")));
  EXPECT_EQ(Ini().find("Group1="), std::string::npos) << Ini();
  // Two keeps its number when One goes: the entries are not renumbered, and only 2 is left in the
  // order.
  EXPECT_NE(Ini().find("Order=2"), std::string::npos) << Ini();
  // Reload without a name reads PROGMAN.INI again.
  EXPECT_TRUE(PmExecuteCommands("[Reload()]"));
  ASSERT_EQ(Pm().groups.size(), 1u);
  EXPECT_EQ(Pm().groups[0]->group.name, "Two");
}

TEST_F(PmFixture, ArrangeIconsPutsTheItemsInRowsAcrossTheWindow) {
  ASSERT_TRUE(
      PmExecuteCommands("[CreateGroup(Row)][AddItem(C:\\A.EXE,,,,300,300)][AddItem(C:\\B.EXE,,,,5,5)]"
                        "[AddItem(C:\\C.EXE,,,,90,0)]"));
  PmOpenGroup* open = PmFindGroup("Row");
  // Places start at x 20 and lie 75 apart, so a row of width 170 takes 20 and 95, and the third
  // item wraps to y 64, 60 below the first row. The items are placed in list order, not by where
  // they were: A.EXE came from 300,300 and still gets the first place.
  ASSERT_EQ(PmArrangeItems(*open, 170), PM_DONE);  // room for two places a row
  PmGroup written;
  bytes = ReadBytes(machine.DrivePath("WINDOWS/ROW.GRP"));
  ASSERT_EQ(PmParseGroup(bytes.data(), bytes.size(), written), PM_GROUP_OK);
  const int16_t expected[3][2] = {{20, 4}, {95, 4}, {20, 64}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(written.items[i].x, expected[i][0]) << i;
    EXPECT_EQ(written.items[i].y, expected[i][1]) << i;
  }
}

TEST_F(PmFixture, ExitProgmanEndsTheProgramUnlessItIsTheShell) {
  Pm().isShell = true;
  EXPECT_FALSE(PmExecuteCommands("[ExitProgman(1)]"));
  // A refused ExitProgman must also leave the quitting flag alone.
  EXPECT_FALSE(Pm().quitting);
  Pm().isShell = false;
  EXPECT_TRUE(PmExecuteCommands("[ExitProgman(0)]"));
  EXPECT_TRUE(Pm().quitting);
}

TEST_F(PmFixture, RequestsAnswerTheGroupsAndAGroupsItems) {
  ASSERT_TRUE(PmExecuteCommands("[CreateGroup(Main)][AddItem(C:\\A.EXE,Alpha,,0,10,4,C:\\W,0,1)][CreateGroup(Games)]"));
  std::string text;
  ASSERT_TRUE(PmRequestText("PROGMAN", text));
  EXPECT_EQ(text, "Main\r\nGames\r\n");
  ASSERT_TRUE(PmRequestText("main", text));
  // The icon file was left out of the AddItem, and the answer gives the program's path in its
  // place. The request was for "main", so group names match without regard to case.
  EXPECT_EQ(text, "\"Main\",C:\\WINDOWS\\MAIN.GRP,1\r\n\"C:\\A.EXE\",\"Alpha\",C:\\A.EXE,0,10,4,C:\\W,0,1\r\n");
  EXPECT_FALSE(PmRequestText("Nowhere", text));
}

// A client window that records what the server sends it.
struct ClientRecord {
  // Zero means that no server has answered yet. ClientProc uses this to tell the first
  // acknowledgement from the later ones.
  HWND server = 0;
  std::vector<UINT> messages;
  WORD ackStatus = 0;
  std::string data;
};
ClientRecord gClient;

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < WM_DDE_FIRST || message > WM_DDE_LAST) return DefWindowProc(hwnd, message, wParam, lParam);
  gClient.messages.push_back(message);
  // The same message answers two things. The reply to WM_DDE_INITIATE carries the application and
  // topic atoms, which the receiver has to delete, while the reply to an execute carries a status
  // in the low word.
  if (message == WM_DDE_ACK && gClient.server == 0) {
    gClient.server = static_cast<HWND>(wParam);
    GlobalDeleteAtom(LOWORD(lParam));
    GlobalDeleteAtom(HIWORD(lParam));
  } else if (message == WM_DDE_ACK) {
    gClient.ackStatus = LOWORD(lParam);
  } else if (message == WM_DDE_DATA) {
    const auto memory = static_cast<HGLOBAL>(LOWORD(lParam));
    if (const char* bytes = static_cast<const char*>(GlobalLock(memory))) {
      // The data block starts with two 16-bit words, the flags and the clipboard format, so the
      // text begins at byte 4.
      gClient.data = bytes + 4;
      GlobalUnlock(memory);
    }
    GlobalFree(memory);
  }
  return 0;
}

// Lets the posted messages arrive until `count` DDE messages came.
void PumpUntil(size_t count) {
  MSG msg;
  // The count is a total since gClient was last reset. PeekMessage does not wait, and the loop
  // gives up after 1000 rounds, so a reply that never comes fails a check instead of hanging the
  // test.
  for (int i = 0; i < 1000 && gClient.messages.size() < count; ++i)
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

TEST_F(PmFixture, AConversationThroughTheFrame) {
  ASSERT_TRUE(PmRegisterClasses(Pm().instance));
  ASSERT_NE(PmCreateFrame(SW_SHOWNORMAL), 0);
  WNDCLASS wc = {};
  wc.lpfnWndProc = ClientProc;
  wc.hInstance = Pm().instance;
  wc.lpszClassName = "PmTestClient";
  RegisterClass(&wc);
  const HWND client = CreateWindow("PmTestClient", "", 0, 0, 0, 0, 0, 0, 0, Pm().instance, nullptr);
  gClient = ClientRecord();

  const ATOM application = GlobalAddAtom("PROGMAN");
  const ATOM topic = GlobalAddAtom("PROGMAN");
  // The initiate is sent and not posted, so the server's answer arrives during the call and
  // gClient.server is set by the next line. The later messages are posted and need PumpUntil.
  SendMessage(FindWindow("PROGMAN", nullptr), WM_DDE_INITIATE, client, MAKELPARAM(application, topic));
  ASSERT_EQ(gClient.server, Pm().frame);

  const auto execute = [&](const char* command) {
    const HGLOBAL memory = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, std::strlen(command) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(memory)), command);
    GlobalUnlock(memory);
    const size_t before = gClient.messages.size();
    PostMessage(gClient.server, WM_DDE_EXECUTE, client, MAKELPARAM(0, memory));
    PumpUntil(before + 1);
    // The client owns the command memory and frees it only after the acknowledgement, since the
    // server may read it until then.
    GlobalFree(memory);
    return gClient.ackStatus;
  };
  // 0x8000 is the bit for a positive acknowledgement; a refused command gives 0.
  EXPECT_EQ(execute("[CreateGroup(Fernwick Demo,C:\\WINDOWS\\FWDEMO.GRP)]"), 0x8000);
  EXPECT_EQ(execute("[AddItem(c:\\quilmere\\quilmere.exe,Brightfell Demo,c:\\quilmere\\quilmere.exe,0)]"), 0x8000);
  EXPECT_EQ(execute("[AddItem(oops"), 0);
  // The group has its window in the frame.
  PmOpenGroup* open = PmFindGroup("Fernwick Demo");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(IsWindowVisible(open->window));
  EXPECT_EQ(GetParent(open->window), Pm().frame);

  const size_t before = gClient.messages.size();
  // Format 1 is CF_TEXT, and the item atom is added afresh for this request.
  PostMessage(gClient.server, WM_DDE_REQUEST, client, MAKELPARAM(1, GlobalAddAtom("PROGMAN")));
  PumpUntil(before + 1);
  EXPECT_EQ(gClient.messages.back(), static_cast<UINT>(WM_DDE_DATA));
  EXPECT_EQ(gClient.data, "Fernwick Demo\r\n");

  PostMessage(gClient.server, WM_DDE_TERMINATE, client, 0);
  // The data reply was the first message after before was taken, so the answering terminate is the
  // second.
  PumpUntil(before + 2);
  EXPECT_EQ(gClient.messages.back(), static_cast<UINT>(WM_DDE_TERMINATE));
  GlobalDeleteAtom(application);
  GlobalDeleteAtom(topic);
  // A class cannot be unregistered while one of its windows exists, so the window goes first.
  DestroyWindow(client);
  UnregisterClass("PmTestClient", Pm().instance);
}

}  // namespace
