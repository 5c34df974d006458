/*
 * Turns typed pinyin into data-file keys through parse_pinyin, and turns keys back into
 * tone-marked readings through append_marked_syllable.
 */
#include "dictionary/pinyin_spelling.h"

#include <algorithm>
#include <optional>

#include "dictionary/pinyin_letters.h"
#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_text.h"

namespace ravelin {

std::string key_from_typed(std::string_view word) {
  // The first split of exactly one syllable wins: "bā" gives letters "ba" and tone 1, so "ba1";
  // "nü" has no tone and gives "nv".
  for (const SyllableSplit& split : parse_pinyin(word).splits) {
    if (split.size() != 1) continue;
    const QuerySyllable& syllable = split.front();
    std::string key = syllable.letters;
    if (syllable.tone != kAnyTone) key += static_cast<char>('0' + syllable.tone);
    return key;
  }
  return std::string(word);
}

bool is_chinese_character(std::string_view word) {
  std::size_t at = 0;
  const std::optional<char32_t> code_point =
      word.empty() ? std::nullopt : next_code_point(word, at);
  // Empty text, bytes that are not UTF-8 and more than one code point all fail here.
  if (!code_point || at != word.size()) return false;
  return is_chinese_code_point(*code_point);
}

std::string reading_from_key(std::string_view key) {
  std::string_view syllable = key;
  const int tone = take_tone_digit(syllable);
  // "ma5" leaves tone 5 and letters "ma"; any capital, digit or other byte returns the key
  // unchanged.
  if (syllable.empty() ||
      !std::all_of(syllable.begin(), syllable.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return std::string(key);
  }
  std::string reading;
  append_marked_syllable(reading, syllable, tone);
  return reading;
}

}  // namespace ravelin
