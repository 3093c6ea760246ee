// The association table: reading both "Extensions" sections, adding and removing
// associations, the test the icon database asks, and walking the entries by index.
#include <gtest/gtest.h>

#include "icons/ae_fixture.h"
#include "icons/ae_internal.h"

namespace {

// Tests the association table from the form of its keys up to the calls that list it. Entries are
// read from WIN.INI and the settings file when the launcher initializes, and adding or removing
// one changes both the table in memory and the file behind it. The tests therefore compare the
// table with the profile files, and one restarts the launcher to see what a new reading finds.
// Keys are compared in one normal form, without the dot and with a leading capital.
TEST(AeKey, NormalisesAndRefusesLongKeys) {
  struct Case {
    const char* in;
    bool ok;
    const char* key;
  } cases[] = {
      {"TXT", true, "Txt"}, {".txt", true, "Txt"}, {"c", true, "C"},     {"", true, ""},
      {"*", true, "*"},     {"html", false, ""},   {".HTML", false, ""},
  };
  for (const Case& c : cases) {
    // The buffer starts with a marker, so the empty key expected for html proves that a refusal
    // clears the output and does not leave it untouched.
    char key[AE_KEY_SIZE] = "?";
    EXPECT_EQ(AeNormaliseKey(c.in, key), c.ok ? TRUE : FALSE) << c.in;
    EXPECT_STREQ(key, c.key) << c.in;
  }
}

TEST(AeTable, SettingsFileWinsAndLinesThatDoNotFitAreSkipped) {
  const std::string longCommand(80, 'x');
  AeFixture f("txt=notepad.exe ^.txt\nDOC=write.exe ^\nhtml=view.exe ^\nbmp=" + longCommand + "\nempty=\nwri=\n",
              "TXT=view.exe ^.txt\npcx=paint.exe\n");
  // The two files hold eight lines and three entries remain. html and empty are too long as keys,
  // bmp has a command of 80 characters, wri has no command, and the two txt lines share one entry.
  EXPECT_EQ(LPOAEGETENTRYCOUNT(), 3);  // Doc, Pcx, Txt
  AeEntry entry;
  ASSERT_TRUE(AeLookUp("Txt", &entry));
  EXPECT_STREQ(entry.command, "view.exe ^.txt");
  // The source is kept with the entry because removal uses it to choose the file to delete from.
  EXPECT_EQ(entry.source, AE_SOURCE_SETTINGS);
  ASSERT_TRUE(AeLookUp("Doc", &entry));
  EXPECT_EQ(entry.source, AE_SOURCE_WIN_INI);
  EXPECT_FALSE(AeLookUp("Bmp", &entry));
  EXPECT_FALSE(AeLookUp("Wri", &entry));
}

TEST(AeTable, RemovingDeletesOnlyTheLineTheEntryCameFrom) {
  {
    AeFixture f("txt=notepad.exe ^.txt\n", "txt=view.exe ^.txt\n");
    EXPECT_EQ(LPOAEREMOVECOMMAND("TXT"), 1);
    // The WIN.INI line still exists, yet the association is gone: the table is not read again
    // until the next initialization.
    EXPECT_EQ(LPOAEASSOCIATIONEXISTS("C:\\A.TXT", nullptr), 0);
    char value[80];
    GetPrivateProfileString("Extensions", "txt", "", value, sizeof value, AeFixture::kSettingsFile);
    EXPECT_STREQ(value, "");
    GetProfileString("Extensions", "txt", "", value, sizeof value);
    EXPECT_STREQ(value, "notepad.exe ^.txt");
    // The next start finds the WIN.INI line again.
    AeTerminate();
    // The settings line was deleted, so this reading takes the WIN.INI line that it had hidden.
    AeInitialize();
    char program[AE_COMMAND_SIZE];
    EXPECT_EQ(LPOAEASSOCIATIONEXISTS("C:\\A.TXT", program), 1);
    EXPECT_STREQ(program, "notepad.exe");
    // An association from WIN.INI is deleted there.
    LPOAEREMOVECOMMAND(".txt");
    GetProfileString("Extensions", "txt", "", value, sizeof value);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(LPOAEREMOVECOMMAND("txt"), 1);  // nothing left: still 1
  }
}

TEST(AeTable, AddWritesTheSettingsFileAndReportsAnExistingEntry) {
  AeFixture f("txt=notepad.exe ^.txt\n");
  // 9 is neither of the two possible answers, so the checks prove that the flag is written in both
  // cases.
  WORD existed = 9;
  EXPECT_NE(LPOAEADDCOMMAND(".bat", "view.exe /b ^", &existed), 0);
  EXPECT_EQ(existed, 0);
  EXPECT_NE(LPOAEADDCOMMAND("TXT", "view.exe ^.txt", &existed), 0);
  EXPECT_EQ(existed, 1);
  char value[80];
  GetPrivateProfileString("Extensions", "Bat", "", value, sizeof value, AeFixture::kSettingsFile);
  EXPECT_STREQ(value, "view.exe /b ^");
  char program[AE_COMMAND_SIZE];
  EXPECT_EQ(LPOAEASSOCIATIONEXISTS("C:\\DOCS\\GO.BAT", program), 1);
  EXPECT_STREQ(program, "view.exe");  // up to the first blank or '/'
  EXPECT_EQ(LPOAEGETENTRYCOUNT(), 2);
  // A removed entry comes back in use when added again.
  LPOAEREMOVECOMMAND("bat");
  // A removed entry no longer counts, but the table remembers it: adding bat again reports that it
  // existed.
  EXPECT_EQ(LPOAEGETENTRYCOUNT(), 1);
  EXPECT_NE(LPOAEADDCOMMAND("bat", "go.exe", &existed), 0);
  EXPECT_EQ(existed, 1);
  EXPECT_EQ(LPOAEGETENTRYCOUNT(), 2);
  // A line the settings file refuses is not added.
  EXPECT_EQ(LPOAEADDCOMMAND("a=b", "go.exe", &existed), 0);
  // Both lines would change the structure of the file. An equals sign in the key would move the
  // split between key and value, and a line break in the command would begin a new section.
  EXPECT_EQ(LPOAEADDCOMMAND("x", "go.exe\r\n[Run Entry]", &existed), 0);
  EXPECT_EQ(LPOAEGETENTRYCOUNT(), 2);
}

TEST(AeTable, MisuseOfAddIsAnAbnormality) {
  AeFixture f;
  WORD existed = 0;
  // Each misuse has its own checkpoint: 3 for the missing result pointer, 4 for a key that is too
  // long and 5 for a command that is too long.
  EXPECT_THROW(LPOAEADDCOMMAND("html", "x.exe", &existed), ErAbnormality);
  EXPECT_EQ(ErLastReport().unit, 214);
  EXPECT_EQ(ErLastReport().checkpoint, 4);
  EXPECT_EQ(ErLastReport().extra, 4u);
  EXPECT_THROW(LPOAEADDCOMMAND("txt", std::string(80, 'x').c_str(), &existed), ErAbnormality);
  EXPECT_EQ(ErLastReport().checkpoint, 5);
  EXPECT_THROW(LPOAEADDCOMMAND("txt", "x.exe", nullptr), ErAbnormality);
  EXPECT_EQ(ErLastReport().checkpoint, 3);
}

TEST(AeTable, AssociationExistsIgnoresTheCatchAll) {
  AeFixture f("*=view.exe ^\ntxt=notepad.exe ^.txt\n");
  struct Case {
    const char* path;
    WORD exists;
  } cases[] = {
      {"C:\\DOCS\\README.TXT", 1}, {"C:\\DOCS\\README.DOC", 0}, {"C:\\DOCS\\README", 0},
      {"C:\\DOCS.TXT\\README", 0}, {"README.txt", 1},           {"C:READ.TXT", 1},
  };
  // Only a dot in the last path part counts, so C:\DOCS.TXT\README has no extension. The catch-all
  // would open it, but it is not an association of its own.
  for (const Case& c : cases) EXPECT_EQ(LPOAEASSOCIATIONEXISTS(c.path, nullptr), c.exists) << c.path;
}

TEST(AeTable, EntryInfoWalksInKeyOrderAndSplitsTheCommand) {
  AeFixture f(
      "wri=C:\\WINDOWS\\WRITE.EXE ^.wri\ntxt=notepad.exe   ^.TXT /p\nbmp=pbrush.exe\n"
      "doc=view.exe/x ^\n");
  // Leaves a removed entry between Bmp and Txt in key order. The walk has to skip it, so index 1
  // is Txt.
  LPOAEREMOVECOMMAND("doc");
  ASSERT_EQ(LPOAEGETENTRYCOUNT(), 3);
  struct Expected {
    const char* key;
    const char* program;
    const char* arguments;
    const char* directory;
    WORD caret;
  } expected[] = {
      {"Bmp", "Pbrush.exe", "", "", AE_NOT_COMPUTED},
      {"Txt", "Notepad.exe", "^.Txt /p", "", 0},
      {"Wri", "Write.exe", "^.Wri", "C:\\WINDOWS\\", 0},
  };
  // Forwards, backwards and at random: the remembered position must not drift.
  for (WORD index : {0, 1, 2, 1, 0, 2, 2, 0}) {
    char key[AE_INFO_KEY_SIZE], program[AE_INFO_PROGRAM_SIZE], arguments[AE_INFO_TEXT_SIZE],
        directory[AE_INFO_TEXT_SIZE];
    // The marker shows that the caret value is always written: 0 where the arguments begin with
    // the caret, AE_NOT_COMPUTED where there is none.
    WORD caret = 1234;
    LPOAEGETENTRYINFO(index, key, program, arguments, directory, &caret);
    const Expected& e = expected[index];
    EXPECT_STREQ(key, e.key) << index;
    EXPECT_STREQ(program, e.program) << index;
    EXPECT_STREQ(arguments, e.arguments) << index;
    EXPECT_STREQ(directory, e.directory) << index;
    EXPECT_EQ(caret, e.caret) << index;
  }
  char key[8], program[16], arguments[80], directory[80];
  WORD caret = 0;
  // Three entries have the indexes 0 to 2, so 3 is the first one out of range. The report carries
  // the bad index as its extra value.
  EXPECT_THROW(LPOAEGETENTRYINFO(3, key, program, arguments, directory, &caret), ErAbnormality);
  EXPECT_EQ(ErLastReport().unit, 216);
  EXPECT_EQ(ErLastReport().extra, 3u);
}

}  // namespace
