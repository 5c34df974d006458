#include "cli/word_answers.h"

#include <algorithm>

#include "cli/entry_format.h"
#include "dictionary/pinyin_spelling.h"
#include "dictionary/text_reading.h"
#include "dictionary/word_english.h"
#include "dictionary/word_text.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

// The longest key of the character files, a syllable with its tone digit ("zhuang1").
constexpr std::size_t kLongestKey = 7;

// An answer's lines: each plain one after the word and a tab when there are several words.
// The entry view (-d) gives each word its HSK level: `levels` is where it finds them, null for
// the other answers, which stay as they were.
class Lines {
 public:
  Lines(std::string_view word, const AnswerOptions& options, AnswerOutput& out,
        WordSource* levels = nullptr)
      : word_(word), options_(options), out_(out), levels_(levels) {}

  bool with_levels() const { return levels_ != nullptr; }
  int level(std::string_view simplified) const {
    return levels_ == nullptr ? 0 : levels_->hsk_level(simplified);
  }

  // The word as typed is made printable on a terminal, as data is.
  void plain(std::string_view text) const {
    out_.line(options_.labelled ? shown(word_, options_.on_terminal) + "\t" + std::string(text)
                                : std::string(text));
  }
  void json(const Json& object) const { out_.line(json_line(object, out_.ascii_json())); }

  // The entries, and how many more there are. Entries of the words that contain the query
  // name it in the field "containing".
  void entries(const WordMatches& matches, bool containing = false) const {
    for (const WordEntry& entry : matches.entries) {
      if (!options_.json) {
        plain(entry_line(entry, options_.colored, options_.on_terminal, level(entry.simplified)));
        continue;
      }
      Json object;
      object["word"] = word_;
      if (containing) object["containing"] = word_;
      object.update(entry_json(entry));
      if (with_levels()) object["hsk"] = hsk_json(level(entry.simplified));
      json(object);
    }
    const std::size_t more = matches.more();
    if (more == 0) return;
    if (options_.json) {
      Json object;
      object["word"] = word_;
      object["more"] = more;
      json(object);
    } else {
      plain(more_line(more));
    }
  }

  int nothing_found() const {
    out_.message("nothing found for " + word_);
    return kExitNotFound;
  }

 private:
  std::string word_;
  const AnswerOptions& options_;
  AnswerOutput& out_;
  WordSource* levels_;
};

// Whether the file was read to its end; the message when it was not.
bool read_whole(const std::string& error, AnswerOutput& out) {
  if (!error.empty()) out.message(error);
  return error.empty();
}

WordEntry entry_at(const WordIndex& index, std::uint32_t line) {
  const std::optional<EntryView> entry = parse_entry(index.line_at(line));
  return entry ? WordEntry::from(*entry) : WordEntry{};
}

// A text read word by word: a plain line per word (a Chinese word with the entry and reading that
// fit, any other piece as it is; blanks are no words), or one JSON object for the whole text.
// Among several questions each plain line starts with its own word, not the whole text: a long
// text named on each of its lines would make the answer grow with the square of its length.
int answer_read(const WordIndex& index, const std::vector<ReadWord>& words, std::string_view text,
                const Lines& lines, const AnswerOptions& options, AnswerOutput& out) {
  const bool any = std::any_of(words.begin(), words.end(),
                               [](const ReadWord& word) { return word.has_entry(); });
  if (!any) return lines.nothing_found();
  if (options.json) {
    Json object;
    object["word"] = std::string(text);
    Json pieces = Json::array();
    for (const ReadWord& word : words) {
      if (word.piece.kind == PieceKind::blank) continue;
      Json piece = read_word_json(index, word, text);
      if (lines.with_levels()) {
        for (Json& entry : piece["entries"]) {
          entry["hsk"] = hsk_json(lines.level(entry["simplified"].get<std::string>()));
        }
      }
      pieces.push_back(std::move(piece));
    }
    object["words"] = std::move(pieces);
    lines.json(object);
    return kExitFound;
  }
  for (const ReadWord& word : words) {
    if (word.piece.kind == PieceKind::blank) continue;
    const std::string_view piece = text.substr(word.piece.begin, word.piece.end - word.piece.begin);
    const Lines piece_lines(piece, options, out);
    if (!word.has_entry()) {
      piece_lines.plain(word.pinyin.empty() ? shown(piece, options.on_terminal)
                                            : shown(piece, options.on_terminal) + "  " +
                                                  painted(marked_reading(word.pinyin),
                                                          kReadingColor, options.colored));
      continue;
    }
    WordEntry entry = entry_at(index, word.chosen);
    entry.pinyin = word.pinyin;
    piece_lines.plain(
        entry_line(entry, options.colored, options.on_terminal, lines.level(entry.simplified)));
  }
  return kExitFound;
}

// The entries read as the pinyin word, written as `lines`.
int pinyin_entries(WordSource& source, const PinyinWord& pinyin, const Lines& lines,
                   const AnswerOptions& options, AnswerOutput& out) {
  const WordDictionary* dictionary = source.dictionary(out);
  if (dictionary == nullptr) return kExitTrouble;
  const WordMatches matches = dictionary->find_pinyin(pinyin, options.limit);
  if (!read_whole(matches.error, out)) return kExitTrouble;
  if (matches.total == 0) return lines.nothing_found();
  lines.entries(matches);
  return kExitFound;
}

}  // namespace

const WordDictionary* WordSource::dictionary(AnswerOutput& out) {
  if (dictionary_ && dictionary_->is_open()) return &*dictionary_;
  DataFilePath file = find_data_file(kWordFile, folders_);
  if (file.outcome.file_opened) {
    dictionary_.emplace(file.path);
    if (dictionary_->is_open()) return &*dictionary_;
    // Gone or replaced between the look and the opening: as good as missing.
    file.outcome.file_opened = false;
    file.outcome.folders_tried = folders_.folders;
  }
  out.missing_file(file.outcome);
  return nullptr;
}

const WordIndex* WordSource::index(AnswerOutput& out) {
  const WordDictionary* words = dictionary(out);
  if (words == nullptr) return nullptr;
  const WordIndex* found = words->index();
  if (found == nullptr) out.message(words->index_error());
  if (found != nullptr && !found->problem().empty() && !index_problem_told_) {
    index_problem_told_ = true;
    out.message(words->path() + ": " + found->problem());
  }
  return found;
}

const ReadingModel* WordSource::model() {
  if (!model_tried_) {
    model_tried_ = true;
    const DataFilePath file = find_data_file(kReadingModelFile, folders_);
    std::string error;
    if (file.outcome.file_opened) model_ = ReadingModel::open(file.path, error);
  }
  return model_.get();
}

int WordSource::hsk_level(std::string_view simplified) {
  if (!hsk_words_) hsk_words_ = HskLevels::find(kHskWordFile, folders_);
  return hsk_words_->level(simplified);
}

bool WordSource::has_hsk_levels() {
  if (!hsk_words_) hsk_words_ = HskLevels::find(kHskWordFile, folders_);
  return hsk_words_->size() > 0;
}

int WordSource::hsk_character_level(std::string_view character) {
  if (!hsk_characters_) hsk_characters_ = HskLevels::find(kHskCharacterFile, folders_);
  return hsk_characters_->level(character);
}

bool holds_chinese(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = character_length(text, at);
    if (is_chinese_character(text.substr(at, length))) return true;
    at += length;
  }
  return false;
}

ClassifiedWord classify_word(std::string_view word) {
  ClassifiedWord classified;
  if (is_chinese_character(word)) {
    classified.kind = WordKind::character_lookup;
    return classified;
  }
  if (holds_chinese(word)) {
    classified.kind = WordKind::chinese;
    return classified;
  }
  classified.pinyin = parse_pinyin(word);
  if (classified.pinyin.is_pinyin()) {
    classified.kind =
        classified.pinyin.is_single_syllable() ? WordKind::character_lookup : WordKind::pinyin;
  } else {
    classified.kind =
        word.size() <= kLongestKey ? WordKind::character_lookup : WordKind::not_pinyin;
  }
  return classified;
}

int answer_pinyin(WordSource& source, std::string_view word, const PinyinWord& pinyin,
                  const AnswerOptions& options, AnswerOutput& out) {
  return pinyin_entries(source, pinyin, Lines(word, options, out), options, out);
}

int answer_chinese(WordSource& source, std::string_view text, const AnswerOptions& options,
                   AnswerOutput& out) {
  const WordIndex* index = source.index(out);
  if (index == nullptr) return kExitTrouble;
  const Lines lines(text, options, out);
  const WordMatches matches = source.dictionary(out)->find_headword(text, options.limit);
  if (!read_whole(matches.error, out)) return kExitTrouble;
  if (matches.total > 0) {
    lines.entries(matches);
    return kExitFound;
  }
  return answer_read(*index, read_text(*index, source.model(), text), text, lines, options, out);
}

int answer_definition(WordSource& source, std::string_view word, const AnswerOptions& options,
                      AnswerOutput& out) {
  const bool chinese = holds_chinese(word);
  const PinyinWord pinyin = chinese ? PinyinWord{} : parse_pinyin(word);
  if (!chinese && !pinyin.is_pinyin()) {
    out.message(pinyin.error);
    return kExitNotFound;
  }
  const Lines lines(word, options, out, &source);
  if (!chinese) return pinyin_entries(source, pinyin, lines, options, out);
  const WordDictionary* dictionary = source.dictionary(out);
  if (dictionary == nullptr) return kExitTrouble;
  const auto [entries, containing] = dictionary->find_with_containing(word, options.limit);
  if (!read_whole(entries.error, out)) return kExitTrouble;
  if (entries.total == 0 && containing.total == 0) {
    const WordIndex* index = source.index(out);
    if (index == nullptr) return kExitTrouble;
    return answer_read(*index, read_text(*index, source.model(), word), word, lines, options, out);
  }
  lines.entries(entries);
  if (containing.total > 0) {
    if (!options.json) lines.plain("words with " + shown(word, options.on_terminal) + ":");
    lines.entries(containing, true);
  }
  return kExitFound;
}

int answer_english(WordSource& source, std::string_view words, const AnswerOptions& options,
                   AnswerOutput& out) {
  const WordDictionary* dictionary = source.dictionary(out);
  if (dictionary == nullptr) return kExitTrouble;
  const Lines lines(words, options, out);
  const WordMatches matches = dictionary->find_english(
      words, options.limit, characters_glossed_as(source.folders(), words).characters);
  if (!read_whole(matches.error, out)) return kExitTrouble;
  if (matches.total == 0) return lines.nothing_found();
  lines.entries(matches);
  return kExitFound;
}

}  // namespace ravelin
