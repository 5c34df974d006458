#include "app/main_menu.h"

#include "accessories/accessories_menu.h"
#include "admin/admin_console.h"
#include "admin/key_rebinding.h"
#include "admin/login.h"
#include "app/penalty.h"
#include "info/credits.h"
#include "info/update_log.h"
#include "lookup/help.h"
#include "lookup/word_search.h"
#include "settings/settings_menu.h"

namespace ravelin {
namespace {

constexpr unsigned char kLoginKey = '|';
constexpr unsigned char kConsoleKey = 't';

void write_entry(Console& console, int number) {
  console.write("  ");
  console.write(std::string_view(reinterpret_cast<const char*>(&binding(number)), 1));
  console.write_line(in_display_language(main_menu_text::kEntryLabels.at(number - 1)));
}

enum class Selection { screen_ran, exit, none };

// The entries of the last test of a pass, which are exclusive: the first match runs its screen.
Selection run_selected_screen(Console& console, MainLoopState& state, const MenuScreens& screens,
                              int key) {
  if (key == key_of(UI1)) {
    screens.word_search(console, state);  // it has just cleared the screen
    state.menu_handled = 1;
  } else if (key == key_of(UI2)) {
    screens.accessories(console, state);
    state.menu_handled = 1;
    console.clear_screen();
  } else if (key == key_of(UI3)) {
    screens.update_log(console);  // ends with its own wait and clear
  } else if (key == key_of(UI4)) {
    screens.credits(console);
    console.clear_screen();
  } else if (key == kLoginKey) {
    screens.login(console, state);
    state.menu_handled = 1;
    console.clear_screen();
  } else if (key == key_of(UI5)) {
    return Selection::exit;
  } else if (key == key_of(UI7)) {
    screens.settings(console);
    console.clear_screen();
  } else if (key == kConsoleKey) {
    screens.admin_console(console, state);
    console.clear_screen();
  } else {
    return Selection::none;
  }
  return Selection::screen_ran;
}

}  // namespace

MenuScreens program_screens() {
  return {word_search_mode, accessories_menu, update_log,          credits, admin_login,
          settings_menu,    admin_console,    geng_gai_an_jian_zu, help};
}

void draw_main_menu(Console& console, const MainLoopState& state) {
  console.write_line(in_display_language(main_menu_text::kHeader), 2);
  console.write_line(in_display_language(main_menu_text::kSelection), 2);
  for (int number = 1; number <= 5; ++number) write_entry(console, number);
  if (state.ui_key_enabled) write_entry(console, 6);
  write_entry(console, 7);
  write_entry(console, 8);
  console.write_line("");
  console.write(in_display_language(main_menu_text::kVersionLabel));
  console.write_line(version);
  console.write(in_display_language(main_menu_text::kPrompt));
}

void main_menu_loop(Console& console, MainLoopState& state, const MenuScreens& screens) {
  for (;;) {
    draw_main_menu(console, state);
    const int key = fold_menu_key(console.read_key());

    // The rebinding and the help do not end the pass: the same key is then tried against
    // the entries below, with the bindings as they are now.
    if (key == key_of(UI6) && state.ui_key_enabled) {
      console.clear_screen();
      screens.key_rebinding(console);
      console.clear_screen();
      state.menu_handled = 1;
    }
    if (key == key_of(UI8)) {
      console.clear_screen();
      screens.help(console);
      state.menu_handled = 1;
    }

    const Selection selection = run_selected_screen(console, state, screens, key);
    if (selection == Selection::exit) return;
    if (selection == Selection::screen_ran) continue;
    // One unmatched key after a screen that set the flag is forgiven silently.
    if (state.menu_handled != 0) {
      state.menu_handled = 0;
      console.clear_screen();
      continue;
    }
    invalid_key_penalty(console, state);
  }
}

}  // namespace ravelin
