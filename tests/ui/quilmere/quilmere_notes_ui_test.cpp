// Notes as a user meets them: a right-click on an entry of the file list opens its note
// dialog, typing and Save store the note on the entry's drive, and the list shows it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\n";

// C: and a floppy drive E: (second on the storage slate).
constexpr const char* kTwoDrives = "[Drives]\nC=drive_c\nE=drive_e\n[Drive E]\nType=floppy35\n";

// Over the frame at (0, 0): drive E: on the slate; the note dialog of the file list's first
// row, typed into, and its Save button.
constexpr const char* kOpenDriveE = "dblclick 124 50\nidle\n";
constexpr const char* kNoteOnFirstRow =
    "click 300 197 right\nidle\nscreenshot dialog.png\n"
    "type \"first note\"\nidle\nclick 242 310\nidle\n";

// Every notes file of the drive whose host folder is `drive`, in one text, lower case.
std::string NotesOf(const QuilmereMachine& m, const std::string& drive) {
  std::string all;
  const std::string folder = m.machine.dir.Path(drive + "/QUILMERE/NOTES");
  if (!std::filesystem::exists(folder)) return all;
  for (const auto& file : std::filesystem::directory_iterator(folder)) all += ReadText(file.path().string());
  for (char& c : all) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return all;
}

TEST(QuilmereNotes, TheFirstNoteOfADriveSavedFromTheRootListIsKept) {
  QuilmereMachine m(kTwoDrives);
  m.MakeProgramManagerTheShell();
  m.machine.dir.WriteFile("drive_e/README.TXT", "read me\n");
  // The note makes E:\QUILMERE in the root the list shows: the root is read again while the
  // dialog closes, and the list goes on with the new reading.
  const QuilmereRun run =
      m.Run({kProgram}, std::string("idle\n") + kOpenDriveE + "screenshot start.png\n" + kNoteOnFirstRow +
                            "screenshot saved.png\nclick 300 197\nidle\n"
                            "click 300 210\nidle\nscreenshot end.png\n" +
                            kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string notes = NotesOf(m, "drive_e");
  EXPECT_NE(notes.find("first note"), std::string::npos);
  EXPECT_NE(notes.find("readme.txt"), std::string::npos);
}

}  // namespace
