#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/word_dictionary.h"

// What Tab offers at the prompt: the Chinese words that typed pinyin spells, the words of the
// definitions after -e, the options and the prompt's own commands. Each table is made from the
// word file at the first Tab that needs it, and kept.
namespace ravelin {

// The piece of a line that Tab replaces, and what may take its place, the likeliest first.
struct Completion {
  std::size_t start = 0;  // where the word being completed starts, in bytes of the line
  std::vector<std::string> choices;
};

class Completions {
 public:
  // The tables come from `dictionary` when first needed; it must outlive this. Without one
  // (no word file) only options and commands complete.
  explicit Completions(const WordDictionary* dictionary) : dictionary_(dictionary) {}

  // What completes the word that ends at the end of `line` (the line up to the cursor), at most
  // `most` choices.
  Completion complete(std::string_view line, std::size_t most);

  // The words whose reading, without tones, starts with the letters of `typed` ("zhongg": 中国,
  // 中共, ...), most frequent first, each once. Tone digits, tone marks, apostrophes and blanks
  // in `typed` are left out; ü is written v, ü or u:.
  std::vector<std::string> pinyin(std::string_view typed, std::size_t most);
  // The words of the definitions that start with `typed` (in any letter case), those of the most
  // frequent entries first.
  std::vector<std::string> english(std::string_view typed, std::size_t most);

 private:
  struct Spelling {
    std::string key;  // the reading's letters, small, ü as v: "zhongguo"
    std::uint64_t frequency;
    std::string word;
  };
  struct EnglishWord {
    std::string word;
    std::uint64_t weight;
  };

  void make_pinyin_table();
  void make_english_table();

  const WordDictionary* dictionary_;
  std::vector<Spelling> spellings_;         // sorted by key
  std::vector<EnglishWord> english_words_;  // sorted by word
  bool pinyin_made_ = false;
  bool english_made_ = false;
};

// The letters of typed pinyin as the completion table keys them: "Zhōng'guó" -> "zhongguo",
// "lü" -> "lv". Anything else than pinyin letters, marks and separators makes it empty.
std::string pinyin_letters_key(std::string_view typed);

}  // namespace ravelin
