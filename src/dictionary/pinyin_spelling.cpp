#include "dictionary/pinyin_spelling.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/utf8.h"

namespace ravelin {
namespace {

constexpr int kNoTone = 0;
constexpr int kNeutralTone = 5;

// A letter with its mark taken off: the ASCII letter the keys use for it and the tone the mark
// stands for (kNoTone for ü and ê, which carry no tone).
struct MarkedLetter {
  char32_t code_point;
  char letter;
  int tone;
};

// A row per letter reads better than a column of 36.
// clang-format off
constexpr std::array<MarkedLetter, 36> kMarkedLetters{{
    {U'ā', 'a', 1}, {U'á', 'a', 2}, {U'ǎ', 'a', 3}, {U'à', 'a', 4},
    {U'ē', 'e', 1}, {U'é', 'e', 2}, {U'ě', 'e', 3}, {U'è', 'e', 4},
    {U'ī', 'i', 1}, {U'í', 'i', 2}, {U'ǐ', 'i', 3}, {U'ì', 'i', 4},
    {U'ō', 'o', 1}, {U'ó', 'o', 2}, {U'ǒ', 'o', 3}, {U'ò', 'o', 4},
    {U'ū', 'u', 1}, {U'ú', 'u', 2}, {U'ǔ', 'u', 3}, {U'ù', 'u', 4},
    {U'ǖ', 'v', 1}, {U'ǘ', 'v', 2}, {U'ǚ', 'v', 3}, {U'ǜ', 'v', 4},
    {U'ü', 'v', kNoTone}, {U'ê', 'e', kNoTone}, {U'ế', 'e', 2}, {U'ề', 'e', 4},
    {U'ḿ', 'm', 2}, {U'ń', 'n', 2}, {U'ň', 'n', 3}, {U'ǹ', 'n', 4},
    // Combining marks, on the letter before them.
    {U'\u0304', '\0', 1}, {U'\u0301', '\0', 2}, {U'\u030C', '\0', 3}, {U'\u0300', '\0', 4}}};
// clang-format on

constexpr char32_t kCombiningDiaeresis = U'\u0308';   // u + this is ü
constexpr char32_t kCombiningCircumflex = U'\u0302';  // e + this is ê, keyed as e

// The next code point of UTF-8 text, or nothing when the bytes are not UTF-8.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
  const DecodedUtf8 decoded = decode_utf8(text.substr(at));
  if (decoded.length == 0) return std::nullopt;
  at += decoded.length;
  return decoded.code_point;
}

bool is_ascii_letter(char32_t code_point) {
  return (code_point >= U'a' && code_point <= U'z') || (code_point >= U'A' && code_point <= U'Z');
}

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
    if (is_ascii_letter(letter)) {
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
    const auto* marked =
        std::find_if(kMarkedLetters.begin(), kMarkedLetters.end(),
                     [letter](const MarkedLetter& entry) { return entry.code_point == letter; });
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

// The vowel that carries the tone mark: a or e when there is one, the o of "ou", else the last
// vowel; a syllable without vowels (m, ng, hm) carries it on its first m or n.
std::size_t mark_position(std::string_view syllable) {
  for (const char vowel : {'a', 'e'}) {
    if (const std::size_t at = syllable.find(vowel); at != std::string_view::npos) return at;
  }
  if (const std::size_t at = syllable.find("ou"); at != std::string_view::npos) return at;
  if (const std::size_t at = syllable.find_last_of("iouv"); at != std::string_view::npos) {
    return at;
  }
  return syllable.find_first_of("mn");
}

// `letter` with the mark of `tone`, precomposed where Unicode has the letter.
void append_marked(std::string& text, char letter, int tone) {
  const auto* marked = std::find_if(kMarkedLetters.begin(), kMarkedLetters.end(),
                                    [letter, tone](const MarkedLetter& entry) {
                                      return entry.letter == letter && entry.tone == tone;
                                    });
  if (marked != kMarkedLetters.end()) {
    append_utf8(text, marked->code_point);
    return;
  }
  text += letter;
  const auto* mark = std::find_if(
      kMarkedLetters.begin(), kMarkedLetters.end(),
      [tone](const MarkedLetter& entry) { return entry.letter == '\0' && entry.tone == tone; });
  append_utf8(text, mark->code_point);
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
  int tone = kNoTone;
  std::string_view syllable = key;
  if (!key.empty() && key.back() >= '1' && key.back() <= '5') {
    tone = key.back() - '0';
    syllable.remove_suffix(1);
  }
  if (syllable.empty() ||
      !std::all_of(syllable.begin(), syllable.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return std::string(key);
  }
  const std::size_t marked_at =
      tone == kNoTone || tone == kNeutralTone ? std::string_view::npos : mark_position(syllable);
  std::string reading;
  for (std::size_t i = 0; i < syllable.size(); ++i) {
    const char letter = syllable[i];
    if (i == marked_at) {
      append_marked(reading, letter, tone);
    } else if (letter == 'v') {
      append_utf8(reading, U'ü');
    } else {
      reading += letter;
    }
  }
  return reading;
}

}  // namespace ravelin
