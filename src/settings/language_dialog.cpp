/*
 * Runs the language dialog as a loop. It draws the dialog, reads a choice key, shows that choice's
 * confirmation and reads one more key. Only an unknown key or a rejection goes round again. Texts
 * are looked up in the session's language, and the session itself is only read.
 */
#include "settings/language_dialog.h"

#include <algorithm>

namespace ravelin {
namespace {

void draw_dialog(Console& console, const Session& session) {
  console.write_line(in_language(language_dialog_text::kTitle, session));
  console.write_line(in_language(language_dialog_text::kRule, session));
  for (const Text& option : language_dialog_text::kOptions) {
    console.write_line(in_language(option, session), 2);
  }
}

const LanguageChoice* choice_of(int key) {
  const auto& choices = language_dialog_text::kChoices;
  const auto* found =
      std::find_if(choices.begin(), choices.end(),
                   [key](const LanguageChoice& choice) { return choice.key == key; });
  return found == choices.end() ? nullptr : found;
}

}  // namespace

Language choose_language(Console& console, const Session& session) {
  for (;;) {
    console.clear_screen();
    draw_dialog(console, session);
    // A key that matches no choice, upper-case 'A' included, just redraws the dialog with no
    // message.
    const LanguageChoice* choice = choice_of(console.read_key());
    if (choice == nullptr) continue;
    // The confirmation goes under the dialog; a rejection clears it away with the rest.
    console.write_line(in_language(choice->confirmation, session), choice->confirmation_line_ends);
    const std::string_view note = in_language(choice->note, session);
    if (!note.empty()) console.write_line(note);
    const int answer = console.read_key();
    // Only 'N' or 'n' loops back to a cleared dialog; any other key, Enter included, returns the
    // choice's language.
    if (answer != 'N' && answer != 'n') return choice->language;
  }
}

}  // namespace ravelin
