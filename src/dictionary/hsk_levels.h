#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/data_files.h"
#include "platform/mapped_file.h"

// The HSK 3.0 levels of words and of characters, from the files that tools/make_hsk_data.py
// makes from the published lists: "#" lines, then a line per simplified text, a tab and its
// level.
namespace ravelin {

inline constexpr std::string_view kHskWordFile = "hsk-words.txt";
inline constexpr std::string_view kHskCharacterFile = "hsk-characters.txt";

// The level that stands for the band "7-9".
inline constexpr int kHskTopLevel = 7;

class HskLevels {
 public:
  // No levels at all.
  HskLevels() = default;

  // The levels in the file at `path`. A file that does not open gives no levels, and a line
  // that is not a text, a tab and a level from 1 to 7 is passed over, as is one that starts
  // beyond the file's first 4 MiB: the levels only add to an answer, so they never stop one.
  static HskLevels load(const std::string& path);
  // The levels in the data file `name`, from the first of `folders` that holds it.
  static HskLevels find(std::string_view name, const DataFolders& folders);

  // The level of a simplified word or character: 1 to 6, 7 for "7-9"; 0 when it has none.
  int level(std::string_view simplified) const;
  std::size_t size() const { return size_; }

 private:
  // The slot that holds `text`, or the empty one where it would go.
  std::size_t slot_of(std::string_view text, std::uint64_t hash) const;
  void add(std::size_t offset, std::string_view text, int level, std::uint64_t hash);

  MappedFile file_;
  // A flat hash table, open addressing, at most three quarters full, of four bytes a slot:
  // where a text starts in the mapping, a few bits of its hash that spare most comparisons
  // with the file, and its level (0 in an empty slot). One allocation, so that a one-shot
  // answer hardly pays for it (every page of it is one to fault in), and the reader, which
  // asks for every word of a text, finds a word in a probe or two.
  std::vector<std::uint32_t> slots_;
  std::size_t size_ = 0;
};

}  // namespace ravelin
