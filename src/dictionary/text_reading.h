#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/reading_model.h"
#include "dictionary/text_split.h"
#include "dictionary/word_index.h"

// The reading of a text: its words, each with the entry and the reading that fit its context.
// The one engine behind the sentence answer, -d and -i, the text reader and the prompt.
namespace ravelin {

struct ReadWord {
  TextPiece piece;
  // The lines of the word's entries in the word file: the one that fits the context first, then
  // the others in everyday order. Empty for a piece that is no word.
  std::vector<std::uint32_t> entries;
  // The reading as the context reads it, numbered syllables separated by blanks ("xue2 xi2"):
  // the chosen entry's, with the model's reading of each character that it decides. Empty for a
  // piece that is no word.
  std::string pinyin;
};

// The words of `text` and their readings; `model` may be null (then each word takes its
// everyday entry).
std::vector<ReadWord> read_text(const WordIndex& index, const ReadingModel* model,
                                std::string_view text);

// The context in which read_text reads the character at byte `at` of the text split into
// `pieces`, its citation convention from `rules` (may be null); nothing where the character is
// not read (no Chinese, or an entry whose reading does not go character by character). For
// learning a model from read sentences.
std::optional<ReadingContext> context_at(const WordIndex& index, std::string_view text,
                                         const std::vector<TextPiece>& pieces, std::size_t at,
                                         const CharacterRules* rules);

// The reading of the character at byte `at` of the text, in the model's citation convention (a
// word's neutral tone given as the character's own), or an empty string where it has none.
std::string reading_at(const std::vector<ReadWord>& words, std::string_view text, std::size_t at,
                       const ReadingModel* model);

}  // namespace ravelin
