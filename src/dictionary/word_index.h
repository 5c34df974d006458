#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapped_file.h"

// The index of the word file: every headword, simplified and traditional, in a trie of code
// points, each word with the lines of its entries (in file order, so most frequent and everyday
// first) and the log of its probability. A text is split by walking the trie from each of its
// characters, so a query costs what it touches, not the file.
//
// The index is made at build time beside the program (`make_word_index`) and installed beside the
// word file; it names the word file it was made from (size, time of change, a checksum of its
// head). Where no index matches the word file (an edited file, a copied folder, a test's own
// file), the same index is built in memory at open: slower to start, the same answers.
namespace ravelin {

// The index file's name, beside the word file or beside the program.
inline constexpr std::string_view kWordIndexFile = "cedict-words.index";

class WordIndex {
 public:
  using Node = std::uint32_t;
  static constexpr Node kRoot = 0;

  // The index of the word file at `path`: a matching index file beside it or beside the
  // program, else one built now. Null when the word file cannot be read; `error` says why.
  static std::unique_ptr<WordIndex> open(const std::string& path, std::string& error);
  // The index of the word file's bytes, built now (for tests and the index tool).
  static std::unique_ptr<WordIndex> of_text(std::string text);

  // The bytes of an index file for the word file `word_file`, changed at `modified`. What is
  // wrong with the word file's header, if anything, goes to `problem`.
  static std::string build_file(std::string_view word_file, FileTime modified,
                                std::string* problem = nullptr);

  WordIndex(const WordIndex&) = delete;
  WordIndex& operator=(const WordIndex&) = delete;
  ~WordIndex();

  // The node reached from `node` by one more character; nothing where no headword goes on so.
  std::optional<Node> child(Node node, char32_t code_point) const {
    if (node == kRoot && code_point < root_children_.size()) {
      const Node found = root_children_[code_point];
      if (found == kRoot) return std::nullopt;
      return found;
    }
    return child_in_run(node, code_point);
  }
  // False where no headword of two or more characters begins with `first` then `second`; true
  // where one may (then `child` says).
  bool may_begin_word(char32_t first, char32_t second) const {
    const std::uint32_t bit = pair_bit(first, second);
    return pairs_ == nullptr || (pairs_[bit / 32] >> (bit % 32) & 1U) != 0;
  }

  // The node of a whole headword, when it is one.
  std::optional<Node> find(std::string_view headword) const;

  // The byte offsets of the lines of a node's entries, in file order; empty where no headword
  // ends at the node.
  std::span<const std::uint32_t> entry_lines(Node node) const {
    if (node >= node_count_) return {};
    const NodeRecord& record = nodes_[node];
    if (record.entry_count == 0 || record.first_entry > entry_count_ ||
        record.entry_count > entry_count_ - record.first_entry) {
      return {};
    }
    return {lines_ + record.first_entry, record.entry_count};
  }
  bool is_word(Node node) const { return !entry_lines(node).empty(); }
  // Whether some headword goes on from `node`.
  bool has_children(Node node) const { return node < node_count_ && nodes_[node].edge_count != 0; }
  // The log of the probability of the headword of `node`: (its frequency + 1) / the sum of all.
  double log_probability(Node node) const {
    if (node >= node_count_) return unknown_log_probability();
    return nodes_[node].log_probability;
  }
  // The log of the probability given to a character that is no word: a hundred times less likely
  // than the rarest word.
  double unknown_log_probability() const;

  // The line (without its line end) that starts at `offset` of the word file.
  std::string_view line_at(std::uint32_t offset) const;
  std::string_view word_file() const { return word_file_; }

  // How many nodes the trie has: every node is below this number.
  std::size_t node_count() const;

  // Whether the index came from a file made before (false: built at open).
  bool prebuilt() const { return prebuilt_; }
  // What is wrong with the word file's header (built at open only); empty when nothing is.
  const std::string& problem() const { return problem_; }

  // The records of the index file (see word_index.cpp for the whole layout).
  struct NodeRecord {
    std::uint32_t first_entry;
    std::uint32_t entry_count;
    float log_probability;
    std::uint32_t first_edge;  // the node's children, by code point, in the edges from here
    std::uint32_t edge_count;
  };
  struct EdgeRecord {
    std::uint32_t code_point;
    std::uint32_t child;
  };

  // The filter of pairs: a bit for each pair of characters that begins a word, by a hash of them.
  static constexpr int kPairFilterBits = 20;
  static constexpr std::uint32_t kPairFilterWords = (std::uint32_t{1} << kPairFilterBits) / 32;
  static constexpr std::uint32_t pair_bit(char32_t first, char32_t second) {
    const std::uint64_t key = (std::uint64_t{first} << 21) | second;
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kPairFilterBits));
  }

 private:
  struct Layout;
  // The root's children are in a table by code point up to here, the rest in sorted runs.
  static constexpr char32_t kDirectChildren = 0x10000;

  WordIndex() = default;
  bool attach(std::string_view index_bytes);
  void detach();
  std::optional<Node> child_in_run(Node node, char32_t code_point) const;

  MappedFile word_mapping_;
  std::string word_text_;  // the word file's bytes when they were handed in, not mapped
  std::string_view word_file_;
  MappedFile index_mapping_;
  std::vector<std::uint64_t> built_;  // an index built at open, 8-byte aligned
  std::string problem_;
  std::unique_ptr<Layout> layout_;
  // The parts of the index, checked against its size when it was attached.
  const NodeRecord* nodes_ = nullptr;
  std::uint32_t node_count_ = 0;
  const EdgeRecord* edges_ = nullptr;
  std::uint32_t edge_count_ = 0;
  const std::uint32_t* lines_ = nullptr;
  std::uint32_t entry_count_ = 0;
  const std::uint32_t* pairs_ = nullptr;  // kPairFilterWords words
  std::vector<Node> root_children_;       // kRoot where none
  bool prebuilt_ = false;
};

}  // namespace ravelin
