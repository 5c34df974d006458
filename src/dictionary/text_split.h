#pragma once

#include <cstddef>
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

// Whether a piece of this kind is Chinese, and so has (or lacks) a reading.
constexpr bool is_chinese_piece(PieceKind kind) {
  return kind == PieceKind::word || kind == PieceKind::unknown;
}

}  // namespace ravelin
