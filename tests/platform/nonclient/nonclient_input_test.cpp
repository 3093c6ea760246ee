// Mouse and keyboard on the frame, as message sequences: dragging the caption (WM_MOVE at the
// end, nothing for a plain click, Escape cancelling a keyboard move), the minimise button and
// restoring the icon, closing through the system menu (keyboard and mouse), a double click on
// the system-menu box and Alt+F4, and the menu's keyboard rules.
#include "nonclient_fixture.h"

namespace {

using NonClientInputTest = NonClientTest;

// The Close item's middle, below the window's top: the menu starts under the caption line
// (20) inside its border (1); five items of 18 pixels and a separator of 8 come first.
constexpr int kCloseItemY = 20 + 1 + 5 * 18 + 8 + 9;

// The messages that tell what happened, without painting, cursor and hit-test noise.
const std::vector<UINT> kNoise = {
    WM_NCHITTEST, WM_SETCURSOR,     WM_NCPAINT,    WM_ERASEBKGND,     WM_PAINT,         WM_NCMOUSEMOVE, WM_MOUSEMOVE,
    WM_GETTEXT,   WM_GETMINMAXINFO, WM_MENUSELECT, WM_ENTERIDLE,      WM_SYSKEYDOWN,    WM_SYSKEYUP,    WM_KEYDOWN,
    WM_KEYUP,     WM_SYSCHAR,       WM_CHAR,       WM_ICONERASEBKGND, WM_QUERYDRAGICON, WM_KILLFOCUS,   WM_SETFOCUS};
std::vector<UINT> Story(HWND hwnd) { return MessagesOf(hwnd, kNoise); }

TEST_F(NonClientInputTest, DraggingTheCaptionMovesTheWindowOnRelease) {
  HWND w = Small(50, 40, "W", WS_VISIBLE);
  Pump();
  MessageLog().clear();
  Press(120, 50);
  UserInputMouseMove(150, 60);
  UserInputMouseMove(170, 90);
  Release();
  Pump();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 80);
  // The press on the caption at (120, 50) in screen points; WM_MOVE carries the client
  // area's new origin.
  EXPECT_TRUE(SequenceIs(w,
                         {
                             {WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(120, 50)},
                             {WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(120, 50)},  // the move by the caption
                             {WM_WINDOWPOSCHANGING, 0, kAnyParam},
                             {WM_WINDOWPOSCHANGED, 0, kAnyParam},
                             {WM_MOVE, 0, MAKELPARAM(101, 100)},
                         },
                         kNoise));
  Screenshot("moved.png");
}

TEST_F(NonClientInputTest, AClickOnTheCaptionDoesNotMove) {
  HWND w = Small(50, 40, "W", WS_VISIBLE);
  Pump();
  MessageLog().clear();
  Click(120, 50);
  Pump();
  EXPECT_EQ(CountOf(w, WM_MOVE), 0);
  EXPECT_EQ(CountOf(w, WM_WINDOWPOSCHANGED), 0);
}

TEST_F(NonClientInputTest, KeyboardMoveByArrowsAndItsCancel) {
  HWND w = Small(50, 40, "W", WS_VISIBLE);
  Pump();
  struct Case {
    UINT end;
    int left;
  };
  for (const Case& c : {Case{VK_RETURN, 66}, Case{VK_ESCAPE, 66}}) {
    SCOPED_TRACE(c.end);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(c.end);
    SendMessage(w, WM_SYSCOMMAND, SC_MOVE, 0);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, 40);
  }
}

TEST_F(NonClientInputTest, MinimiseButtonThenDoubleClickOnTheIconRestores) {
  HWND w = Small(50, 40, "W", WS_VISIBLE);
  Pump();
  RECT r;
  GetWindowRect(w, &r);
  MessageLog().clear();
  Click(r.right - 8, r.top + 8);
  Pump();
  ASSERT_TRUE(IsIconic(w));
  EXPECT_EQ(SysCommands(w), std::vector<WPARAM>{SC_MINIMIZE});
  for (const LoggedMessage& m : MessageLog()) {
    if (m.hwnd == w && m.message == WM_SIZE) {
      EXPECT_EQ(m.wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    }
  }
  Screenshot("minimised.png");

  GetWindowRect(w, &r);
  MessageLog().clear();
  Later(1000);
  Click(r.left + 10, r.top + 10);
  Later(100);
  Click(r.left + 10, r.top + 10);
  Pump();
  EXPECT_FALSE(IsIconic(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right - r.left, 200);
  const std::vector<WPARAM> commands{SC_MOVE, SC_RESTORE};
  EXPECT_EQ(SysCommands(w), commands);
  EXPECT_EQ(CountOf(w, WM_QUERYOPEN), 1);
}

TEST_F(NonClientInputTest, PressingTheMinimiseButtonAndLeavingItDoesNothing) {
  HWND w = Small(50, 40, "W", WS_VISIBLE);
  Pump();
  RECT r;
  GetWindowRect(w, &r);
  Press(r.right - 8, r.top + 8);
  UserInputMouseMove(r.left + 100, r.top + 60);
  Release();
  Pump();
  EXPECT_FALSE(IsIconic(w));
  EXPECT_TRUE(SysCommands(w).empty());
}

TEST_F(NonClientInputTest, CloseThroughTheSystemMenu) {
  // The same close sequence whichever way the menu was worked.
  const std::vector<UINT> closing{WM_SYSCOMMAND, WM_CLOSE};
  struct Way {
    const char* name;
    void (*act)(HWND);
  };
  const Way ways[] = {
      {"Alt+Space, C",
       [](HWND) {
         AltKey(VK_SPACE);
         Key('C');
       }},
      {"Alt+Space, Up, Up, Enter",
       [](HWND) {  // up from Restore: Switch To..., then Close
         AltKey(VK_SPACE);
         Key(VK_UP);
         Key(VK_UP);
         Key(VK_RETURN);
       }},
      {"click the box, click Close",
       [](HWND h) {
         RECT r;
         GetWindowRect(h, &r);
         Click(r.left + 8, r.top + 8);
         Later(1000);
         Click(r.left + 30, r.top + kCloseItemY);
       }},
      {"press on the box, release on Close",
       [](HWND h) {
         RECT r;
         GetWindowRect(h, &r);
         Press(r.left + 8, r.top + 8);
         UserInputMouseMove(r.left + 30, r.top + kCloseItemY);
         Release();
       }},
      {"double click on the box",
       [](HWND h) {
         RECT r;
         GetWindowRect(h, &r);
         Click(r.left + 8, r.top + 8);
         Later(100);
         Click(r.left + 8, r.top + 8);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    HWND w = Small(50, 40, "W", WS_VISIBLE);
    Pump();
    MessageLog().clear();
    way.act(w);
    Pump();
    EXPECT_FALSE(IsWindow(w));
    std::vector<UINT> story;
    for (UINT m : Story(w))
      if (m == WM_SYSCOMMAND || m == WM_CLOSE) story.push_back(m);
    std::vector<WPARAM> commands = SysCommands(w);
    // Opening the menu is a system command of its own.
    if (!commands.empty() && (commands.front() == SC_MOUSEMENU || commands.front() == SC_KEYMENU)) {
      commands.erase(commands.begin());
      story.erase(story.begin());
    }
    EXPECT_EQ(commands, std::vector<WPARAM>{SC_CLOSE});
    EXPECT_EQ(story, closing);
    EXPECT_EQ(CountOf(w, WM_DESTROY), 1);
    Later(5000);
  }
}

TEST_F(NonClientInputTest, AltF4Closes) {
  HWND w = Small(50, 40, "W", WS_VISIBLE);
  Pump();
  AltKey(VK_F4);
  Pump();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(NonClientInputTest, MenuKeysThatChooseNothing) {
  HWND w = Small(50, 40, "W", WS_VISIBLE);
  Pump();
  struct Case {
    const char* name;
    std::vector<UINT> keys;
  };
  const Case cases[] = {
      {"Escape", {VK_ESCAPE}},
      {"Alt", {VK_MENU}},
      {"greyed Restore by its letter, then Escape", {'R', VK_ESCAPE}},
      {"a letter of no item, then Escape", {'Q', VK_ESCAPE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageLog().clear();
    AltKey(VK_SPACE);
    for (UINT k : c.keys) Key(k);
    Pump();
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(SysCommands(w), std::vector<WPARAM>{SC_KEYMENU});
    EXPECT_EQ(CountOf(w, WM_INITMENUPOPUP), 1);
  }
}

TEST_F(NonClientInputTest, MinimiseAndRestoreFromTheSystemMenu) {
  HWND w = Small(50, 40, "W", WS_VISIBLE);
  Pump();
  AltKey(VK_SPACE);
  Key('N');
  Pump();
  ASSERT_TRUE(IsIconic(w));
  // Restore is the first item, and now available.
  SetActiveWindow(w);
  AltKey(VK_SPACE);
  Key(VK_RETURN);
  Pump();
  EXPECT_FALSE(IsIconic(w));
  const std::vector<WPARAM> commands{SC_KEYMENU, SC_MINIMIZE, SC_KEYMENU, SC_RESTORE};
  EXPECT_EQ(SysCommands(w), commands);
}

TEST_F(NonClientInputTest, TheOpenSystemMenuInTheOriginalLook) {
  HWND w = Small(50, 40, "W", WS_VISIBLE);
  Pump();
  struct Look {
    COLORREF background = 0, selected = 0, frame = 0;
    int greyText = 0, whiteText = 0;
  };
  static Look look;
  look = Look{};
  Reactions()[w] = [](HWND h, UINT m, WPARAM wParam, LPARAM, LRESULT*) {
    if (m != WM_MENUSELECT || wParam != SC_MOVE) return false;
    RECT r;
    GetWindowRect(h, &r);
    const int top = r.top + 20;  // the menu's top edge, under the caption line
    look.frame = Pixel(r.left + 1, top);
    look.background = Pixel(r.left + 5, top + 1 + 18 * 2 + 5);  // left of Size's text
    look.selected = Pixel(r.left + 5, top + 1 + 18 + 5);        // Move, selected
    look.greyText = CountColor(RECT{r.left + 16, top + 1, r.left + 90, top + 19}, RGB(128, 128, 128));
    look.whiteText = CountColor(RECT{r.left + 16, top + 19, r.left + 90, top + 37}, kWhite);
    Screenshot("sysmenu.png");
    return false;
  };
  AltKey(VK_SPACE);
  Key(VK_DOWN);  // from Restore (greyed) to Move
  Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(look.frame, kBlack);
  EXPECT_EQ(look.background, kWhite);
  EXPECT_EQ(look.selected, kNavy);
  EXPECT_GT(look.greyText, 20);   // "Restore" is unavailable in a normal window
  EXPECT_GT(look.whiteText, 20);  // "Move" in the selection's text colour
  // The menu leaves no trace: the window below it is repainted.
  EXPECT_FALSE(IsWindow(FindWindow("#32768", nullptr)));
}

}  // namespace
