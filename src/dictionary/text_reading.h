#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "dictionary/reading_model.h"
#include "dictionary/text_split.h"
#include "dictionary/word_index.h"
#include "platform/large_table.h"

// The reading of a text: its words, each with the entry and the reading that fit its context.
// The one engine behind the sentence answer, -d, the text reader and the prompt.
namespace ravelin {

struct ReadWord {
  TextPiece piece;
  // The lines of the word's entries in the word file, in everyday order (in the index's memory);
  // empty for a piece that is no word.
  std::span<const std::uint32_t> entries;
  // The line of the entry that fits the context, one of `entries`.
  std::uint32_t chosen = 0;
  // The reading as the context reads it, numbered syllables separated by blanks ("xue2 xi2"):
  // the chosen entry's, with the model's reading of each character that it decides. Empty for a
  // piece that is no word (unless the model reads a character the dictionary lacks).
  std::string pinyin;
  // The same with tone marks and its syllables joined, as a reader shows it under the word
  // ("xǐhuan"), where the reader asked for it (TextReading::join_marked_readings) and the
  // reading is the word's everyday one; empty otherwise. Valid until the next read.
  std::string_view joined_marked;

  bool has_entry() const { return !entries.empty(); }
  // The entries' lines with the chosen one first, then the others in everyday order.
  std::vector<std::uint32_t> entries_chosen_first() const;
};

// Reads texts with one index and model, remembering what it learnt of each word (its everyday
// entry and reading, the model's rules for its characters) for the texts after: a long text
// costs about one look at the dictionary per distinct word.
class TextReading {
 public:
  // The words a reader remembers before it forgets them all, so that memory stays bounded.
  static constexpr std::size_t kMostKnown = 100000;
  // `model` may be null: each word then takes its everyday entry.
  TextReading(const WordIndex& index, const ReadingModel* model,
              std::size_t most_known = kMostKnown);
  TextReading(const TextReading&) = delete;
  TextReading& operator=(const TextReading&) = delete;

  std::vector<ReadWord> read(std::string_view text);
  // The same into `words`, whose memory is kept from one text to the next.
  void read(std::string_view text, std::vector<ReadWord>& words);
  // Gives each word read from now on its reading with tone marks, joined (ReadWord's
  // joined_marked), made once for each word met.
  void join_marked_readings() { join_marked_ = true; }

  const WordIndex& index() const { return index_; }
  const ReadingModel* model() const { return model_; }

 private:
  // What the reader keeps of each character of a word read character by character.
  struct KnownCharacter {
    std::string_view syllable;              // as the entry writes it, in kept_
    std::string_view citation;              // in the model's convention, in kept_
    const CharacterRules* rules = nullptr;  // the model's rules for it, or null
    // What the word itself settles of the model's decision, made when first needed.
    InWordDecision decision;
    bool prepared = false;
  };
  // What the reader keeps of a word once it has met it. What every occurrence reads fits the
  // first cache line: a long text meets its words in no order, and each meeting waits for the
  // memory it reads. Its texts are copies in kept_.
  struct alignas(64) Known {
    const std::string* word_class = nullptr;   // its part of speech, one of class_names_
    const char* pinyin_text = nullptr;         // the everyday entry's reading
    const char* joined_marked_text = nullptr;  // with tone marks, joined: null until asked for
    const std::uint32_t* entry_lines = nullptr;
    KnownCharacter* characters = nullptr;  // when by_character, one for each, in known_characters_
    std::uint32_t character_count = 0;
    std::uint32_t pinyin_size = 0;
    std::uint32_t joined_marked_size = 0;
    std::uint32_t entry_count = 0;
    std::uint32_t first_entry = 0;  // the everyday one
    bool by_character = false;      // the reading goes character by character
    bool has_rules = false;         // the model knows one of its characters

    std::string_view pinyin() const { return {pinyin_text, pinyin_size}; }
    std::span<const std::uint32_t> entries() const { return {entry_lines, entry_count}; }
  };
  // What the reader keeps needs no destructor: its texts are in kept_, its characters in tables.
  static_assert(sizeof(Known) == 64 && std::is_trivially_destructible_v<Known> &&
                std::is_trivially_destructible_v<KnownCharacter>);
  std::string_view joined_marked(Known& word);
  // A copy of `text` in kept_.
  const char* kept(std::string_view text);
  // The part of speech `name` as one of class_names_.
  const std::string* class_named(std::string_view name);

  // The word of `piece`, looked up when first met; read() makes word_of_node_ first.
  Known& known(const TextPiece& piece, std::string_view text);
  void read_word(ReadWord& word, std::string_view text, std::size_t piece, Known* known_word);

  const WordIndex& index_;
  const ReadingModel* model_;
  bool join_marked_ = false;
  TextSplitter splitter_;
  // The words met so far, in a table that stays where it is while it grows, forgotten before a
  // text once there are more than most_known_. It has room for as many more: a text adds all
  // its words before it is read.
  std::size_t most_known_;
  LargeTable words_table_;
  Known* words_ = nullptr;  // in words_table_, once made
  std::size_t word_count_ = 0;
  std::deque<Known> overflow_;  // the words of a text that outgrows that room, for that text
  // What they keep of their characters, in tables of 2 MB, each filled before the next is made.
  std::vector<LargeTable> known_characters_;
  KnownCharacter* next_character_ = nullptr;
  std::size_t characters_left_ = 0;  // in the last table
  // Room for `count` characters of a word.
  KnownCharacter* characters_for(std::size_t count);
  void forget_words();
  // And where each node's word is among them: its place in words_ plus one, 0 where none (so
  // that the table's pages not yet touched are all "none").
  LargeTable word_of_node_table_;
  std::uint32_t* word_of_node_ = nullptr;  // in word_of_node_table_, once made
  std::size_t node_count_ = 0;             // its size
  // The readings of the words met, as the word file writes them and joined with tone marks, in
  // blocks that stay where they are as more are added (the words hold views of them), emptied
  // with words_.
  static constexpr std::size_t kKeptBlock = std::size_t{64} * 1024;
  std::vector<std::unique_ptr<char[]>> kept_;
  std::size_t kept_used_ = kKeptBlock;  // in the last block
  // The parts of speech of the words met, each once: a character's decision reads those of the
  // words beside it, which in the word file lie each on its own page.
  std::unordered_set<std::string, TextHash, std::equal_to<>> class_names_;
  // The working memory of one text, kept for the next.
  std::vector<TextPiece> pieces_;
  std::vector<std::string_view> classes_;  // each piece's class
  std::vector<Known*> known_;              // each word piece's entry in words_
  std::vector<std::string> decided_;       // the model's reading of each character
  std::vector<char> is_decided_;
};

// The words of `text` and their readings, with a TextReading of its own.
std::vector<ReadWord> read_text(const WordIndex& index, const ReadingModel* model,
                                std::string_view text);

// The context in which the character at byte `at` is read, in the text split into `pieces`, its
// citation convention from `rules` (may be null); nothing where the character is not read (no
// Chinese, or an entry whose reading does not go character by character). For learning a model
// from read sentences.
std::optional<ReadingContext> context_at(const WordIndex& index, std::string_view text,
                                         const std::vector<TextPiece>& pieces, std::size_t at,
                                         const CharacterRules* rules);

// The reading of the character at byte `at` of the text, in the model's citation convention (a
// word's neutral tone given as the character's own), or an empty string where it has none.
std::string reading_at(const std::vector<ReadWord>& words, std::string_view text, std::size_t at,
                       const ReadingModel* model);

}  // namespace ravelin
