#include "learning/card_text.h"

#include <algorithm>

#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_entry.h"

namespace ravelin::learning {
namespace {

void add_once(std::vector<std::string>& items, std::string item) {
  if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(std::move(item));
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text;
}

}  // namespace

std::string headword(const SavedWord& word) {
  if (word.entries.size() == 1) {
    const std::string& traditional = word.entries.front().traditional;
    return traditional == word.simplified ? word.simplified
                                          : word.simplified + " (" + traditional + ")";
  }
  std::vector<std::string> traditional;
  for (const SavedEntry& entry : word.entries) {
    if (entry.traditional != word.simplified) add_once(traditional, entry.traditional);
  }
  if (traditional.empty()) return word.simplified;
  return word.simplified + " (" + joined(traditional, " / ") + ")";
}

std::string ToneMarks::marked(std::string_view numbered) {
  std::string text;
  text.reserve(numbered.size() + numbered.size() / 2);
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(numbered.find(' ', start), numbered.size());
    const std::string_view syllable = numbered.substr(start, end - start);
    auto known = syllables_.find(syllable);
    if (known == syllables_.end()) {
      known = syllables_.emplace(syllable, marked_reading(syllable)).first;
    }
    text += known->second;
    if (end == numbered.size()) return text;
    text += ' ';
    start = end + 1;
  }
}

std::string marked_readings(const SavedWord& word, ToneMarks& marks) {
  if (word.entries.size() == 1) return marks.marked(word.entries.front().pinyin);
  std::vector<std::string> readings;
  for (const SavedEntry& entry : word.entries) add_once(readings, marks.marked(entry.pinyin));
  return joined(readings, " / ");
}

std::string marked_readings(const SavedWord& word) {
  std::vector<std::string> readings;
  for (const SavedEntry& entry : word.entries) add_once(readings, marked_reading(entry.pinyin));
  return joined(readings, " / ");
}

std::vector<std::string> meaning_lines(const SavedWord& word) {
  std::vector<std::string> readings;
  for (const SavedEntry& entry : word.entries) add_once(readings, entry.pinyin);
  std::vector<std::string> lines;
  for (const SavedEntry& entry : word.entries) {
    std::vector<std::string> senses;
    for (std::string_view sense : split_definitions(entry.definitions)) {
      senses.emplace_back(sense);
    }
    std::string line = readings.size() > 1 ? marked_reading(entry.pinyin) + "  " : "";
    lines.push_back(line + joined(senses, "; "));
  }
  return lines;
}

}  // namespace ravelin::learning
