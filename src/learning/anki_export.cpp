/*
 * Turns saved words into the text of an Anki import: a header declaring tab separation, HTML
 * fields, five columns and a tag, then one line per word. Every field goes through html_field, so
 * markup characters are escaped, and tabs and line breaks become spaces. Without that they would
 * split columns or notes.
 */
#include "learning/anki_export.h"

#include <algorithm>

#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_entry.h"

namespace ravelin::learning {
namespace {

// Distinct traditional forms in first-seen order; for example, entries with forms A, B, A give "A
// / B".
std::string traditional_forms(const SavedWord& word) {
  std::vector<std::string> forms;
  for (const SavedEntry& entry : word.entries) {
    if (std::find(forms.begin(), forms.end(), entry.traditional) == forms.end()) {
      forms.push_back(entry.traditional);
    }
  }
  std::string field;
  for (const std::string& form : forms) field += (field.empty() ? "" : " / ") + form;
  return field;
}

// A sense a line; where the entries are read differently, each entry's first sense starts with
// its reading.
std::string definitions_field(const SavedWord& word) {
  // Each reading is compared with the first entry's reading, so a single entry or identical
  // readings never get a prefix.
  const bool readings_differ = std::any_of(
      word.entries.begin(), word.entries.end(),
      [&word](const SavedEntry& entry) { return entry.pinyin != word.entries.front().pinyin; });
  std::string field;
  for (const SavedEntry& entry : word.entries) {
    bool first = true;
    for (std::string_view sense : split_definitions(entry.definitions)) {
      if (!field.empty()) field += "<br>";
      // Only the first sense of each entry carries the reading; the ": " after it is added outside
      // the escaping.
      if (first && readings_differ) field += html_field(marked_reading(entry.pinyin)) + ": ";
      field += html_field(sense);
      first = false;
    }
  }
  return field;
}

}  // namespace

std::string html_field(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (const char byte : text) {
    switch (byte) {
      case '&':
        field += "&amp;";
        break;
      case '<':
        field += "&lt;";
        break;
      case '>':
        field += "&gt;";
        break;
      case '"':
        field += "&quot;";
        break;
      case '\t':
      case '\n':
      case '\r':
        field += ' ';
        break;
      default:
        field += byte;
    }
  }
  return field;
}

// Each word's HSK column comes from level_of with the given level name.
std::string anki_notes(const std::vector<SavedWord>& words, const LevelName& level_name) {
  std::string text =
      "#separator:tab\n"
      "#html:true\n"
      "#columns:Simplified\tTraditional\tPinyin\tDefinitions\tHSK\n"
      "#tags:ravelin\n";
  for (const SavedWord& word : words) {
    text += html_field(word.simplified) + '\t' + html_field(traditional_forms(word)) + '\t' +
            html_field(marked_readings(word)) + '\t' + definitions_field(word) + '\t' +
            html_field(level_of(word, level_name)) + '\n';
  }
  return text;
}

}  // namespace ravelin::learning
