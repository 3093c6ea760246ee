// Atom tables: reference counts, case, integer atoms, names, the local tables of tasks.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "win_kernel.h"

namespace {

TEST(GlobalAtoms, ReferenceCountedAndCaseInsensitive) {
  const ATOM atom = GlobalAddAtom("Progman");
  ASSERT_GE(atom, 0xC000);
  EXPECT_EQ(GlobalAddAtom("PROGMAN"), atom);
  EXPECT_EQ(GlobalFindAtom("progman"), atom);
  char name[32];
  EXPECT_EQ(GlobalGetAtomName(atom, name, sizeof name), 7u);
  EXPECT_STREQ(name, "Progman");  // the first spelling stays
  EXPECT_EQ(GlobalDeleteAtom(atom), 0);
  EXPECT_EQ(GlobalFindAtom("Progman"), atom);  // one reference left
  EXPECT_EQ(GlobalDeleteAtom(atom), 0);
  EXPECT_EQ(GlobalFindAtom("Progman"), 0);
  EXPECT_EQ(GlobalDeleteAtom(atom), atom);  // stale
  EXPECT_EQ(GlobalGetAtomName(atom, name, sizeof name), 0u);
  // A new name does not get the deleted atom's value at once.
  const ATOM next = GlobalAddAtom("Other");
  EXPECT_NE(next, atom);
  GlobalDeleteAtom(next);
}

TEST(GlobalAtoms, AccentedNamesFoldTheirCase) {
  const ATOM atom = GlobalAddAtom("caf\xE9");
  EXPECT_EQ(GlobalFindAtom("CAF\xC9"), atom);
  EXPECT_EQ(GlobalFindAtom("cafe"), 0);
  GlobalDeleteAtom(atom);
}

TEST(GlobalAtoms, IntegerAtoms) {
  struct Case {
    LPCSTR name;
    ATOM atom;
  };
  const Case cases[] = {
      {"#123", 123}, {MAKEINTATOM(123), 123}, {"#49151", 0xBFFF},       {"#0", 0},
      {"#49152", 0}, {"#99999999999", 0},     {MAKEINTATOM(0xC000), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<uintptr_t>(c.name)) : c.name);
    EXPECT_EQ(GlobalAddAtom(c.name), c.atom);
    EXPECT_EQ(GlobalFindAtom(c.name), c.atom);
  }
  char name[8];
  EXPECT_EQ(GlobalGetAtomName(123, name, sizeof name), 4u);
  EXPECT_STREQ(name, "#123");
  EXPECT_EQ(GlobalDeleteAtom(123), 0);
  // "#12a" is a name, not a number.
  const ATOM named = GlobalAddAtom("#12a");
  EXPECT_GE(named, 0xC000);
  GlobalDeleteAtom(named);
}

TEST(GlobalAtoms, NameLimitsAndTruncation) {
  EXPECT_EQ(GlobalAddAtom(""), 0);
  EXPECT_EQ(GlobalAddAtom(std::string(256, 'x').c_str()), 0);
  const ATOM longest = GlobalAddAtom(std::string(255, 'x').c_str());
  EXPECT_NE(longest, 0);
  char name[4];
  EXPECT_EQ(GlobalGetAtomName(longest, name, sizeof name), 3u);
  EXPECT_STREQ(name, "xxx");
  EXPECT_EQ(GlobalGetAtomName(longest, name, 0), 0u);
  EXPECT_EQ(GlobalAddAtom(nullptr), 0);
  GlobalDeleteAtom(longest);
}

TEST(LocalAtoms, EachTaskHasItsOwnTable) {
  const ATOM mine = AddAtom("Local");
  ASSERT_NE(mine, 0);
  EXPECT_EQ(FindAtom("LOCAL"), mine);
  EXPECT_EQ(GlobalFindAtom("Local"), 0);
  ATOM seenByOther = 1;
  std::thread other([&] { seenByOther = FindAtom("Local"); });
  other.join();
  EXPECT_EQ(seenByOther, 0);
  char name[16];
  EXPECT_EQ(GetAtomName(mine, name, sizeof name), 5u);
  EXPECT_EQ(DeleteAtom(mine), 0);
  EXPECT_EQ(DeleteAtom(mine), mine);
}

TEST(LocalAtoms, TableHoldsEveryStringAtomValueThenRefuses) {
  std::thread task([] {  // a task of its own: a fresh table
    for (int i = 0; i < 0x4000; ++i) ASSERT_EQ(AddAtom(("n" + std::to_string(i)).c_str()), 0xC000 + i) << i;
    EXPECT_EQ(AddAtom("one more"), 0);
    EXPECT_EQ(AddAtom("N77"), 0xC000 + 77);  // an existing name still counts up
    EXPECT_EQ(DeleteAtom(0xC000 + 500), 0);
    EXPECT_EQ(AddAtom("one more"), 0xC000 + 500);  // the only free value
  });
  task.join();
}

}  // namespace
