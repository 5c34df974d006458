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
    : Console(std::make_unique<StringSource>(std::move(input))) {
  for (const char key : keys) keys_.push_back(static_cast<unsigned char>(key));
  // The program's own prompts, as a fresh session has them.
  set_prompts([] { return console_prompts(Language::simplified); });
}

void ScriptedConsole::follow(const Session& session) {
  set_prompts([&session] { return console_prompts(session.language); });
}

std::vector<std::string> ScriptedConsole::screens() const {
  std::vector<std::string> result(1);
  for (char c : transcript_) {
    if (c == '\f') {
      result.emplace_back();
    } else {
      result.back() += c;
    }
  }
  return result;
}

int ScriptedConsole::next_key() {
  output_at_key.push_back(transcript_.size());
  if (keys_.empty()) return kEndOfInput;
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

int ScriptedConsole::key_within(int milliseconds) {
  sleeps.push_back(milliseconds);
  ++timed_wait_ticks;
  return kNoKey;
}

std::string expected_timed_wait(bool chinese) {
  std::string text;
  for (int left = 5; left >= 0; --left) {
    if (left != 5) text += '\r';
    text += chinese
                ? "等待 " + std::to_string(left) + " 秒，按任意键继续 ..."
                : "Waiting for " + std::to_string(left) + " seconds, press a key to continue ...";
  }
  return text + "\n";
}

}  // namespace ravelin::testing
