// The bundle's windows as a user meets them: dragging a trail entry out, dropping a dragged
// selection on a trail folder or root with the keys choosing the operation, double-clicking
// entries, the arrows, and the command pad with its buttons.
#include <gtest/gtest.h>

#include <string>

#include "bpo_fixture.h"
#include "panels/ipo_info.h"
#include "view/vpo_drag.h"
#include "view/vpo_messages.h"

namespace {

using Names = std::vector<std::string>;

// The program's drag state as the pad sees it through its links, and the operations it runs.
struct FakeDrag {
  BOOL dragging = FALSE;
  OdpoDragThing thing{};
  int started = 0;
  int ended = 0;
};
FakeDrag gDrag;

struct Operation {
  std::string name;
  LPFDBINSTANCE source;
  std::string target;
  WORD confirm;
  WORD recycle;
  WORD context;
};
std::vector<Operation> gOperations;
std::vector<std::string> gCommands;

const BpoLinks kLinks = {
    [] { return gDrag.dragging; },
    [](OdpoDragThing* thing) { *thing = gDrag.thing; },
    [](const OdpoDragThing* thing) {
      gDrag.thing = *thing;
      gDrag.dragging = TRUE;
      ++gDrag.started;
    },
    [] {
      gDrag.dragging = FALSE;
      ++gDrag.ended;
    },
};

void Record(const char* name, LPCPSOURCE source, LPCSTR target, WORD confirm = 0, WORD recycle = 0) {
  EXPECT_EQ(source->kind, CP_SOURCE_SELECTION);
  gOperations.push_back(
      {name, static_cast<LPFDBINSTANCE>(source->pointer), target, confirm, recycle, ErGetContextWord()});
}

const BpoOperations kOperations = {
    [](LPCPSOURCE source, LPCSTR target) -> WORD {
      Record("copy", source, target);
      return CP_DONE;
    },
    [](LPCPSOURCE source, LPCSTR target, WORD confirm, WORD recycle) -> WORD {
      Record("move", source, target, confirm, recycle);
      return CP_DONE;
    },
    [](LPCPSOURCE source, LPCSTR target) -> WORD {
      Record("merge", source, target);
      return CP_DONE;
    },
};

const BpoCommands kCommands = {
    [] { gCommands.push_back("find"); },
    [] { gCommands.push_back("sort"); },
    [] { gCommands.push_back("rename"); },
    [] { gCommands.push_back("views"); },
};

LPARAM At(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

class BpoWindowTest : public BpoFixture {
 protected:
  void SetUp() override {
    BpoFixture::SetUp();
    gDrag = FakeDrag{};
    gOperations.clear();
    gCommands.clear();
    BPOSetLinks(&kLinks);
    BPOSetOperations(&kOperations);
    BPOSetCommands(&kCommands);
  }

  // The entry window of slot `slot`: the bundle's child at the slot's place.
  HWND EntryWindow(int slot) const { return ChildWindowFromPoint(bundle, POINT{13 + 91 * slot + 19, 13 + 19}); }
  // A drag from elsewhere (the slate, the clock) of the selection of `source`, released over
  // slot `slot` with `keys`.
  void DropOn(int slot, LPFDBINSTANCE source, WPARAM keys) const {
    gDrag.dragging = TRUE;
    gDrag.thing = OdpoDragThing{};
    gDrag.thing.instance = source;
    gDrag.thing.group = TRUE;
    const HWND entry = EntryWindow(slot);
    SendMessage(entry, WM_MOUSEMOVE, 0, At(10, 10));
    SendMessage(entry, WM_LBUTTONUP, keys, At(10, 10));
  }
  // A trail of the root, DOCS and SUB current; DOCS holds the selection "A.TXT" and "B.TXT"
  // in a second instance that is dragged.
  LPFDBINSTANCE RootDocsSub() {
    const LPFDBINSTANCE root = Open("C:");
    const LPFDBINSTANCE docs = Open("C:\\DOCS");
    NewRoot(root);
    SelectOne(root, "DOCS");
    SelectOne(docs, "SUB");
    const LPFDBINSTANCE dragged = Open("C:\\DOCS");
    Select(dragged, "A.TXT");
    Select(dragged, "B.TXT");
    return dragged;
  }
};

TEST_F(BpoWindowTest, KeysAtTheReleaseChooseTheOperationOnAFolderOrRoot) {
  const LPFDBINSTANCE dragged = RootDocsSub();
  struct Case {
    int slot;
    WPARAM keys;
    const char* operation;  // nullptr: nothing runs
    const char* target;
    WORD context;
  };
  const Case cases[] = {
      {1, 0, "copy", "C:\\Docs", ER_CONTEXT_COPY},
      {1, MK_CONTROL, "move", "C:\\Docs", ER_CONTEXT_MOVE},
      {2, MK_CONTROL | MK_SHIFT, "merge", "C:\\DOCS\\Sub", ER_CONTEXT_MERGE},
      {0, MK_CONTROL, "move", "C:", ER_CONTEXT_MOVE},
      {1, MK_SHIFT, nullptr, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " keys " + std::to_string(c.keys));
    gOperations.clear();
    const int endedBefore = gDrag.ended;
    DropOn(c.slot, dragged, c.keys);
    if (c.operation == nullptr) {
      EXPECT_TRUE(gOperations.empty());
    } else {
      ASSERT_EQ(gOperations.size(), 1u);
      EXPECT_EQ(gOperations[0].name, c.operation);
      EXPECT_EQ(gOperations[0].source, dragged);
      EXPECT_EQ(gOperations[0].target, c.target);
      EXPECT_EQ(gOperations[0].context, c.context);
      if (c.context == ER_CONTEXT_MOVE) {
        EXPECT_EQ(gOperations[0].confirm, 1);  // asks before overwriting
        EXPECT_EQ(gOperations[0].recycle, 0);
      }
    }
    // Either way the drag is over and the mouse free.
    EXPECT_FALSE(gDrag.dragging);
    EXPECT_EQ(gDrag.ended, endedBefore + 1);
    EXPECT_EQ(GetCapture(), 0);
  }
}

TEST_F(BpoWindowTest, FilesGroupsAndThePadsOwnDragTakeNoDrop) {
  const LPFDBINSTANCE root = Open("C:");
  const LPFDBINSTANCE docs = Open("C:\\DOCS");
  NewRoot(root);
  SelectOne(root, "DOCS");
  SelectOne(docs, "A.TXT");
  const LPFDBINSTANCE dragged = Open("C:\\L1");
  Select(dragged, "L2");
  DropOn(2, dragged, 0);  // the file
  EXPECT_TRUE(gOperations.empty());
  EXPECT_FALSE(gDrag.dragging);

  // Dragging the file entry out: three pixels start the drag with the entry's selection.
  const HWND file = EntryWindow(2);
  SendMessage(file, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  SendMessage(file, WM_MOUSEMOVE, MK_LBUTTON, At(11, 11));
  EXPECT_EQ(gDrag.started, 0);
  SendMessage(file, WM_MOUSEMOVE, MK_LBUTTON, At(13, 10));
  ASSERT_EQ(gDrag.started, 1);
  EXPECT_TRUE(BPODragStartedInPad());
  EXPECT_FALSE(gDrag.thing.group);
  EXPECT_FALSE(gDrag.thing.folder);
  EXPECT_STREQ(gDrag.thing.path, "C:\\DOCS\\A.txt");
  EXPECT_STREQ(gDrag.thing.name, "A.txt");
  EXPECT_EQ(gDrag.thing.instance, docs);
  // ... and released on the passed folder of the trail: not taken.
  const HWND folder = EntryWindow(1);
  SendMessage(folder, WM_MOUSEMOVE, MK_LBUTTON, At(10, 10));
  SendMessage(folder, WM_LBUTTONUP, 0, At(10, 10));
  EXPECT_TRUE(gOperations.empty());
  EXPECT_FALSE(gDrag.dragging);
  EXPECT_FALSE(BPODragStartedInPad());

  // The drive root is no drag source.
  const HWND rootWindow = EntryWindow(0);
  SendMessage(rootWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  SendMessage(rootWindow, WM_MOUSEMOVE, MK_LBUTTON, At(20, 20));
  SendMessage(rootWindow, WM_LBUTTONUP, 0, At(20, 20));
  EXPECT_EQ(gDrag.started, 1);
}

TEST_F(BpoWindowTest, AHoveredTargetCapturesUntilThePointerLeavesIt) {
  const LPFDBINSTANCE dragged = RootDocsSub();
  gDrag.dragging = TRUE;
  gDrag.thing.instance = dragged;
  const HWND folder = EntryWindow(1);
  SendMessage(folder, WM_MOUSEMOVE, 0, At(10, 10));
  EXPECT_EQ(GetCapture(), folder);
  SendMessage(folder, WM_MOUSEMOVE, 0, At(40, 10));
  EXPECT_EQ(GetCapture(), 0);
  // A release away from any target ends the drag without an operation.
  SendMessage(folder, WM_LBUTTONUP, 0, At(40, 10));
  EXPECT_TRUE(gOperations.empty());
  EXPECT_FALSE(gDrag.dragging);
  // So does a release on the pad between its windows.
  gDrag.dragging = TRUE;
  SendMessage(bundle, WM_LBUTTONUP, 0, At(300, 70));
  EXPECT_FALSE(gDrag.dragging);
}

TEST_F(BpoWindowTest, DoubleClickingPassedEntriesGoesBackThere) {
  const std::vector<LPFDBINSTANCE> chain = DeepTrail();
  ASSERT_EQ(BPOFirstVisible(), 3);  // L3 .. DEEP.TXT shown
  gBpoHeard.clear();
  // Slot 1 is the passed folder L4, index 4, chosen in L3's instance.
  SendMessage(EntryWindow(1), WM_LBUTTONDBLCLK, 0, At(10, 10));
  EXPECT_EQ(Trail(), (Names{"Drive C:", "L1", "L2", "L3", "L4*"}));
  EXPECT_EQ(Query(4, BPO_QUERY_KIND), static_cast<uintptr_t>(BPO_SUB_FOLDER));
  ASSERT_EQ(HeardBy(view), (std::vector<UINT>{VPOM_OPENINSTANCE}));
  EXPECT_EQ(gBpoHeard.back().lParam, reinterpret_cast<LPARAM>(chain[4]));  // L4's contents
  EXPECT_EQ(BPOFirstVisible(), 3);                                         // L4 stays where it was clicked

  // The view then closes the links it cut: the trail has already let them go.
  for (int level = 6; level >= 4; --level) Send(BPOM_REMOVE, 0, chain[level]);
  EXPECT_EQ(BPOTrailLength(), 5);

  // The passed drive root starts the trail again and opens the root.
  for (int i = 0; i < 3; ++i) Send(BPOM_SCROLLBACK);
  ASSERT_EQ(BPOFirstVisible(), 0);
  gBpoHeard.clear();
  SendMessage(EntryWindow(0), WM_LBUTTONDBLCLK, 0, At(10, 10));
  EXPECT_EQ(Trail(), (Names{"Drive C:*"}));
  ASSERT_EQ(HeardBy(view), (std::vector<UINT>{VPOM_OPENINSTANCE}));
  EXPECT_EQ(gBpoHeard.back().lParam, reinterpret_cast<LPARAM>(chain[0]));

  // The current root opens what the view shows.
  gBpoHeard.clear();
  SendMessage(EntryWindow(0), WM_LBUTTONDBLCLK, 0, At(10, 10));
  ASSERT_EQ(HeardBy(view), (std::vector<UINT>{VPOM_OPENINSTANCE}));
  EXPECT_EQ(gBpoHeard.back().lParam, 0);
}

TEST_F(BpoWindowTest, TheArrowsScrollTheStripAndSlideTheView) {
  DeepTrail();
  const HWND left = ChildWindowFromPoint(bundle, POINT{469 + 10, 6 + 30});
  const HWND right = ChildWindowFromPoint(bundle, POINT{494 + 10, 6 + 30});
  ASSERT_NE(left, right);
  gBpoHeard.clear();
  SendMessage(right, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));  // disabled: nothing
  SendMessage(right, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(BPOFirstVisible(), 3);
  SendMessage(left, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessage(left, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(BPOFirstVisible(), 2);
  EXPECT_EQ(HeardBy(view), (std::vector<UINT>{VPOM_SHIFTBACK}));
  EXPECT_EQ(gBpoHeard.back().wParam, 1u);
  SendMessage(right, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessage(right, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(BPOFirstVisible(), 3);
  EXPECT_EQ(HeardBy(view), (std::vector<UINT>{VPOM_SHIFTBACK, VPOM_SHIFTFORWARD}));
}

TEST_F(BpoWindowTest, TheCommandPadRollsOutWithItsButtonsAndBack) {
  const LPFDBINSTANCE root = Open("C:");
  NewRoot(root);
  gBpoHeard.clear();
  Send(BPOM_ROLLOUT);
  EXPECT_EQ(BPOGetState(), BPO_STATE_COMMANDS);
  EXPECT_FALSE(BPOIsNormal());
  EXPECT_EQ(HeardBy(information), (std::vector<UINT>{IPOM_PADROLLEDOUT}));
  // The entry windows are gone, the four command buttons are there.
  EXPECT_EQ(ChildWindowFromPoint(bundle, POINT{13 + 19, 13 + 19}), bundle);
  struct Button {
    int x, y;
    const char* command;  // nullptr: disabled
  };
  // Rename is disabled while the clock panel holds nothing.
  const Button buttons[] = {{111, 41, "find"}, {417, 6, "sort"}, {417, 41, "views"}, {315, 41, nullptr}};
  for (const Button& b : buttons) {
    const HWND button = ChildWindowFromPoint(bundle, POINT{b.x + 50, b.y + 16});
    ASSERT_NE(button, bundle) << b.x << "," << b.y;
    gCommands.clear();
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    SendMessage(button, WM_LBUTTONUP, 0, At(5, 5));
    if (b.command == nullptr)
      EXPECT_TRUE(gCommands.empty());
    else
      EXPECT_EQ(gCommands, (std::vector<std::string>{b.command}));
  }
  // The About picture has no button behind it.
  EXPECT_EQ(ChildWindowFromPoint(bundle, POINT{9 + 50, 6 + 16}), bundle);

  // The trail is kept while the command pad is out.
  Select(root, "DOCS");
  Send(BPOM_SETCOUNT, 1, root);
  Send(BPOM_ROLLBACK);
  EXPECT_EQ(BPOGetState(), BPO_STATE_PAD);
  EXPECT_EQ(Trail(), (Names{"Drive C:", "Docs*"}));
  EXPECT_NE(ChildWindowFromPoint(bundle, POINT{13 + 19, 13 + 19}), bundle);
  EXPECT_EQ(ChildWindowFromPoint(bundle, POINT{111 + 50, 41 + 16}), bundle);
}

TEST_F(BpoWindowTest, WithoutLinksThePadKeepsItsOwnDragStateWithTheViewsFlag) {
  BPOSetLinks(nullptr);
  const LPFDBINSTANCE root = Open("C:");
  NewRoot(root);
  SelectOne(root, "DOCS");
  const HWND folder = EntryWindow(1);
  SendMessage(folder, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  SendMessage(folder, WM_MOUSEMOVE, MK_LBUTTON, At(10, 14));
  ASSERT_TRUE(BPODragInProgress());
  EXPECT_TRUE(VPODragState().panelDrag);
  OdpoDragThing thing{};
  BPOReadDrag(&thing);
  EXPECT_TRUE(thing.folder);
  EXPECT_STREQ(thing.path, "C:\\Docs");
  // A release over a view ends it there.
  VpoEndForeignDrag();
  EXPECT_FALSE(BPODragInProgress());
  // And the entry can be pressed and dragged again.
  SendMessage(folder, WM_LBUTTONUP, 0, At(10, 14));
  SendMessage(folder, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  SendMessage(folder, WM_MOUSEMOVE, MK_LBUTTON, At(14, 10));
  EXPECT_TRUE(BPODragInProgress());
  SendMessage(bundle, WM_LBUTTONUP, 0, At(300, 70));
  EXPECT_FALSE(BPODragInProgress());
  EXPECT_FALSE(VPODragState().panelDrag);
}

TEST_F(BpoWindowTest, RenameIsEnabledWhileTheClockHoldsAnItem) {
  // The clock takes a folder dragged over it and released there.
  const OdpoLinks clockLinks = {
      [] { return gDrag.dragging; },
      [](OdpoDragThing* thing) { *thing = gDrag.thing; },
      [](const OdpoDragThing*) {},
      [] { gDrag.dragging = FALSE; },
      [] {},
      [] { return BPOGetState(); },
      [] { return static_cast<HWND>(0); },
      [] { return static_cast<HWND>(0); },
  };
  OdpoSetLinks(&clockLinks);
  const HWND clock = OdpoInitialize();
  ASSERT_NE(clock, 0);
  const LPFDBINSTANCE root = Open("C:");
  Select(root, "DOCS");
  gDrag.dragging = TRUE;
  gDrag.thing = OdpoDragThing{};
  gDrag.thing.folder = TRUE;
  gDrag.thing.instance = root;
  std::strcpy(gDrag.thing.name, "Docs");
  std::strcpy(gDrag.thing.path, "C:\\Docs");
  SendMessage(clock, WM_MOUSEMOVE, 0, At(50, 40));
  SendMessage(clock, WM_LBUTTONUP, 0, At(50, 40));
  ASSERT_TRUE(OdpoHoldsItem());

  Send(BPOM_ROLLOUT);
  const HWND rename = ChildWindowFromPoint(bundle, POINT{315 + 50, 41 + 16});
  SendMessage(rename, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessage(rename, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(gCommands, (std::vector<std::string>{"rename"}));
  Send(BPOM_ROLLBACK);

  // Without a held item the next roll-out leaves it disabled.
  OdpoTerminate();
  OdpoSetLinks(nullptr);
  gCommands.clear();
  Send(BPOM_ROLLOUT);
  SendMessage(ChildWindowFromPoint(bundle, POINT{315 + 50, 41 + 16}), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessage(ChildWindowFromPoint(bundle, POINT{315 + 50, 41 + 16}), WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_TRUE(gCommands.empty());
}

}  // namespace
