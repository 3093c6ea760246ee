// Dialog boxes: the modal message sequence, the owner disabled and given back, EndDialog
// deferred, nested modal loops, a dialog procedure that throws, the Enter key through
// WM_GETDLGCODE, Escape, templates that fail, program dialog classes and dialog units.
#include <cstring>
#include <map>
#include <stdexcept>

#include "dialog_fixture.h"
#include "dialog_test_ids.h"
#include "kernel/resource_dialog.h"
#include "support/message_table.h"
#include "win_kernel.h"

namespace {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A button click reported to the dialog (not an edit control's notification).
bool IsClick(UINT message, LPARAM lParam) { return message == WM_COMMAND && HIWORD(lParam) == BN_CLICKED; }

std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

// Per-dialog behaviour: what the dialog procedure does after logging a message.
using Script = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;
std::vector<Script>& Scripts() {  // the innermost dialog uses the last
  static std::vector<Script> scripts;
  return scripts;
}
std::map<HWND, Script>& Bound() {
  static std::map<HWND, Script> bound;
  return bound;
}

BOOL CALLBACK ScriptedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Logged{hwnd, message, wParam, lParam});
  if (message == WM_INITDIALOG && !Scripts().empty()) {
    Bound()[hwnd] = Scripts().back();
    Scripts().pop_back();
  }
  auto it = Bound().find(hwnd);
  if (it == Bound().end() || !it->second) return FALSE;
  const Script script = it->second;  // the map may change inside
  return script(hwnd, message, wParam, lParam);
}

std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& wanted) {
  std::vector<UINT> out;
  for (const Logged& l : Log()) {
    if (l.message == WM_COMMAND && !IsClick(l.message, l.lParam)) continue;
    if (l.hwnd == hwnd && std::find(wanted.begin(), wanted.end(), l.message) != wanted.end()) out.push_back(l.message);
  }
  return out;
}

// Whether the messages of `hwnd` among `wanted` (button clicks only of the commands) are
// the table `expected`.
::testing::AssertionResult SequenceIs(HWND hwnd, const std::vector<UINT>& wanted,
                                      const std::vector<ExpectedMessage>& expected) {
  std::vector<SeenMessage> got;
  for (const Logged& l : Log()) {
    if (l.message == WM_COMMAND && !IsClick(l.message, l.lParam)) continue;
    if (l.hwnd == hwnd && std::find(wanted.begin(), wanted.end(), l.message) != wanted.end())
      got.push_back(SeenMessage{l.message, l.wParam, l.lParam});
  }
  return MessagesMatchTable(got, expected);
}

HWND FirstDialogOf(UINT message) {
  for (const Logged& l : Log())
    if (l.message == message) return l.hwnd;
  return 0;
}

class DialogBoxTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Log().clear();
    Scripts().clear();
    Bound().clear();
  }
  void TearDown() override {
    Bound().clear();
    Scripts().clear();
    DialogTest::TearDown();
  }
};

TEST_F(DialogBoxTest, ModalDialogRunsInTheOriginalOrderAndGivesTheOwnerBack) {
  bool ownerDisabledWhileRunning = false;
  bool stillThereAfterEndDialog = false;
  int focusAtCommand = 0;
  int focusOffered = 0;
  Scripts().push_back([&](HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (message == WM_INITDIALOG) {
      EXPECT_FALSE(IsWindowVisible(dlg));  // created hidden, shown after initialisation
      focusOffered = GetDlgCtrlID(static_cast<HWND>(wParam));
      Key(VK_RETURN);  // reaches the dialog once its loop runs
      return TRUE;
    }
    if (IsClick(message, lParam) && wParam == IDOK) {
      ownerDisabledWhileRunning = !IsWindowEnabled(owner);
      focusAtCommand = GetDlgCtrlID(GetFocus());
      EndDialog(dlg, 42);
      stillThereAfterEndDialog = IsWindow(dlg) && IsWindowVisible(dlg);
      return TRUE;
    }
    return FALSE;
  });
  const int result = DialogBoxParam(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, ScriptedProc, 7);
  EXPECT_EQ(result, 42);
  const HWND dlg = FirstDialogOf(WM_INITDIALOG);
  ASSERT_NE(dlg, 0);
  // The font, the control offered the focus, DCs and the button's handle vary.
  EXPECT_TRUE(SequenceIs(dlg,
                         {WM_SETFONT, WM_INITDIALOG, WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE, WM_ERASEBKGND,
                          WM_COMMAND, WM_DESTROY, WM_NCDESTROY},
                         {
                             {WM_SETFONT, kAnyParam, FALSE},
                             {WM_INITDIALOG, kAnyParam, 7},  // the creation parameter
                             {WM_SHOWWINDOW, TRUE, 0},
                             {WM_NCACTIVATE, TRUE, 0},
                             {WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(owner, FALSE)},
                             {WM_ERASEBKGND, kAnyParam, 0},
                             {WM_COMMAND, IDOK, kAnyParam},
                             {WM_NCACTIVATE, FALSE, 0},
                             {WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(owner, FALSE)},
                             {WM_DESTROY, 0, 0},
                             {WM_NCDESTROY, 0, 0},
                         }));
  EXPECT_TRUE(ownerDisabledWhileRunning);
  EXPECT_TRUE(stillThereAfterEndDialog);  // EndDialog waits until the procedure returns
  EXPECT_EQ(focusOffered, IDC_NAME);      // the first tab stop ...
  EXPECT_EQ(focusAtCommand, IDC_NAME);    // ... had the focus
  EXPECT_FALSE(IsWindow(dlg));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogBoxTest, NestedModalDialogsTwoDeep) {
  int innerResult = 0;
  bool outerDisabledDuringInner = false;
  // The outer dialog opens the inner one from a posted message, then ends itself.
  Scripts().push_back([&](HWND dlg, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message == WM_INITDIALOG) {
      PostMessage(dlg, WM_USER, 0, 0);
      return TRUE;
    }
    if (message == WM_USER) {
      Scripts().push_back([&](HWND inner, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
          PostMessage(inner, WM_USER + 1, 0, 0);
          return TRUE;
        }
        if (m == WM_USER + 1) {
          outerDisabledDuringInner = !IsWindowEnabled(GetParent(inner)) && !IsWindowEnabled(owner);
          EndDialog(inner, 7);
        }
        return FALSE;
      });
      innerResult = DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_PLAIN), dlg, ScriptedProc);
      EXPECT_TRUE(IsWindowEnabled(dlg));
      EXPECT_EQ(GetActiveWindow(), dlg);
      EndDialog(dlg, 9);
      return TRUE;
    }
    return FALSE;
  });
  EXPECT_EQ(DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, ScriptedProc), 9);
  EXPECT_EQ(innerResult, 7);
  EXPECT_TRUE(outerDisabledDuringInner);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(FindWindow(WC_DIALOG, nullptr), 0);
}

TEST_F(DialogBoxTest, AnExceptionFromTheDialogProcedureLeavesThePlatformConsistent) {
  Scripts().push_back([&](HWND dlg, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message == WM_INITDIALOG) PostMessage(dlg, WM_USER, 0, 0);
    if (message == WM_USER) throw std::runtime_error("abnormality");
    return FALSE;
  });
  EXPECT_THROW(DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, ScriptedProc), std::runtime_error);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(FindWindow(WC_DIALOG, nullptr), 0);
  // The next dialog runs normally.
  Scripts().push_back([&](HWND dlg, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message == WM_INITDIALOG) EndDialog(dlg, 3);
    return FALSE;
  });
  EXPECT_EQ(DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, ScriptedProc), 3);
}

TEST_F(DialogBoxTest, AQuitMessageEndsTheModalLoopAndStaysForTheMainLoop) {
  HWND focusInDialog = 0;
  Scripts().push_back([&](HWND dlg, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message == WM_INITDIALOG) PostMessage(dlg, WM_USER, 0, 0);
    if (message == WM_USER) {
      focusInDialog = GetFocus() == dlg ? dlg : 0;  // no controls: the dialog has the keys
      PostQuitMessage(5);
    }
    return message == WM_INITDIALOG;
  });
  EXPECT_EQ(DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_PLAIN), owner, ScriptedProc), 0);
  EXPECT_NE(focusInDialog, 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(FindWindow(WC_DIALOG, nullptr), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.wParam, 5u);
}

// The skinned dialogs' case: no control has a tab stop; the buttons the procedure makes get
// the focus and see Enter as WM_GETDLGCODE with the key in wParam.
std::vector<std::pair<HWND, WPARAM>>& CodeRequests() {
  static std::vector<std::pair<HWND, WPARAM>> requests;
  return requests;
}

LRESULT CALLBACK SkinButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) {
    CodeRequests().push_back({hwnd, wParam});
    if (wParam == VK_RETURN) EndDialog(GetParent(hwnd), 100 + GetDlgCtrlID(hwnd));
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(DialogBoxTest, EnterWithoutTabStopsReachesTheFirstCreatedButton) {
  WNDCLASS wc{};
  wc.lpfnWndProc = SkinButtonProc;
  wc.hInstance = TestInstance();
  wc.lpszClassName = "SkinButton";
  ASSERT_NE(RegisterClass(&wc), 0);
  CodeRequests().clear();
  HWND first = 0;
  Scripts().push_back([&](HWND dlg, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message == WM_INITDIALOG) {
      first = CreateWindow("SkinButton", "", WS_CHILD | WS_VISIBLE, 10, 10, 78, 33, dlg, static_cast<HMENU>(5),
                           TestInstance(), nullptr);
      CreateWindow("SkinButton", "", WS_CHILD | WS_VISIBLE, 90, 10, 78, 33, dlg, static_cast<HMENU>(6), TestInstance(),
                   nullptr);
      Key(VK_ESCAPE);  // does nothing: the dialog has no Cancel control
      Key(VK_RETURN);
      return 1;
    }
    return FALSE;
  });
  EXPECT_EQ(DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_PLAIN), owner, ScriptedProc), 105);
  ASSERT_FALSE(CodeRequests().empty());
  EXPECT_EQ(CodeRequests().back(), (std::pair<HWND, WPARAM>{first, VK_RETURN}));
  EXPECT_EQ(MessagesOf(FirstDialogOf(WM_INITDIALOG), {WM_COMMAND}).size(), 0u);
  UnregisterClass("SkinButton", TestInstance());
}

TEST_F(DialogBoxTest, EscapeAndEnterPressTheDialogsButtons) {
  struct Case {
    std::vector<UINT> keys;  // with Shift when the high bit is set
    WPARAM command;
  };
  const Case cases[] = {
      {{VK_ESCAPE}, IDCANCEL},
      {{VK_RETURN}, IDOK},                              // from the edit: the default button
      {{VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL},  // the focused push button
      {{VK_TAB | 0x8000, VK_RETURN}, IDCANCEL},         // Shift+Tab goes round backwards
  };
  for (const Case& c : cases) {
    Log().clear();
    WPARAM command = 0;
    Scripts().push_back([&](HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
      if (message == WM_INITDIALOG) {
        for (UINT k : c.keys) Key(k & 0x7FFF, (k & 0x8000) != 0);
        return TRUE;
      }
      if (IsClick(message, lParam)) {
        command = wParam;
        EndDialog(dlg, 0);
      }
      return FALSE;
    });
    DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, ScriptedProc);
    EXPECT_EQ(command, c.command) << "case with " << c.keys.size() << " keys";
  }
}

TEST_F(DialogBoxTest, TemplatesThatFailGiveTheFailureResults) {
  for (int bad : {DLG_TRUNCATED, DLG_BAD_CLASS_BYTE}) {
    EXPECT_EQ(DialogBox(TestInstance(), MAKEINTRESOURCE(bad), owner, ScriptedProc), -1) << bad;
    EXPECT_EQ(CreateDialog(TestInstance(), MAKEINTRESOURCE(bad), owner, ScriptedProc), 0) << bad;
  }
  EXPECT_EQ(DialogBoxIndirect(TestInstance(), 0, owner, ScriptedProc), -1);
  EXPECT_EQ(DialogBox(TestInstance(), "NOSUCHDIALOG", owner, ScriptedProc), -1);
  EXPECT_EQ(CreateDialog(TestInstance(), "NOSUCHDIALOG", owner, ScriptedProc), 0);
  EXPECT_EQ(DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_MISSING_CLASS), owner, ScriptedProc), -1);
  EXPECT_EQ(DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_OWN_CLASS), owner, ScriptedProc), -1);  // unregistered
  EXPECT_EQ(DialogBox(TestInstance(), MAKEINTRESOURCE(DLG_FORM), 0x7777, ScriptedProc), -1);      // bad owner
  EXPECT_EQ(FirstDialogOf(WM_INITDIALOG), 0);  // no dialog was initialised
  EXPECT_EQ(FindWindow(WC_DIALOG, nullptr), 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogBoxTest, TemplatesInMemoryRunAsThoseInResources) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_VISIBLE;
  t.cx = 100;
  t.cy = 50;
  DialogItemTemplate item;
  item.classAtom = kDialogClassButton;
  item.id = IDOK;
  item.style = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  item.text = "OK";
  t.items.push_back(item);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(DialogTemplateEncode(t, bytes));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  ASSERT_NE(block, 0);
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  // Enter on the focused OK button: the dialog procedure ends the dialog on the click.
  Scripts().push_back([&](HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (message == WM_INITDIALOG) Key(VK_RETURN);
    if (IsClick(message, lParam)) EndDialog(dlg, 10 + static_cast<int>(wParam));
    return FALSE;
  });
  EXPECT_EQ(DialogBoxIndirect(TestInstance(), block, owner, ScriptedProc), 10 + IDOK);
  const HWND modeless = CreateDialogIndirect(TestInstance(), GlobalLock(block), owner, nullptr);
  GlobalUnlock(block);
  EXPECT_NE(GetDlgItem(modeless, IDOK), 0);
  EXPECT_TRUE(IsWindowVisible(modeless));
  DestroyWindow(modeless);
  GlobalFree(block);
}

// DialogBox shows its dialog after WM_INITDIALOG whether or not the template says
// WS_VISIBLE; CreateDialog does what the template says.
TEST_F(DialogBoxTest, DialogBoxShowsEveryTemplateAndCreateDialogOnlyVisibleOnes) {
  for (const DWORD visible : {DWORD{0}, DWORD{WS_VISIBLE}}) {
    SCOPED_TRACE(visible);
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | visible;
    t.cx = 100;
    t.cy = 50;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(DialogTemplateEncode(t, bytes));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    ASSERT_NE(block, 0);
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);

    static bool hiddenAtInit = false;
    static bool shownInLoop = false;
    hiddenAtInit = shownInLoop = false;
    Scripts().push_back([](HWND dlg, UINT message, WPARAM, LPARAM) -> BOOL {
      if (message == WM_INITDIALOG) {
        hiddenAtInit = !IsWindowVisible(dlg);
        PostMessage(dlg, WM_USER, 0, 0);  // handled once the modal loop runs
        return TRUE;
      }
      if (message != WM_USER) return FALSE;
      shownInLoop = IsWindowVisible(dlg) && GetActiveWindow() == dlg;
      EndDialog(dlg, 1);
      return TRUE;
    });
    EXPECT_EQ(DialogBoxIndirect(TestInstance(), block, owner, ScriptedProc), 1);
    EXPECT_TRUE(hiddenAtInit);
    EXPECT_TRUE(shownInLoop);

    const HWND modeless = CreateDialogIndirect(TestInstance(), GlobalLock(block), owner, nullptr);
    GlobalUnlock(block);
    ASSERT_NE(modeless, 0);
    EXPECT_EQ(IsWindowVisible(modeless) != FALSE, visible != 0);
    DestroyWindow(modeless);
    GlobalFree(block);
  }
}

TEST_F(DialogBoxTest, AProgramClassWithTheDefaultDialogProcedure) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = TestInstance();
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "OwnDialogClass";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND dlg = CreateDialog(TestInstance(), MAKEINTRESOURCE(DLG_OWN_CLASS), owner, ScriptedProc);
  ASSERT_NE(dlg, 0);
  char name[32];
  GetClassName(dlg, name, sizeof name);
  EXPECT_STREQ(name, "OwnDialogClass");
  EXPECT_TRUE(IsWindowVisible(dlg));
  EXPECT_EQ(MessagesOf(dlg, {WM_INITDIALOG}).size(), 1u);
  SetWindowLong(dlg, DWL_USER, 0x1234);  // the program's bytes
  EXPECT_EQ(GetWindowLong(dlg, DWL_USER), 0x1234);
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), 0);  // a plain push button is no default
  DestroyWindow(dlg);
  EXPECT_TRUE(UnregisterClass("OwnDialogClass", TestInstance()));
}

TEST_F(DialogBoxTest, DialogUnitsComeFromTheTemplateFont) {
  const HWND dlg = CreateDialog(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, ScriptedProc);
  ASSERT_NE(dlg, 0);
  const auto font = static_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0));
  ASSERT_NE(font, 0);
  HDC hdc = GetDC(dlg);
  SelectObject(hdc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  ReleaseDC(dlg, hdc);
  RECT client;
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, 160 * tm.tmAveCharWidth / 4);
  EXPECT_EQ(client.bottom, 80 * tm.tmHeight / 8);
  // A control's place and size, each converted on its own.
  RECT place{36, 4, 100, 12};
  MapDialogRect(dlg, &place);
  RECT name;
  GetWindowRect(GetDlgItem(dlg, IDC_NAME), &name);
  POINT origin{0, 0};
  ClientToScreen(dlg, &origin);
  OffsetRect(&name, -origin.x, -origin.y);
  EXPECT_EQ(name.left, place.left);
  EXPECT_EQ(name.top, place.top);
  EXPECT_EQ(name.right - name.left, place.right);
  EXPECT_EQ(name.bottom - name.top, place.bottom);
  EXPECT_EQ(SendDlgItemMessage(dlg, IDC_NAME, WM_GETFONT, 0, 0), font);  // controls get it too
  // Without a FONT statement: the system font's units, as GetDialogBaseUnits tells.
  const HWND child = CreateDialog(TestInstance(), MAKEINTRESOURCE(DLG_SYSTEM_FONT), owner, nullptr);
  ASSERT_NE(child, 0);
  const DWORD base = GetDialogBaseUnits();
  RECT childRect;
  GetWindowRect(child, &childRect);
  POINT ownerOrigin{0, 0};
  ClientToScreen(owner, &ownerOrigin);
  EXPECT_EQ(childRect.left - ownerOrigin.x, 4 * LOWORD(base) / 4);
  EXPECT_EQ(childRect.top - ownerOrigin.y, 8 * HIWORD(base) / 8);
  EXPECT_EQ(childRect.right - childRect.left, 40 * LOWORD(base) / 4);
  EXPECT_EQ(childRect.bottom - childRect.top, 16 * HIWORD(base) / 8);
  DestroyWindow(dlg);
}

TEST_F(DialogBoxTest, TheDialogAndItsTextsStandOnTheBrushItsProcedureAnswers) {
  static HBRUSH grey = 0;
  grey = CreateSolidBrush(RGB(192, 192, 192));
  Scripts().push_back([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (message != WM_CTLCOLOR) return message == WM_INITDIALOG;
    const int type = HIWORD(lParam);
    if (type != CTLCOLOR_DLG && type != CTLCOLOR_STATIC) return FALSE;
    SetBkMode(static_cast<HDC>(wParam), TRANSPARENT);
    return grey;
  });
  const HWND dlg = CreateDialog(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, ScriptedProc);
  ASSERT_NE(dlg, 0);  // visible and painted at once, without a message loop
  RECT label;
  GetClientRect(GetDlgItem(dlg, IDC_LABEL), &label);
  EXPECT_EQ(Pixel(dlg, 2, 2), RGB(192, 192, 192));
  EXPECT_EQ(CountPixels(GetDlgItem(dlg, IDC_LABEL), label, RGB(255, 255, 255)), 0);
  EXPECT_GT(CountPixels(GetDlgItem(dlg, IDC_LABEL), label, RGB(0, 0, 0)), 0);
  // Without an answer: the default dialog colour.
  const HWND plain = CreateDialog(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, nullptr);
  SetWindowPos(plain, 0, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  UpdateWindow(plain);
  EXPECT_EQ(Pixel(plain, 2, 2), GetSysColor(COLOR_WINDOW));
  DestroyWindow(plain);
  DestroyWindow(dlg);
  DeleteObject(grey);
}

TEST_F(DialogBoxTest, DialogItemHelpers) {
  const HWND dlg = CreateDialog(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, nullptr);
  ASSERT_NE(dlg, 0);
  struct Case {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  };
  const Case cases[] = {
      {"123", FALSE, 123, TRUE},
      {" -42 ", TRUE, static_cast<UINT>(-42), TRUE},
      {"-42", FALSE, 0, FALSE},
      {"65535", FALSE, 65535, TRUE},
      {"65536", FALSE, 0, FALSE},
      {"32768", TRUE, 0, FALSE},
      {"-32768", TRUE, static_cast<UINT>(-32768), TRUE},
      {"12a", FALSE, 0, FALSE},
      {"", FALSE, 0, FALSE},
      {"99999999999999999999", FALSE, 0, FALSE},
  };
  for (const Case& c : cases) {
    SetDlgItemText(dlg, IDC_NAME, c.text);
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(dlg, IDC_NAME, &translated, c.isSigned), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  SetDlgItemInt(dlg, IDC_NAME, static_cast<UINT>(-5), TRUE);
  char buffer[16];
  EXPECT_EQ(GetDlgItemText(dlg, IDC_NAME, buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "-5");
  EXPECT_EQ(GetDlgItemText(dlg, 999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetDlgItem(dlg, 999), 0);
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  DestroyWindow(dlg);
}

TEST_F(DialogBoxTest, TheDefaultButtonLookFollowsTheFocus) {
  const HWND dlg = CreateDialog(TestInstance(), MAKEINTRESOURCE(DLG_FORM), owner, nullptr);
  ASSERT_NE(dlg, 0);
  Pump(dlg);
  const HWND ok = GetDlgItem(dlg, IDOK), cancel = GetDlgItem(dlg, IDCANCEL);
  auto looksDefault = [](HWND b) { return (GetWindowLong(b, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON; };
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
  EXPECT_TRUE(looksDefault(ok));
  SendMessage(dlg, WM_NEXTDLGCTL, static_cast<WPARAM>(cancel), TRUE);
  EXPECT_EQ(GetFocus(), cancel);
  EXPECT_TRUE(looksDefault(cancel));
  EXPECT_FALSE(looksDefault(ok));
  SendMessage(dlg, WM_NEXTDLGCTL, 0, FALSE);  // round to the first edit
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
  EXPECT_TRUE(looksDefault(ok));
  EXPECT_FALSE(looksDefault(cancel));
  DestroyWindow(dlg);
}

}  // namespace
