#include "platform/console.h"

#include <gtest/gtest.h>

#include "app/state.h"
#include "platform/terminal_console.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::ScriptedConsole;

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_settings(); }
  void TearDown() override { reset_settings(); }
};

TEST_F(ConsoleTest, PauseSpeaksTheDisplayLanguageAndTakesOneKey) {
  for (int language : {0, 1, 2}) {
    lan = language;
    ScriptedConsole console("xy");
    console.write("Done.");
    console.wait_key();
    console.flush();
    const std::string prompt(language == 1 ? "请按任意键继续. . ."
                                           : "Press any key to continue . . .");
    EXPECT_EQ(console.transcript(), "Done." + prompt + "\n") << "lan " << language;
    EXPECT_EQ(console.read_key(), 'y') << "the pause took exactly one key";
  }
}

TEST_F(ConsoleTest, OutputIsOnScreenBeforeEveryRead) {
  ScriptedConsole console("k", "word\n");
  console.write("prompt:");
  console.read_key();
  ASSERT_EQ(console.output_at_key.size(), 1U);
  EXPECT_EQ(console.output_at_key[0], std::string("prompt:").size());
  console.write("again:");
  EXPECT_EQ(console.read_word(), "word");
  EXPECT_EQ(console.transcript(), "prompt:again:");
}

TEST_F(ConsoleTest, ClearsAndSleepsAreRecordedInOrder) {
  ScriptedConsole console;
  console.write_line("one", 2);
  console.clear_screen();
  console.write_line("two", 0);
  console.sleep_ms(3000);
  console.write_number(-42);
  console.clear_screen();
  EXPECT_EQ(console.transcript(), "one\n\n\ftwo-42\f");
  EXPECT_EQ(console.screens(), (std::vector<std::string>{"one\n\n", "two-42", ""}));
  EXPECT_EQ(console.sleeps, std::vector<int>{3000});
}

TEST_F(ConsoleTest, TimedWaitCountsDownFiveSecondsInPlace) {
  for (int language : {0, 1}) {
    lan = language;
    ScriptedConsole console;
    console.timed_wait();
    console.flush();
    const std::string expected = language == 1
                                     ? "等待 5 秒，按任意键继续 ...\r等待 4 秒，按任意键继续 "
                                       "...\r等待 3 秒，按任意键继续 ...\r"
                                       "等待 2 秒，按任意键继续 ...\r等待 1 秒，按任意键继续 "
                                       "...\r等待 0 秒，按任意键继续 ...\n"
                                     : "Waiting for 5 seconds, press a key to continue ...\r"
                                       "Waiting for 4 seconds, press a key to continue ...\r"
                                       "Waiting for 3 seconds, press a key to continue ...\r"
                                       "Waiting for 2 seconds, press a key to continue ...\r"
                                       "Waiting for 1 seconds, press a key to continue ...\r"
                                       "Waiting for 0 seconds, press a key to continue ...\n";
    EXPECT_EQ(console.transcript(), expected);
    EXPECT_EQ(console.sleeps, std::vector<int>(5, 1000));
  }
}

TEST_F(ConsoleTest, EveryReadEndsTheInputOnceTheScriptRunsDry) {
  ScriptedConsole console("", "   ");
  console.write("last words");
  EXPECT_THROW(console.read_key(), EndOfInput);
  EXPECT_EQ(console.transcript(), "last words") << "flushed before ending";
  EXPECT_THROW(console.wait_key(), EndOfInput);
  EXPECT_THROW(console.read_word(), EndOfInput);
  EXPECT_THROW(console.read_line(), EndOfInput);
  EXPECT_THROW(console.read_char(), EndOfInput);
  EXPECT_THROW(console.read_number_and_char(), EndOfInput);
}

TEST_F(ConsoleTest, FormattedReadEndsTheInputOnlyBeforeANumber) {
  ScriptedConsole console("", "x 7");
  console.write("formula:");
  EXPECT_EQ(console.read_number_and_char().outcome, NumberAndChar::Outcome::not_a_number);
  EXPECT_EQ(console.transcript(), "formula:") << "flushed before reading";
  EXPECT_EQ(console.read_char(), 'x');
  const NumberAndChar last = console.read_number_and_char();
  EXPECT_EQ(last.outcome, NumberAndChar::Outcome::converted);
  EXPECT_EQ(last.number, 7);
  EXPECT_EQ(last.next, -1);
  EXPECT_THROW(console.read_number_and_char(), EndOfInput);
}

TEST_F(ConsoleTest, ShellAndBrowserGoThroughTheConsole) {
  ScriptedConsole console;
  console.write("before");
  console.run_shell();
  console.open_url("https://vantery.example/index");
  EXPECT_EQ(console.transcript(), "before");
  EXPECT_EQ(console.shells, 1);
  EXPECT_EQ(console.urls, std::vector<std::string>{"https://vantery.example/index"});
}

struct ScaleCase {
  const char* setting;
  double expected;
  bool valid;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << (c.setting ? c.setting : "(unset)");
}

class SleepScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SleepScale, AcceptsOnlyNonNegativeNumbers) {
  bool valid = false;
  EXPECT_DOUBLE_EQ(parse_sleep_scale(GetParam().setting, &valid), GetParam().expected);
  EXPECT_EQ(valid, GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, SleepScale,
                         ::testing::Values(ScaleCase{nullptr, 1, true}, ScaleCase{"", 1, true},
                                           ScaleCase{"0", 0, true}, ScaleCase{"0.25", 0.25, true},
                                           ScaleCase{"3", 3, true}, ScaleCase{"-1", 1, false},
                                           ScaleCase{"fast", 1, false}, ScaleCase{"2x", 1, false},
                                           ScaleCase{"nan", 1, false}, ScaleCase{"inf", 1, false}));

}  // namespace
}  // namespace ravelin
