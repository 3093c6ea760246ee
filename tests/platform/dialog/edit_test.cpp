// The edit control: typing with its notifications, the text limit, keyboard and mouse
// selection, multi-line editing, scrolling and the refusals without the scroll styles,
// selection kept and shown without the focus, subclassing, colours and the caret on screen.
#include "dialog_fixture.h"

namespace {

class EditTest : public DialogTest {
 protected:
  HWND MakeEdit(DWORD style, int width = 200, int height = 20, const char* text = "") {
    const HWND edit = CreateWindow("EDIT", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, owner,
                                   static_cast<HMENU>(50), TestInstance(), nullptr);
    EXPECT_NE(edit, 0);
    Pump();
    return edit;
  }

  static int TextWidth(HWND edit, const std::string& text) {
    HDC hdc = GetDC(edit);
    const auto font = static_cast<HGDIOBJ>(SendMessage(edit, WM_GETFONT, 0, 0));
    SelectObject(hdc, font != 0 ? font : GetStockObject(SYSTEM_FONT));
    const DWORD extent = GetTextExtent(hdc, text.c_str(), static_cast<int>(text.size()));
    ReleaseDC(edit, hdc);
    return LOWORD(extent);
  }
};

TEST_F(EditTest, TypingInsertsAndNotifiesTheParent) {
  const HWND edit = MakeEdit(ES_AUTOHSCROLL);
  SetFocus(edit);
  Type("Hi there");
  Pump();
  EXPECT_EQ(Text(edit), "Hi there");
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{8, 8}));
  EXPECT_EQ(CountNotifications(EN_SETFOCUS), 1);
  EXPECT_EQ(CountNotifications(EN_UPDATE), 8);
  EXPECT_EQ(CountNotifications(EN_CHANGE), 8);
  // EN_UPDATE comes before EN_CHANGE for each change, from the control's id and window.
  ASSERT_GE(TestState().notifications.size(), 3u);
  EXPECT_EQ(TestState().notifications[1].code, EN_UPDATE);
  EXPECT_EQ(TestState().notifications[2].code, EN_CHANGE);
  EXPECT_EQ(TestState().notifications[2].id, 50);
  EXPECT_EQ(TestState().notifications[2].control, edit);
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  SetFocus(owner);
  EXPECT_EQ(CountNotifications(EN_KILLFOCUS), 1);
}

TEST_F(EditTest, TheLimitStopsInsertionsAndSaysSo) {
  const HWND edit = MakeEdit(ES_AUTOHSCROLL);
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  SetFocus(edit);
  Type("abcd");
  Pump();
  EXPECT_EQ(Text(edit), "abc");
  EXPECT_EQ(CountNotifications(EN_MAXTEXT), 1);
  // Replacing a selection within the limit works; a longer replacement is cut to fit.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 2));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
  EXPECT_EQ(Text(edit), "aXc");
  EXPECT_EQ(CountNotifications(EN_MAXTEXT), 2);
}

TEST_F(EditTest, KeysMoveTheCaretSelectAndDelete) {
  struct Case {
    const char* text;
    int selStart, selEnd;    // set with EM_SETSEL first
    std::vector<UINT> keys;  // 0x8000: with Shift, 0x4000: with Control
    const char* typed;       // typed afterwards
    const char* expectedText;
    std::pair<int, int> expectedSel;
  };
  constexpr UINT S = 0x8000, C = 0x4000;
  const Case cases[] = {
      {"hello world", 0, 0, {VK_END}, "", "hello world", {11, 11}},
      {"hello world", 11, 11, {VK_HOME, VK_RIGHT | S, VK_RIGHT | S}, "", "hello world", {0, 2}},
      {"hello world", 0, 0, {VK_END | S}, "X", "X", {1, 1}},  // typing replaces
      {"hello world", 11, 11, {VK_LEFT | C, VK_LEFT | S | C}, "", "hello world", {0, 6}},
      {"hello world", 5, 5, {VK_BACK, VK_DELETE}, "", "hellworld", {4, 4}},
      {"hello", 1, 4, {VK_LEFT}, "", "hello", {1, 1}},  // collapses left
      {"hello", 1, 4, {VK_RIGHT}, "", "hello", {4, 4}},
      {"hello", 1, 4, {VK_DELETE}, "", "ho", {1, 1}},
      {"hello", 0, -1, {}, "", "hello", {0, 5}},  // end -1: all
      {"hello", 2, 2, {VK_HOME | S}, "", "hello", {0, 2}},
      {"hello", 0, 0, {VK_BACK, VK_LEFT}, "", "hello", {0, 0}},  // nothing to do
  };
  for (const Case& c : cases) {
    const HWND edit = MakeEdit(ES_AUTOHSCROLL, 300, 20, c.text);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(c.selStart, c.selEnd));
    for (UINT k : c.keys) Key(k & 0x3FFF, (k & S) != 0, (k & C) != 0);
    Type(c.typed);
    Pump();
    EXPECT_EQ(Text(edit), c.expectedText) << c.text << " keys " << c.keys.size();
    EXPECT_EQ(Selection(edit), c.expectedSel) << c.text << " keys " << c.keys.size();
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, TheMouseSelectsByDraggingAndWordsByDoubleClicking) {
  const HWND edit = MakeEdit(ES_AUTOHSCROLL, 300, 20, "alpha beta");
  RECT format;
  SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const int y = (format.top + format.bottom) / 2;
  const int x1 = format.left + TextWidth(edit, "al");
  const int x2 = format.left + TextWidth(edit, "alpha b");
  SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetCapture(), edit);
  SendMessage(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y));
  SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(x2, y));
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{2, 7}));
  SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(format.left, y));  // extends
  SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(format.left, y));
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 2}));
  SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x2, y));
  SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(x2, y));
  SendMessage(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x2, y));
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{6, 10}));
}

TEST_F(EditTest, MultiLineWrapsTakesEnterAndMovesByLines) {
  const HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, 0, 200);
  const int width = TextWidth(edit, "word word") + 2;  // two words and the margins
  MoveWindow(edit, 10, 10, width, 200, TRUE);
  SetWindowText(edit, "word word word");
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 10);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 12, 0), 1);
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 12, 0), 4);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 2));
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(Text(edit), "wo\r\nrd word word");
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{4, 4}));
  Key(VK_DOWN);  // to the same place of the next line
  Pump();
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 2);
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_BACK);  // joins the lines: the break goes as one character
  Pump();
  EXPECT_EQ(Text(edit), "wo\r\nrd word word");  // the caret was at the text's start
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(4, 4));
  Key(VK_BACK);
  Pump();
  EXPECT_EQ(Text(edit), "word word word");
  char line[16] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line;
  EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 4);
  EXPECT_EQ(std::string(line, 4), "word");
}

TEST_F(EditTest, WithoutScrollStylesTextThatDoesNotFitIsRefused) {
  // Single-line without ES_AUTOHSCROLL: no wider than the control.
  const HWND narrow = MakeEdit(0, 40, 20);
  SetFocus(narrow);
  Type("mmmmmmmmmmmmmmmm");
  Pump();
  const std::string kept = Text(narrow);
  EXPECT_LT(kept.size(), 16u);
  EXPECT_LE(TextWidth(narrow, kept), 40);
  EXPECT_GE(CountNotifications(EN_MAXTEXT), 1);
  // Multi-line without ES_AUTOVSCROLL: no more lines than it shows.
  HDC hdc = GetDC(owner);
  TEXTMETRIC tm{};
  SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(hdc, &tm);
  ReleaseDC(owner, hdc);
  const HWND box = MakeEdit(ES_MULTILINE, 200, 2 * tm.tmHeight);
  SetFocus(box);
  Type("a");
  Key(VK_RETURN);
  Type("b");
  Key(VK_RETURN);
  Type("c");
  Pump();
  EXPECT_EQ(Text(box), "a\r\nbc");
  // With ES_AUTOHSCROLL a single line scrolls: the caret stays inside the control.
  const HWND scrolling = MakeEdit(ES_AUTOHSCROLL, 40, 20);
  SetFocus(scrolling);
  Type("mmmmmmmmmmmmmmmm");
  Pump();
  EXPECT_EQ(Text(scrolling).size(), 16u);
  POINT caret;
  GetCaretPos(&caret);
  EXPECT_GT(caret.x, 0);
  EXPECT_LT(caret.x, 40);
}

TEST_F(EditTest, TheSelectionStaysWithoutTheFocusAndShowsOnlyWithNoHideSel) {
  struct Case {
    DWORD style;
    bool shown;
  };
  for (const Case c : {Case{ES_AUTOHSCROLL, false}, Case{ES_AUTOHSCROLL | ES_NOHIDESEL, true}}) {
    const HWND edit = MakeEdit(c.style, 200, 20, "selected");
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    RECT r;
    GetClientRect(edit, &r);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(CountPixels(edit, r, highlight), 0);
    SetFocus(owner);
    Pump();
    EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 8}));
    EXPECT_EQ(CountPixels(edit, r, highlight) > 0, c.shown) << c.style;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, AFieldColouredLikeTheHighlightShowsItsSelectionTheOtherWayRound) {
  static HBRUSH navy = 0;
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  navy = CreateSolidBrush(highlight);
  TestState().ctlColor = [](HDC hdc, int type) -> HBRUSH {
    if (type != CTLCOLOR_EDIT) return 0;
    SetTextColor(hdc, RGB(255, 255, 255));
    SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    return navy;
  };
  const HWND edit = MakeEdit(ES_AUTOHSCROLL, 200, 20, "selected");
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
  RECT text = {0, 0, TextWidth(edit, "selected"), 16};
  // The selected text's cells are filled with the highlight's text colour.
  EXPECT_GT(CountPixels(edit, text, GetSysColor(COLOR_HIGHLIGHTTEXT)), TextWidth(edit, "selected") * 4);
  DestroyWindow(edit);
  TestState().ctlColor = nullptr;
  DeleteObject(navy);
}

// A program's filter in front of the control: Escape swallowed, 'a' typed as 'b', and a
// message posted to the control after each key arrives after the key's character.
WNDPROC gEditProc = nullptr;
std::vector<std::string> gSeenAfterKey;

LRESULT CALLBACK FilterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) return 0;
  if (message == WM_CHAR && wParam == 0x1B) return 0;
  if (message == WM_CHAR && wParam == 'a') wParam = 'b';
  if (message == WM_KEYDOWN) PostMessage(hwnd, WM_USER + 5, 0, 0);
  if (message == WM_USER + 5) {
    char buffer[64];
    GetWindowText(hwnd, buffer, sizeof buffer);
    gSeenAfterKey.push_back(buffer);
    return 0;
  }
  return CallWindowProc(gEditProc, hwnd, message, wParam, lParam);
}

TEST_F(EditTest, ASubclassSeesAndFiltersEveryMessage) {
  const HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, 200, 20);
  gEditProc = reinterpret_cast<WNDPROC>(SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LPARAM>(FilterProc)));
  ASSERT_NE(gEditProc, nullptr);
  gSeenAfterKey.clear();
  SetFocus(edit);
  Type("aa");
  Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Text(edit), "bb");
  EXPECT_EQ(gSeenAfterKey, (std::vector<std::string>{"b", "bb"}));
}

TEST_F(EditTest, ColoursComeFromTheParentAndTheCaretShowsAtTheTextEnd) {
  static HBRUSH yellow = 0;
  yellow = CreateSolidBrush(RGB(255, 255, 0));
  TestState().ctlColor = [](HDC hdc, int type) -> HBRUSH {
    if (type != CTLCOLOR_EDIT) return 0;
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 0));
    return yellow;
  };
  const HWND edit = MakeEdit(ES_MULTILINE | ES_NOHIDESEL, 200, 40, "Note");
  RECT r;
  GetClientRect(edit, &r);
  EXPECT_EQ(Pixel(edit, r.right - 2, r.bottom - 2), RGB(255, 255, 0));
  EXPECT_GT(CountPixels(edit, r, RGB(0, 0, 0)), 0);  // the text
  // The caret after the last character: an inverted column one line high.
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(4, 4));
  RECT format;
  SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const int caretX = format.left + TextWidth(edit, "Note");
  POINT caret;
  GetCaretPos(&caret);
  EXPECT_EQ(caret.x, caretX);
  EXPECT_EQ(caret.y, format.top);
  EXPECT_EQ(Pixel(edit, caretX, format.top + 3), RGB(0, 0, 255));  // yellow inverted
  EXPECT_EQ(Pixel(edit, caretX + 1, format.top + 3), RGB(255, 255, 0));
  DestroyWindow(edit);
  TestState().ctlColor = nullptr;
  DeleteObject(yellow);
}

TEST_F(EditTest, InADialogEnterReachesOnlyMultiLineEdits) {
  // The dialog manager asks the focused control; only the multi-line edit wants Enter.
  const HWND single = MakeEdit(ES_AUTOHSCROLL);
  const HWND multi = MakeEdit(ES_MULTILINE, 200, 40);
  MSG enter{0, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  MSG tab{0, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_FALSE(SendMessage(single, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
  EXPECT_TRUE(SendMessage(multi, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
  EXPECT_FALSE(SendMessage(multi, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTALLKEYS);
  EXPECT_TRUE(SendMessage(single, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL);
}

}  // namespace
