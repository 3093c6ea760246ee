// The views, sort and keyboard selection dialogs as a user meets them: each opened over the
// view panel's test machine, a button clicked or text typed, and the panel's mode, the
// current directory's order and selection and the settings file looked at afterwards.
#include <gtest/gtest.h>

#include "dialogs/ks_ask.h"
#include "dialogs/srt_internal.h"
#include "dialogs/srt_sort.h"
#include "dialogs/vue_internal.h"
#include "dialogs/vue_views.h"
#include "dlg_fixture.h"

namespace {

TEST(VueViewsTest, EachButtonSetsItsViewAndTheTreeAsksForItsLookAhead) {
  struct Case {
    VueButton button;
    int popupAnswer;  // -1: no pop-up
    WORD result;
    WORD mode;
    const char* lookAhead;
  };
  const Case cases[] = {
      {VUE_BUTTON_ICON, -1, VUE_BUTTON_ICON, VPO_MODE_ICON, ""},
      {VUE_BUTTON_LIST, -1, VUE_BUTTON_LIST, VPO_MODE_LIST, ""},
      {VUE_BUTTON_TREE, VUE_PU_YES, VUE_BUTTON_TREE, VPO_MODE_TREE, "1"},
      {VUE_BUTTON_TREE, VUE_PU_NO, VUE_BUTTON_TREE, VPO_MODE_TREE, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button) * 10 + c.popupAnswer);
    DlgFixture f;
    f.Send(VPOM_SETVIEW, c.mode == VPO_MODE_LIST ? VPO_MODE_ICON : VPO_MODE_LIST);
    ModalSteps().push_back([&c] {
      DlgClick(VueRunState().buttons[c.button].window);
      // The Tree Mode pop-up at (229, 137) below the caption: Yes at (13, 69), No at (95, 69).
      if (c.popupAnswer >= 0) ClickScreenAt(229 + (c.popupAnswer == VUE_PU_YES ? 13 : 95) + 39, 20 + 137 + 69 + 16);
    });
    EXPECT_EQ(VUEOpen(), c.result);
    EXPECT_EQ(VPOGetViewMode(), c.mode);
    EXPECT_EQ(f.Setting("Tree Look Ahead", "State"), c.lookAhead);
  }
}

TEST(VueViewsTest, TheActiveModesButtonIsDisabledAndCancelChangesNothing) {
  DlgFixture f;
  f.Send(VPOM_SETVIEW, VPO_MODE_LIST);
  std::vector<WORD> enabled;
  ModalSteps().push_back([&] {
    for (const DlgButton& b : VueRunState().buttons) enabled.push_back(b.enabled);
    DlgClick(VueRunState().buttons[VUE_BUTTON_LIST].window);  // disabled: nothing happens
  });
  ModalSteps().push_back([] { DlgClick(VueRunState().buttons[VUE_BUTTON_CANCEL].window); });
  EXPECT_EQ(VUEOpen(), VUE_BUTTON_CANCEL);
  EXPECT_EQ(enabled, (std::vector<WORD>{TRUE, TRUE, FALSE, TRUE}));
  EXPECT_EQ(VPOGetViewMode(), VPO_MODE_LIST);
}

TEST(SrtSortTest, EachSortButtonResortsTheCurrentDirectoryAndIsRemembered) {
  const std::pair<SrtButton, BYTE> cases[] = {{SRT_BUTTON_DATE, FDB_SORT_DATE_DESC},
                                              {SRT_BUTTON_NAME, FDB_SORT_NAME},
                                              {SRT_BUTTON_SIZE, FDB_SORT_SIZE_DESC},
                                              {SRT_BUTTON_TYPE, FDB_SORT_EXT}};
  DlgFixture f;
  f.Write("WORK/B.TXT", "bb");
  f.Write("WORK/A.DOC", "aaaa");
  f.OpenPath("C:\\WORK");
  for (const auto& [button, sortType] : cases) {
    SCOPED_TRACE(sortType);
    std::vector<WORD> enabled;
    ModalSteps().push_back([&, button = button] {
      for (const DlgButton& b : SrtRunState().buttons) enabled.push_back(b.enabled);
      DlgClick(SrtRunState().buttons[button].window);
    });
    EXPECT_EQ(SRTOpen(), sortType);
    EXPECT_EQ(LPOFDBGETSORTTYPE("C:\\WORK"), sortType);
    // The next opening shows this order's button disabled.
    ModalSteps().push_back([&] {
      enabled.clear();
      for (const DlgButton& b : SrtRunState().buttons) enabled.push_back(b.enabled);
      DlgClick(SrtRunState().buttons[SRT_BUTTON_CANCEL].window);
    });
    EXPECT_EQ(SRTOpen(), SRT_CANCELLED);
    EXPECT_FALSE(enabled[button]);
  }
}

TEST(SrtSortTest, ANewDefaultIsWrittenAndSortsTheCurrentDirectory) {
  DlgFixture f;
  f.Write("WORK/B.TXT", "bbbbbb");
  f.Write("WORK/A.DOC", "a");
  f.OpenPath("C:\\WORK");
  ModalSteps().push_back([] {
    DlgClick(SrtRunState().buttons[SRT_BUTTON_DEFAULT].window);
    // The Sort Default pop-up at (284, 133) below the caption: size at (13, 103), 100 x 33.
    ClickScreenAt(284 + 13 + 50, 20 + 133 + 103 + 16);
  });
  EXPECT_EQ(SRTOpen(), FDB_SORT_SIZE_DESC);
  EXPECT_EQ(FdbGetDefaultSortType(), FDB_SORT_SIZE_DESC);
  EXPECT_EQ(f.Setting("ViewPanel", "DefaultSortType"), "5");
  // Largest first.
  char name[FDB_NAME_SIZE] = {};
  LPOFDBGETENTRYNAME(f.Current(), 0, name);
  EXPECT_STREQ(name, "B.txt");
}

TEST(KsAskTest, TypingInTheFrameSelectsTheMatchingEntriesAndCancelLeavesTheBuffer) {
  DlgFixture f;
  f.Write("WORK/W", "x");
  f.Write("WORK/WORD.TXT", "x");
  f.OpenPath("C:\\WORK");
  std::string shown;
  DWORD selection = 0;
  ModalSteps().push_back([&] {
    char text[KS_BUFFER_SIZE] = {};
    GetWindowText(GetFocus(), text, sizeof text);
    shown = text;
    selection = static_cast<DWORD>(SendMessage(GetFocus(), EM_GETSEL, 0, 0));
    // The user goes on typing the name.
    for (UINT key : {UINT{'O'}, UINT{'R'}, UINT{'D'}, UINT{VK_OEM_PERIOD}, UINT{'T'}, UINT{'X'}, UINT{'T'}})
      PressKey(key);
    PressKey(VK_RETURN);
  });
  KSSelectByTyping('w');  // what the frame does with a typed character
  EXPECT_EQ(shown, "w");
  // The caret after the typed character, so that the next keys go on with the name.
  EXPECT_EQ(selection, MAKELONG(1, 1));
  // A pattern without wildcards selects exactly that name.
  const LPFDBINSTANCE current = f.Current();
  const SHORT selected = LPOFDBGETFIRSTSELECTEDINDEX(current);
  ASSERT_GE(selected, 0);
  char name[FDB_NAME_SIZE] = {};
  LPOFDBGETENTRYNAME(current, static_cast<WORD>(selected), name);
  EXPECT_STREQ(name, "Word.txt");
  EXPECT_EQ(LPOFDBGETNEXTSELECTEDINDEX(current), -1);

  char buffer[KS_BUFFER_SIZE] = "OLD.TXT";
  ModalSteps().push_back([] {
    SetWindowText(GetFocus(), "NEW.TXT");
    PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(KSAsk(IDS_KS_RENAME, buffer), KS_CANCEL);
  EXPECT_STREQ(buffer, "OLD.TXT");
  ModalSteps().push_back([] {
    SetWindowText(GetFocus(), "NEW.TXT");
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(KSAsk(IDS_KS_RENAME, buffer), KS_OK);
  EXPECT_STREQ(buffer, "NEW.TXT");
}

}  // namespace
