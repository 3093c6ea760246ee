// The icon database on a machine: which icon a file gets, how shared icons are counted and
// given back, the settings it reads and writes, program kinds, and `.ICO` files it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/fpo_program.h"
#include "icons/idb_database.h"
#include "icons/idb_fixture.h"
#include "icons/idb_internal.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_module.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

// Runs the icon database on a temporary machine whose drive C can be written and whose drive A is
// a write-protected floppy. The fixture starts the services the database rests on and fills the
// shared program record, and each test then calls IdbInitialize itself, after placing any settings
// lines that start-up must read. Icons are asked for by path and handed back by path and handle.
// The checks compare handles with the built-in kind icons, draw them to learn whether they still
// exist, and read the settings file for what was stored.
constexpr const char* kSettings = "C:\\QUILMERE\\Quilmere.ini";

// The file layer's messages are answered Stop; the others show as they would.
WORD QuietMessage(const EeMessage* message) { return IsFileLayerMessage(message) ? 1 : 0; }
// Looks for the text anywhere in the path and knows only the two spellings: README.TXT is
// associated, README.DOC and README.Txt are not. The tests rely on this to tell the
// associated-data icon from the plain data icon.
WORD TxtIsAssociated(LPCSTR path) {
  return std::strstr(path, ".TXT") != nullptr || std::strstr(path, ".txt") != nullptr;
}

// A live icon can be drawn; a destroyed one cannot.
bool Alive(HICON icon) {
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
  // give a monochrome one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BOOL drawn = DrawIcon(memory, 0, 0, icon);
  // The bitmap must be out of the DC before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  return drawn != FALSE;
}

struct IdbFixture : ::testing::Test {
  // As a member it is built before the constructor body, which makes folders in it, and outlives
  // the destructor body, which shuts the services down.
  TempMachine machine{"[Drives]\nC=drive_c\nA=drive_a\n[Drive A]\nType=floppy35\nReadOnly=1\n"};
  // IdbInitialize is left to the tests, so that icon files and settings lines can be in place
  // before the database reads them. The settings path is handed over before FileInitialize runs.
  IdbFixture() {
    std::filesystem::create_directories(machine.dir.Path("drive_c/QUILMERE/ICONS"));
    std::filesystem::create_directories(machine.dir.Path("drive_a"));
    MemInitialize();
    ErSetStartupComplete(TRUE);
    EESetMessageProc(QuietMessage);
    FileSetSettingsFile(kSettings);
    RealModeInitialize();
    FileInitialize();
    FpoResetProgram();
    Fpo().instance = GetModuleHandle(nullptr);
    Fpo().frame = GetDesktopWindow();
    std::strcpy(Fpo().programDirectory, "C:\\QUILMERE\\");
    std::strcpy(Fpo().settingsFile, kSettings);
    // The tests compare handles with FpoKindIcon, so the pictures must be loaded first. It is
    // EXPECT because a fatal assertion cannot be used in a constructor.
    EXPECT_TRUE(FpoLoadKindPictures());
    IdbSetAssociationTest(TxtIsAssociated);
  }
  // The database goes first and memory last, the reverse of the order in which they were started.
  ~IdbFixture() override {
    IdbTerminate();
    FileTerminate();
    EESetMessageProc(nullptr);
    MemTerminate();
  }
  // The stream is a temporary, so the file is closed and complete when the statement ends.
  void Write(const std::string& relative, const Bytes& bytes) {
    std::ofstream(machine.DrivePath(relative), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // An association icon file in ICONS\ whose picture is `bits` deep.
  void IconFile(const std::string& name, int bits) {
    // The entry has one byte for the colour count, which cannot hold 256; 8 bits therefore gives
    // 0.
    uint8_t colours = bits == 1 ? 2 : bits == 4 ? 16 : 0;
    uint8_t reserved = bits == 8 ? 1 : 0;  // 0 colours and reserved 1: 256
    Write("QUILMERE/ICONS/" + name, IcoFile({{32, 32, colours, reserved, DibImage(32, 32, bits)}}));
  }
  // Asks for an icon as the program would, with its frame and instance. A caller that wants no
  // cursor still has one received, in a local. For icons read from files each call adds a holder,
  // to be matched by one LPOIDBRELEASEICON.
  HICON Get(const char* path, HCURSOR* cursor = nullptr) {
    HCURSOR unused = 0;
    return LPOIDBGETICON(Fpo().frame, Fpo().instance, path, cursor ? cursor : &unused);
  }
};

TEST_F(IdbFixture, TheExactAssociationComesBeforeTheExtensionAndTheKind) {
  IconFile("EXACT.ICO", 4);
  IconFile("TEXT.ICO", 1);
  ASSERT_EQ(IdbInitialize(), IDB_OK);
  HICON data = Get("C:\\DOCS\\README.TXT");
  EXPECT_EQ(data, FpoKindIcon(FPO_KIND_ASSOCIATED_DATA));
  EXPECT_EQ(Get("C:\\DOCS\\README.DOC"), FpoKindIcon(FPO_KIND_DATA));
  // Starts at 9 so that the 0 checked below must have been written by the call.
  WORD inUse = 9;
  ASSERT_EQ(LPOIDBICONASSOCIATE("*.txt", "TEXT.ICO", &inUse), IDB_OK);
  EXPECT_EQ(inUse, 0);
  // The key is in mixed case while the lookups use capitals and the removal small letters: all
  // three must meet the same record.
  ASSERT_EQ(LPOIDBICONASSOCIATE("C:\\Docs\\ReadMe.txt", "EXACT.ICO", &inUse), IDB_OK);
  HCURSOR cursor = 0;
  HICON exact = Get("C:\\DOCS\\README.TXT", &cursor);
  HICON extension = Get("C:\\DOCS\\OTHER.TXT");
  EXPECT_NE(exact, extension);
  EXPECT_NE(cursor, 0);
  EXPECT_NE(exact, FpoKindIcon(FPO_KIND_ASSOCIATED_DATA));
  ASSERT_EQ(LPOIDBICONDISASSOCIATE("c:\\docs\\readme.TXT", &inUse), IDB_OK);
  EXPECT_EQ(inUse, 1) << "the exact icon is still held";
  // With the exact record gone the same path falls through to the *.txt association, not to the
  // icon of its kind.
  EXPECT_EQ(Get("C:\\DOCS\\README.TXT"), extension);
  char value[32];
  GetPrivateProfileString(IDB_SECTION_EXACT, "C:\\Docs\\ReadMe.txt", "", value, sizeof value, kSettings);
  EXPECT_STREQ(value, "");
  // The extension is stored without its "*.", so the key is txt.
  GetPrivateProfileString(IDB_SECTION_EXTENSION, "txt", "", value, sizeof value, kSettings);
  EXPECT_STREQ(value, "TEXT.ICO");
  // The record for this path is already gone, so the icon has to be found by its handle.
  LPOIDBRELEASEICON("C:\\DOCS\\README.TXT", exact);
  EXPECT_FALSE(Alive(exact)) << "its last holder gave it back";
}

// Follows three icons through one key. ONE.ICO gets two holders and loses one, so it is held once
// when TWO.ICO replaces it; TWO.ICO is held once when THREE.ICO does. Each replaced icon must live
// until its own holder returns it.
TEST_F(IdbFixture, IconsAreCountedPerHandleThroughReassociations) {
  IconFile("ONE.ICO", 4);
  IconFile("TWO.ICO", 1);
  IconFile("THREE.ICO", 8);
  ASSERT_EQ(IdbInitialize(), IDB_OK);
  WORD inUse = 0;
  ASSERT_EQ(LPOIDBICONASSOCIATE("*.DAT", "ONE.ICO", &inUse), IDB_OK);
  HICON first = Get("C:\\A.DAT");
  EXPECT_EQ(Get("C:\\B.DAT"), first) << "one icon for every file of the extension";
  LPOIDBRELEASEICON("C:\\A.DAT", first);
  EXPECT_TRUE(Alive(first)) << "one holder is left";

  ASSERT_EQ(LPOIDBICONASSOCIATE("*.DAT", "TWO.ICO", &inUse), IDB_OK);
  EXPECT_EQ(inUse, 1);
  HICON second = Get("C:\\C.DAT");
  EXPECT_NE(second, first);
  ASSERT_EQ(LPOIDBICONASSOCIATE("*.DAT", "THREE.ICO", &inUse), IDB_OK);
  EXPECT_EQ(inUse, 1);
  HICON third = Get("C:\\D.DAT");
  // The first set was set aside twice over: its holder still finds and frees it.
  EXPECT_TRUE(Alive(first));
  // The path now leads to THREE.ICO; only the handle says that the first icon is meant.
  LPOIDBRELEASEICON("C:\\B.DAT", first);
  EXPECT_FALSE(Alive(first));
  EXPECT_TRUE(Alive(second));
  LPOIDBRELEASEICON("C:\\C.DAT", second);
  EXPECT_FALSE(Alive(second));
  EXPECT_TRUE(Alive(third));
  LPOIDBRELEASEICON("C:\\D.DAT", third);
  EXPECT_FALSE(Alive(third));
  // Destroying the icon at its last release leaves the association in place.
  EXPECT_NE(Get("C:\\E.DAT"), 0) << "the next request loads it again";
}

TEST_F(IdbFixture, ProgramsGetTheirOwnIconOrTheIconOfTheirKind) {
  Write("NEICON.EXE", NeProgram({{1, 16, DibImage(32, 32, 4)}}));
  NeOptions bare;
  // NeProgram then gives the resource table the same offset as the table after it, which in this
  // format means there are no resources.
  bare.withResources = false;
  Write("NEBARE.EXE", NeProgram({}, bare));
  NeOptions portable;
  std::strcpy(portable.signature, "PE");
  Write("PORT.EXE", NeProgram({}, portable));
  Write("DOS.EXE", DosProgram());
  // Only the four signature bytes are set, so the rest of the header leads nowhere; such a file
  // still counts as a Windows program.
  Bytes elf(64, 0);
  elf[0] = 0x7F, elf[1] = 'E', elf[2] = 'L', elf[3] = 'F';
  Write("HOST.EXE", elf);
  // Type 2 marks a cursor file, so no icon is taken from it although its image is sound.
  Write("BROKEN.ICO", IcoFile({{32, 32, 16, 0, DibImage(32, 32, 4)}}, 2));
  Write("GOOD.ICO", IcoFile({{16, 16, 16, 0, DibImage(16, 16, 4)}}));
  // Width and height 0 stand for 256, which does not fit in a byte.
  Write("MODERN.ICO", IcoFile({{0, 0, 0, 0, PngImage(256)}}));
  std::filesystem::copy_file(std::string(BRIGHTFELL_BINARY_DIR) + "/bin/DOSPROBE.EXE", machine.DrivePath("PROBE.EXE"));
  ASSERT_EQ(IdbInitialize(), IDB_OK);
  struct Case {
    const char* path;
    HICON expected;  // 0: an icon of the file's own
    WORD exeType;
  };
  // RUN.COM, GO.BAT and X.PIF are never written: their extension alone decides. MISSING.EXE does
  // not exist either, and gets the data icon, not the DOS one.
  const Case cases[] = {
      {"C:\\NEICON.EXE", 0, IDB_EXE_WINDOWS},
      {"C:\\NEBARE.EXE", FpoKindIcon(FPO_KIND_WINDOWS_PROGRAM), IDB_EXE_WINDOWS},
      {"C:\\HOST.EXE", FpoKindIcon(FPO_KIND_WINDOWS_PROGRAM), IDB_EXE_WINDOWS},
      {"C:\\PORT.EXE", FpoKindIcon(FPO_KIND_DOS_PROGRAM), IDB_EXE_OTHER},
      {"C:\\DOS.EXE", FpoKindIcon(FPO_KIND_DOS_PROGRAM), IDB_EXE_OTHER},
      {"C:\\MISSING.EXE", FpoKindIcon(FPO_KIND_DATA), IDB_EXE_OTHER},
      {"C:\\BROKEN.ICO", FpoKindIcon(FPO_KIND_DATA), IDB_EXE_OTHER},
      {"C:\\GOOD.ICO", 0, IDB_EXE_OTHER},
      {"C:\\MODERN.ICO", 0, IDB_EXE_OTHER},
      {"C:\\PROBE.EXE", FpoKindIcon(FPO_KIND_DOS_PROGRAM), IDB_EXE_OTHER},
      {"C:\\RUN.COM", FpoKindIcon(FPO_KIND_COM), IDB_EXE_OTHER},
      {"C:\\GO.BAT", FpoKindIcon(FPO_KIND_BAT), IDB_EXE_OTHER},
      {"C:\\X.PIF", FpoKindIcon(FPO_KIND_PIF), IDB_EXE_OTHER},
  };
  for (const Case& c : cases) {
    HCURSOR cursor = 0;
    HICON icon = Get(c.path, &cursor);
    EXPECT_NE(icon, 0) << c.path;
    EXPECT_NE(cursor, 0) << c.path;
    if (c.expected != 0) {
      EXPECT_EQ(icon, c.expected) << c.path;
    } else {
      EXPECT_FALSE(IdbHeldCount(icon) == 0) << c.path;
    }
    // Built-in icons are handed back like the others, so a caller need not know which sort it got.
    LPOIDBRELEASEICON(c.path, icon);
    EXPECT_EQ(Alive(icon), c.expected != 0) << c.path << ": read icons are destroyed, built-in ones never";
    if (std::strstr(c.path, ".EXE") != nullptr) {
      EXPECT_EQ(LPOIDBGETEXETYPE(c.path), c.exeType) << c.path;
    }
  }
  // For an .EXE the second argument picks the Windows or the DOS icon. None of these files exists,
  // so the path and the flag are enough.
  EXPECT_EQ(LPOIDBGETDEFAULTICON("C:\\A.EXE", 1), FpoKindIcon(FPO_KIND_WINDOWS_PROGRAM));
  EXPECT_EQ(LPOIDBGETDEFAULTICON("C:\\A.EXE", 0), FpoKindIcon(FPO_KIND_DOS_PROGRAM));
  EXPECT_EQ(LPOIDBGETDEFAULTICON("C:\\A.TXT", 0), FpoKindIcon(FPO_KIND_ASSOCIATED_DATA));
}

TEST_F(IdbFixture, AllIconsOfAProgramWithTheDeepestFirstAndNoneBeyondTheCapacity) {
  Write("MANY.EXE",
        NeProgram({{1, 2, DibImage(32, 32, 1)}, {2, 16, DibImage(32, 32, 4)}, {3, 2, DibImage(16, 16, 1)}}));
  ASSERT_EQ(IdbInitialize(), IDB_OK);
  HICON icons[3] = {};
  WORD windows = 0;
  ASSERT_EQ(LPOIDBGETICONSFROMEXE("C:\\MANY.EXE", icons, &windows, 3), 3);
  EXPECT_EQ(windows, 1);
  for (HICON icon : icons) EXPECT_TRUE(Alive(icon));
  // With room for two, the same three-icon program yields two. Both calls add holders, so all five
  // handles are returned before the icons are expected to be gone.
  HICON two[2] = {};
  EXPECT_EQ(LPOIDBGETICONSFROMEXE("C:\\MANY.EXE", two, &windows, 2), 2);
  for (HICON icon : icons) LPOIDBRELEASEICON("C:\\MANY.EXE", icon);
  for (HICON icon : two) LPOIDBRELEASEICON("C:\\MANY.EXE", icon);
  for (HICON icon : icons) EXPECT_FALSE(Alive(icon));
  EXPECT_EQ(LPOIDBGETICONSFROMEXE("C:\\DOS.EXE", icons, &windows, 3), 0);
}

TEST_F(IdbFixture, ThisProgramsModuleShowsItsOwnIcons) {
  ASSERT_EQ(IdbInitialize(), IDB_OK);
  HINSTANCE self = GetModuleHandle(nullptr);
  char path[260];
  ASSERT_GT(GetModuleFileName(self, path, sizeof path), 0);
  EXPECT_EQ(IdbLoadedModule(path), self);
  EXPECT_EQ(IdbLoadedModule("C:\\ELSEWHERE\\NOTLOADED.EXE"), 0);
  IdbProgramIcons icons;
  IdbModuleIcons(self, icons);
  EXPECT_FALSE(icons.groups.empty());
  EXPECT_FALSE(icons.images.empty());
  Bytes image;
  // No file source is passed: the lists were filled from a loaded module.
  EXPECT_TRUE(IdbChooseProgramImage(nullptr, icons, IdbDisplayColours(), image));
}

TEST_F(IdbFixture, StartUpSkipsWhatTheRecordCannotHold) {
  IconFile("OK.ICO", 4);
  // 87 characters, too long for a record's key. The .TXT at its end matters for the last check,
  // where the path falls back to the associated-data icon.
  const std::string longKey = "C:\\" + std::string(80, 'A') + ".TXT";
  const struct {
    const char* section;
    std::string key;
    const char* value;
  } lines[] = {
      {IDB_SECTION_EXTENSION, "dat", "OK.ICO"},
      {IDB_SECTION_EXTENSION, "html", "OK.ICO"},
      {IDB_SECTION_EXTENSION, "lng", "AVERYLONGNAME.ICO"},
      {IDB_SECTION_EXACT, "C:\\ONE.LOG", "OK.ICO"},
      {IDB_SECTION_EXACT, longKey, "OK.ICO"},
  };
  for (const auto& line : lines) WritePrivateProfileString(line.section, line.key.c_str(), line.value, kSettings);
  // Lines that do not fit, such as a four-letter extension or a 17-character icon file name, are
  // passed over without failing start-up.
  ASSERT_EQ(IdbInitialize(), IDB_OK);
  EXPECT_NE(IdbFindRecord("*.DAT"), 0u);
  EXPECT_EQ(IdbFindRecord("*.HTML"), 0u);
  EXPECT_EQ(IdbFindRecord("*.LNG"), 0u);
  EXPECT_NE(IdbFindRecord("c:\\one.log"), 0u);
  HICON logIcon = Get("C:\\ONE.LOG");
  // TxtIsAssociated refuses .LOG, so without its record this file would get the plain data icon.
  EXPECT_NE(logIcon, FpoKindIcon(FPO_KIND_DATA));
  LPOIDBRELEASEICON("C:\\ONE.LOG", logIcon);
  EXPECT_EQ(Get(longKey.c_str()), FpoKindIcon(FPO_KIND_ASSOCIATED_DATA));
}

TEST_F(IdbFixture, AssociationResultsAndMovingAnExactOne) {
  IconFile("OK.ICO", 4);
  ASSERT_EQ(IdbInitialize(), IDB_OK);
  WORD inUse = 0;
  struct Case {
    const char* key;
    const char* iconFile;
    WORD expected;
  };
  const Case cases[] = {
      {"*TXT", "OK.ICO", IDB_BAD_KEY_OR_NO_MEMORY},
      {"*.HTML", "OK.ICO", IDB_BAD_KEY_OR_NO_MEMORY},
      {"C:\\A.TXT", "AVERYLONGNAME.ICO", IDB_BAD_KEY_OR_NO_MEMORY},
      {"C:\\A.TXT", "OK.ICO", IDB_OK},
  };
  for (const Case& c : cases) EXPECT_EQ(LPOIDBICONASSOCIATE(c.key, c.iconFile, &inUse), c.expected) << c.key;
  char keys[256];
  // A null key asks for the names of all keys in the section; an empty answer means there are
  // none.
  GetPrivateProfileString(IDB_SECTION_EXTENSION, nullptr, "", keys, sizeof keys, kSettings);
  EXPECT_STREQ(keys, "") << "refused keys leave no line";

  EXPECT_EQ(LPOIDBMOVEEXACT("C:\\A.TXT", "C:\\B.TXT"), 1);
  // The first move took the record away from A.TXT, so there is nothing left to move.
  EXPECT_EQ(LPOIDBMOVEEXACT("C:\\A.TXT", "C:\\C.TXT"), 0);
  char value[32];
  GetPrivateProfileString(IDB_SECTION_EXACT, "C:\\B.TXT", "", value, sizeof value, kSettings);
  EXPECT_STREQ(value, "OK.ICO");
  GetPrivateProfileString(IDB_SECTION_EXACT, "C:\\A.TXT", "", value, sizeof value, kSettings);
  EXPECT_STREQ(value, "");
  EXPECT_EQ(LPOIDBDELETEEXACT("C:\\B.TXT"), 1);
  EXPECT_EQ(LPOIDBDELETEEXACT("C:\\B.TXT"), 0);

  // Drive A is write-protected, so the settings line cannot be written. The database takes the
  // path from this record at the time of the call.
  std::strcpy(Fpo().settingsFile, "A:\\QUILMERE.INI");
  EXPECT_EQ(LPOIDBICONASSOCIATE("*.DAT", "OK.ICO", &inUse), IDB_SETTINGS_NOT_WRITTEN);
  EXPECT_EQ(IdbFindRecord("*.DAT"), 0u) << "nothing happens when the line is not written";
}

TEST_F(IdbFixture, AnIconWrittenOutReadsBackHereAndInAnIndependentReader) {
  ASSERT_EQ(IdbInitialize(), IDB_OK);
  const char* path = "C:\\QUILMERE\\ICONS\\OUT.ICO";
  ASSERT_EQ(LPOIDBICONTOICO(FpoKindIcon(FPO_KIND_WINDOWS_PROGRAM), path), 1);
  HICON back = LPOIDBGETICONFROMICO(path);
  EXPECT_NE(back, 0);
  LPOIDBRELEASEICON(path, back);
  EXPECT_EQ(LPOIDBICONTOICO(FpoKindIcon(FPO_KIND_DATA), "A:\\OUT.ICO"), 0) << "a write-protected drive";

  const std::string host = machine.DrivePath("QUILMERE/ICONS/OUT.ICO");
  // The skip ends the test here; the checks above need no outside tool and have already run.
  if (std::system("command -v identify > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
  const std::string size = machine.dir.Path("size.txt");
  ASSERT_EQ(std::system(("identify -format '%w %h' '" + host + "' > '" + size + "' 2>/dev/null").c_str()), 0);
  std::string text;
  std::getline(std::ifstream(size), text);
  EXPECT_EQ(text, "32 32");

  // And an icon file written by ImageMagick reads here.
  const std::string made = machine.DrivePath("MADE.ICO");
  // The picture is 48 pixels wide, so the reader must also accept a file without a 32-pixel image.
  ASSERT_EQ(std::system(("convert -size 48x48 xc:red -type palette -colors 16 '" + made + "' 2>/dev/null").c_str()), 0);
  HICON theirs = LPOIDBGETICONFROMICO("C:\\MADE.ICO");
  EXPECT_NE(theirs, 0);
  LPOIDBRELEASEICON("C:\\MADE.ICO", theirs);
}

TEST_F(IdbFixture, NewIconFileNamesCountOnWithinOneSecond) {
  ASSERT_EQ(IdbInitialize(), IDB_OK);
  char name[IDB_NEW_NAME_SIZE];
  // The name is made of the three numbers in reverse order and a counting digit: 9, 5, 7 and count
  // 0 give 7590.
  ASSERT_TRUE(IdbNewIconFileNameAt(name, 9, 5, 7));
  EXPECT_STREQ(name, "C:\\QUILMERE\\ICONS\\7590.ICO");
  // One byte is enough: the name is taken because the file exists, so the count moves on to 7591.
  Write("QUILMERE/ICONS/7590.ICO", {0});
  ASSERT_TRUE(IdbNewIconFileNameAt(name, 9, 5, 7));
  EXPECT_STREQ(name, "C:\\QUILMERE\\ICONS\\7591.ICO");
  EXPECT_TRUE(IdbNewIconFileName(name));
}

}  // namespace
