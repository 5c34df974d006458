/*
 * Tests the console's pause and timed-wait prompts with a ScriptedConsole, which is given its keys
 * up front and records the text written and each sleep requested. The console follows a Session,
 * and the prompt language is read from it at each call rather than fixed when the console is made.
 * The transcript is compared only after flush.
 */
#include "core/console_prompts.h"

#include <gtest/gtest.h>

#include "core/session.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::ScriptedConsole;

class ConsolePromptsTest : public ::testing::Test {
 protected:
  Session session;
};

TEST_F(ConsolePromptsTest, PauseSpeaksTheDisplayLanguageAndTakesOneKey) {
  // Languages 0 and 2 both give the English prompt and only 1 gives the Chinese one. Two keys are
  // scripted, so the "y" left over shows that the pause consumed one key.
  for (int language : {0, 1, 2}) {
    session.language = Language{language};
    ScriptedConsole console("xy");
    console.follow(session);
    console.write("Done.");
    console.wait_key();
    console.flush();
    const std::string prompt(language == 1 ? "请按任意键继续. . ."
                                           : "Press any key to continue . . .");
    EXPECT_EQ(console.transcript(), "Done." + prompt + "\n") << "lan " << language;
    EXPECT_EQ(console.read_key(), 'y') << "the pause took exactly one key";
  }
}

TEST_F(ConsolePromptsTest, TimedWaitCountsDownFiveSecondsInPlace) {
  for (int language : {0, 1}) {
    session.language = Language{language};
    ScriptedConsole console;
    console.follow(session);
    console.timed_wait();
    console.flush();
    // The countdown redraws one line with carriage returns from 5 down to 0 and ends with a
    // newline. This gives six drawings and five one-second sleeps between them.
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

// The prompts follow the language as it changes, not as it was when the console was made.
TEST_F(ConsolePromptsTest, FollowTheLanguageAfterASwitch) {
  // A new session starts in Chinese, so the first pause is in Chinese. One scripted key is given
  // for each pause.
  ScriptedConsole console("xx");
  console.follow(session);
  console.wait_key();
  session.language = Language::english;
  console.wait_key();
  console.flush();
  EXPECT_EQ(console.transcript(), "请按任意键继续. . .\nPress any key to continue . . .\n");
}

}  // namespace
}  // namespace ravelin
