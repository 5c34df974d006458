#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/console.h"

namespace ravelin {
// Languages by their names in test messages.
void PrintTo(Language language, std::ostream* os);
}  // namespace ravelin

namespace ravelin::testing {

// A console driven by a script: key presses from a queue, typed input from a string, output
// captured with "\f" where the screen was cleared, and pauses recorded instead of slept.
// The user it plays never presses a key during a timed wait. When the keys or the input run
// out, the next read ends the input as a real pipe would.
class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(const std::string& keys = {}, std::string input = {});

  // The pause and the timed wait speak the session's language from now on, as they follow the
  // menu's session in the program. Until then they speak Simplified Chinese.
  void follow(const Session& session);

  // One more key after those queued: a byte, or kSequenceKey.
  void queue_key(int key) { keys_.push_back(key); }

  const std::string& transcript() const { return transcript_; }
  // The transcript cut at the clears: what each cleared screen showed.
  std::vector<std::string> screens() const;

  std::vector<int> sleeps;  // every sleep_ms, in the milliseconds asked for
  int timed_wait_ticks = 0;
  int shells = 0;
  std::vector<std::string> urls;
  // How much of the transcript was out when each key was read.
  std::vector<std::size_t> output_at_key;
  // Plays a console on a terminal, where data must not carry control characters.
  bool on_terminal = false;
  bool writes_to_terminal() const override { return on_terminal; }

 protected:
  void emit(std::string_view utf8) override { transcript_ += utf8; }
  void emit_clear() override { transcript_ += '\f'; }
  int next_key() override;
  void pause(int milliseconds) override { sleeps.push_back(milliseconds); }
  int key_within(int milliseconds) override;
  void shell() override { ++shells; }
  void browse(const std::string& url) override { urls.push_back(url); }

 private:
  std::deque<int> keys_;
  std::string transcript_;
};

// Runs `screen`; true if it returned, false if it ran out of script first.
template <typename Screen>
bool run_script(Screen&& screen) {
  try {
    screen();
    return true;
  } catch (const EndOfInput&) {
    return false;
  }
}

// The whole timed wait as the console writes it when nobody presses a key.
std::string expected_timed_wait(bool chinese);

}  // namespace ravelin::testing
