#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary/text_split.h"
#include "dictionary/word_index.h"
#include "platform/mapped_file.h"

// How a character that has several readings is read in its context: a decision list per
// character (Yarowsky's method for homographs). Each rule says "where this feature of the context
// holds, read it so", with a weight from how often that held in the sentences it was learnt from;
// the strongest rule that holds decides. The features are the characters beside it, the word it
// is part of or the words beside it when it stands alone, and the reading the dictionary gives.
//
// The model is data (`reading-model.txt`, made by `tools/reading_model` from read sentences) and
// this small engine, which the tool uses to learn it, so that what is learnt and what is read use
// the same features.
namespace ravelin {

// The model file's name in the data folder.
inline constexpr std::string_view kReadingModelFile = "reading-model.txt";

// The weight of one rule: log((agree + alpha) / (disagree + alpha)).
inline constexpr double kRuleAlpha = 0.1;
// The dictionary's reading of a character inside a word weighs as a rule that held 40 times out
// of 41: only stronger evidence overrides a word's own reading.
inline constexpr double kWordAgree = 40;

// A hash of text that lets a map of strings be searched with a view, without a copy. FNV-1a:
// the keys are a few characters long, where it is quicker than the library's.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : text) {
      hash ^= static_cast<unsigned char>(byte);
      hash *= 0x100000001b3ULL;
    }
    return static_cast<std::size_t>(hash);
  }
};

// The kinds of feature of a context (see reading_features), in the order they are weighed.
enum class FeatureKind { L1, R1, W, LW, RW, S, LP, RP, B, RAW };
inline constexpr std::size_t kFeatureKinds = 10;
inline constexpr std::string_view kFeatureNames[kFeatureKinds] = {"L1", "R1", "W",  "LW", "RW",
                                                                  "S",  "LP", "RP", "B",  "RAW"};

// What the model knows of one character.
struct CharacterRules {
  std::string fallback;               // the reading when no rule holds, for a character alone
  std::vector<std::string> readings;  // the character's readings, most frequent first
  struct Rule {
    std::string reading;
    double weight = 0;
  };
  // The rule for the feature of `kind` (a FeatureKind) with this value, whose hash (TextHash) is
  // `hash`, or null where it has none.
  const Rule* rule_for(std::size_t kind, std::string_view value, std::size_t hash) const;
  // Adds the rule for a feature, in place of one it had.
  void add_rule(std::size_t kind, std::string_view value, Rule rule);
  // Calls `visit(rule)` for each rule.
  template <typename Visit>
  void each_rule(Visit visit) const {
    for (const RuleEntry& entry : rule_entries_) visit(entry.rule);
  }

  // The one reading that the fallback and every rule give, or empty where they differ: such a
  // character alone, or in a word whose reading is that one, needs no look at its context.
  std::string unanimous;

 private:
  // The rules in one table of open addressing for all kinds: a slot holds the hash of the kind
  // and value and where the rule is among rule_entries_ (plus one; 0 in an empty slot).
  struct RuleEntry {
    std::size_t kind;
    std::string value;
    Rule rule;
  };
  struct RuleSlot {
    std::uint64_t key = 0;
    std::uint32_t entry = 0;
  };
  static std::uint64_t key_of(std::size_t kind, std::size_t hash) {
    return (static_cast<std::uint64_t>(hash) ^ (kind * 0x9E3779B97F4A7C15ULL)) *
           0xFF51AFD7ED558CCDULL;
  }
  // Where the rule for the feature is among rule_entries_, plus one; 0 where it has none.
  std::uint32_t entry_of(std::size_t kind, std::string_view value, std::uint64_t key) const;
  void place_entry(std::uint32_t entry, std::uint64_t key);
  std::vector<RuleEntry> rule_entries_;
  std::vector<RuleSlot> rule_slots_;  // a power of two, at most half full
  // A bit for each value that has a rule, by kind and by the value's hash: most values of a
  // context have none, and the bit says so without a search.
  std::array<std::uint64_t, 16> present_[kFeatureKinds] = {};
};

// A numbered syllable in the convention the model reads and learns in: lower case, and the
// neutral tone of a word's syllable replaced by the character's own tone (认识 ren4 shi5: 识 is
// shi2), unless the character is mostly read in the neutral tone (了 le5).
std::string citation_reading(std::string_view syllable, const CharacterRules* rules);

// The part of speech of a piece as the word file gives it (jieba's tag, "v"), or "x" for a
// piece that is no word or has none.
std::string_view word_class_of(const WordIndex& index, const TextPiece& piece);

// The context of one character of a split text.
struct ReadingContext {
  const WordIndex* index = nullptr;  // for the classes of the words beside it
  // The class of each piece, where the reader keeps them (else they are looked up).
  const std::vector<std::string_view>* classes = nullptr;
  std::string_view text;
  const std::vector<TextPiece>* pieces = nullptr;
  std::size_t piece = 0;      // the piece that holds the character
  std::size_t character = 0;  // byte offset of the character in the text
  std::string base;           // the dictionary's reading, in the citation convention
  std::string raw;            // the dictionary's syllable as the entry writes it
  bool in_word = false;       // the piece is a word of two or more characters
};

// The features of a context, each "KIND\tVALUE": L1 and R1 the characters before and after,
// and, inside a word, W the word, B the dictionary's reading and RAW the entry's own syllable
// where it differs from B; alone, S, LW and RW the words before and after and LP and RP their
// parts of speech.
std::vector<std::string> reading_features(const ReadingContext& context);

// The model's reading of the context's character: the strongest rule that holds; inside a word,
// the dictionary's reading unless a rule outweighs it; alone, the character's fallback.
std::string decide_reading(const CharacterRules& rules, const ReadingContext& context);

// The part of a decision inside a word that the word itself settles, made once for each of its
// characters: of the features there, only the character beside the word's edge (L1 for its
// first character, R1 for its last) changes from one place of the word to the next.
struct InWordDecision {
  // The strongest rules among the settled features weighed before the open one and after it
  // (all of them after, where no feature is open); the first of equal weight, as decide_reading.
  const CharacterRules::Rule* before = nullptr;
  const CharacterRules::Rule* after = nullptr;
  bool open_before = false;  // the character before is open: the word's first character
  bool open_after = false;   // the character after is open: its last
};

// The settled part of the decision for the character at byte `character` of `word`, a word of
// two or more characters, which the dictionary reads `raw` (`base` in the citation convention).
InWordDecision prepare_in_word(const CharacterRules& rules, std::string_view word,
                               std::size_t character, std::string_view base, std::string_view raw);

// What decide_reading gives the character at byte `character` of `text`, the one `decision`
// was made for, in the same word; `base` is its dictionary reading in the citation convention.
std::string decide_in_word(const CharacterRules& rules, const InWordDecision& decision,
                           std::string_view text, std::size_t character, std::string_view base);

class ReadingModel {
 public:
  // The model in `text`, the file's format (see data/README.md).
  static std::unique_ptr<ReadingModel> of_text(std::string text);
  // The model in the file at `path`; null with `error` set when it cannot be read.
  static std::unique_ptr<ReadingModel> open(const std::string& path, std::string& error);

  // What the model knows of a character, or null for one it has no rules for.
  const CharacterRules* character(char32_t code_point) const;

 private:
  ReadingModel() = default;
  void find_blocks();

  MappedFile mapping_;
  std::string text_;
  std::string_view bytes_;
  std::unordered_map<char32_t, std::pair<std::size_t, std::size_t>> blocks_;  // byte ranges
  mutable std::unordered_map<char32_t, std::unique_ptr<CharacterRules>> parsed_;
};

}  // namespace ravelin
