#include "app/main_menu.h"

#include <array>
#include <optional>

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

// One row of the main menu. A row with an entry is drawn with its label and selected by that
// entry's key, which the rebinding may change; a hidden row is selected by a fixed key and
// never drawn.
struct MainMenuRow {
  std::optional<MenuEntry> entry = std::nullopt;
  unsigned char hidden_key = 0;
  // The screen; none for the exit.
  MenuScreen MenuScreens::*screen = nullptr;
  bool needs_unlocking = false;  // only once the administrator console has unlocked it
  bool clears_before = false;
  bool clears_after = false;
  bool forgives_next_stray_key = false;
  // The key goes on to the rows that do not pass it on, with the keys as they are then.
  bool passes_key_on = false;
};

// The menu, in the order it is drawn. A key first runs every row that passes it on, in this
// order; then the first of the other rows that it selects.
const std::array<MainMenuRow, 10> kMainMenu{{
    {.entry = MenuEntry::word_search,
     .screen = &MenuScreens::word_search,
     .forgives_next_stray_key = true},
    {.entry = MenuEntry::accessories,
     .screen = &MenuScreens::accessories,
     .clears_after = true,
     .forgives_next_stray_key = true},
    {.entry = MenuEntry::update_log, .screen = &MenuScreens::update_log},
    {.entry = MenuEntry::credits, .screen = &MenuScreens::credits, .clears_after = true},
    {.hidden_key = '|',
     .screen = &MenuScreens::login,
     .clears_after = true,
     .forgives_next_stray_key = true},
    {.entry = MenuEntry::exit},
    {.entry = MenuEntry::key_rebinding,
     .screen = &MenuScreens::key_rebinding,
     .needs_unlocking = true,
     .clears_before = true,
     .clears_after = true,
     .forgives_next_stray_key = true,
     .passes_key_on = true},
    {.entry = MenuEntry::settings, .screen = &MenuScreens::settings, .clears_after = true},
    {.entry = MenuEntry::help,
     .screen = &MenuScreens::help,
     .clears_before = true,
     .forgives_next_stray_key = true,
     .passes_key_on = true},
    {.hidden_key = 't', .screen = &MenuScreens::admin_console, .clears_after = true},
}};

bool offered(const MainMenuRow& row, const MainMenuState& state) {
  return !row.needs_unlocking || state.admin.key_rebinding_unlocked;
}

bool selects(const MainMenuRow& row, const MainMenuState& state, int key) {
  if (!offered(row, state)) return false;
  return row.entry ? state.session.keys.selects(*row.entry, key) : key == row.hidden_key;
}

void run_row(Console& console, MainMenuState& state, const MenuScreens& screens,
             const MainMenuRow& row) {
  if (row.clears_before) console.clear_screen();
  (screens.*row.screen)(console, state);
  if (row.clears_after) console.clear_screen();
  if (row.forgives_next_stray_key) state.forgive_next_stray_key = true;
}

void write_entry(Console& console, const MainMenuState& state, MenuEntry entry) {
  const unsigned char key = state.session.keys.key(entry);
  console.write("  ");
  console.write(std::string_view(reinterpret_cast<const char*>(&key), 1));
  console.write_line(in_language(entry_label(entry), state.session));
}

}  // namespace

MenuScreens program_screens() {
  return {
      [](Console& console, MainMenuState& state) {
        word_search_mode(console, state.session, state.word_search, state.admin.logged_in);
      },
      [](Console& console, MainMenuState& state) { accessories_menu(console, state.session); },
      [](Console& console, MainMenuState& state) { update_log(console, state.session); },
      [](Console& console, MainMenuState& state) { credits(console, state.session); },
      [](Console& console, MainMenuState& state) {
        admin_login(console, state.session, state.admin);
      },
      [](Console& console, MainMenuState& state) { settings_menu(console, state.session); },
      [](Console& console, MainMenuState& state) {
        admin_console(console, state.session, state.admin);
      },
      [](Console& console, MainMenuState& state) { rebind_menu_keys(console, state.session); },
      [](Console& console, MainMenuState& state) { word_search_help(console, state.session); },
  };
}

void draw_main_menu(Console& console, const MainMenuState& state) {
  console.write_line(in_language(main_menu_text::kHeader, state.session), 2);
  console.write_line(in_language(main_menu_text::kSelection, state.session), 2);
  for (const MainMenuRow& row : kMainMenu) {
    if (row.entry && offered(row, state)) write_entry(console, state, *row.entry);
  }
  console.write_line("");
  console.write(in_language(main_menu_text::kVersionLabel, state.session));
  console.write_line(program_version());
  console.write(in_language(main_menu_text::kPrompt, state.session));
}

void main_menu_loop(Console& console, MainMenuState& state, const MenuScreens& screens) {
  for (;;) {
    draw_main_menu(console, state);
    const int key = fold_menu_key(console.read_key());

    for (const MainMenuRow& row : kMainMenu) {
      if (row.passes_key_on && selects(row, state, key)) run_row(console, state, screens, row);
    }
    const MainMenuRow* chosen = nullptr;
    for (const MainMenuRow& row : kMainMenu) {
      if (!row.passes_key_on && selects(row, state, key)) {
        chosen = &row;
        break;
      }
    }
    if (chosen != nullptr) {
      if (chosen->screen == nullptr) return;
      run_row(console, state, screens, *chosen);
      continue;
    }
    // One unmatched key after a screen that forgives it is passed over silently.
    if (state.forgive_next_stray_key) {
      state.forgive_next_stray_key = false;
      console.clear_screen();
      continue;
    }
    invalid_key_penalty(console, state);
  }
}

}  // namespace ravelin
