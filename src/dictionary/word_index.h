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
  std::optional<Node> child(Node node, char32_t code_point) const;
  // The node of a whole headword, when it is one.
  std::optional<Node> find(std::string_view headword) const;

  // The byte offsets of the lines of a node's entries, in file order; empty where no headword
  // ends at the node.
  std::span<const std::uint32_t> entry_lines(Node node) const;
  bool is_word(Node node) const { return !entry_lines(node).empty(); }
  // The log of the probability of the headword of `node`: (its frequency + 1) / the sum of all.
  double log_probability(Node node) const;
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

 private:
  struct Layout;
  WordIndex() = default;
  bool attach(std::string_view index_bytes);

  MappedFile word_mapping_;
  std::string word_text_;  // the word file's bytes when they were handed in, not mapped
  std::string_view word_file_;
  MappedFile index_mapping_;
  std::vector<std::uint64_t> built_;  // an index built at open, 8-byte aligned
  std::string problem_;
  std::unique_ptr<Layout> layout_;
  bool prebuilt_ = false;
};

}  // namespace ravelin
