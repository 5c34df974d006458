#pragma once

#include <string>
#include <vector>

#include "learning/card_text.h"
#include "learning/saved_words.h"

// `ravelin --export-anki`: the saved words as a text that Anki imports as it is. Its header
// lines tell Anki the separator, that the fields are HTML, their names and a tag for every note;
// then one note a line: simplified, traditional, pinyin with tone marks, the definitions (a sense
// a line) and the HSK level.
namespace ravelin::learning {

std::string anki_notes(const std::vector<SavedWord>& words, const LevelName& level_name);

// Text made safe for an HTML field of a tab-separated line: &, <, > and " as entities, and tabs
// and line ends (which would split the note) as blanks.
std::string html_field(std::string_view text);

}  // namespace ravelin::learning
