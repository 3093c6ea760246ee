// Starting files: documents through their association (the caret rule, the catch-all, the
// document path as one argument), programs and batch files run directly, run files, start
// failures with their messages, and the drive check. A host script stands in for every
// program and records its working directory and arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "icons/ae_fixture.h"
#include "icons/ae_internal.h"
#include "kernel/exec.h"
#include "services/ee_message.h"

namespace {

// Drives the launcher from a DOS path or command line down to the process it starts, and checks
// what that process received. Each test opens an AeFixture, whose recording script takes the place
// of the programs, and then compares the recorded directory and arguments with the expected ones.
// Starts that must not happen are checked through the result, the code and the recorded messages.
// Programs run on after the launcher returns, so recorded starts are waited for with Starts and
// may come back in any order.
TEST(AeExecute, DocumentsOpenByTheCaretRuleWithThePathAsOneArgument) {
  struct Case {
    const char* association;  // the Txt line of WIN.INI
    const char* file;         // below drive C:
    const char* dosPath;
    std::vector<std::string> arguments;  // "@" stands for the document's host path
  } cases[] = {
      {"notepad.exe ^.txt", "DOCS/README.TXT", "C:\\DOCS\\README.TXT", {"@"}},
      {"notepad.exe ^", "DOCS/README.TXT", "C:\\DOCS\\README.TXT", {"@"}},
      {"notepad.exe", "DOCS/README.TXT", "C:\\DOCS\\README.TXT", {}},
      {"notepad.exe /p ^.txt -x", "DOCS/README.TXT", "C:\\DOCS\\README.TXT", {"/p", "@", "-x"}},
      {"notepad.exe ^.txt", "D/$(X)&'!.TXT", "C:\\D\\$(X)&'!.TXT", {"@"}},
  };
  // A fresh fixture for each case gives an empty record directory, so Starts(1) can only find the
  // start made by this case. The last case has $, parentheses, & and a quote in its name, which
  // must reach the program unchanged and not be interpreted by a shell on the way.
  for (const Case& c : cases) {
    AeFixture f(std::string("txt=") + c.association + "\n");
    f.Write(c.file);
    WORD code = 0;
    EXPECT_EQ(LPOAEEXECUTE(c.dosPath, &code), 1) << c.association << " " << c.file;
    // On success the code is the WinExec result, which lies at or above this minimum. Lower values
    // are error codes.
    EXPECT_GE(code, AE_WINEXEC_SUCCESS_MIN);
    EXPECT_TRUE(gAeMessages.empty());
    std::vector<AeStart> starts = f.Starts(1);
    ASSERT_EQ(starts.size(), 1u) << c.association;
    std::vector<std::string> expected;
    // The launcher is given a DOS path, but the host script must receive a path it can open.
    // C:\DOCS\README.TXT is therefore expected as the host path of DOCS/README.TXT below the drive
    // directory.
    for (const std::string& a : c.arguments) expected.push_back(a == "@" ? f.Host(c.file) : a);
    EXPECT_EQ(starts[0].arguments, expected) << c.association << " " << c.file;
  }
}

// Checks the command text without starting anything. A caret followed by an extension stands for
// the path without its own extension, so ^.txt turns README.TXT into README.txt. A bare caret
// takes the full name and keeps the document's extension, giving README.Txt.
TEST(AeExecute, TheCommandLineFollowsTheCaretRule) {
  struct Case {
    const char* association;
    const char* directory;
    const char* name;
    const char* extension;
    const char* command;
  } cases[] = {
      {"notepad.exe ^.txt", "\\DOCS\\", "README", ".TXT", "notepad.exe C:\\DOCS\\README.txt"},
      {"notepad.exe ^", "\\DOCS\\", "README", ".Txt", "notepad.exe C:\\DOCS\\README.Txt"},
      {"notepad.exe", "\\DOCS\\", "README", ".Txt", "notepad.exe"},
      {"view.exe ^ /r", "\\DOCS\\", "README", "", "view.exe C:\\DOCS\\README /r"},  // the catch-all
      // Blanks stay inside one word of the command line.
      {"notepad.exe ^.txt", "\\MY DOCS\\", "A B", ".Txt", "notepad.exe \"C:\\MY DOCS\\A B\".txt"},
      {"notepad.exe \"^.txt\"", "\\MY DOCS\\", "A B", ".Txt", "notepad.exe \"C:\\MY DOCS\\A B.txt\""},
  };
  for (const Case& c : cases) {
    // The same command is registered for txt and for the catch-all, so the case without an
    // extension finds it too.
    AeFixture f(std::string("txt=") + c.association + "\n*=" + c.association + "\n");
    char command[AE_LINE_SIZE];
    // A return of 0 means the command was built. Any other value is the number of the message that
    // explains the refusal.
    EXPECT_EQ(AeBuildDocumentCommand("C:", c.directory, c.name, c.extension, command, sizeof command), 0);
    EXPECT_STREQ(command, c.command);
    if (std::strchr(c.association, '^') != nullptr) {
      // Splitting the line again proves that a path with blanks stays one argument: "C:\MY DOCS\A
      // B".txt has to come back as a single word that begins with the whole path. Cases without a
      // caret pass no document and are left out.
      const ExecCommandLine line = ExecSplitCommandLine(command);
      const std::string document = std::string("C:") + c.directory + c.name;
      EXPECT_EQ(line.words.at(1).rfind(document, 0), 0u) << command;
    }
  }
  AeFixture f("txt=notepad.exe ^\n");
  char command[AE_LINE_SIZE];
  // Quotes are what keep a path with blanks together, so a name that contains a quote cannot be
  // passed on reliably. It is refused with a message number and no command is handed out.
  EXPECT_EQ(AeBuildDocumentCommand("C:", "\\", "A\"B", ".Txt", command, sizeof command), IDS_AE_NAME_NOT_PASSABLE);
}

TEST(AeExecute, WithoutAnAssociationTheCatchAllOrMessage551) {
  {
    // The inner block ends this fixture before the next one opens. Both set up the same global
    // machine and launcher state, so they must not overlap.
    AeFixture f("txt=notepad.exe ^.txt\n");
    f.Write("DOCS/README");
    f.Write("DOCS/PHOTO.XYZ");
    for (const char* path : {"C:\\DOCS\\README", "C:\\DOCS\\PHOTO.XYZ"}) {
      // Cleared for each path, so the count of one below belongs to this path alone. After the
      // loop the list still holds the message for PHOTO.XYZ.
      gAeMessages.clear();
      WORD code = 0;
      EXPECT_EQ(LPOAEEXECUTE(path, &code), 0);
      EXPECT_EQ(code, AE_CODE_NO_ASSOCIATION);
      ASSERT_EQ(gAeMessages.size(), 1u);
      EXPECT_EQ(gAeMessages[0].id, IDS_AE_NO_ASSOCIATION);
      EXPECT_EQ(gAeMessages[0].title, IDS_AE_TITLE_RUN);
    }
    EXPECT_TRUE(gAeMessages[0].Names("Photo.xyz")) << gAeMessages[0].text;
  }
  // With a catch-all entry, the same file without an extension that was refused above now opens.
  AeFixture f("*=view.exe ^\n");
  f.Write("DOCS/README");
  WORD code = 0;
  EXPECT_EQ(LPOAEEXECUTE("C:\\DOCS\\README", &code), 1);
  std::vector<AeStart> starts = f.Starts(1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].arguments, std::vector<std::string>{f.Host("DOCS/README")});
}

TEST(AeExecute, BatchFilesRunDirectlyUnlessAssociated) {
  AeFixture f;
  f.WriteScript("drive_c/BIN/GO.BAT");
  f.Write("WORK/.keep");
  // The current directory is set to something other than the batch file's directory, so the test
  // can tell that the launcher changes it for the start and then restores it.
  LPOFILESETPATH("C:\\WORK", FALSE);
  WORD code = 0;
  EXPECT_EQ(LPOAEEXECUTE("C:\\BIN\\GO.BAT", &code), 1);
  std::vector<AeStart> starts = f.Starts(1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].directory, f.Host("BIN"));  // started in its own directory
  EXPECT_TRUE(starts[0].arguments.empty());
  // ... and the current directory is the one before.
  char path[FILE_LONG_PATH_SIZE];
  LPOFILEGETPATH('C', path);
  EXPECT_STREQ(path, "C:\\WORK");

  WORD existed = 0;
  // Once bat has an association it is treated as a document type: the viewer starts and gets the
  // batch file as its argument.
  ASSERT_NE(LPOAEADDCOMMAND("bat", "view.exe ^", &existed), 0);
  EXPECT_EQ(LPOAEEXECUTE("C:\\BIN\\GO.BAT", &code), 1);
  // Starts counts all records since the fixture opened, so the second start is found by waiting
  // for two.
  starts = f.Starts(2);
  ASSERT_EQ(starts.size(), 2u);
  // Records come in directory order, not in start order. The direct run had no arguments, which
  // tells the two apart.
  const AeStart& viewed = starts[0].arguments.empty() ? starts[1] : starts[0];
  EXPECT_EQ(viewed.arguments, std::vector<std::string>{f.Host("BIN/GO.BAT")});

  LPOAEREMOVECOMMAND("bat");
  EXPECT_EQ(LPOAEEXECUTE("C:\\BIN\\GO.BAT", &code), 1);
  // With the association removed, the batch file must start again, which brings the total to
  // three.
  EXPECT_EQ(f.Starts(3).size(), 3u);
}

TEST(AeExecute, MissingFilesLongPathsAndFailedStartsAreExplained) {
  AeFixture f("txt=nothere.exe ^.txt\n");
  f.Write("DOCS/README.TXT");
  // The third path has 3 + 78 + 4 = 85 characters and names no existing file either. Its message
  // is still the one about length, so length is judged before existence.
  struct Case {
    std::string path;
    WORD show;
    WORD result;
    UINT title;
    UINT message;
    const char* name;
  } cases[] = {
      {"C:\\DOCS\\GONE.TXT", AE_SHOW_NORMAL, 0, IDS_AE_TITLE_RUN, 502, "Gone.txt"},
      {"C:\\DOCS\\GONE.TXT", AE_SHOW_MINIMISED_INACTIVE, 0, IDS_AE_TITLE_LOAD, 502, "Gone.txt"},
      {"C:\\" + std::string(78, 'A') + ".TXT", AE_SHOW_NORMAL, 0, IDS_AE_TITLE_RUN, IDS_AE_PATH_TOO_LONG, nullptr},
      // The association names a program that is not there: the start fails with code 2,
      // and the message names that program, titled "Run Program" whatever the mode.
      {"C:\\DOCS\\README.TXT", AE_SHOW_MINIMISED_INACTIVE, 0, IDS_AE_TITLE_RUN, 502, "Nothere.exe"},
  };
  for (const Case& c : cases) {
    gAeMessages.clear();
    // The show mode is kept by the launcher between calls. It selects the title for a missing
    // document, "run" or "load", and is set back to normal after the loop.
    AeSetLaunchShowMode(c.show);
    // 77 is a marker: finding it afterwards proves that the launcher never wrote a code.
    WORD code = 77;
    EXPECT_EQ(LPOAEEXECUTE(c.path.c_str(), &code), c.result) << c.path;
    ASSERT_EQ(gAeMessages.size(), 1u) << c.path;
    EXPECT_EQ(gAeMessages[0].id, c.message) << c.path;
    EXPECT_EQ(gAeMessages[0].title, c.title) << c.path;
    if (c.name) {
      EXPECT_TRUE(gAeMessages[0].Names(c.name)) << gAeMessages[0].text;
    }
    // Two cases share message 502 but differ in the code. Only a start that was really tried,
    // Nothere.exe, reports 2, while a missing document leaves 77. The message is compared first,
    // so the null name of the long path is not read.
    EXPECT_EQ(code, c.message == 502 && c.name[0] == 'N' ? 2 : 77) << c.path;
  }
  AeSetLaunchShowMode(AE_SHOW_NORMAL);
  // Every WinExec code has its message: 500 + code up to 21, 550 with the code after.
  struct Failure {
    UINT code;
    UINT message;
    const char* says;  // what the text says of the code
  } failures[] = {{0, 500, "Out of memory."},         {2, 502, "File not found."},
                  {21, 521, "32-bit extensions."},    {22, 550, "WinExec error code 22"},
                  {25, 550, "WinExec error code 25"}, {31, 550, "WinExec error code 31"}};
  for (const Failure& failure : failures) {
    gAeMessages.clear();
    // Called directly with each code, so no program has to fail in that particular way. Code 21
    // gives message 500 + 21 = 521, while 22 is past the limit and gives the general 550 with the
    // number in its text.
    AeShowStartFailure(IDS_AE_TITLE_RUN, "A.exe", failure.code);
    ASSERT_EQ(gAeMessages.size(), 1u);
    EXPECT_EQ(gAeMessages[0].id, failure.message);
    EXPECT_TRUE(gAeMessages[0].Names("A.exe")) << gAeMessages[0].text;
    EXPECT_NE(gAeMessages[0].text.find(failure.says), std::string::npos) << gAeMessages[0].text;
  }
}

TEST(AeExecute, ANotReadyDriveAsksUntilStopAndStartsNothing) {
  AeFixture f("*=view.exe ^\n");
  // The first answer makes the launcher check the drive again and the second ends the attempt,
  // hence exactly two messages. The association exists, so only the drive can stop the start, and
  // the code keeps its 77.
  gAeAnswers = {EE_RETRY, EE_STOP};
  WORD code = 77;
  EXPECT_EQ(LPOAEEXECUTE("B:\\README.TXT", &code), 0);
  EXPECT_EQ(code, 77);
  ASSERT_EQ(gAeMessages.size(), 2u);
  for (const AeMessage& m : gAeMessages) {
    EXPECT_EQ(m.id, IDS_AE_DRIVE_NOT_READY);
    EXPECT_NE(m.text.find("Drive B is not ready."), std::string::npos) << m.text;
  }
}

TEST(AeCommand, RunsInTheGivenOrTheProgramsDirectory) {
  AeFixture f;
  f.WriteScript("drive_c/BIN/TOOL.EXE");
  f.Write("WORK/.keep");
  f.Write("DOCS/A.TXT");
  EXPECT_EQ(LPOAECOMMAND(0, "NOTEPAD.EXE C:\\DOCS\\A.TXT", "C:\\WORK", AE_SHOW_NORMAL), 1);
  // An empty directory argument means the program's own directory, here BIN. The call before it
  // names C:\WORK, which takes precedence over the place the program comes from.
  EXPECT_EQ(LPOAECOMMAND(0, "C:\\BIN\\TOOL.EXE -v", "", AE_SHOW_NORMAL), 1);
  std::vector<AeStart> starts = f.Starts(2);
  ASSERT_EQ(starts.size(), 2u);
  // The two programs run independently, so the first argument -v identifies the tool's record
  // whichever comes first.
  const AeStart& notepad = starts[0].arguments[0] == "-v" ? starts[1] : starts[0];
  const AeStart& tool = starts[0].arguments[0] == "-v" ? starts[0] : starts[1];
  EXPECT_EQ(notepad.directory, f.Host("WORK"));
  EXPECT_EQ(notepad.arguments, std::vector<std::string>{f.Host("DOCS/A.TXT")});
  EXPECT_EQ(tool.directory, f.Host("BIN"));

  // Here the show mode is passed as a parameter, and the minimised mode selects the "load" title.
  // AeSetLaunchShowMode plays no part in this call.
  EXPECT_EQ(LPOAECOMMAND(0, "C:\\BIN\\MISSING.EXE", "", AE_SHOW_MINIMISED_INACTIVE), 0);
  ASSERT_EQ(gAeMessages.size(), 1u);
  EXPECT_EQ(gAeMessages[0].id, 502u);
  EXPECT_EQ(gAeMessages[0].title, IDS_AE_TITLE_LOAD);
  EXPECT_TRUE(gAeMessages[0].Names("Missing.exe")) << gAeMessages[0].text;
  // A null command line is a programming error, so it raises an abnormality and shows no message
  // to the user.
  EXPECT_THROW(LPOAECOMMAND(0, nullptr, "", 1), ErAbnormality);
}

TEST(AeRunFile, EverySectionIsTriedInOrder) {
  AeFixture f;
  f.WriteScript("drive_c/BIN/TOOL.EXE");
  f.Write("WORK/.keep");
  // No "Run Entry 1"; an empty command is skipped; a failing entry does not stop the rest.
  f.Write("RUN/TOOLS.RUN",
          "[Run Entry]\nCommand=\n[Run Entry 2]\nCommand=C:\\BIN\\TOOL.EXE two\nStartup Dir=C:\\WORK\n"
          "Flags=7\n[Run Entry 5]\nCommand=C:\\BIN\\NONE.EXE\n[Run Entry 9]\nCommand=C:\\BIN\\TOOL.EXE nine\n");
  WORD code = 77;
  // The result is 1 and the code 0 even though entry 5 fails, so the run file as a whole counts as
  // started.
  EXPECT_EQ(LPOAEEXECUTE("C:\\RUN\\TOOLS.RUN", &code), 1);
  EXPECT_EQ(code, 0);
  std::vector<AeStart> starts = f.Starts(2);
  ASSERT_EQ(starts.size(), 2u);
  std::vector<std::string> seen;
  // Argument and directory are joined into one string and sorted, since the order of the records
  // is not fixed. Entry 9 has no Startup Dir and runs in BIN, while entry 2 runs in WORK.
  for (const AeStart& s : starts) seen.push_back(s.arguments.at(0) + "@" + s.directory);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"nine@" + f.Host("BIN"), "two@" + f.Host("WORK")}));
  // One message for four sections: the missing NONE.EXE is reported, and the empty command is
  // passed over silently.
  ASSERT_EQ(gAeMessages.size(), 1u);
  EXPECT_TRUE(gAeMessages[0].Names("None.exe")) << gAeMessages[0].text;
  EXPECT_EQ(gAeMessages[0].title, IDS_AE_TITLE_RUN);
}

}  // namespace
