/*
 * Tests the console interface through ScriptedPlatformConsole. The pause and countdown texts come
 * from prompts handed in with set_prompts. Pending output is flushed before every read, and clears
 * and sleeps are recorded in order. Once the script runs dry, every read throws EndOfInput. The
 * shell and URL calls are counted rather than run. parse_sleep_scale accepts only unset, empty or
 * non-negative finite numbers.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/terminal_console.h"
#include "support/scripted_platform_console.h"

namespace ravelin {
namespace {

using ScriptedConsole = testing::ScriptedPlatformConsole;

class ConsoleTest : public ::testing::Test {};

// Prompts as a program hands them in; the console writes them as given.
ConsolePrompts handed_prompts() {
  return {"Pause!", "T-", " left"};
}

TEST_F(ConsoleTest, PauseWritesTheHandedPromptAndTakesOneKey) {
  ScriptedConsole console("xy");
  console.set_prompts(handed_prompts);
  console.write("Done.");
  console.wait_key();
  console.flush();
  EXPECT_EQ(console.transcript(), "Done.Pause!\n");
  // The pause consumed "x" alone, leaving "y" for the next read.
  EXPECT_EQ(console.read_key(), 'y') << "the pause took exactly one key";
}

TEST_F(ConsoleTest, WithoutPromptsThePauseWritesOnlyTheLineEnd) {
  ScriptedConsole console("x");
  // A null prompt function leaves the pause with only its line end to write.
  console.set_prompts(nullptr);
  console.wait_key();
  console.flush();
  EXPECT_EQ(console.transcript(), "\n");
}

TEST_F(ConsoleTest, OutputIsOnScreenBeforeEveryRead) {
  ScriptedConsole console("k", "word\n");
  console.write("prompt:");
  console.read_key();
  ASSERT_EQ(console.output_at_key.size(), 1U);
  // output_at_key records how many characters had been flushed when each key was read: the 7
  // characters of "prompt:".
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
  // The transcript marks each clear with '\f', and screens splits there. write_line adds as many
  // newlines as its count asks for, 2 after "one" and none after "two". Sleeps never reach the
  // transcript.
  EXPECT_EQ(console.transcript(), "one\n\n\ftwo-42\f");
  EXPECT_EQ(console.screens(), (std::vector<std::string>{"one\n\n", "two-42", ""}));
  EXPECT_EQ(console.sleeps, std::vector<int>{3000});
}

TEST_F(ConsoleTest, TimedWaitCountsDownFiveSecondsInPlace) {
  ScriptedConsole console;
  console.set_prompts(handed_prompts);
  console.timed_wait();
  console.flush();
  // Counts from 5 down to 0, rewriting the line with '\r', and sleeps 1000 ms between numbers:
  // five sleeps for six numbers.
  EXPECT_EQ(console.transcript(), "T-5 left\rT-4 left\rT-3 left\rT-2 left\rT-1 left\rT-0 left\n");
  EXPECT_EQ(console.sleeps, std::vector<int>(5, 1000));
}

TEST_F(ConsoleTest, EveryReadEndsTheInputOnceTheScriptRunsDry) {
  // The keys are empty and the text is only spaces, so every kind of read finds nothing left to
  // take.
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
  // "x" is not a number, so the read gives not_a_number and leaves "x" for read_char. It still
  // flushed "formula:" first.
  EXPECT_EQ(console.read_number_and_char().outcome, NumberAndChar::Outcome::not_a_number);
  EXPECT_EQ(console.transcript(), "formula:") << "flushed before reading";
  EXPECT_EQ(console.read_char(), 'x');
  const NumberAndChar last = console.read_number_and_char();
  EXPECT_EQ(last.outcome, NumberAndChar::Outcome::converted);
  EXPECT_EQ(last.number, 7);
  // Nothing follows the 7, so the character read after it is -1.
  EXPECT_EQ(last.next, -1);
  // Only now, with no number left to read, does the formatted read end the input.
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

// An unset or empty setting gives 1 and counts as valid. Negative numbers, words, trailing text,
// nan and inf also give 1, but are flagged invalid.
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
