// Keys at a real terminal: an escape sequence (arrows, function keys) is one key, and keys
// typed while the program is busy are neither echoed nor lost.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <ostream>
#include <string>

#include "e2e/program_runner.h"

namespace ravelin::testing {
namespace {

constexpr const char* kPrompt = "请您输入模式/Please enter the mode:";
constexpr const char* kPause = "请按任意键继续. . .";

void expect_exit_on_e(TerminalProgram& program) {
  ASSERT_TRUE(program.wait_for(kPrompt)) << program.output();
  program.type("e");
  const int status = program.wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status)) << program.output();
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct SentKey {
  const char* name;
  const char* bytes;
};

void PrintTo(const SentKey& key, std::ostream* os) {
  *os << key.name;
}

class KeySequence : public ::testing::TestWithParam<SentKey> {};

// One unmatched key with one error code; its last letter never opens a screen.
TEST_P(KeySequence, IsOneStrayKeyAtTheMainMenu) {
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"});
  ASSERT_TRUE(program.wait_for(kPrompt));
  program.type(GetParam().bytes);
  ASSERT_TRUE(program.wait_for("(错误Code:1)"));
  expect_exit_on_e(program);
  EXPECT_EQ(program.output().find("Code:2"), std::string::npos);
}

// At a pause the whole sequence is the one key: nothing of it reaches the menu after it.
TEST_P(KeySequence, IsOneKeyAtAPause) {
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"});
  ASSERT_TRUE(program.wait_for(kPrompt));
  program.type("h");
  ASSERT_TRUE(program.wait_for(kPause));
  program.type(GetParam().bytes);
  expect_exit_on_e(program);
  EXPECT_EQ(program.output().find("Code:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySequence,
    ::testing::Values(SentKey{"Up", "\x1b[A"}, SentKey{"UpInApplicationMode", "\x1bOA"},
                      SentKey{"F1", "\x1bOP"}, SentKey{"F5", "\x1b[15~"},
                      SentKey{"CtrlRight", "\x1b[1;5C"}, SentKey{"Escape", "\x1b"}),
    [](const ::testing::TestParamInfo<SentKey>& info) { return std::string(info.param.name); });

// A key typed during the credits roll does not show; the pause after the roll takes it.
TEST(BusyTerminal, KeysTypedDuringTheCreditsAreNotEchoedAndWaitForTheNextRead) {
  // A frame of 300 ms: time enough to type into the roll.
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0.3"});
  ASSERT_TRUE(program.wait_for(kPrompt));
  program.type("d");
  ASSERT_TRUE(program.wait_for("Vantery制作人员:"));
  ASSERT_FALSE(program.terminal_is_cooked());
  program.type("#");
  ASSERT_TRUE(program.wait_for(kPause));
  expect_exit_on_e(program);
  EXPECT_EQ(program.output().find('#'), std::string::npos);
}

}  // namespace
}  // namespace ravelin::testing
