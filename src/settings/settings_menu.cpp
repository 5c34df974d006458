#include "settings/settings_menu.h"

#include <algorithm>
#include <array>

#include "core/menu_keys.h"
#include "info/terms_of_service.h"
#include "settings/language_dialog.h"

namespace ravelin {
namespace {

// Whether the menu stays open once an entry has run.
enum class AfterEntry { stay, leave };

struct SettingsEntry {
  unsigned char key;
  const Text& label;
  AfterEntry (*run)(Console&, Session&);
};

// Whether the browser opened the page is not known here; the message and the pause follow
// in any case.
AfterEntry visit_website(Console& console, Session& session) {
  console.write_line(in_language(settings_menu_text::kVisiting, session));
  console.open_url(std::string(in_language(settings_menu_text::kWebsite, session)));
  console.wait_key();
  return AfterEntry::stay;
}

// The menu in the order it is drawn; the keys are the letters of the labels.
const std::array<SettingsEntry, 4> kSettingsEntries{{
    {'a', settings_menu_text::kTermsEntry,
     [](Console& console, Session& session) {
       terms_of_service(console, session);
       return AfterEntry::stay;
     }},
    // Even the language already in force ends the menu, so the main menu shows next.
    {'b', settings_menu_text::kLanguageEntry,
     [](Console& console, Session& session) {
       session.language = choose_language(console, session);
       return AfterEntry::leave;
     }},
    {'c', settings_menu_text::kWebsiteEntry, visit_website},
    {'e', settings_menu_text::kExitEntry,
     [](Console& /*console*/, Session& /*session*/) { return AfterEntry::leave; }},
}};

void draw_settings_menu(Console& console, const Session& session) {
  console.write_line(in_language(settings_menu_text::kTitle, session));
  console.write_line(in_language(settings_menu_text::kRule, session));
  for (const SettingsEntry& entry : kSettingsEntries) {
    console.write_line(in_language(entry.label, session), 2);
  }
}

}  // namespace

void settings_menu(Console& console, Session& session) {
  for (;;) {
    console.clear_screen();
    draw_settings_menu(console, session);
    const int key = fold_menu_key(console.read_key());
    const auto* entry =
        std::find_if(kSettingsEntries.begin(), kSettingsEntries.end(),
                     [key](const SettingsEntry& candidate) { return candidate.key == key; });
    if (entry != kSettingsEntries.end() && entry->run(console, session) == AfterEntry::leave) {
      return;
    }
    console.clear_screen();
  }
}

}  // namespace ravelin
