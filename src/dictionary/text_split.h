#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "dictionary/word_index.h"

// A text split into the words of the dictionary, as a reader reads it: the most probable split
// by the words' frequencies (jieba's method: every dictionary word at every character is an edge,
// the best path through them wins), in time linear in the text.
namespace ravelin {

enum class PieceKind {
  word,     // a headword of the dictionary
  unknown,  // a Chinese character that is no headword and in none here
  other,    // a run of letters, digits, punctuation or symbols: 2001, KTV, ——
  blank,    // a run of spaces, tabs and line ends: no word, kept so the text can be put together
  invalid,  // bytes that are not UTF-8, as they came
};

struct TextPiece {
  std::size_t begin = 0;  // bytes of the text
  std::size_t end = 0;
  PieceKind kind = PieceKind::other;
  WordIndex::Node node = WordIndex::kRoot;  // the headword's node, for a word
};

// The pieces of `text`, in order; together they are the text, byte for byte. Not greedy:
// 研究生命 is 研究 生命, not 研究生 命.
std::vector<TextPiece> split_text(const WordIndex& index, std::string_view text);

// The same, for many texts in a row: it keeps its working memory from one text to the next.
class TextSplitter {
 public:
  explicit TextSplitter(const WordIndex& index) : index_(index) {}
  // The pieces of `text` into `pieces` (emptied first).
  void split(std::string_view text, std::vector<TextPiece>& pieces);

 private:
  struct Character {
    std::size_t begin;  // byte offset
    char32_t code_point;
    int kind;
  };
  struct Step {
    double score;
    std::size_t from;  // where the last piece starts
    PieceKind kind;
    WordIndex::Node node;
  };
  // What the index says of a character as the first of a word, looked up once: the first step
  // from every character of a text would otherwise read a node of the index spread far apart.
  struct First {
    double log_probability = 0;
    WordIndex::Node node = WordIndex::kRoot;
    enum : std::uint8_t { unknown, none, prefix, word } state = unknown;
  };
  static constexpr char32_t kFirstTable = 0x10000;  // the characters kept, from U+0000 on
  const First& first(char32_t code_point);

  // Zeroed by calloc, which leaves the pages of characters never met untouched: a text in one
  // script costs the memory of its own range.
  struct Free {
    void operator()(First* table) const { std::free(table); }
  };
  const WordIndex& index_;
  std::unique_ptr<First[], Free> first_;
  std::vector<Character> characters_;
  std::vector<Step> best_;
  std::vector<std::size_t> run_end_;
};

// Whether a piece of this kind is Chinese, and so has (or lacks) a reading.
constexpr bool is_chinese_piece(PieceKind kind) {
  return kind == PieceKind::word || kind == PieceKind::unknown;
}

}  // namespace ravelin
