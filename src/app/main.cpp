#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "app/main_menu.h"
#include "app/state.h"
#include "app/text.h"
#include "platform/terminal.h"
#include "platform/terminal_console.h"

int main() {
  using namespace ravelin;
  terminal::install_restore_handlers();
  TerminalConsole console(TerminalConsole::options_from_environment());
  console.set_chinese_prompts(console_prompts_in_chinese);

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  MainLoopState state;
  try {
    main_menu_loop(console, state);
    // The last menu stays on the screen; on a terminal the shell's prompt then starts a line
    // of its own instead of trailing the menu's.
    if (terminal::is_terminal(STDOUT_FILENO)) console.write("\n");
  } catch (const EndOfInput&) {
    // Input ran dry: leave the cursor on a fresh line and end as normally as the exit key.
    console.write("\n");
  }
  console.flush();
  return 0;
}
