// 8.3 names: which host names are 8.3, DOS's normalisation, FCB wildcard matching, aliases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_directory.h"
#include "dos/dos_names.h"
#include "dos/dos_sidecar.h"
#include "support/temp_dir.h"

namespace {

TEST(DosNames, ShortNamesAndNormalisation) {
  const std::pair<const char*, bool> shortNames[] = {
      {"README", true},   {"readme.txt", true}, {"MiXeD.Tx", true},     {"A", true},      {"ABCDEFGH.IJK", true},
      {"~$X!.#@_", true}, {"ABCDEFGHI", false}, {"A.TEXT", false},      {"A.B.C", false}, {".profile", false},
      {"NAME.", false},   {"two words", false}, {"caf\xc3\xa9", false}, {"CON", false},   {"nul.txt", false},
      {"A+B", false},     {"Com1.doc", false},  {"clock$", false},      {"CONX", true},   {"CO.N", true},
  };
  for (const auto& [name, expected] : shortNames) EXPECT_EQ(DosIsShortName(name), expected) << name;

  const std::pair<const char*, const char*> normal[] = {
      {"readme.txt", "README.TXT"},
      {"LongFileName.Text", "LONGFILE.TEX"},
      {"NAME.", "NAME"},
      {"a", "A"},
  };
  std::string out;
  for (const auto& [given, expected] : normal) {
    ASSERT_TRUE(DosNormalizeName(given, out)) << given;
    EXPECT_EQ(out, expected);
  }
  for (const char* bad : {"", ".TXT", "A.B.C", "A B", "A*", "A|B", "A\"B"})
    EXPECT_FALSE(DosNormalizeName(bad, out)) << bad;
  ASSERT_TRUE(DosNormalizeName("*.", out, true));
  EXPECT_EQ(out, "*.");
}

TEST(DosNames, WildcardsMatchAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "README", true},
      {"*.*", "A.TXT", true},
      {"*", "A.TXT", false},
      {"*", "README", true},
      {"*.TXT", "A.TXT", true},
      {"*.TXT", "A.TX", false},
      {"*.TXT", "README", false},
      {"A*", "ABC.TXT", false},
      {"A*", "ABC", true},
      {"A*", "BA.TXT", false},
      {"A*.*", "ABC.TXT", true},
      {"*.", "README", true},
      {"*.", "A.TXT", false},
      {"A?", "A", true},
      {"A?", "AB", true},
      {"A?", "ABC", false},
      {"A?", "AB.TXT", false},
      {"?", "A.TXT", false},
      {"?.*", "A.TXT", true},
      {"NAME.*", "NAME", true},
      {"NAME.*", "NAME.C", true},
      {"NAME.*", "NAMES.C", false},
      {"AB*CD.T*", "ABXY.TXT", true},  // "*" ends its part: what follows it is not looked at
      // A name without an extension means no extension, a trailing dot the same.
      {"README", "README", true},
      {"README", "README.TXT", false},
      {"README.", "README", true},
      {"README.", "README.TXT", false},
      {"PROJ", "PROJ.OLD", false},
      {"NOTES", "NOTES.TXT", false},
      {"*", ".", true},
      {"*", "..", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"?.*", ".", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosFcbMatch(DosFcbPattern(c.pattern), DosFcbForm(c.name)), c.matches) << c.pattern << " ~ " << c.name;
    EXPECT_EQ(DosFcbMatchName(DosFcbPattern(c.pattern), c.name), c.matches)
        << c.pattern << " ~ " << c.name << " in place";
  }
}

bool IsLegalDosName(const std::string& name) {
  std::string normal;
  return DosIsShortName(name) && DosNormalizeName(name, normal) && normal == name;
}

// Random host names, mostly long ones sharing a few beginnings so that their aliases crowd
// together, with some 8.3 names in any case and some names that differ only in case.
std::vector<std::string> RandomHostNames(std::mt19937& random, size_t count) {
  const char* stems[] = {"Program Files", "program", "Long file name", "caf\xc3\xa9 menu",
                         "a+b=c",         ".hidden", "PROGRA~1"};
  const char* extensions[] = {"", ".txt", ".TXT", ".tar.gz", ".jpeg", ".c", ". "};
  std::set<std::string> names;
  while (names.size() < count) {
    std::string name = stems[random() % std::size(stems)];
    if (random() % 4 == 0) name = name.substr(0, 1 + random() % 8);  // maybe an 8.3 name
    name += std::to_string(random() % 40);
    name += extensions[random() % std::size(extensions)];
    if (random() % 5 == 0) std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    names.insert(name);
  }
  return {names.begin(), names.end()};
}

void Touch(const TempDir& dir, const std::string& name) { dir.WriteFile(name, ""); }

std::map<std::string, std::string> View(const std::string& folder) {
  std::vector<DosNamedEntry> entries;
  EXPECT_TRUE(DosDirectoryList(folder, entries));
  std::map<std::string, std::string> byHost;
  for (const DosNamedEntry& entry : entries) byHost[entry.hostName] = entry.dosName;
  return byHost;
}

void ExpectSoundView(const std::map<std::string, std::string>& view) {
  std::set<std::string> dosNames;
  for (const auto& [host, dos] : view) {
    EXPECT_TRUE(IsLegalDosName(dos)) << host << " -> " << dos;
    EXPECT_TRUE(dosNames.insert(dos).second) << "two entries are " << dos;
    if (DosIsShortName(host) && dos != DosUpper(host)) {
      // Only a clash may take a short name's own name from it.
      bool clash = false;
      for (const auto& [other, otherDos] : view) clash |= other != host && otherDos == DosUpper(host);
      EXPECT_TRUE(clash) << host << " lost its own name to nobody";
    }
  }
}

TEST(DosAliases, PropertyUniqueLegalStableAndRoundTrip) {
  for (bool sidecar : {false, true}) {
    DosSidecarForce(sidecar);
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (sidecar ? " (sidecar)" : ""));
      std::mt19937 random(seed);
      std::vector<std::string> names = RandomHostNames(random, 60);
      TempDir dir;
      // Entries arrive one at a time in a random order; after each arrival no alias seen
      // before may change.
      std::shuffle(names.begin(), names.end(), random);
      std::map<std::string, std::string> seen;
      for (const std::string& name : names) {
        Touch(dir, name);
        std::map<std::string, std::string> view = View(dir.root);
        ASSERT_EQ(view.size(), seen.size() + 1);
        for (const auto& [host, dos] : seen) ASSERT_EQ(view[host], dos) << host << " changed its alias";
        seen = view;
      }
      ExpectSoundView(seen);
      for (const auto& [host, dos] : seen) {
        std::string back;
        ASSERT_TRUE(DosDirectoryLookup(dir.root, dos, back));
        EXPECT_EQ(back, host);
      }
      // Removing entries never changes the names of the others.
      for (size_t i = 0; i < names.size(); i += 3) {
        unlink(dir.Path(names[i]).c_str());
        seen.erase(names[i]);
      }
      EXPECT_EQ(View(dir.root), seen);
    }
  }
  DosSidecarForce(false);
}

TEST(DosAliases, SameHostNameSameAliasInAnyDirectory) {
  // No clash: the alias comes from the name alone, whatever else is there.
  TempDir first, second;
  Touch(first, "Long file name.txt");
  Touch(second, "Other name.doc");
  Touch(second, "Long file name.txt");
  std::string alias = View(first.root)["Long file name.txt"];
  EXPECT_EQ(View(second.root)["Long file name.txt"], alias);
  EXPECT_EQ(alias.substr(0, 6), "LONGF~");
  EXPECT_EQ(alias.substr(alias.size() - 4), ".TXT");
  EXPECT_EQ(DosAliasName("Long file name.txt", 0), alias);
}

TEST(DosAliases, CaseTwinsAndIllegalCharacters) {
  TempDir dir;
  Touch(dir, "a.txt");
  EXPECT_EQ(View(dir.root)["a.txt"], "A.TXT");
  Touch(dir, "A.TXT");  // arrives later (and sorts first): the one seen first keeps the name
  Touch(dir, "b+c;d.t[t");
  std::map<std::string, std::string> view = View(dir.root);
  EXPECT_EQ(view["a.txt"], "A.TXT");
  EXPECT_NE(view["A.TXT"], "A.TXT");
  EXPECT_TRUE(IsLegalDosName(view["A.TXT"]));
  EXPECT_EQ(view["b+c;d.t[t"].substr(0, 6), "B_C_D~");
  EXPECT_EQ(view["b+c;d.t[t"].substr(8), ".T_T");
  // The loser's alias is recorded: it stays when the winner goes.
  std::string loser = view["A.TXT"];
  unlink(dir.Path("a.txt").c_str());
  EXPECT_EQ(View(dir.root)["A.TXT"], loser);
}

TEST(DosAliases, SidecarIsNeverListed) {
  DosSidecarForce(true);
  TempDir dir;
  Touch(dir, "x");
  Touch(dir, "X");
  std::map<std::string, std::string> view = View(dir.root);
  DosSidecarForce(false);
  EXPECT_EQ(view.size(), 2u);
  EXPECT_EQ(access(dir.Path(std::string(kDosSidecarName)).c_str(), F_OK), 0);
}

}  // namespace
