#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "learning/saved_words.h"

// How a saved word reads: its forms, readings and meaning, shared by the review, the listing and
// the export.
namespace ravelin::learning {

// A word's HSK level as shown ("1" to "6", "7-9"), or empty when it has none.
using LevelName = std::function<std::string(std::string_view simplified)>;
// The level a saved word was saved with, else the one `level_name` (which may be empty) gives.
std::string level_of(const SavedWord& word, const LevelName& level_name);

// "中国 (中國)": the simplified form and the traditional ones that differ.
std::string headword(const SavedWord& word);
// The same, added to the end of `text`.
void append_headword(std::string& text, const SavedWord& word);
// The same from the simplified form and the entries' traditional forms, a line each.
void append_headword(std::string& text, std::string_view simplified,
                     std::string_view traditional_lines);

// Readings with tone marks as marked_reading makes them, each syllable worked out once: a list
// of words meets the same few hundred syllables again and again.
class ToneMarks {
 public:
  std::string marked(std::string_view numbered);
  // The same, added to the end of `text`.
  void append(std::string& text, std::string_view numbered);
  // The entries' readings with tone marks, each once, added to the end of `text`: "hǎo / hào".
  void append_readings(std::string& text, const SavedWord& word);
  // The same from the entries' numbered readings, a line each.
  void append_readings(std::string& text, std::string_view pinyin_lines);

 private:
  void append_syllable(std::string& text, std::string_view syllable, std::uint64_t bytes);
  void grow();

  // Open addressing, at most seven eighths full, in two arrays so that a slot takes 12 bytes:
  // a list of words meets some 2,000 syllables, and every page of the table is one to fault
  // in. keys_ holds a syllable of one to seven bytes, its bytes and its length in one number
  // (0 for none); places_ where its marked form lies in marks_, the offset above 8 bits of
  // length.
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> places_;
  std::size_t count_ = 0;
  std::string marks_;
  // Where each reading of the word at hand starts and ends in the text being made.
  std::vector<std::pair<std::size_t, std::size_t>> readings_;
};

// The headword and readings as a listing of saved words shows them: "中国 (中國)  Zhōng guó".
std::string shown_in_listing(const SavedWord& word, ToneMarks& marks);
void append_shown_in_listing(std::string& text, std::string_view simplified,
                             std::string_view traditional_lines, std::string_view pinyin_lines,
                             ToneMarks& marks);

// The entries' readings with tone marks, each once: "hǎo / hào".
std::string marked_readings(const SavedWord& word);
std::string marked_readings(const SavedWord& word, ToneMarks& marks);

// Each entry's senses joined by "; ", with its reading before them when the readings differ.
std::vector<std::string> meaning_lines(const SavedWord& word);

}  // namespace ravelin::learning
