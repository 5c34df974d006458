#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/data_files.h"
#include "dictionary/word_dictionary.h"
#include "dictionary/word_file.h"

// English queries of the word dictionary. The ranking (WordDictionary::find_english gives it):
// an entry counts by the best of its senses that hold the words, first by the sense's kind,
//   1. the sense is the words themselves, apart from a leading "to", "a", "an" or "the"
//      ("to drink" for "drink");
//   2. the same with a note in brackets that narrows it ("to run (a business)", "(file)
//      library"; a measure word, "CL:...", narrows nothing);
//   3. the same with a label of register or region ("(courteous) to drink", "(dialect) doctor",
//      "(Tw)", "(literary)", "(idiom)", ...);
//   4. the words stand among others in the sense ("to drink tea");
//   5. they stand only in a note, or the sense has a label;
//   6. as 4 or 5, in the entry of a name (a reading with a capital: a person, a place, a work,
//      whose description mentions many things by the way);
// then by the place of the sense's definition in the entry (the first weighs most), and only
// then by frequency, the most frequent first, and by file order. The kinds and places decide
// before the frequencies, which count written words, not senses.
namespace ravelin {

// The characters whose English gloss (the gloss file's, Unihan's kDefinition) gives the words as
// one of the synonyms of its first sense: 快 "rapid, quick, speedy, fast; soon" for "fast". Only
// the 3,755 common characters of GB2312's first level count: the glosses of rare characters
// name rare senses. In the gloss file's order, each once.
struct GlossedCharacters {
  LookupOutcome outcome;
  std::vector<std::string> characters;
};

GlossedCharacters characters_glossed_as(const DataFolders& folders, std::string_view words);

// find_english over `file` (the word file), where the entries of the `glossed` characters rank
// as if one of their senses were the words themselves, first in the entry: an entry of theirs
// whose senses hold the words is ranked so, or, when none of a character's entries does, its
// first entry with a lower-case reading (its everyday one; else its first) is added so. The
// characters' lines are found in the same pass.
WordMatches find_english_in(const WordFile& file, std::string_view words, std::size_t limit,
                            const std::vector<std::string>& glossed);

}  // namespace ravelin
