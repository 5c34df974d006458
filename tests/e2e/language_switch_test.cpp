// The language switch through the real program behind a pipe: the main menu that follows the
// settings is in the language chosen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "e2e/program_runner.h"

namespace ravelin::testing {
namespace {

// What the screen shows after the last clear.
std::string last_screen(const std::string& output) {
  const std::size_t clear = output.rfind('\f');
  return clear == std::string::npos ? output : output.substr(clear + 1);
}

TEST(LanguageSwitch, SettingsDialogThenTheMainMenuInTheLanguageChosen) {
  struct Case {
    const char* keys;
    const char* header;
  };
  for (const Case& c : {Case{"gbb\ne", "Welcome to the Chinese dictionary! (By: Vantery)\n"},
                        Case{"gbcxe", "歡迎來到（漢語）字典程序[字典程式]!(By:Vantery)\n"}}) {
    const PipeRun run = run_with_pipe(c.keys, {"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"});
    ASSERT_TRUE(WIFEXITED(run.status)) << c.keys;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << c.keys;
    const std::string screen = last_screen(run.output);
    EXPECT_EQ(screen.rfind(c.header, 0), 0U) << screen;
    EXPECT_NE(screen.find("/Please enter the mode:"), std::string::npos) << screen;
  }
}

}  // namespace
}  // namespace ravelin::testing
