// The note and properties dialog as a user meets it: opened modally over a test frame for
// an entry of a directory instance, driven by input queued whenever its modal loop goes
// idle, with the notes database's files, the entry's stamp and the screen's pixels looked
// at afterwards; and the information line and attribute places it draws.
#include "notes/nit_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "filesystem/fdb_instance.h"
#include "services/fpo_program.h"
#include "gdi/gdi_screen.h"
#include "icons/idb_database.h"
#include "ndb_fixture.h"
#include "notes/nit_state.h"
#include "services/ee_engine.h"
#include "services/ee_message.h"
#include "support/modal_steps.h"
#include "support/screen_picture.h"
#include "user/user_input.h"
#include "win_dialog.h"
#include "win_dos.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// Packs a day the way DOS stores it: years since 1980 from bit 9 up, the month from bit 5, the day
// in the low five bits. January 6, 1992 gives 12 << 9 = 6144, plus 32, plus 6 = 6182. Nothing is
// masked, so a day above 31 or a month above 15 would spill into the field above it.
constexpr WORD DosDate(int year, int month, int day) {
  return static_cast<WORD>(((year - 1980) << 9) | (month << 5) | day);
}
// Hours start at bit 11 and minutes at bit 5; the low five bits, which DOS uses for seconds in
// steps of two, stay zero. 12:05 becomes 24576 + 160 = 24736.
constexpr WORD DosTime(int hours, int minutes) { return static_cast<WORD>((hours << 11) | (minutes << 5)); }

// ---- What the dialog writes and where its pictures stand ---------------------------------------

TEST(NitInfoLineTest, FilesShowKilobytesThenDateAndTimeFoldersOnlyDateAndTime) {
  struct Case {
    BYTE attribute;
    uint64_t size;
    WORD date;
    WORD time;
    const char* line;
  };
  // A kbyte is 1000 bytes here, rounded to two decimals: 1234567 bytes become 1,234.57. The one
  // comma stands before the last three whole digits, so 5368709120 bytes read 5368,709.12 and not
  // 5,368,709.12. Hour 0 must come out as 12 am and hour 12 as 12 pm.
  const Case cases[] = {
      {DOS_ATTR_ARCHIVE, 1234567, DosDate(1992, 1, 6), DosTime(12, 5), "1,234.57 kbytes  Mon Jan 6 92  12:05 pm"},
      {0, 0, DosDate(1992, 1, 16), DosTime(0, 30), "0.00 kbytes  Thu Jan 16 92  12:30 am"},
      // A file over 4 GB shows its real size.
      {0, 5368709120ull, DosDate(1992, 1, 6), DosTime(12, 5), "5368,709.12 kbytes  Mon Jan 6 92  12:05 pm"},
      {DOS_ATTR_DIRECTORY, 0, DosDate(1992, 1, 6), DosTime(13, 30), "Mon Jan 6 92  1:30 pm"},
      // A folder's size never shows, whatever the listing holds.
      {DOS_ATTR_DIRECTORY | DOS_ATTR_HIDDEN, 5000, DosDate(1995, 12, 31), DosTime(23, 59), "Sun Dec 31 95  11:59 pm"},
      // From 2000 on the year keeps two digits, as everywhere else in the program.
      {DOS_ATTR_DIRECTORY, 0, DosDate(2000, 1, 1), DosTime(9, 0), "Sat Jan 1 00  9:00 am"},
      {DOS_ATTR_DIRECTORY, 0, DosDate(2024, 2, 29), DosTime(9, 0), "Thu Feb 29 24  9:00 am"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    char line[NIT_LINE_SIZE];
    NitBuildInfoLine(c.attribute, c.size, c.date, c.time, line);
    EXPECT_STREQ(line, c.line);
  }
}

TEST(NitInfoLineTest, TheHostNameShowsOnlyWhenDosShowsTheEntryOtherwise) {
  struct Case {
    const char* hostName;
    const char* dosName;
    const char* line;
  };
  // An entry whose two names differ only in case gives an empty line, and so does one with no host
  // name at all; the line is filled only where the DOS name hides something of the host's.
  const Case cases[] = {
      {"A very long host name.txt", "Avery~hz.txt", "A very long host name.txt"},
      {".hidden", "Hidde~wz", ".hidden"},
      {"readme.txt", "Readme.txt", ""},  // the same name in another case
      {"REPORT.TXT", "Report.txt", ""},
      {"", "Report.txt", ""},
  };
  for (const Case& c : cases) {
    char line[DOS_HOST_NAME_SIZE];
    NitBuildHostLine(c.hostName, c.dosName, line);
    EXPECT_STREQ(line, c.line) << c.hostName;
  }
}

TEST(NitInfoLineTest, AttributePicturesStandTwentyApartAroundTheCentreInTheirOrder) {
  struct Case {
    BYTE attribute;
    std::vector<NitPicture> pictures;
    std::vector<int> xs;
  };
  // The row is centred on x = 172: the first picture stands at 172 - 10 * (count - 1) and each
  // further one 20 to the right. Two pictures give 162 and 182, four start at 142. The directory
  // bit has no picture and takes no place in the row.
  const Case cases[] = {
      {0, {}, {}},
      {DOS_ATTR_DIRECTORY, {}, {}},
      {DOS_ATTR_READONLY, {NIT_PICTURE_READ_ONLY}, {172}},
      {DOS_ATTR_DIRECTORY | DOS_ATTR_ARCHIVE | DOS_ATTR_HIDDEN, {NIT_PICTURE_ARCHIVE, NIT_PICTURE_HIDDEN}, {162, 182}},
      {DOS_ATTR_SYSTEM | DOS_ATTR_HIDDEN | DOS_ATTR_READONLY | DOS_ATTR_ARCHIVE,
       {NIT_PICTURE_ARCHIVE, NIT_PICTURE_READ_ONLY, NIT_PICTURE_HIDDEN, NIT_PICTURE_SYSTEM},
       {142, 162, 182, 202}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attribute));
    NitPicture pictures[NIT_ATTRIBUTE_KINDS];
    int xs[NIT_ATTRIBUTE_KINDS];
    const int count = NitAttributePictures(c.attribute, pictures, xs);
    // This must stop the test on a mismatch, as the loop below indexes the expected vectors by the
    // returned count and a larger one would read past their ends.
    ASSERT_EQ(count, static_cast<int>(c.pictures.size()));
    for (int p = 0; p < count; ++p) {
      EXPECT_EQ(pictures[p], c.pictures[p]);
      EXPECT_EQ(xs[p], c.xs[p]);
    }
  }
}

// ---- The dialog ------------------------------------------------------------------------------

constexpr int kCaption = 20;
constexpr int kFrameX = 10;
constexpr int kFrameY = 5;
// Screen position of the dialog, built from the frame's corner plus the dialog's offset, which
// vertically counts from below the caption. Pictures are looked for at these coordinates, so
// moving the frame only means changing the constants above.
constexpr int kDialogX = kFrameX + NIT_DIALOG_OFFSET_X;
constexpr int kDialogY = kFrameY + kCaption + NIT_DIALOG_OFFSET_Y;
// Date in the high word and time in the low one, as StampOf() packs them, so a test can tell by
// one comparison whether the dialog stamped the entry anew.
constexpr DWORD kOldStamp = (static_cast<DWORD>(DosDate(1992, 1, 6)) << 16) | DosTime(12, 4);

// The shared state may still hold a handle after the dialog has closed, so the handle counts only
// while it names a window and the first button exists. 0 therefore means that no usable note
// dialog is up.
HWND NoteDialog() {
  const HWND dialog = NitShownState().dialog;
  return dialog != 0 && IsWindow(dialog) && NitShownState().buttons[0] != 0 ? dialog : 0;
}

// The modal loop has nothing to do: the next step of the test runs. With none left the
// dialog is ended, so that a test that went wrong fails, not hangs.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Windows sends WM_ENTERIDLE to the owner of a modal dialog whose message queue has run empty,
  // so keys and clicks queued by one step have been handled before the next step runs. When no
  // step is left, a coded message is ended first, as it can stand over the note dialog; the dialog
  // beneath follows at a later idle.
  if (message == WM_ENTERIDLE) {
    if (ModalRunNextStep()) return 0;
    if (HWND box = ShownCodedMessage())
      EndDialog(box, EE_OKAY);
    else if (HWND dialog = NoteDialog())
      EndDialog(dialog, 0);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Letters are sent by their virtual-key codes, which equal the upper-case characters: 'x' is 120 -
// 97 + 65 = 88. No Shift is pressed, so the field receives lower case. Other characters are passed
// as their own code, which fits digits and the space but not punctuation. The keys are only
// queued; their effect shows in the next step.
void Type(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) PressKey(static_cast<UINT>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c));
}

// The button's window is looked up at the moment of the call, so this belongs inside a step that
// runs while the dialog is up.
void Press(NitButton button) { ClickCentre(NitShownState().buttons[button]); }

// The lines of the coded message being shown, joined by line feeds.
std::string ShownLines() {
  const EeEngine& e = EeState();
  std::string text;
  for (int i = 0; i < e.lineCount; ++i) text += (i > 0 ? "\n" : "") + std::string(e.lines[i]);
  return text;
}

// GetWindowText cuts the text to the buffer, so the eight bytes beyond NIT_TEXT_SIZE let a
// slightly overlong text show itself in a comparison instead of being trimmed to fit.
std::string EditText() {
  char text[NIT_TEXT_SIZE + 8] = {};
  GetWindowText(NitShownState().edit, text, sizeof text);
  return text;
}

// Compares the pixels on the screen from the button's top left corner on, so it tells what was
// really painted and not what the dialog's state claims.
bool ButtonShows(NitButton button, const char* name) {
  RECT rect;
  GetWindowRect(NitShownState().buttons[button], &rect);
  return ScreenShowsPicture(name, rect.left, rect.top);
}

COLORREF ScreenPixel(int x, int y) {
  const HDC screen = GetDC(0);
  const COLORREF colour = GetPixel(screen, x, y);
  ReleaseDC(0, screen);
  return colour;
}

// The file layer's messages are answered Stop; the others show as they would.
WORD StopAnswer(const EeMessage* message) { return IsFileLayerMessage(message) ? EE_STOP : 0; }

class NitDialogTest : public ::testing::Test {
 protected:
  // Being a member, the machine with its drives and database is ready before SetUp() runs and goes
  // only after TearDown(), so the services started there can rely on it throughout.
  NdbFixture notes;
  HWND frame = 0;
  LPFDBINSTANCE instance = nullptr;

  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    UserInputReset();
    // The list of steps outlives a test. Steps left by a failed one hold references to that test's
    // locals, so running them here would touch variables that no longer exist.
    ModalSteps().clear();
    // Replaces the answering procedure that NdbFixture installed. Messages that do not come from
    // the file layer get 0 and appear as real boxes, which is what the tests of coded messages
    // look at.
    EESetMessageProc(StopAnswer);
    FdbInitialize();
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "NitTestFrame";
    RegisterClass(&wc);
    // A popup frame has no caption of its own, so the caption's height is added to the window's by
    // hand. The same kCaption goes into the environment below and into kDialogY, and the three
    // must agree for the pixel checks to hit.
    frame = CreateWindow("NitTestFrame", "Brightfell", WS_POPUP | WS_VISIBLE, kFrameX, kFrameY, FPO_FRAME_WIDTH,
                         kCaption + FPO_FRAME_EXTRA_HEIGHT, 0, 0, GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(frame, 0);
    FpoResetProgram();
    Fpo().instance = GetModuleHandle(nullptr);
    Fpo().frame = frame;
    std::strcpy(Fpo().programDirectory, "C:\\QUILMERE\\");
    std::strcpy(Fpo().settingsFile, "C:\\QUILMERE\\QUILMERE.INI");
    ASSERT_TRUE(FpoLoadKindPictures());
    ASSERT_EQ(IdbInitialize(), 0);
    const ErEnvironment environment{GetModuleHandle(nullptr), frame, kCaption, 0, 0, 0, nullptr};
    ErSetEnvironment(&environment);
    ASSERT_TRUE(EEInitialize());
    ASSERT_TRUE(NitInitialize());
    PumpMessages();
  }

  void TearDown() override {
    // Services go in roughly the reverse order of SetUp(): the instance before the directory
    // database it came from, the environment before the frame it names, and the window before its
    // class, since Windows does not unregister a class that still has windows.
    if (instance != nullptr) LPOFDBDELETEINSTANCE(instance);
    NitTerminate();
    EETerminate();
    IdbTerminate();
    FdbTerminate();
    ErSetEnvironment(nullptr);
    DestroyWindow(frame);
    UnregisterClass("NitTestFrame", GetModuleHandle(nullptr));
    PumpMessages();
  }

  // A directory instance of `directory` and the position of `name` in it.
  WORD Open(const char* directory, const char* name) {
    // The new instance replaces the member without freeing an earlier one, so a test that opens
    // twice deletes the old one first. Positions run from 0 over files and directories together,
    // and names are compared without regard to case. When the name is missing, the failure is
    // recorded and 0 is returned, which is a valid position too, so the caller goes on.
    WORD code = 0;
    instance = LPOFDBCREATEINSTANCE(directory, "*.*", &code);
    EXPECT_NE(instance, nullptr) << "code " << code;
    if (instance == nullptr) return 0;
    WORD files = 0, directories = 0, selected = 0;
    DWORD selectedSize = 0;
    LPOFDBGETINSTANCEINFO(instance, &files, &directories, &selected, &selectedSize);
    for (WORD p = 0; p < files + directories; ++p) {
      char entry[FDB_NAME_SIZE];
      LPOFDBGETENTRYNAME(instance, p, entry);
      if (lstrcmpi(entry, name) == 0) return p;
    }
    ADD_FAILURE() << name << " not listed";
    return 0;
  }

  // A file C:\DOCS\REPORT.TXT with an old stamp, optionally with a note.
  WORD Report(const char* note = nullptr) {
    notes.Folder("DOCS");
    notes.File("DOCS/REPORT.TXT");
    // The stamp is set before the note is stored. The Cancel case expects to find it unchanged
    // afterwards, so storing through the database must leave the entry's stamp alone; stamping
    // belongs to the dialog.
    EXPECT_EQ(LPOFILESETDATETIME("C:\\DOCS\\REPORT.TXT", kOldStamp), 0);
    if (note != nullptr) {
      EXPECT_EQ(LPONDBINSERTNOTE("C:\\DOCS\\REPORT.TXT", note), 0);
    }
    const WORD position = Open("C:\\DOCS", "REPORT.TXT");
    // The listing's note state is set by hand to agree with the note just stored, as the listing
    // and the database are filled separately here.
    if (note != nullptr) LPOFDBSETNOTESTATE(instance, position, 1);
    return position;
  }

  static DWORD StampOf(const char* path) {
    // Gives 0 for a path that is not found, and otherwise the packing of kOldStamp.
    FileFindRecord found{};
    if (FileFindFirst(path, 0x17, &found) != 0) return 0;
    return (static_cast<DWORD>(found.date) << 16) | found.time;
  }
};

TEST_F(NitDialogTest, WithoutANoteDeleteIsOffSaveWaitsForAKeyAndSaveCreatesTheNote) {
  const WORD position = Report();
  // The steps run inside NitNoteDialog(), so they only note what they saw and the checks follow
  // once it returns. Flags start out false, so a step that did not run fails its check.
  bool deleteOff = false, saveOffBefore = false, saveOnAfterKey = false, yellow = false, stillOpen = false;
  bool titleDrawn = false;
  ModalSteps().push_back([&] {
    // An ASSERT inside a step leaves only that step, not the test; the flags it would have set
    // then stay false and fail further down.
    ASSERT_NE(NoteDialog(), 0);
    deleteOff = ButtonShows(NIT_BUTTON_DELETE, "NITBUTDELETEOFF");
    saveOffBefore = ButtonShows(NIT_BUTTON_SAVE, "NITBUTSAVEOFF");
    RECT edit;
    GetWindowRect(NitShownState().edit, &edit);
    // Three pixels in from the lower right corner lies clear of any text in the empty field, so
    // this is its background colour.
    yellow = ScreenPixel(edit.right - 3, edit.bottom - 3) == RGB(255, 255, 0);
    titleDrawn = std::strcmp(NitShownState().title, "Create, Change, Read or Delete Note") == 0;
    Press(NIT_BUTTON_DELETE);
  });
  ModalSteps().push_back([&] { Press(NIT_BUTTON_SAVE); });
  ModalSteps().push_back([&] {
    stillOpen = NoteDialog() != 0;
    Type("x");
  });
  ModalSteps().push_back([&] {
    saveOnAfterKey = ButtonShows(NIT_BUTTON_SAVE, "NITBUTSAVEON");
    Press(NIT_BUTTON_SAVE);
  });
  EXPECT_EQ(NitNoteDialog(instance, position), NIT_HAS_NOTE);
  // Steps still waiting here would mean that the dialog closed before they could run.
  EXPECT_TRUE(ModalSteps().empty());
  EXPECT_TRUE(deleteOff);
  EXPECT_TRUE(saveOffBefore);
  EXPECT_TRUE(yellow);
  EXPECT_TRUE(titleDrawn);
  EXPECT_TRUE(stillOpen) << "Delete or Save without a key closed the dialog";
  EXPECT_TRUE(saveOnAfterKey);
  EXPECT_EQ(NoteOf("C:\\DOCS\\REPORT.TXT"), "x");
  EXPECT_TRUE(notes.Exists(notes.NotesFile("VANTIS.V10")));
  EXPECT_NE(StampOf("C:\\DOCS\\REPORT.TXT"), kOldStamp) << "the entry keeps its old stamp";
  EXPECT_EQ(NoteDialog(), 0);
  // The classes went with the dialog: a second opening registers them again.
  WNDCLASS unused{};
  EXPECT_EQ(GetClassInfo(GetModuleHandle(nullptr), NIT_BUTTON_CLASS, &unused), 0);
  ModalSteps().push_back([] { Press(NIT_BUTTON_CANCEL); });
  // Cancel reports a note although Report() was called without one and the listing's state was not
  // set by the test, so the note saved by the first opening has to count.
  EXPECT_EQ(NitNoteDialog(instance, position), NIT_HAS_NOTE);
}

TEST_F(NitDialogTest, WithANoteItShowsWithTheCaretAtItsEndAndEachButtonDoesItsPart) {
  struct Case {
    const char* what;
    std::function<void()> act;
    WORD result;
    const char* noteAfter;  // null: none
    bool stamped;
  };
  const Case cases[] = {
      {"Cancel", [] { Press(NIT_BUTTON_CANCEL); }, NIT_HAS_NOTE, "hello world", false},
      {"Delete", [] { Press(NIT_BUTTON_DELETE); }, NIT_NO_NOTE, nullptr, true},
      {"typed then Save",
       [] {
         Type("s");
         Press(NIT_BUTTON_SAVE);
       },
       NIT_HAS_NOTE, "hello worlds", true},
      {"Enter after a key",
       [] {
         Type("s");
         PressKey(VK_RETURN);
       },
       NIT_HAS_NOTE, "hello worlds", true},
      {"Escape, then Cancel",
       [] {
         PressKey(VK_ESCAPE);
         // Escape must not close the dialog. If it did, this Cancel step would find no idle loop
         // to run it and would be left in the list, which the check for empty steps catches.
         ModalSteps().push_front([] { Press(NIT_BUTTON_CANCEL); });
       },
       NIT_HAS_NOTE, "hello world", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same place: the database forgets what it holds in memory, the old
    // instance goes, and a note left by the case before is erased. The result of erasing is
    // ignored, as the first case has nothing to erase. Report() then rewrites the file, its old
    // stamp and the note.
    NdbFixture::Restart();
    if (instance != nullptr) LPOFDBDELETEINSTANCE(instance);
    instance = nullptr;
    LPONDBERASENOTE("C:\\DOCS\\REPORT.TXT");
    const WORD position = Report("hello world");
    std::string shown;
    DWORD selection = 0;
    bool deleteOn = false;
    ModalSteps().push_back([&] {
      ASSERT_NE(NoteDialog(), 0);
      shown = EditText();
      selection = static_cast<DWORD>(SendMessage(NitShownState().edit, EM_GETSEL, 0, 0));
      deleteOn = ButtonShows(NIT_BUTTON_DELETE, "NITBUTDELETEON");
      c.act();
    });
    EXPECT_EQ(NitNoteDialog(instance, position), c.result);
    EXPECT_TRUE(ModalSteps().empty());
    EXPECT_EQ(shown, "hello world");
    // EM_GETSEL returns the start in the low word and the end in the high one. "hello world" has
    // 11 characters, so 11 and 11 mean a caret behind the last one with nothing selected.
    EXPECT_EQ(selection, MAKELONG(11, 11));
    EXPECT_TRUE(deleteOn);
    if (c.noteAfter != nullptr) {
      EXPECT_EQ(NoteOf("C:\\DOCS\\REPORT.TXT"), c.noteAfter);
    } else {
      // NoteOf() writes a failure as "(code N)"; only the beginning is compared, so the case does
      // not depend on which code a deleted note gives.
      EXPECT_EQ(NoteOf("C:\\DOCS\\REPORT.TXT").rfind("(code ", 0), 0u);
    }
    EXPECT_EQ(StampOf("C:\\DOCS\\REPORT.TXT") != kOldStamp, c.stamped);
  }
}

TEST_F(NitDialogTest, SavingAnEmptiedTextStoresNothingAndKeepsTheStateBefore) {
  const WORD position = Report();
  // Typing switches Save on, and it has to stay usable after the text is gone again. Saving then
  // closes the dialog, but with nothing stored the entry keeps its stamp and its state.
  ModalSteps().push_back([] {
    Type("ab");
    PressKey(VK_BACK);
    PressKey(VK_BACK);
  });
  ModalSteps().push_back([] { Press(NIT_BUTTON_SAVE); });
  EXPECT_EQ(NitNoteDialog(instance, position), NIT_NO_NOTE);
  EXPECT_TRUE(ModalSteps().empty());
  EXPECT_EQ(NoteDialog(), 0) << "Save did not close the dialog";
  EXPECT_EQ(NoteOf("C:\\DOCS\\REPORT.TXT"), "(code 2)");
  EXPECT_EQ(StampOf("C:\\DOCS\\REPORT.TXT"), kOldStamp);
}

TEST_F(NitDialogTest, TheFieldTakesNoMoreThanANoteKeepsAndAllOfItIsStored) {
  const WORD position = Report();
  std::string typed;
  // A few keys at a time, as the input queue holds only so many.
  constexpr int kKeysAtOnce = 10;
  // The steps together send at least six keys more than a note can hold, so the field has to drop
  // the surplus by itself.
  for (int typedSoFar = 0; typedSoFar < NDB_TEXT_MAX + 6; typedSoFar += kKeysAtOnce)
    ModalSteps().push_back([] { Type(std::string(kKeysAtOnce, 'q').c_str()); });
  ModalSteps().push_back([&] {
    typed = EditText();
    Press(NIT_BUTTON_SAVE);
  });
  EXPECT_EQ(NitNoteDialog(instance, position), NIT_HAS_NOTE);
  EXPECT_EQ(typed, std::string(NDB_TEXT_MAX, 'q'));
  EXPECT_EQ(NoteOf("C:\\DOCS\\REPORT.TXT"), typed);
}

TEST_F(NitDialogTest, AFolderShowsItsAttributePicturesAndNoSize) {
  notes.Folder("DOCS/OLD");
  ASSERT_EQ(LPOFILECHANGEATTRIBUTES("C:\\DOCS\\OLD", DOS_ATTR_ARCHIVE | DOS_ATTR_HIDDEN), 0);
  const WORD position = Open("C:\\DOCS", "OLD");
  bool archive = false, hidden = false, readOnlyAbsent = false;
  std::string info;
  ModalSteps().push_back([&] {
    // Two attributes put the pictures at 162 and 182. The read-only picture is looked for at the
    // archive picture's place as well, which shows that the comparison can tell pictures apart.
    archive = ScreenShowsPicture("NITATTRARCH", kDialogX + 162, kDialogY + NIT_ATTRIBUTE_Y);
    hidden = ScreenShowsPicture("NITATTRHIDDEN", kDialogX + 182, kDialogY + NIT_ATTRIBUTE_Y);
    readOnlyAbsent = !ScreenShowsPicture("NITATTRRDONLY", kDialogX + 162, kDialogY + NIT_ATTRIBUTE_Y);
    info = NitShownState().infoLine;
    Press(NIT_BUTTON_CANCEL);
  });
  EXPECT_EQ(NitNoteDialog(instance, position), NIT_NO_NOTE);
  EXPECT_TRUE(archive);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(readOnlyAbsent);
  EXPECT_EQ(info.find("kbytes"), std::string::npos) << info;
  EXPECT_FALSE(info.empty());
}

TEST_F(NitDialogTest, AnEntryWithAHostNameShowsItInPlaceOfItsDosPath) {
  notes.Folder("DOCS");
  notes.File("DOCS/A very long host name for a report.txt");
  // The listing holds DOS names, so the entry is found by its first alias and not by the long name
  // the file was created with.
  const std::string alias = DosAliasName("A very long host name for a report.txt", 0);
  const WORD position = Open("C:\\DOCS", alias.c_str());
  std::string hostLine;
  ModalSteps().push_back([&] {
    hostLine = NitShownState().hostLine;
    // Setting NIT_SCREENSHOT to a file name saves the screen with the open dialog for a look by
    // eye; the checks do not depend on it.
    if (const char* shot = std::getenv("NIT_SCREENSHOT")) GdiScreenshot(shot, nullptr);
    Press(NIT_BUTTON_CANCEL);
  });
  EXPECT_EQ(NitNoteDialog(instance, position), NIT_NO_NOTE);
  EXPECT_EQ(hostLine, "A very long host name for a report.txt");
}

TEST_F(NitDialogTest, DrivesWithoutNotesAndUnreadableNotesShowAMessageAndLeaveTheStateAsItWas) {
  struct Case {
    const char* what;
    const char* drive;
    const char* directory;
    const char* says;  // how the message ends
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"network drive", "drive_n", "N:\\WORK", "on a Network drive.", nullptr},
      {"CD-ROM drive", "drive_d", "D:\\WORK", "on a CD drive.", nullptr},
      {"damaged notes", "drive_c", "C:\\WORK", "The note cannot be read:\nThe notes files are damaged.",
       [&] {
         // A note for the neighbouring OTHER creates the notes file that is then cut by one byte.
         // The restart makes the database read the file again instead of answering from memory.
         ASSERT_EQ(LPONDBINSERTNOTE("C:\\WORK\\OTHER", "other"), 0);
         std::vector<uint8_t> bytes = notes.Bytes(notes.NotesFile("VANTIS.V10"));
         bytes.resize(bytes.size() - 1);  // its only record cut short, its list still there
         notes.Put(notes.NotesFile("VANTIS.V10"), bytes);
         NdbFixture::Restart();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (instance != nullptr) LPOFDBDELETEINSTANCE(instance);
    instance = nullptr;
    notes.Folder("WORK", c.drive);
    notes.File("WORK/ITEM.TXT", c.drive);
    notes.File("WORK/OTHER", c.drive);
    if (c.damage) c.damage();
    const WORD position = Open(c.directory, "ITEM.TXT");
    // Both states are tried, since a fixed return value would satisfy one of them by chance.
    for (WORD state : {WORD{0}, WORD{1}}) {
      LPOFDBSETNOTESTATE(instance, position, state);
      // The flag for the note dialog starts as true, so the check below also fails when the step
      // did not run.
      bool message = false, noteDialog = true;
      std::string text;
      ModalSteps().push_back([&] {
        message = ShownCodedMessage() != 0;
        text = ShownLines();
        noteDialog = NoteDialog() != 0;
        PressKey(VK_RETURN);
      });
      EXPECT_EQ(NitNoteDialog(instance, position), state);
      EXPECT_TRUE(message);
      EXPECT_TRUE(text.ends_with(c.says)) << text;
      EXPECT_FALSE(noteDialog);
    }
  }
}

TEST_F(NitDialogTest, ANoteThatCannotBeStoredKeepsTheDialogOpenWithItsText) {
  notes.Folder("WORK", "drive_a");
  notes.File("WORK/ITEM.TXT", "drive_a");
  const WORD position = Open("A:\\WORK", "ITEM.TXT");
  bool message = false, openAfter = false;
  std::string textAfter;
  // Four steps, as each needs the one before to have taken effect: the text is typed, Save is
  // refused and raises the message, Enter closes that box, and only then can the dialog beneath be
  // seen with its text and cancelled. The file layer's own message is answered Stop unseen, so the
  // box is the dialog's.
  ModalSteps().push_back([] { Type("keep"); });
  ModalSteps().push_back([] { Press(NIT_BUTTON_SAVE); });  // the write-protected floppy refuses it
  std::string text;
  ModalSteps().push_back([&] {
    message = ShownCodedMessage() != 0;
    text = ShownLines();
    PressKey(VK_RETURN);
  });
  ModalSteps().push_back([&] {
    openAfter = NoteDialog() != 0 && ShownCodedMessage() == 0;
    textAfter = EditText();
    Press(NIT_BUTTON_CANCEL);
  });
  EXPECT_EQ(NitNoteDialog(instance, position), NIT_NO_NOTE);
  EXPECT_TRUE(message);
  EXPECT_NE(text.find("The note could not be saved:\nDisk is write protected.\n"), std::string::npos) << text;
  EXPECT_TRUE(openAfter);
  EXPECT_EQ(textAfter, "keep");
  EXPECT_EQ(NoteOf("A:\\WORK\\ITEM.TXT"), "(code 2)");
}

}  // namespace
