#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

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
  // that is not a text, a tab and a level from 1 to 7 is passed over: the levels only add to an
  // answer, so they never stop one.
  static HskLevels load(const std::string& path);
  // The levels in the data file `name`, from the first of `folders` that holds it.
  static HskLevels find(std::string_view name, const DataFolders& folders);

  // The level of a simplified word or character: 1 to 6, 7 for "7-9"; 0 when it has none.
  int level(std::string_view simplified) const;
  std::size_t size() const { return levels_.size(); }

 private:
  MappedFile file_;
  // Views into the mapping. A hash: the reader asks for every word of a text.
  std::unordered_map<std::string_view, std::uint8_t> levels_;
};

}  // namespace ravelin
