#include "dictionary/pinyin_spelling.h"

#include <algorithm>
#include <array>
#include <optional>

#include "dictionary/pinyin_letters.h"
#include "dictionary/word_text.h"

namespace ravelin {
namespace {

constexpr int kNoTone = 0;

// The syllable's letters and tone, or nothing when `word` is not one syllable of pinyin.
std::optional<std::string> spelt_as_key(std::string_view word) {
  std::string letters;
  int tone = kNoTone;
  bool tone_digit = false;
  for (std::size_t at = 0; at < word.size();) {
    if (tone_digit) return std::nullopt;  // the digit ends the syllable
    const std::optional<char32_t> code_point = next_code_point(word, at);
    if (!code_point) return std::nullopt;
    const char32_t letter = *code_point;
    if (letter < 0x80 && is_ascii_letter(static_cast<char>(letter))) {
      letters += static_cast<char>(letter);
      continue;
    }
    if (letter >= U'1' && letter <= U'5') {
      tone_digit = true;
      if (tone != kNoTone) return std::nullopt;
      tone = static_cast<int>(letter - U'0');
      continue;
    }
    if (letter == U':' && !letters.empty() && letters.back() == 'u') {
      letters.back() = 'v';
      continue;
    }
    if (letter == kCombiningDiaeresis && !letters.empty() && letters.back() == 'u') {
      letters.back() = 'v';
      continue;
    }
    if (letter == kCombiningCircumflex && !letters.empty() && letters.back() == 'e') continue;
    // Typed marks are read on small letters only: a capital is looked up as typed.
    const auto* marked = std::find_if(kMarkedLetters.begin(), kMarkedLetters.end(),
                                      [letter](const MarkedLetter& entry) {
                                        return entry.code_point == letter && !entry.capital;
                                      });
    if (marked == kMarkedLetters.end()) return std::nullopt;
    if (marked->letter == '\0' && letters.empty()) return std::nullopt;  // a mark on nothing
    if (marked->letter != '\0') letters += marked->letter;
    if (marked->tone != kNoTone) {
      if (tone != kNoTone) return std::nullopt;  // one tone to a syllable
      tone = marked->tone;
    }
  }
  if (letters.empty()) return std::nullopt;
  if (tone != kNoTone) letters += static_cast<char>('0' + tone);
  return letters;
}

}  // namespace

std::string key_from_typed(std::string_view word) {
  return spelt_as_key(word).value_or(std::string(word));
}

bool is_chinese_character(std::string_view word) {
  std::size_t at = 0;
  const std::optional<char32_t> code_point =
      word.empty() ? std::nullopt : next_code_point(word, at);
  if (!code_point || at != word.size()) return false;
  const char32_t c = *code_point;
  return (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
         (c >= 0x3005 && c <= 0x3007) ||  // 々 〆 〇
         (c >= 0x3400 && c <= 0x4DBF) ||  // extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // the unified ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0x20000 && c <= 0x3FFFF);  // extensions B and later
}

std::string reading_from_key(std::string_view key) {
  std::string_view syllable = key;
  const int tone = take_tone_digit(syllable);
  if (syllable.empty() ||
      !std::all_of(syllable.begin(), syllable.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return std::string(key);
  }
  std::string reading;
  append_marked_syllable(reading, syllable, tone);
  return reading;
}

}  // namespace ravelin
