#include "lookup/word_search.h"

#include "lookup/cc_cedict.h"
#include "lookup/help.h"
#include "platform/terminal_text.h"

namespace ravelin {
namespace {

namespace text = word_search_text;

void write_prompt(Console& console) {
  console.write_line(in_display_language(text::kAskPinyin));
  console.write(in_display_language(text::kDataSource));
  console.write(database);
  console.write_line(" ", 2);
  console.write_line(in_display_language(text::kTip), 2);
  console.write(in_display_language(text::kInputPrompt));
}

// Said after the not-found notice when the data file opened nowhere, so that a missing file
// does not pass for a key that is not in the dictionary.
void write_missing_file(Console& console, const LookupOutcome& outcome) {
  console.write_line("");
  console.write(in_display_language(text::kMissingFile));
  console.write(outcome.file_name);
  console.write(in_display_language(text::kLookedIn));
  for (std::size_t i = 0; i < outcome.folders_tried.size(); ++i) {
    if (i > 0) console.write(in_display_language(text::kFolderSeparator));
    console.write(outcome.folders_tried[i]);
  }
  console.write(in_display_language(text::kLookedInEnd));
}

void write_not_found(Console& console, const LookupOutcome& outcome) {
  console.write_line(in_display_language(text::kNotFound), 2);
  console.write(in_display_language(text::kSendMail));
  console.write(in_display_language(text::kContactAddress));
  if (!outcome.file_opened) write_missing_file(console, outcome);
}

void write_admin_line(Console& console) {
  console.write_line("");
  console.write(in_display_language(text::kAdminBefore));
  console.write_number(cnt);
  console.write_line(in_display_language(text::kAdminAfter));
}

LookupOutcome list_all_characters(Console& console) {
  allin = true;
  LookupOutcome outcome = cc_cedict(console, std::string(kAllCharactersKey));
  allin = false;
  return outcome;
}

void switch_tone_mode(Console& console) {
  tone_mode_nff = !tone_mode_nff;
  console.write_line(in_display_language(tone_mode_nff ? text::kToneOn : text::kToneOff), 2);
  console.wait_key();
  console.clear_screen();
}

bool is_one_of(const std::string& word, std::string_view slash_form, std::string_view bare_form) {
  return word == slash_form || word == bare_form;
}

}  // namespace

void word_search_mode(Console& console, MainLoopState& state) {
  for (;;) {
    console.clear_screen();
    write_prompt(console);
    state.query_word = console.read_word();
    const std::string& word = state.query_word;
    console.clear_screen();
    if (is_one_of(word, "back", "return")) {
      state.menu_handled = 1;
      return;
    }
    if (is_one_of(word, "/help", "help")) {
      console.clear_screen();
      help(console);
      continue;
    }

    write_prompt(console);
    // The word as typed, its control characters shown rather than obeyed on a terminal.
    console.write_line(console.writes_to_terminal() ? printable_on_terminal(word) : word, 2);
    console.write_line(in_display_language(text::kResultHeader), 2);
    LookupOutcome outcome;
    if (is_one_of(word, "/all", "all")) {
      outcome = list_all_characters(console);
    } else if (is_one_of(word, "/tone", "tone")) {
      switch_tone_mode(console);
      continue;
    } else {
      outcome = tone_mode_nff ? cc_cedict_tone(console, word) : cc_cedict(console, word);
    }

    if (!HavePinyin) write_not_found(console, outcome);
    console.write_line("");
    console.write_line(in_display_language(text::kSeparator));
    if (state.admin_mode) write_admin_line(console);
    console.write_line("");
    console.wait_key();
    console.write_line("");
  }
}

}  // namespace ravelin
