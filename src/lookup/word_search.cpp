/*
 * Runs the word search screen as a loop: each pass clears the screen, prompts, reads one word,
 * then leaves, shows help, switches tone mode or looks the word up and lists what was found. The
 * lookup path depends on the typed command and on `search.with_tones`. The data folders are
 * `search.data_folders` when set, else the standard ones. `search` is shared with the caller, so
 * the tone mode lasts from one visit to the next. Each listing ends with a separator, an optional
 * administrator count and a key wait before the loop starts over.
 */
#include "lookup/word_search.h"

#include <climits>

#include "lookup/character_lookup.h"
#include "lookup/help.h"
#include "platform/terminal_text.h"

namespace ravelin {
namespace {

namespace text = word_search_text;

// The input prompt is written without a line end, so the typed word follows it on the same line;
// `write_line(" ", 2)` puts a space after the data name, then two line ends.
void write_prompt(Console& console, const Session& session) {
  console.write_line(in_language(text::kAskPinyin, session));
  console.write(in_language(text::kDataSource, session));
  console.write(kCharacterDataName);
  console.write_line(" ", 2);
  console.write_line(in_language(text::kTip, session), 2);
  console.write(in_language(text::kInputPrompt, session));
}

// Said after the not-found notice when the data file opened nowhere, so that a missing file
// does not pass for a key that is not in the dictionary.
void write_missing_file(Console& console, const Session& session, const LookupOutcome& outcome) {
  console.write_line("");
  console.write(in_language(text::kMissingFile, session));
  console.write(outcome.file_name);
  console.write(in_language(text::kLookedIn, session));
  for (std::size_t i = 0; i < outcome.folders_tried.size(); ++i) {
    if (i > 0) console.write(in_language(text::kFolderSeparator, session));
    console.write(outcome.folders_tried[i]);
  }
  console.write(in_language(text::kLookedInEnd, session));
}

// The missing-file detail is added only when the outcome says the data file was never opened.
void write_not_found(Console& console, const Session& session, const LookupOutcome& outcome) {
  console.write_line(in_language(text::kNotFound, session), 2);
  console.write(in_language(text::kSendMail, session));
  console.write(in_language(text::kContactAddress, session));
  if (!outcome.file_opened) write_missing_file(console, session, outcome);
}

void write_admin_line(Console& console, const Session& session, std::size_t listed) {
  console.write_line("");
  console.write(in_language(text::kAdminBefore, session));
  // The count is capped for display: any `listed` above INT_MAX is printed as INT_MAX.
  console.write_number(listed > INT_MAX ? INT_MAX : static_cast<long long>(listed));
  console.write_line(in_language(text::kAdminAfter, session));
}

// Flips the mode kept in `search`, states the new mode, then waits for a key and clears, so the
// notice is read before the loop redraws the prompt.
void switch_tone_mode(Console& console, const Session& session, WordSearchState& search) {
  search.with_tones = !search.with_tones;
  console.write_line(in_language(search.with_tones ? text::kToneOn : text::kToneOff, session), 2);
  console.wait_key();
  console.clear_screen();
}

// Each command is accepted with or without its slash; the match is exact, so "Back" or " back" is
// looked up as pinyin instead.
bool is_one_of(const std::string& word, std::string_view slash_form, std::string_view bare_form) {
  return word == slash_form || word == bare_form;
}

}  // namespace

void word_search_mode(Console& console, const Session& session, WordSearchState& search,
                      bool administrator) {
  for (;;) {
    console.clear_screen();
    write_prompt(console, session);
    const std::string word = console.read_word();
    console.clear_screen();
    // Leaving is checked before anything about the word is written, so "back" leaves no result
    // screen.
    if (is_one_of(word, "back", "return")) return;
    if (is_one_of(word, "/help", "help")) {
      console.clear_screen();
      word_search_help(console, session);
      continue;
    }

    // The screen was just cleared, so the prompt is written again and the typed word echoed under
    // it.
    write_prompt(console, session);
    // The word as typed, its control characters shown rather than obeyed on a terminal.
    console.write_line(console.writes_to_terminal() ? printable_on_terminal(word) : word, 2);
    console.write_line(in_language(text::kResultHeader, session), 2);
    // The tone switch is checked only after the echo and result header, so those appear above the
    // mode notice.
    if (is_one_of(word, "/tone", "tone")) {
      switch_tone_mode(console, session, search);
      continue;
    }
    const DataFolders folders = search.data_folders.value_or(DataFolders::standard());
    CharacterListing listing;
    // "all" always goes through the toneless lookup with the fixed all-characters key, whatever
    // the tone mode.
    if (is_one_of(word, "/all", "all")) {
      listing = look_up_toneless(console, folders, kAllCharactersKey, true);
    } else if (search.with_tones) {
      listing = look_up_toned(console, folders, word);
    } else {
      listing = look_up_toneless(console, folders, word, false);
    }

    // The separator, the administrator count and the key wait follow whether or not anything was
    // found.
    if (!listing.found) write_not_found(console, session, listing.outcome);
    console.write_line("");
    console.write_line(in_language(text::kSeparator, session));
    if (administrator) write_admin_line(console, session, listing.count);
    console.write_line("");
    console.wait_key();
    console.write_line("");
  }
}

}  // namespace ravelin
