/*
 * Gives test messages readable language names and sets up ScriptedConsole so that its pauses and
 * timed waits use the program's own prompts. These are fixed to Simplified Chinese at first and
 * follow a session after follow(). expected_timed_wait builds the countdown text that a timed wait
 * writes when no key arrives.
 */
#include "support/scripted_console.h"

#include <ostream>

#include "core/console_prompts.h"

namespace ravelin {

void PrintTo(Language language, std::ostream* os) {
  switch (language) {
    case Language::english:
      *os << "English";
      return;
    case Language::simplified:
      *os << "Simplified Chinese";
      return;
    case Language::traditional:
      *os << "Traditional Chinese";
      return;
  }
  *os << "language " << static_cast<int>(language);
}

}  // namespace ravelin

namespace ravelin::testing {

ScriptedConsole::ScriptedConsole(const std::string& keys, std::string input)
    : ScriptedPlatformConsole(keys, std::move(input)) {
  // The program's own prompts, as a fresh session has them.
  set_prompts([] { return console_prompts(Language::simplified); });
}

void ScriptedConsole::follow(const Session& session) {
  // The lambda holds a reference to the session, so the session must outlive every later prompt.
  set_prompts([&session] { return console_prompts(session.language); });
}

std::string expected_timed_wait(bool chinese) {
  std::string text;
  // Counts from 5 down to 0; every line after the first starts with \r so it overwrites the one
  // before.
  for (int left = 5; left >= 0; --left) {
    if (left != 5) text += '\r';
    text += chinese
                ? "等待 " + std::to_string(left) + " 秒，按任意键继续 ..."
                : "Waiting for " + std::to_string(left) + " seconds, press a key to continue ...";
  }
  return text + "\n";
}

}  // namespace ravelin::testing
