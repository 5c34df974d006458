#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lookup/cc_cedict.h"

// The dictionary for callers without a console (the command line): the same data files, found
// the same way and read through the same scan as the word search's lookups, with the results
// handed back instead of written to the screen. Queries and results are UTF-8.
namespace ravelin {

// The English glosses from Unihan: UTF-8, one line per character of the pinyin files, the
// character, a tab and its gloss (empty where Unihan has none).
inline constexpr std::string_view kGlossFile = "Pinyin-cc_cedict-gloss.txt";

struct CharacterListing {
  LookupOutcome outcome;
  bool found = false;                   // a token matched, as HavePinyin after a lookup
  std::vector<std::string> characters;  // in file order, as the word search lists them
};

// What cc_cedict (`file_name` kTonelessFile) or cc_cedict_tone (kToneFile) would list for
// `query`; every record when `select_all`.
CharacterListing list_characters(std::string_view file_name, std::string_view query,
                                 bool select_all);

struct CharacterKeys {
  LookupOutcome outcome;
  std::vector<std::string> keys;  // in record order, each once
};

// The keys of every record of `file_name` whose character is `character`.
CharacterKeys keys_of_character(std::string_view file_name, std::string_view character);

struct CharacterGloss {
  LookupOutcome outcome;
  bool found = false;  // the gloss file has a line for the character
  std::string gloss;
};

CharacterGloss gloss_of_character(std::string_view character);

}  // namespace ravelin
