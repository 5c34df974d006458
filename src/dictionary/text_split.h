#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/word_index.h"
#include "platform/large_table.h"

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
  // The character's First, looked up in the index the first time it is asked for.
  const First& first(char32_t code_point) {
    if (first_ && first_[code_point].state != First::unknown) return first_[code_point];
    return look_up_first(code_point);
  }
  const First& look_up_first(char32_t code_point);

  // Where the index goes from a node with one more character, kept for the steps a text takes:
  // a text takes the same steps again and again, and the index answers each with reads far
  // apart in memory (the node's children, then the child's own node). A table of sets of four
  // by the step's hash, each set one cache line; a new step pushes out its set's oldest.
  struct IndexStep {
    // The node and the character (step_key), with the flags below; 0 in a slot never filled.
    std::uint64_t key = 0;
    WordIndex::Node child = WordIndex::kRoot;  // kRoot where no headword goes on so
    float log_probability = 0;                 // the child's, where it is a word
  };
  static constexpr std::size_t kStepWays = 4;
  struct alignas(64) IndexStepSet {
    IndexStep ways[kStepWays];
  };
  static constexpr std::uint64_t kStepFilled = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kStepIsWord = std::uint64_t{1} << 62;
  static constexpr std::uint64_t kStepGoesOn = std::uint64_t{1} << 61;  // the child has children
  static constexpr std::uint64_t kStepWhat = (std::uint64_t{1} << 53) - 1;
  static constexpr int kStepSetBits = 15;  // 32,768 sets of four: 2 MB
  static constexpr std::uint64_t step_key(WordIndex::Node node, char32_t code_point) {
    return (std::uint64_t{node} << 21) | code_point;
  }
  static constexpr std::size_t step_set(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kStepSetBits));
  }
  const IndexStep& index_step(WordIndex::Node node, char32_t code_point);

  // Zeroed tables, whose pages never used stay untouched: a text in one script costs the memory
  // of its own range, and a short text hardly any.
  const WordIndex& index_;
  LargeTable first_table_;
  First* first_ = nullptr;  // in first_table_, once made
  LargeTable index_step_table_;
  IndexStepSet* index_steps_ = nullptr;  // in index_step_table_, once made
  std::vector<Character> characters_;
  std::vector<Step> best_;
  std::vector<std::size_t> run_end_;
};

// Whether a piece of this kind is Chinese, and so has (or lacks) a reading.
constexpr bool is_chinese_piece(PieceKind kind) {
  return kind == PieceKind::word || kind == PieceKind::unknown;
}

}  // namespace ravelin
