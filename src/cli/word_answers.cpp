#include "cli/word_answers.h"

#include <algorithm>

#include "cli/entry_format.h"
#include "dictionary/pinyin_spelling.h"
#include "dictionary/word_text.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

// The longest key of the character files, a syllable with its tone digit ("zhuang1").
constexpr std::size_t kLongestKey = 7;

// An answer's lines: each plain one after the word and a tab when there are several words.
class Lines {
 public:
  Lines(std::string_view word, const AnswerOptions& options, AnswerOutput& out)
      : word_(word), options_(options), out_(out) {}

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
        plain(entry_line(entry, options_.colored, options_.on_terminal));
        continue;
      }
      Json object;
      object["word"] = word_;
      if (containing) object["containing"] = word_;
      object.update(entry_json(entry));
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
};

// Whether the file was read to its end; the message when it was not.
bool read_whole(const std::string& error, AnswerOutput& out) {
  if (!error.empty()) out.message(error);
  return error.empty();
}

int answer_segmented(const Segmentation& segmentation, std::string_view text, const Lines& lines,
                     const AnswerOptions& options) {
  const bool any = std::any_of(segmentation.words.begin(), segmentation.words.end(),
                               [](const TextWord& word) { return !word.entries.empty(); });
  if (!any) return lines.nothing_found();
  for (const TextWord& word : segmentation.words) {
    if (options.json) {
      Json object;
      object["word"] = std::string(text);
      object["text"] = word.text;
      Json entries = Json::array();
      for (const WordEntry& entry : word.entries) entries.push_back(entry_json(entry));
      object["entries"] = std::move(entries);
      lines.json(object);
    } else {
      lines.plain(word.entries.empty()
                      ? shown(word.text, options.on_terminal)
                      : entry_line(word.entries.front(), options.colored, options.on_terminal));
    }
  }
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

namespace {

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += character_length(text, at)) ++count;
  return count;
}

}  // namespace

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
  const WordDictionary* dictionary = source.dictionary(out);
  if (dictionary == nullptr) return kExitTrouble;
  const Lines lines(word, options, out);
  const WordMatches matches = dictionary->find_pinyin(pinyin, options.limit);
  if (!read_whole(matches.error, out)) return kExitTrouble;
  if (matches.total == 0) return lines.nothing_found();
  lines.entries(matches);
  return kExitFound;
}

int answer_chinese(WordSource& source, std::string_view text, const AnswerOptions& options,
                   AnswerOutput& out) {
  const WordDictionary* dictionary = source.dictionary(out);
  if (dictionary == nullptr) return kExitTrouble;
  const Lines lines(text, options, out);
  // Most words are four characters or fewer, and the headword search answers them in one quick
  // pass. A longer text is most likely a sentence: the segmentation's pass, slower but one,
  // answers it either way, with the entries of the whole text when it is a word after all.
  constexpr std::size_t kWordCharacters = 4;
  if (character_count(text) <= kWordCharacters) {
    const WordMatches matches = dictionary->find_headword(text, options.limit);
    if (!read_whole(matches.error, out)) return kExitTrouble;
    if (matches.total > 0) {
      lines.entries(matches);
      return kExitFound;
    }
  }
  const Segmentation segmentation = dictionary->segment(text, false, options.limit);
  if (!read_whole(segmentation.error, out)) return kExitTrouble;
  if (segmentation.whole.total == 0) return answer_segmented(segmentation, text, lines, options);
  lines.entries(segmentation.whole);
  return kExitFound;
}

int answer_definition(WordSource& source, std::string_view word, const AnswerOptions& options,
                      AnswerOutput& out) {
  const bool chinese = holds_chinese(word);
  const PinyinWord pinyin = chinese ? PinyinWord{} : parse_pinyin(word);
  if (!chinese && !pinyin.is_pinyin()) {
    out.message(pinyin.error);
    return kExitNotFound;
  }
  if (!chinese) return answer_pinyin(source, word, pinyin, options, out);
  const WordDictionary* dictionary = source.dictionary(out);
  if (dictionary == nullptr) return kExitTrouble;
  const Lines lines(word, options, out);
  const auto [entries, containing] = dictionary->find_with_containing(word, options.limit);
  if (!read_whole(entries.error, out)) return kExitTrouble;
  if (entries.total == 0 && containing.total == 0) {
    const Segmentation segmentation = dictionary->segment(word, false);
    if (!read_whole(segmentation.error, out)) return kExitTrouble;
    return answer_segmented(segmentation, word, lines, options);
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
  const WordMatches matches = dictionary->find_english(words, options.limit);
  if (!read_whole(matches.error, out)) return kExitTrouble;
  if (matches.total == 0) return lines.nothing_found();
  lines.entries(matches);
  return kExitFound;
}

}  // namespace ravelin
