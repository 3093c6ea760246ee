// The registered wildcard against entry names.
#include <gtest/gtest.h>

#include "filesystem/fdb_instance.h"

namespace {

// Registers each pattern with the wildcard matcher and then asks it about one name, expecting 1
// for a match and 0 for none.
struct WildcardCase {
  const char* wildcard;
  const char* name;
  int matches;
};

TEST(FdbWildcard, MatchesNamesInDosForm) {
  const WildcardCase cases[] = {
      {"*", "Abc.txt", 1},
      {"*.*", "Abc", 1},
      {"A*", "Abc.txt", 1},
      {"A*", "Bcd", 0},
      {"*.", "Abc", 1},
      {"*.", "Abc.txt", 0},
      {"A?", "A", 1},
      {"A?", "Ab", 1},
      {"A?", "Abc", 0},
      {"readme.*", "Readme.txt", 1},
      {"README.TXT", "Readme.txt", 1},
      {"R*", "Readme.txt", 1},
      {"*.TXT", "Readme.txt", 1},
      {"*.txt", "Readme.doc", 0},
      {"*.t?t", "Notes.tot", 1},
      {"*.tx", "Notes.txt", 0},
      {"*.txt", "Notes", 0},
      {"AB", "A", 0},
      {"C:\\DIR\\*.TXT", "Readme.txt", 1},
      {"?????????", "Abcdefgh", 1},
      {"readme.txt", "README.TXT", 1},
  };
  for (const WildcardCase& c : cases) {
    // The match call takes just the name, so the pattern has to be registered first. With "*."
    // registered, "Abc" gives 1 and "Abc.txt" gives 0 because it has an extension.
    LPOFDBREGISTERWILDCARD(c.wildcard);
    EXPECT_EQ(LPOFDBMATCHWILDCARD(c.name), c.matches) << c.wildcard << " against " << c.name;
  }
}

}  // namespace
