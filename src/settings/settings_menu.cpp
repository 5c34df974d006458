#include "settings/settings_menu.h"

#include "core/menu_keys.h"
#include "info/terms_of_service.h"
#include "settings/language_mode.h"

namespace ravelin {
namespace {

void draw_settings_menu(Console& console) {
  console.write_line(in_display_language(settings_menu_text::kTitle));
  console.write_line(in_display_language(settings_menu_text::kRule));
  for (const Text& entry : settings_menu_text::kEntries) {
    console.write_line(in_display_language(entry), 2);
  }
}

// Whether the browser opened the page is not known here; the message and the pause follow
// in any case.
void visit_website(Console& console) {
  console.write_line(in_display_language(settings_menu_text::kVisiting));
  console.open_url(std::string(in_display_language(settings_menu_text::kWebsite)));
  console.wait_key();
}

}  // namespace

void settings_menu(Console& console) {
  for (;;) {
    console.clear_screen();
    draw_settings_menu(console);
    switch (fold_menu_key(console.read_key())) {
      case 'a':
        Terms_of_Service(console);
        break;
      case 'b':
        // Even the language already in force ends the menu, so the main menu shows next.
        lan = languagemode(console);
        return;
      case 'c':
        visit_website(console);
        break;
      case 'e':
        return;
      default:
        break;
    }
    console.clear_screen();
  }
}

}  // namespace ravelin
