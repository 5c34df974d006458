#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "learning/saved_words.h"

// How a saved word reads: its forms, readings and meaning, shared by the review, the listing and
// the export.
namespace ravelin::learning {

// A word's HSK level as shown ("1" to "6", "7-9"), or empty when it has none.
using LevelName = std::function<std::string(std::string_view simplified)>;

// "中国 (中國)": the simplified form and the traditional ones that differ.
std::string headword(const SavedWord& word);

// The entries' readings with tone marks, each once: "hǎo / hào".
std::string marked_readings(const SavedWord& word);

// Each entry's senses joined by "; ", with its reading before them when the readings differ.
std::vector<std::string> meaning_lines(const SavedWord& word);

}  // namespace ravelin::learning
