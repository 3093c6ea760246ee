// The resource compiler: its errors on malformed scripts (with file and line), the
// preprocessor, the files it depends on, and the command's exit code.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "rc_compile.h"
#include "rc_lexer.h"
#include "support/temp_dir.h"

namespace {

struct BadScript {
  const char* script;
  const char* message;  // a part of the error message
  int line;
};

const BadScript kBadScripts[] = {
    {"STRINGTABLE\nBEGIN\n  1 \"open\nEND\n", "string not closed", 3},
    {"STRINGTABLE BEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "string 1 defined twice (first at", 3},
    {"STRINGTABLE BEGIN 70000 \"a\" END\n", "string id 70000 out of range", 1},
    {"STRINGTABLE BEGIN 1 \"a\"\n", "END expected, found end of input", 1},
    {"STRINGTABLE BEGIN 1 2 END\n", "string expected, found '2'", 1},
    {"X RCDATA BEGIN 1 END\n\nx RCDATA BEGIN 2 END\n", "resource X defined twice", 3},
    {"X BITMAP missing.bmp\n", "cannot read file 'missing.bmp'", 1},
    {"X BITMAP text.bmp\n", "'text.bmp' is not a bitmap file", 1},
    {"X ICON text.bmp\n", "'text.bmp' is not an icon file", 1},
    {"X CURSOR text.bmp\n", "'text.bmp' is not a cursor file", 1},
    {"X DIALOG 0, 0, 10\nBEGIN END\n", "',' expected, found 'BEGIN'", 2},
    {"X DIALOG 0, 0, 70000, 10 BEGIN END\n", "coordinate 70000 out of range", 1},
    {"X DIALOG 0,0,10,10\nSTYLE WS_POPUP | WS_BOGUS\nBEGIN END\n", "unknown name 'WS_BOGUS'", 2},
    {"X DIALOG 0,0,10,10\nBEGIN\n  FOO \"a\", 1, 0, 0, 1, 1\nEND\n", "unknown control statement 'FOO'", 3},
    {"X DIALOG 0,0,10,10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1\nEND\n", "',' expected, found 'END'", 4},
    {"X DIALOG 0,0,10,10\nCAPTION 12\nBEGIN END\n", "caption text expected", 2},
    {"X MENU BEGIN END\n", "MENU resources are not supported", 1},
    {"#include \"nothere.h\"\n", "cannot open include file 'nothere.h'", 1},
    {"#include \"self.rc\"\n", "#include nested too deeply", 1},
    {"\n#if 1\nX RCDATA BEGIN 1 END\n", "#if without #endif", 2},
    {"\n#endif\n", "#endif without #if", 2},
    {"#if 1 +\n#endif\n", "expression expected at end of input", 1},
    {"/* never closed\n\n", "comment not closed", 1},
    {"#define LOOP LOOP\nX RCDATA BEGIN LOOP END\n", "macro 'LOOP' expands without end", 2},
    {"X RCDATA BEGIN 1 / 0 END\n", "division by zero", 1},
    {"X RCDATA BEGIN 0x END\n", "hexadecimal digits expected after 0x", 1},
    {"X RCDATA BEGIN 99999999999 END\n", "does not fit in 32 bits", 1},
    {"X RCDATA BEGIN 12ab END\n", "malformed number '12ab'", 1},
    {"X RCDATA BEGIN \"a\\x\" END\n", "hexadecimal digits expected after \\x", 1},
    {"X RCDATA BEGIN \"\\777\" END\n", "octal escape out of range", 1},
    {"X RCDATA BEGIN (1 END\n", "')' expected", 1},
    {"\n\nX RCDATA BEGIN @ END\n", "unexpected character '@'", 3},
    {"X RCDATA BEGIN \x01 END\n", "unexpected character '\\x01'", 1},
    {"0 RCDATA BEGIN END\n", "resource id 0 out of range", 1},
    {"X\n", "resource type expected after 'X', found end of input", 1},
    {"X 0 BEGIN END\n", "resource type 0 out of range", 1},
    {"#bogus\n", "unknown directive #bogus", 1},
    {"#error stop here\n", "#error stop here", 1},
    {"#ifdef\n#endif\n", "#ifdef needs one name", 1},
    {"STRINGTABLE BEGIN 1 \""
     "0123456789012345678901234567890123456789012345678901234567890123"
     "0123456789012345678901234567890123456789012345678901234567890123"
     "0123456789012345678901234567890123456789012345678901234567890123"
     "0123456789012345678901234567890123456789012345678901234567890123"
     "\" END\n",
     "string 1 longer than 255 characters", 1},
};

struct ScriptFolder {
  TempDir dir;
  ScriptFolder() {
    dir.WriteFile("text.bmp", "plain text\n");
    dir.WriteFile("self.rc", "#include \"self.rc\"\n");
  }
  bool Compile(const std::string& text, RcResult& result, const RcOptions& options = {}) {
    return RcCompileText(text, dir.Path("test.rc"), options, result);
  }
};

TEST(Rc, MalformedScriptsGiveTheirErrorWithFileAndLine) {
  ScriptFolder folder;
  for (const BadScript& bad : kBadScripts) {
    RcResult result;
    EXPECT_FALSE(folder.Compile(bad.script, result)) << bad.script;
    std::string place = bad.line == 1 && std::string(bad.message).find("nested") != std::string::npos
                            ? folder.dir.Path("self.rc") + ":1: error: "
                            : folder.dir.Path("test.rc") + ":" + std::to_string(bad.line) + ": error: ";
    EXPECT_EQ(result.error.rfind(place, 0), 0u) << result.error;
    EXPECT_NE(result.error.find(bad.message), std::string::npos) << result.error;
    EXPECT_TRUE(result.resources.empty());
  }
}

std::vector<uint8_t> DataOf(const RcResult& result, const char* name) {
  for (const RcResource& r : result.resources)
    if (r.name == name) return r.data;
  return {};
}

TEST(Rc, ConditionsAndDefinitions) {
  ScriptFolder folder;
  folder.dir.WriteFile("values.h",
                       "#pragma once\n#define LEVEL 3\n#define MACRO(x) (x)\nint declaration(void);\n"
                       "#ifndef __cplusplus\n#define PLAIN_C 1\n#endif\n");
  const std::string script =
      "#include \"values.h\"\n"
      "#ifdef FLAG\nA RCDATA BEGIN 1 END\n#else\nA RCDATA BEGIN 2 END\n#endif\n"
      "#if defined(LEVEL) && LEVEL > 2\nB RCDATA BEGIN 3 END\n#elif 1\nB RCDATA BEGIN 4 END\n#endif\n"
      "#if UNDEFINED_NAME\nC RCDATA BEGIN 5 END\n#else\n#if 0\n#else\nC RCDATA BEGIN PLAIN_C + 5L END\n#endif\n#endif\n"
      "#undef LEVEL\n#ifndef LEVEL\nD RCDATA BEGIN -1, ~0 | 0x10 END\n#endif\n";
  RcResult without;
  ASSERT_TRUE(folder.Compile(script, without)) << without.error;
  EXPECT_EQ(DataOf(without, "A"), (std::vector<uint8_t>{2, 0}));
  EXPECT_EQ(DataOf(without, "B"), (std::vector<uint8_t>{3, 0}));
  EXPECT_EQ(DataOf(without, "C"), (std::vector<uint8_t>{6, 0, 0, 0}));
  EXPECT_EQ(DataOf(without, "D"), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  RcOptions flag;
  flag.defines = {{"FLAG", ""}};
  RcResult with;
  ASSERT_TRUE(folder.Compile(script, with, flag)) << with.error;
  EXPECT_EQ(DataOf(with, "A"), (std::vector<uint8_t>{1, 0}));
}

TEST(Rc, ListsEveryFileItRead) {
  RcResult result;
  std::string script = std::string(RC_TEST_DATA) + "/module_test.rc";
  ASSERT_TRUE(RcCompileFile(script, {}, result)) << result.error;
  std::vector<std::string> names;
  for (const std::string& d : result.dependencies) names.push_back(std::filesystem::path(d).filename().string());
  for (const char* expected : {"module_test.rc", "module_test_ids.h", "tiny.bmp", "two.ico", "arrow.cur"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  std::string depfile = RcGenerateDepfile(result, "out dir/res.cpp");
  EXPECT_EQ(depfile.rfind("out\\ dir/res.cpp:", 0), 0u) << depfile;
}

TEST(Rc, MangledScriptsNeverCrashTheCompiler) {
  ScriptFolder folder;
  std::string original;
  ASSERT_TRUE(RcReadFile(std::string(RC_TEST_DATA) + "/module_test.rc", original, 1 << 20));
  ASSERT_FALSE(original.empty());
  std::mt19937 random(1234);
  for (int round = 0; round < 300; ++round) {
    std::string text = original;
    int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          text.erase(at, random() % 16);
          break;
        default:
          text.insert(at, 1, "\"\\{}(),|#/*"[random() % 11]);
          break;
      }
      if (text.empty()) text = "x";
    }
    RcResult result;
    if (!folder.Compile(text, result)) {
      EXPECT_NE(result.error.find(": error: "), std::string::npos);
    }
  }
}

TEST(Rc, CommandFailsWithoutWritingOutput) {
  TempDir dir;
  dir.WriteFile("bad.rc", "X RCDATA BEGIN\n");
  std::string output = dir.Path("out.cpp");
  std::string command =
      std::string(RC_COMMAND) + " -o " + output + " " + dir.Path("bad.rc") + " 2> " + dir.Path("errors.txt");
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_NE(dir.ReadFile("errors.txt").find("bad.rc:1: error: END expected"), std::string::npos)
      << dir.ReadFile("errors.txt");

  dir.WriteFile("good.rc", "STRINGTABLE BEGIN 1 \"x\" END\n");
  command = std::string(RC_COMMAND) + " -o " + output + " " + dir.Path("good.rc");
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(dir.ReadFile("out.cpp").find("BrightfellResources"), std::string::npos);
  command = std::string(RC_COMMAND) + " --symbol Other -o " + output + " " + dir.Path("good.rc") + " 2> /dev/null";
  status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2) << "table names keep the prefix the loader looks for";
}

}  // namespace
