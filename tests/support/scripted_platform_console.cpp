/*
 * Replays a fixed list of keys to the code under test and records everything written, splitting
 * the transcript into screens at each form feed. Timed waits never receive a key: they only log
 * the delay and report none.
 */
#include "support/scripted_platform_console.h"

namespace ravelin::testing {

ScriptedPlatformConsole::ScriptedPlatformConsole(const std::string& keys, std::string input)
    : Console(std::make_unique<StringSource>(std::move(input))) {
  for (const char key : keys) keys_.push_back(static_cast<unsigned char>(key));
}

std::vector<std::string> ScriptedPlatformConsole::screens() const {
  // The list starts with one screen, so text written before the first clear forms screens()[0],
  // which is empty when the output opens with a clear.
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

int ScriptedPlatformConsole::next_key() {
  output_at_key.push_back(transcript_.size());
  if (keys_.empty()) return kEndOfInput;
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

int ScriptedPlatformConsole::key_within(int milliseconds) {
  sleeps.push_back(milliseconds);
  ++timed_wait_ticks;
  return kNoKey;
}

}  // namespace ravelin::testing
