/*
 * Runs the language dialog on plain strings and integer language numbers, looking texts up through
 * in_display_language. It repeats clear, draw and read a choice key until a choice is confirmed.
 * An unknown key redraws at once; a known key shows that choice's confirmation and waits for one
 * more key.
 */
#include "settings/language_mode.h"

#include <algorithm>

namespace ravelin {
namespace {

void draw_dialog(Console& console) {
  console.write_line(in_display_language(language_mode_text::kTitle));
  console.write_line(in_display_language(language_mode_text::kRule));
  for (const Text& option : language_mode_text::kOptions) {
    console.write_line(in_display_language(option), 2);
  }
}

const LanguageChoice* choice_of(int key) {
  const auto& choices = language_mode_text::kChoices;
  const auto* found =
      std::find_if(choices.begin(), choices.end(),
                   [key](const LanguageChoice& choice) { return choice.key == key; });
  return found == choices.end() ? nullptr : found;
}

}  // namespace

Language languagemode(Console& console) {
  for (;;) {
    console.clear_screen();
    draw_dialog(console);
    // A key matching no entry of kChoices, such as 'B', is ignored and the dialog is drawn again.
    const LanguageChoice* choice = choice_of(console.read_key());
    if (choice == nullptr) continue;
    // The confirmation goes under the dialog; a rejection clears it away with the rest.
    console.write_line(in_display_language(choice->confirmation), choice->confirmation_line_ends);
    const std::string_view note = in_display_language(choice->note);
    // Of the three choices only 'c' has a non-empty note, so only it prints a line under its
    // confirmation.
    if (!note.empty()) console.write_line(note);
    const int answer = console.read_key();
    // For example, 'b' then Enter returns 0, while 'b' then 'n' clears the screen and asks again.
    if (answer != 'N' && answer != 'n') return choice->language;
  }
}

}  // namespace ravelin
