// Queues: posting, the order messages come out in, window and range filters, removal, the
// quit message, queue size, timers, and the key translation.
#include <csetjmp>
#include <ctime>

#include "message_log.h"

namespace {

using MessageTest = UserTest;

TEST_F(MessageTest, PostedBeforeInputBeforePaintBeforeTimer) {
  HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  SetTimer(w, 7, 0, nullptr);
  InvalidateRect(w, nullptr, FALSE);
  UserInputKey('A', true);
  PostMessage(w, WM_USER + 1, 0, 0);
  MessageLog().clear();
  std::vector<UINT> order;
  MSG msg;
  for (int i = 0; i < 4 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD); ++i) {
    order.push_back(msg.message);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
  KillTimer(w, 7);
}

TEST_F(MessageTest, FiltersByWindowAndRangeAndNoRemoveLeavesTheMessage) {
  HWND a = Overlapped();
  HWND b = Overlapped();
  HWND child = Child(a, 0, 0, 5, 5);
  PostMessage(b, WM_USER + 1, 1, 0);
  PostMessage(a, WM_USER + 2, 2, 0);
  PostMessage(child, WM_USER + 3, 3, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_NOREMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE | PM_NOYIELD));  // a child of the filter
  EXPECT_EQ(msg.hwnd, child);
  EXPECT_FALSE(PeekMessage(&msg, a, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER + 2, WM_USER + 9, PM_REMOVE | PM_NOYIELD));
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER + 1, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.hwnd, b);
}

TEST_F(MessageTest, QuitEndsGetMessageWithTheExitCodeAfterPostedMessages) {
  PostMessage(0, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageTest, AFullQueueRefusesPostsAndSetMessageQueueSizes) {
  HWND w = Overlapped();
  EXPECT_FALSE(SetMessageQueue(0));
  EXPECT_FALSE(SetMessageQueue(121));
  ASSERT_TRUE(SetMessageQueue(16));
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(PostMessage(w, WM_USER, static_cast<WPARAM>(i), 0));
  EXPECT_FALSE(PostMessage(w, WM_USER, 16, 0));
  ASSERT_TRUE(SetMessageQueue(8));  // a new queue: what was posted is gone
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE | PM_NOYIELD));
}

TEST_F(MessageTest, TimersComeOncePerPeriodAndCallTheirProcedure) {
  static int calls = 0;
  calls = 0;
  const UINT id = SetTimer(0, 0, 0, [](HWND, UINT message, UINT, DWORD) {
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    ++calls;
  });
  ASSERT_NE(id, 0u);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  DispatchMessage(&msg);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(KillTimer(0, id));
  EXPECT_FALSE(KillTimer(0, id));
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD));

  // The session's timers run out; a timer of a window that goes, goes with it.
  HWND w = Overlapped();
  UINT made = 0;
  while (SetTimer(w, made + 1, 60000, nullptr) != 0 && made < 100) ++made;
  EXPECT_GT(made, 0u);
  EXPECT_LT(made, 100u);
  DestroyWindow(w);
  EXPECT_NE(SetTimer(0, 0, 60000, nullptr), 0u);
}

// A wait for one window's messages while another window's timer is due sleeps: the due timer
// it cannot take does not wake it again and again. CPU time of this thread, not wall time.
TEST_F(MessageTest, AWaitThatFiltersADueTimerOutSleeps) {
  HWND waited = Overlapped();
  HWND other = Overlapped();
  Pump();
  SetTimer(other, 1, 0, nullptr);     // due at once and all the time, for the other window
  SetTimer(waited, 2, 400, nullptr);  // ends the wait
  const auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
  };
  const double before = cpu();
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, waited, 0, 0));
  const double spent = cpu() - before;
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.hwnd, waited);
  EXPECT_LT(spent, 0.04) << "seconds of CPU while waiting 0.4 s (a wait that sleeps takes well under 1 ms)";
  // The range filter likewise: WM_TIMER lies outside it.
  PostMessage(waited, WM_USER + 1, 0, 0);
  ASSERT_TRUE(GetMessage(&msg, 0, WM_USER, WM_USER + 1));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  KillTimer(other, 1);
  KillTimer(waited, 2);
}

struct CharCase {
  UINT key;
  bool shift;
  bool control;
  int expected;  // -1: no character
};

TEST_F(MessageTest, TranslateMessageMakesTheCharactersOfTheUsLayout) {
  Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  const CharCase cases[] = {
      {'A', false, false, 'a'},      {'A', true, false, 'A'},         {'A', false, true, 1},
      {'1', true, false, '!'},       {VK_RETURN, false, false, '\r'}, {VK_RETURN, false, true, '\n'},
      {VK_BACK, false, false, '\b'}, {VK_TAB, false, false, '\t'},    {VK_ESCAPE, false, false, 27},
      {VK_OEM_7, true, false, '"'},  {VK_F1, false, false, -1},       {VK_LEFT, false, false, -1},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.shift) UserInputKey(VK_SHIFT, true);
    if (c.control) UserInputKey(VK_CONTROL, true);
    UserInputKey(c.key, true);
    UserInputKey(c.key, false);
    if (c.control) UserInputKey(VK_CONTROL, false);
    if (c.shift) UserInputKey(VK_SHIFT, false);
    MessageLog().clear();
    Pump();
    std::vector<WPARAM> chars;
    for (const LoggedMessage& m : MessageLog())
      if (m.message == WM_CHAR) chars.push_back(m.wParam);
    if (c.expected < 0) {
      EXPECT_TRUE(chars.empty());
    } else {
      EXPECT_EQ(chars, std::vector<WPARAM>{static_cast<WPARAM>(c.expected)});
    }
  }
}

TEST_F(MessageTest, DeadKeysComposeAccentedLetters) {
  const HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  UserKeyboardSetDeadKey(VK_OEM_7, false, '\'');
  auto type = [](UINT key) {
    UserInputKey(key, true);
    UserInputKey(key, false);
  };
  type(VK_OEM_7);
  type('E');
  type(VK_OEM_7);
  type('X');
  MessageLog().clear();
  Pump();
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const LoggedMessage& m : MessageLog())
    if (m.hwnd == w && (m.message == WM_CHAR || m.message == WM_DEADCHAR)) got.emplace_back(m.message, m.wParam);
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_DEADCHAR, 0xB4}, {WM_CHAR, 0xE9}, {WM_DEADCHAR, 0xB4}, {WM_CHAR, 0xB4}, {WM_CHAR, 'x'}};
  EXPECT_EQ(got, expected);
  UserKeyboardClearDeadKeys();
}

TEST_F(MessageTest, AHostKeyboardsCharactersArriveAsItsLayoutMadeThem) {
  // Keys of a German layout as the sdl display hands them over: the characters come from the
  // host, not from the key's place on a US keyboard.
  const HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  const int beeps = UserBeepCount();
  auto press = [](UINT key, const char* text, int refused = 0, bool altGr = false) {
    UserInputHostKey(key, 0, false, altGr, text, refused);
    UserInputKey(key, false);
  };
  press('Z', "z");
  press(VK_OEM_2, "-");  // the US slash key makes '-' there
  UserInputKey(VK_SHIFT, true);
  press(VK_OEM_2, "_");
  UserInputKey(VK_SHIFT, false);
  UserInputKey(VK_MENU, true);  // AltGr+Q: a character, not a system key
  press('Q', "@", 0, true);
  UserInputKey(VK_MENU, false);
  press('A', "\xE1");    // a dead key's composition: the host made it whole
  press('X', "", 1);     // a character code page 1252 lacks: refused, a beep
  press(VK_RETURN, "");  // control keys keep their characters
  UserInputKey(VK_CONTROL, true);
  press('Z', "");  // Ctrl+Z under this layout: the Z key's control code
  UserInputKey(VK_CONTROL, false);
  UserInputHostText("\xE9", 0);  // a character with no key (an input method)
  UserInputHostText("", 1);      // one the code page lacks: a beep, no message
  MSG peeked;
  EXPECT_TRUE(PeekMessage(&peeked, 0, 0, 0, PM_NOREMOVE));  // the key-downs wait
  MessageLog().clear();
  Pump();
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const LoggedMessage& m : MessageLog())
    if (m.hwnd == w && (m.message == WM_CHAR || m.message == WM_SYSCHAR || m.message == WM_SYSKEYDOWN))
      got.emplace_back(m.message, m.wParam);
  const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_CHAR, 'z'},           {WM_CHAR, '-'}, {WM_CHAR, '_'},
                                                         {WM_SYSKEYDOWN, VK_MENU}, {WM_CHAR, '@'}, {WM_CHAR, 0xE1},
                                                         {WM_CHAR, '\r'},          {WM_CHAR, 26},  {WM_CHAR, 0xE9}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(UserBeepCount(), beeps + 2);
}

TEST_F(MessageTest, KeysGoToTheFocusAndAltKeysAreSystemKeys) {
  HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  HWND edit = Child(w, 0, 0, 50, 20);
  SetFocus(edit);
  Pump();
  MessageLog().clear();
  UserInputKey('Q', true);
  UserInputKey(VK_MENU, true);
  UserInputKey('Q', true);
  Pump();
  // lParam: repeat count 1, the scan code (Q 16, Alt 56), bit 29 while Alt is down, bit 30
  // when the key was down already (Q is pressed again without a release).
  EXPECT_TRUE(SequenceIs(edit, {
                                   {WM_KEYDOWN, 'Q', 0x00100001},
                                   {WM_CHAR, 'q', 0x00100001},
                                   {WM_SYSKEYDOWN, VK_MENU, 0x20380001},
                                   {WM_SYSKEYDOWN, 'Q', 0x60100001},
                                   {WM_SYSCHAR, 'q', 0x60100001},
                               }));
  const LoggedMessage& first = MessageLog().front();
  EXPECT_EQ(static_cast<DWORD>(first.lParam) & 0xFFFF, 1u);         // repeat count
  EXPECT_EQ((static_cast<DWORD>(first.lParam) >> 16) & 0xFF, 16u);  // scan code of Q
  EXPECT_EQ(static_cast<DWORD>(first.lParam) >> 29, 0u);            // no Alt, first press
}

TEST_F(MessageTest, AltF4ClosesTheActiveWindowThroughSysCommand) {
  HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  MessageLog().clear();
  UserInputKey(VK_MENU, true);
  UserInputKey(VK_F4, true);
  Pump();
  EXPECT_FALSE(IsWindow(w));
  auto seq = MessagesOf(w);
  auto at = [&](UINT m) { return std::find(seq.begin(), seq.end(), m) - seq.begin(); };
  EXPECT_LT(at(WM_SYSCOMMAND), at(WM_CLOSE));
  EXPECT_LT(at(WM_CLOSE), at(WM_DESTROY));
}

// A non-local jump out of a handler leaves the message system working.
std::jmp_buf gRecovery;

TEST_F(MessageTest, AJumpOutOfNestedHandlersLeavesTheQueueUsable) {
  HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  Reactions()[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER + 1) SendMessage(h, WM_USER + 2, 0, 0);  // nested send
    if (m == WM_USER + 2) {
      HDC dc = GetDC(h);  // never released: the jump abandons it
      (void)dc;
      std::longjmp(gRecovery, 1);
    }
    return false;
  };
  if (setjmp(gRecovery) == 0) {
    PostMessage(w, WM_USER + 1, 0, 0);
    Pump();
    FAIL() << "the handler did not jump";
  }
  Reactions().clear();
  EXPECT_FALSE(InSendMessage());
  PostMessage(w, WM_USER + 3, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
  EXPECT_TRUE(DestroyWindow(w));  // its abandoned DC goes with it
}

}  // namespace
