#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/data_files.h"
#include "platform/input_file.h"

// The dictionary: the data files, where they are found and what they answer. It knows no
// screen, no console and no setting of the interactive program; every question says where to
// look (a DataFolders) and every answer comes back as a value. It stands on src/platform only.
// Queries and answers are UTF-8; the files' code page 936 is met only inside.
namespace ravelin {

// The key that the all-characters listing passes; it selects nothing by itself.
inline constexpr std::string_view kAllCharactersKey = "vantery";

struct CharacterListing {
  LookupOutcome outcome;
  bool found = false;     // a token matched (or everything was selected and the file has one)
  std::size_t count = 0;  // characters listed
  std::string text;       // each character followed by one blank, in file order (collected only)

  // The characters of `text` one by one.
  std::vector<std::string> characters() const;
};

// Takes a listing as it is read: UTF-8 pieces of about 64 KiB, each a run of whole characters,
// each followed by one blank.
using ListingSink = std::function<void(std::string_view utf8)>;

// The characters of the data file `file_name` (kTonelessFile or kToneFile) whose records hold
// `query` as a token, every record's when `select_all`, handed to `sink` as they are found, so
// that a listing of any length costs a few blocks of memory. The file is read afresh through
// `file`, which is closed again at the end. A file that fails while it is read gives an
// outcome that did not open (see LookupOutcome), after the pieces read before the failure.
CharacterListing list_characters(InputFile& file, const DataFolders& folders,
                                 std::string_view file_name, std::string_view query,
                                 bool select_all, const ListingSink& sink);
// The same, collected in `text`.
CharacterListing list_characters(const DataFolders& folders, std::string_view file_name,
                                 std::string_view query, bool select_all);

struct CharacterKeys {
  LookupOutcome outcome;
  std::vector<std::string> keys;  // in record order, each once
};

// The keys of every record of `file_name` whose character is `character`.
CharacterKeys keys_of_character(const DataFolders& folders, std::string_view file_name,
                                std::string_view character);

// A gloss line longer than this is cut there (at a character's start); the rest of the line is
// read and dropped.
inline constexpr std::size_t kLongestGloss = std::size_t{4} * 1024;

struct CharacterGloss {
  LookupOutcome outcome;
  bool found = false;  // the gloss file has a line for the character
  std::string gloss;
};

CharacterGloss gloss_of_character(const DataFolders& folders, std::string_view character);

// Calls `visit(character, gloss)` for every line of the gloss file, in file order; the outcome
// says whether the file opened and was read to its end.
LookupOutcome each_gloss(const DataFolders& folders,
                         const std::function<void(std::string_view, std::string_view)>& visit);

// A character's readings with their tone marks, from the tone file's keys, and its gloss. When
// either file does not open, `outcome` is that file's (the tone file is tried first).
struct CharacterReadings {
  LookupOutcome outcome;
  std::vector<std::string> readings;
  std::string gloss;
};

CharacterReadings readings_of_character(const DataFolders& folders, std::string_view character);

}  // namespace ravelin
