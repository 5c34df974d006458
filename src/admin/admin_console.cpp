#include "admin/admin_console.h"

#include <algorithm>
#include <array>

#include "core/menu_keys.h"

namespace ravelin {
namespace {

enum class Command { leave, chinese, english, unlock_keys, shell, invalid };

struct CommandLine {
  std::string_view line;
  Command command;
};

// Compared whole with the folded line; blanks count.
constexpr std::array<CommandLine, 21> kCommands{{
    {"return", Command::leave},
    {"back", Command::leave},
    {"/return", Command::leave},
    {"/back", Command::leave},
    {"chinese", Command::chinese},
    {"/set lang cn", Command::chinese},
    {"/language cn", Command::chinese},
    {"language chinese", Command::chinese},
    {"english", Command::english},
    {"/set lang en", Command::english},
    {"/language en", Command::english},
    {"language english", Command::english},
    {"geng_gai_an_jian", Command::unlock_keys},
    {"/set ui", Command::unlock_keys},
    {"/setui", Command::unlock_keys},
    {"ui", Command::unlock_keys},
    {"/ui", Command::unlock_keys},
    {"cmd", Command::shell},
    {"/cmd", Command::shell},
    {"start cmd", Command::shell},
    {"/start cmd", Command::shell},
}};

Command parse(std::string line) {
  std::transform(line.begin(), line.end(), line.begin(), [](char byte) {
    return static_cast<char>(fold_menu_key(static_cast<unsigned char>(byte)));
  });
  const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                  [&](const CommandLine& entry) { return entry.line == line; });
  return found == kCommands.end() ? Command::invalid : found->command;
}

// A console line in the console's own language.
std::string_view in_console_language(const Text& text, const MainLoopState& state) {
  return in_language(text, console_language(state.console_lang));
}

void write_header(Console& console, const MainLoopState& state) {
  using namespace admin_console_text;
  console.write_line(in_console_language(kHeader, state));
  console.write(in_console_language(kCountStart, state));
  console.write_number(state.valid_command_count);
  console.write_line(in_console_language(kCountEnd, state), 3);
}

// A message that must be read, then a fresh screen for the next command.
void acknowledge(Console& console, const MainLoopState& state, const Text& message) {
  console.write_line(in_console_language(message, state));
  console.wait_key();
  console.clear_screen();
}

// Asks again after every shell and every other key, until 'f' or 'F'.
void shell_dialog(Console& console) {
  console.clear_screen();
  for (;;) {
    console.write_line(in_display_language(admin_console_text::kShellQuestion), 2);
    console.write_line(in_display_language(admin_console_text::kShellChoices), 2);
    const int key = console.read_key();
    if (key == 'f' || key == 'F') return;
    if (key == 't' || key == 'T') {
      console.clear_screen();
      console.run_shell();
    }
  }
}

void command_loop(Console& console, MainLoopState& state) {
  for (;;) {
    write_header(console, state);
    switch (parse(console.read_line())) {
      case Command::leave:
        return;
      case Command::chinese:
        state.console_lang = kConsoleChinese;
        break;
      case Command::english:
        state.console_lang = kConsoleEnglish;
        break;
      case Command::unlock_keys:
        state.ui_key_enabled = true;
        break;
      case Command::shell:
        // Counted however often the shell ran; the header follows below the question.
        shell_dialog(console);
        ++state.valid_command_count;
        continue;
      case Command::invalid:
        acknowledge(console, state, admin_console_text::kInvalid);
        continue;
    }
    acknowledge(console, state, admin_console_text::kExecuted);
    ++state.valid_command_count;
  }
}

}  // namespace

Language console_language(const std::string& console_lang) {
  return console_lang == kConsoleEnglish ? Language::english : Language::simplified;
}

void admin_console(Console& console, MainLoopState& state) {
  console.clear_screen();
  console.write_line(in_console_language(admin_console_text::kWelcome, state), 2);
  console.wait_key();
  console.clear_screen();
  if (!state.admin_mode) {
    console.write_line(in_display_language(admin_console_text::kRefusal), 2);
    console.wait_key();
    console.clear_screen();
    return;
  }
  state.valid_command_count = 0;
  command_loop(console, state);
}

}  // namespace ravelin
