#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "dictionary/data_files.h"
#include "dictionary/hsk_levels.h"
#include "dictionary/pinyin_syllables.h"
#include "dictionary/reading_model.h"
#include "dictionary/word_dictionary.h"

// The command line's answers from the word dictionary: pinyin words, Chinese words and
// sentences, English, and the entry view of any word. Each answer returns its exit status.
namespace ravelin {

// Where the answers go. The command line binds it to standard output and standard error in the
// terminal's encoding; tests record it.
class AnswerOutput {
 public:
  AnswerOutput() = default;
  AnswerOutput(const AnswerOutput&) = delete;
  AnswerOutput& operator=(const AnswerOutput&) = delete;
  virtual ~AnswerOutput() = default;

  virtual void line(std::string_view utf8) = 0;
  // Text that a later line() ends: the first pieces of a line written as it is read.
  virtual void part_of_line(std::string_view utf8) = 0;
  // Sends what was written so far on its way, before more input is awaited.
  virtual void flush() {}
  // A message on standard error.
  virtual void message(std::string_view utf8) = 0;
  // The message for a data file that is in none of the folders.
  virtual void missing_file(const LookupOutcome& outcome) = 0;
  // Whether JSON must be plain ASCII (a GBK terminal).
  virtual bool ascii_json() const = 0;
};

struct AnswerOptions {
  std::size_t limit = kDefaultLimit;  // entries per query; 0 for all
  bool json = false;
  bool colored = false;
  bool on_terminal = false;  // text from the data is made printable (see shown())
  bool labelled = false;     // each plain line starts with the word and a tab
};

// The word dictionary and the reading model in the data folders, each opened at the first
// question that needs it and kept for the others.
class WordSource {
 public:
  explicit WordSource(DataFolders folders) : folders_(std::move(folders)) {}

  const DataFolders& folders() const { return folders_; }
  // The dictionary, or null after `out` was told where its file was looked for.
  const WordDictionary* dictionary(AnswerOutput& out);
  // The dictionary's index, or null after `out` was told why there is none.
  const WordIndex* index(AnswerOutput& out);
  // The reading model, or null where there is none: each word then takes its everyday entry.
  const ReadingModel* model();
  // The HSK 3.0 level of a simplified word, 1 to 6, 7 for "7-9"; 0 when it has none or the
  // levels file is missing. The file is read at the first question, so that answers without
  // levels never pay for it.
  int hsk_level(std::string_view simplified);
  // Whether the list of HSK words is there to give levels.
  bool has_hsk_levels();
  // The same for a character, from the list of characters, which gives many a level of their
  // own (答 is a level 1 character, a level 5 word).
  int hsk_character_level(std::string_view character);

 private:
  DataFolders folders_;
  std::optional<WordDictionary> dictionary_;
  std::unique_ptr<ReadingModel> model_;
  bool model_tried_ = false;
  bool index_problem_told_ = false;
  std::optional<HskLevels> hsk_words_;
  std::optional<HskLevels> hsk_characters_;
};

// What a word given on the command line asks for.
enum class WordKind {
  character_lookup,  // a syllable or a character: the character files' answer
  pinyin,            // a word of two or more syllables
  chinese,           // Chinese text: a word or a sentence
  not_pinyin,        // none of these
};

struct ClassifiedWord {
  WordKind kind = WordKind::not_pinyin;
  PinyinWord pinyin;  // the word read as pinyin, with the reason when it is not
};

// A word that is neither pinyin nor Chinese but no longer than a key of the character files is a
// character lookup as typed, as it always was; a longer one is not pinyin.
ClassifiedWord classify_word(std::string_view word);

// Whether `text` holds a Chinese character.
bool holds_chinese(std::string_view text);

// The entries read as the pinyin word, most frequent first.
int answer_pinyin(WordSource& source, std::string_view word, const PinyinWord& pinyin,
                  const AnswerOptions& options, AnswerOutput& out);

// The entries of a Chinese headword; for text that is none, its words in order, each with the
// entry and the reading that fit the context.
int answer_chinese(WordSource& source, std::string_view text, const AnswerOptions& options,
                   AnswerOutput& out);

// The entry view of any word: a Chinese word's entries and then the words that contain it, or
// the entries of a word of pinyin, a single syllable too.
int answer_definition(WordSource& source, std::string_view word, const AnswerOptions& options,
                      AnswerOutput& out);

// The entries whose definitions hold the English words.
int answer_english(WordSource& source, std::string_view words, const AnswerOptions& options,
                   AnswerOutput& out);

}  // namespace ravelin
