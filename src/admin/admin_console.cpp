/*
 * Runs the hidden administrator console: a welcome, a refusal for anyone not logged in, then a
 * loop that reads a line, folds it byte by byte with fold_menu_key and looks it up in a fixed
 * table of spellings. Language and unlock commands write into the caller's AdminState, so they
 * outlast the console, and are acknowledged and counted; the shell is counted without
 * acknowledgement, an unknown line is acknowledged but not counted, and a leave command returns at
 * once.
 */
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

// Taken by value, so the folding changes a copy of the read line.
Command parse(std::string line) {
  std::transform(line.begin(), line.end(), line.begin(), [](char byte) {
    // Passed as unsigned char so that bytes above 0x7F reach fold_menu_key as 128 to 255 rather
    // than as negative values.
    return static_cast<char>(fold_menu_key(static_cast<unsigned char>(byte)));
  });
  const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                  [&](const CommandLine& entry) { return entry.line == line; });
  return found == kCommands.end() ? Command::invalid : found->command;
}

void write_header(Console& console, const AdminState& admin) {
  using namespace admin_console_text;
  // The header follows the console's own language, not the session's display language.
  console.write_line(in_language(kHeader, admin.console_language));
  console.write(in_language(kCountStart, admin.console_language));
  console.write_number(admin.executed_commands);
  console.write_line(in_language(kCountEnd, admin.console_language), 3);
}

// A message that must be read, then a fresh screen for the next command.
void acknowledge(Console& console, const AdminState& admin, const Text& message) {
  console.write_line(in_language(message, admin.console_language));
  console.wait_key();
  console.clear_screen();
}

// Asks again after every shell and every other key, until 'f' or 'F'.
void shell_dialog(Console& console, const Session& session) {
  console.clear_screen();
  for (;;) {
    console.write_line(in_language(admin_console_text::kShellQuestion, session), 2);
    console.write_line(in_language(admin_console_text::kShellChoices, session), 2);
    const int key = console.read_key();
    // Only 'f' or 'F' leaves; after a 't' or 'T' shell returns, the question is asked again.
    if (key == 'f' || key == 'F') return;
    if (key == 't' || key == 'T') {
      console.clear_screen();
      console.run_shell();
    }
  }
}

void command_loop(Console& console, const Session& session, AdminState& admin) {
  for (;;) {
    write_header(console, admin);
    switch (parse(console.read_line())) {
      case Command::leave:
        return;
      case Command::chinese:
        // Only Simplified Chinese or English is ever assigned here, which is why the Traditional
        // column of these texts is never shown.
        admin.console_language = Language::simplified;
        break;
      case Command::english:
        admin.console_language = Language::english;
        break;
      case Command::unlock_keys:
        admin.key_rebinding_unlocked = true;
        break;
      case Command::shell:
        // Counted however often the shell ran; the header follows below the question.
        shell_dialog(console, session);
        ++admin.executed_commands;
        continue;
      case Command::invalid:
        acknowledge(console, admin, admin_console_text::kInvalid);
        continue;
    }
    acknowledge(console, admin, admin_console_text::kExecuted);
    ++admin.executed_commands;
  }
}

}  // namespace

void admin_console(Console& console, const Session& session, AdminState& admin) {
  console.clear_screen();
  // The welcome is shown to everyone, in the console language, before the login check; the refusal
  // below follows the session's language instead.
  console.write_line(in_language(admin_console_text::kWelcome, admin.console_language), 2);
  console.wait_key();
  console.clear_screen();
  if (!admin.logged_in) {
    console.write_line(in_language(admin_console_text::kRefusal, session), 2);
    console.wait_key();
    console.clear_screen();
    return;
  }
  // Reset only once the login check passes, so each visit counts its commands from zero.
  admin.executed_commands = 0;
  command_loop(console, session, admin);
}

}  // namespace ravelin
