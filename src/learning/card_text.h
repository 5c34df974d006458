#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "learning/saved_words.h"

// How a saved word reads: its forms, readings and meaning, shared by the review, the listing and
// the export.
namespace ravelin::learning {

// A word's HSK level as shown ("1" to "6", "7-9"), or empty when it has none.
using LevelName = std::function<std::string(std::string_view simplified)>;

// "中国 (中國)": the simplified form and the traditional ones that differ.
std::string headword(const SavedWord& word);

// Readings with tone marks as marked_reading makes them, each syllable worked out once: a list
// of words meets the same few hundred syllables again and again.
class ToneMarks {
 public:
  std::string marked(std::string_view numbered);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> syllables_;
};

// The entries' readings with tone marks, each once: "hǎo / hào".
std::string marked_readings(const SavedWord& word);
std::string marked_readings(const SavedWord& word, ToneMarks& marks);

// Each entry's senses joined by "; ", with its reading before them when the readings differ.
std::vector<std::string> meaning_lines(const SavedWord& word);

}  // namespace ravelin::learning
