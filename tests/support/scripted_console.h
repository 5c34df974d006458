#pragma once

#include <iosfwd>
#include <string>

#include "core/session.h"
#include "support/scripted_platform_console.h"

namespace ravelin {
// Languages by their names in test messages.
void PrintTo(Language language, std::ostream* os);
}  // namespace ravelin

namespace ravelin::testing {

// The scripted console as the screens meet it: its pauses and timed waits carry the program's
// own prompts, as the terminal console's do from start-up.
class ScriptedConsole : public ScriptedPlatformConsole {
 public:
  explicit ScriptedConsole(const std::string& keys = {}, std::string input = {});

  // The pause and the timed wait speak the session's language from now on, as they follow the
  // menu's session in the program. Until then they speak Simplified Chinese.
  void follow(const Session& session);
};

// The whole timed wait as the console writes it when nobody presses a key.
std::string expected_timed_wait(bool chinese);

}  // namespace ravelin::testing
