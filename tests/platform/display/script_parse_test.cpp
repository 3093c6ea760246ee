// The script language: good lines give the commands they say, bad lines give a message that
// names the line.
#include <gtest/gtest.h>

#include "display/display_script.h"
#include "win_user.h"

namespace {

ScriptCommand ParseOne(const std::string& line) {
  std::vector<ScriptCommand> commands;
  ScriptError error;
  EXPECT_TRUE(ScriptParse(line, commands, error)) << line << ": " << error.message;
  EXPECT_EQ(commands.size(), 1u) << line;
  return commands.empty() ? ScriptCommand() : commands[0];
}

TEST(ScriptParse, CommandsAndTheirArguments) {
  ScriptCommand c = ParseOne("wait 250");
  EXPECT_EQ(c.op, ScriptOp::Wait);
  EXPECT_EQ(c.milliseconds, 250);

  c = ParseOne("  click 10 20 right   # a comment");
  EXPECT_EQ(c.op, ScriptOp::Click);
  EXPECT_EQ(c.x1, 10);
  EXPECT_EQ(c.y1, 20);
  EXPECT_EQ(c.button, UserMouseButton::Right);
  EXPECT_EQ(ParseOne("click 1 2").button, UserMouseButton::Left);

  c = ParseOne("drag 1 2 300 400 shift ctrl");
  EXPECT_EQ(c.op, ScriptOp::Drag);
  EXPECT_EQ(c.x2, 300);
  EXPECT_EQ(c.y2, 400);
  EXPECT_TRUE(c.ctrl);
  EXPECT_TRUE(c.shift);

  c = ParseOne("KEY pageup");  // command and key names in any case
  EXPECT_EQ(c.op, ScriptOp::Key);
  ASSERT_EQ(c.keys.size(), 1u);
  EXPECT_EQ(c.keys[0].virtualKey, static_cast<UINT>(VK_PRIOR));
  EXPECT_TRUE(c.keys[0].extended);
  EXPECT_EQ(ParseOne("keydown F12").keys[0].virtualKey, static_cast<UINT>(VK_F12));
  EXPECT_EQ(ParseOne("keyup q").keys[0].virtualKey, static_cast<UINT>('Q'));
  EXPECT_EQ(ParseOne("hold alt").keys[0].virtualKey, static_cast<UINT>(VK_MENU));
  EXPECT_EQ(ParseOne("release ctrl").op, ScriptOp::Release);

  c = ParseOne("screenshot \"out dir/a b.png\"");
  EXPECT_EQ(c.op, ScriptOp::Screenshot);
  EXPECT_EQ(c.text, "out dir/a b.png");
  EXPECT_EQ(ParseOne("quit").op, ScriptOp::Quit);
  EXPECT_EQ(ParseOne("idle").op, ScriptOp::Idle);
}

TEST(ScriptParse, TypedTextBecomesKeyStrokesOfTheUsLayout) {
  const ScriptCommand c = ParseOne("type \"aZ1!;:\\\" #\\n\"");
  struct Expected {
    UINT virtualKey;
    bool shift;
  };
  const Expected expected[] = {{'A', false},     {'Z', true},      {'1', false},      {'1', true}, {VK_OEM_1, false},
                               {VK_OEM_1, true}, {VK_OEM_7, true}, {VK_SPACE, false}, {'3', true}, {VK_RETURN, false}};
  ASSERT_EQ(c.keys.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(c.keys[i].virtualKey, expected[i].virtualKey) << i;
    EXPECT_EQ(c.keys[i].shift, expected[i].shift) << i;
  }
}

TEST(ScriptParse, BlankLinesAndCommentsKeepLineNumbers) {
  std::vector<ScriptCommand> commands;
  ScriptError error;
  ASSERT_TRUE(ScriptParse("# start\n\n  \r\nmove 5 6\r\n#\nquit", commands, error));
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].line, 4);
  EXPECT_EQ(commands[1].line, 6);
}

TEST(ScriptParse, BadLinesAreNamedWithWhatIsWrong) {
  struct Case {
    const char* script;
    int line;
    const char* words;  // part of the message
  };
  const Case cases[] = {
      {"clik 1 2", 1, "unknown command \"clik\""},
      {"idle\nmove 1", 2, "move X Y"},
      {"move 1 2 3", 1, "move X Y"},
      {"move a 2", 1, "not a point"},
      {"move 1 99999", 1, "not a point"},
      {"click 1 2 middle", 1, "no mouse button"},
      {"down", 1, "down left|right"},
      {"wait -1", 1, "milliseconds"},
      {"wait 10s", 1, "milliseconds"},
      {"wait 3600001", 1, "milliseconds"},
      {"key Enterr", 1, "no key name"},
      {"key F13", 1, "no key name"},
      {"key \"a\"", 1, "no key name"},
      {"hold meta", 1, "ctrl, shift or alt"},
      {"drag 1 2 3 4 ctrl ctrl", 1, "at most once"},
      {"drag 1 2 3 4 alt", 1, "ctrl or shift"},
      {"type hello", 1, "double quotes"},
      {"type \"open", 1, "no closing"},
      {"type \"a\\qb\"", 1, "unknown escape"},
      {"type \"caf\xE9\"", 1, "0xE9 cannot be typed"},
      {"screenshot \"\"", 1, "file name"},
      {"\"quit\"", 1, "unknown command"},
      {"quit now", 1, "the form is: quit"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    EXPECT_FALSE(ScriptParse(c.script, commands, error)) << c.script;
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_NE(error.message.find(c.words), std::string::npos) << c.script << " gave: " << error.message;
  }
}

}  // namespace
