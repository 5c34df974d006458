#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "cli/command_line.h"
#include "core/console_prompts.h"
#include "platform/program_code.h"
#include "platform/terminal.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
  using namespace ravelin;
  map_program_code();
  // With arguments Ravelin answers them and ends; without, it is the interactive dictionary.
  if (argc > 1) return run_command_line(std::vector<std::string>(argv + 1, argv + argc));

  terminal::install_restore_handlers();
  TerminalConsole console(TerminalConsole::options_from_environment());
  MainMenuState state;
  // The pause and the timed wait speak the display language as it changes.
  console.set_prompts([&state] { return console_prompts(state.session.language); });

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  try {
    main_menu_loop(console, state);
    // The last menu stays on the screen; on a terminal the shell's prompt then starts a line
    // of its own instead of trailing the menu's.
    if (console.writes_to_terminal()) console.write("\n");
  } catch (const EndOfInput&) {
    // Input ran dry: leave the cursor on a fresh line and end as normally as the exit key.
    console.write("\n");
  }
  try {
    console.flush();
  } catch (const EndOfInput&) {
    // The output failed; the failure says so below.
  }
  // Output that could not be written or input that could not be read is no normal end.
  const std::string failure = console.failure();
  if (!failure.empty()) {
    std::fprintf(stderr, "ravelin: %s\n", failure.c_str());
    return 2;
  }
  return 0;
}
