#pragma once

#include <array>
#include <string>
#include <string_view>

// The letters of pinyin that are not plain ASCII, and the syllable table's finer questions:
// shared by the reading of typed pinyin and the writing of tone marks.
namespace ravelin {

// A letter with a tone mark (or ü or ê): the ASCII letter it stands for (v for ü), its tone
// (0 for ü and ê, which carry none) and whether it is a capital. The combining marks have no
// letter of their own: they mark the letter before them.
struct MarkedLetter {
  char32_t code_point;
  char letter;
  int tone;
  bool capital;
};

// Rows of four read better than a column of 72.
// clang-format off
inline constexpr std::array<MarkedLetter, 72> kMarkedLetters{{
    {U'ā', 'a', 1, false}, {U'á', 'a', 2, false}, {U'ǎ', 'a', 3, false}, {U'à', 'a', 4, false},
    {U'ē', 'e', 1, false}, {U'é', 'e', 2, false}, {U'ě', 'e', 3, false}, {U'è', 'e', 4, false},
    {U'ī', 'i', 1, false}, {U'í', 'i', 2, false}, {U'ǐ', 'i', 3, false}, {U'ì', 'i', 4, false},
    {U'ō', 'o', 1, false}, {U'ó', 'o', 2, false}, {U'ǒ', 'o', 3, false}, {U'ò', 'o', 4, false},
    {U'ū', 'u', 1, false}, {U'ú', 'u', 2, false}, {U'ǔ', 'u', 3, false}, {U'ù', 'u', 4, false},
    {U'ǖ', 'v', 1, false}, {U'ǘ', 'v', 2, false}, {U'ǚ', 'v', 3, false}, {U'ǜ', 'v', 4, false},
    {U'Ā', 'a', 1, true},  {U'Á', 'a', 2, true},  {U'Ǎ', 'a', 3, true},  {U'À', 'a', 4, true},
    {U'Ē', 'e', 1, true},  {U'É', 'e', 2, true},  {U'Ě', 'e', 3, true},  {U'È', 'e', 4, true},
    {U'Ī', 'i', 1, true},  {U'Í', 'i', 2, true},  {U'Ǐ', 'i', 3, true},  {U'Ì', 'i', 4, true},
    {U'Ō', 'o', 1, true},  {U'Ó', 'o', 2, true},  {U'Ǒ', 'o', 3, true},  {U'Ò', 'o', 4, true},
    {U'Ū', 'u', 1, true},  {U'Ú', 'u', 2, true},  {U'Ǔ', 'u', 3, true},  {U'Ù', 'u', 4, true},
    {U'Ǖ', 'v', 1, true},  {U'Ǘ', 'v', 2, true},  {U'Ǚ', 'v', 3, true},  {U'Ǜ', 'v', 4, true},
    {U'ü', 'v', 0, false}, {U'Ü', 'v', 0, true},  {U'ê', 'e', 0, false}, {U'Ê', 'e', 0, true},
    {U'ế', 'e', 2, false}, {U'ề', 'e', 4, false}, {U'Ế', 'e', 2, true},  {U'Ề', 'e', 4, true},
    {U'ḿ', 'm', 2, false}, {U'ń', 'n', 2, false}, {U'ň', 'n', 3, false}, {U'ǹ', 'n', 4, false},
    {U'Ḿ', 'm', 2, true},  {U'Ń', 'n', 2, true},  {U'Ň', 'n', 3, true},  {U'Ǹ', 'n', 4, true},
    {U'\u0304', '\0', 1, false}, {U'\u0301', '\0', 2, false},
    {U'\u030C', '\0', 3, false}, {U'\u0300', '\0', 4, false}}};
// clang-format on

inline constexpr char32_t kCombiningDiaeresis = U'\u0308';   // u + this is ü
inline constexpr char32_t kCombiningCircumflex = U'\u0302';  // e + this is ê, read as e

// Takes the tone digit (1 to 5) off the end of a numbered syllable and returns it; 0 when the
// syllable has none.
inline int take_tone_digit(std::string_view& syllable) {
  if (syllable.empty() || syllable.back() < '1' || syllable.back() > '5') return 0;
  const int tone = syllable.back() - '0';
  syllable.remove_suffix(1);
  return tone;
}

// Appends the letters of a syllable (ASCII in either case, ü written v) with the mark of `tone`
// (1 to 4; 0, none given, and 5, the neutral tone, have none) on the letter that carries it: a or
// e when there is one, the o of ou, else the last vowel; m or n in a syllable without vowels. v
// is written ü and each letter keeps its case: "hao", 3 -> "hǎo"; "Lv", 4 -> "Lǜ"; "m", 2 -> "ḿ".
void append_marked_syllable(std::string& text, std::string_view letters, int tone);

// Whether some ordinary syllable (not m, n, ng, hm, hng or r) starts with `letters`, or is them.
bool starts_syllable(std::string_view letters);

// Whether `letters` is an ordinary syllable, one that may stand anywhere in joined pinyin.
bool is_ordinary_syllable(std::string_view letters);

// The syllables without a vowel: interjections (m, n, ng, hm, hng), read only as a whole word.
bool is_interjection(std::string_view letters);

// The r of erhua, written as a syllable of its own after the one it changes.
inline constexpr std::string_view kErhua = "r";

}  // namespace ravelin
