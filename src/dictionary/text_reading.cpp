#include "dictionary/text_reading.h"

#include <algorithm>

#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_entry.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

struct CharacterAt {
  std::size_t begin;  // byte offset in the text
  char32_t code_point;
};

std::vector<CharacterAt> characters_in(std::string_view text, std::size_t begin, std::size_t end) {
  std::vector<CharacterAt> characters;
  for (std::size_t at = begin; at < end;) {
    const DecodedUtf8 decoded = decode_utf8(text.substr(at, end - at));
    const std::size_t length = decoded.length == 0 ? 1 : decoded.length;
    characters.push_back({at, decoded.code_point});
    at += length;
  }
  return characters;
}

std::vector<std::string_view> syllables_of(std::string_view pinyin) {
  std::vector<std::string_view> syllables;
  while (!pinyin.empty()) {
    const std::size_t blank = pinyin.find(' ');
    if (blank != 0) syllables.push_back(pinyin.substr(0, blank));
    pinyin.remove_prefix(blank == std::string_view::npos ? pinyin.size() : blank + 1);
  }
  return syllables;
}

std::string_view pinyin_of(const WordIndex& index, std::uint32_t line) {
  const std::optional<EntryView> entry = parse_entry(index.line_at(line));
  return entry ? entry->pinyin : std::string_view();
}

// The context of one character, with the dictionary's syllable for it (empty where it has none).
ReadingContext context_of(const WordIndex& index, std::string_view text,
                          const std::vector<TextPiece>& pieces, std::size_t piece,
                          std::size_t character, std::string_view syllable, bool in_word,
                          const CharacterRules* rules) {
  ReadingContext context{&index, nullptr, text, &pieces, piece, character, {}, {}, in_word};
  if (!syllable.empty()) {
    context.raw = std::string(syllable);
    context.base = citation_reading(syllable, rules);
  }
  return context;
}

}  // namespace

std::vector<std::uint32_t> ReadWord::entries_chosen_first() const {
  std::vector<std::uint32_t> lines;
  lines.reserve(entries.size());
  if (!entries.empty()) lines.push_back(chosen);
  for (const std::uint32_t line : entries) {
    if (line != chosen) lines.push_back(line);
  }
  return lines;
}

TextReading::TextReading(const WordIndex& index, const ReadingModel* model)
    : index_(index), model_(model), splitter_(index) {}

TextReading::Known& TextReading::known(const TextPiece& piece, std::string_view text) {
  if (word_of_node_.empty()) word_of_node_.assign(index_.node_count(), kUnknown);
  if (piece.node < word_of_node_.size() && word_of_node_[piece.node] != kUnknown) {
    return words_[word_of_node_[piece.node]];
  }
  Known word;
  const auto lines = index_.entry_lines(piece.node);
  word.pinyin = lines.empty() ? std::string() : std::string(pinyin_of(index_, lines.front()));
  const std::vector<CharacterAt> characters = characters_in(text, piece.begin, piece.end);
  const std::vector<std::string_view> syllables = syllables_of(word.pinyin);
  word.word_class = word_class_of(index_, piece);
  word.by_character = !syllables.empty() && syllables.size() == characters.size();
  if (word.by_character) {
    for (std::size_t k = 0; k < characters.size(); ++k) {
      word.syllables.emplace_back(syllables[k]);
      const CharacterRules* rules =
          model_ == nullptr ? nullptr : model_->character(characters[k].code_point);
      word.rules.push_back(rules);
      word.citations.push_back(citation_reading(syllables[k], rules));
      word.has_rules = word.has_rules || rules != nullptr;
    }
  }
  if (piece.node < word_of_node_.size()) {
    word_of_node_[piece.node] = static_cast<std::uint32_t>(words_.size());
  }
  words_.push_back(std::move(word));
  return words_.back();
}

std::string_view TextReading::joined_marked(Known& word) {
  if (word.joined_marked == nullptr) {
    std::string joined = marked_reading(word.pinyin);
    std::erase(joined, ' ');
    if (marks_used_ + joined.size() > kMarksBlock) {
      marks_.push_back(std::make_unique<char[]>(std::max(kMarksBlock, joined.size())));
      marks_used_ = 0;
    }
    char* at = marks_.back().get() + marks_used_;
    std::copy(joined.begin(), joined.end(), at);
    marks_used_ += joined.size();
    word.joined_marked = at;
    word.joined_marked_size = static_cast<std::uint32_t>(joined.size());
  }
  return {word.joined_marked, word.joined_marked_size};
}

void TextReading::read_word(ReadWord& word, std::string_view text, std::size_t piece,
                            Known* known_word) {
  const TextPiece& found = pieces_[piece];
  if (known_word == nullptr) {
    // A character the dictionary lacks may still be one the model knows.
    const DecodedUtf8 decoded = decode_utf8(text.substr(found.begin, found.end - found.begin));
    if (model_ == nullptr || decoded.length != found.end - found.begin) return;
    const CharacterRules* rules = model_->character(decoded.code_point);
    if (rules == nullptr) return;
    ReadingContext context =
        context_of(index_, text, pieces_, piece, found.begin, {}, false, rules);
    context.classes = &classes_;
    word.pinyin = decide_reading(*rules, context);
    return;
  }
  word.entries = index_.entry_lines(found.node);
  if (word.entries.empty()) return;
  word.chosen = word.entries.front();
  word.pinyin = known_word->pinyin;
  if (join_marked_) word.joined_marked = joined_marked(*known_word);
  if (!known_word->by_character || !known_word->has_rules) return;

  // The model's reading of each character it knows.
  const std::size_t count = known_word->syllables.size();
  decided_.resize(count);
  is_decided_.assign(count, 0);
  bool agreed = true;
  std::size_t at = found.begin;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t character = at;
    at += character_length(text, at);
    const CharacterRules* rules = known_word->rules[k];
    if (rules == nullptr) continue;
    is_decided_[k] = 1;
    if (!rules->unanimous.empty() && (count == 1 || known_word->citations[k] == rules->unanimous)) {
      // Read so wherever it stands: no need to look at the context.
      decided_[k] = rules->unanimous;
    } else {
      const ReadingContext context{&index_,
                                   &classes_,
                                   text,
                                   &pieces_,
                                   piece,
                                   character,
                                   known_word->citations[k],
                                   known_word->syllables[k],
                                   count > 1};
      decided_[k] = decide_reading(*rules, context);
    }
    agreed = agreed && known_word->citations[k] == decided_[k];
  }
  if (agreed) return;
  word.joined_marked = {};
  // The first entry, in everyday order, that agrees with every reading the model decided.
  for (const std::uint32_t line : word.entries) {
    const std::vector<std::string_view> own = syllables_of(pinyin_of(index_, line));
    if (own.size() != count) continue;
    bool agrees = true;
    for (std::size_t k = 0; k < count && agrees; ++k) {
      agrees = is_decided_[k] == 0 || citation_reading(own[k], known_word->rules[k]) == decided_[k];
    }
    if (agrees) {
      word.chosen = line;
      break;
    }
  }
  const std::vector<std::string_view> syllables = syllables_of(pinyin_of(index_, word.chosen));
  word.pinyin.clear();
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) word.pinyin += ' ';
    // The entry's own syllable (with its neutral tone) where it says what the model says.
    const std::string_view own = k < syllables.size() ? syllables[k] : std::string_view();
    const bool overruled =
        is_decided_[k] != 0 && citation_reading(own, known_word->rules[k]) != decided_[k];
    word.pinyin += overruled ? decided_[k] : std::string(own);
  }
}

std::vector<ReadWord> TextReading::read(std::string_view text) {
  // A text of many distinct words would otherwise hold on to every one: memory stays bounded.
  constexpr std::size_t kMostKnown = 100000;
  if (words_.size() > kMostKnown) {
    words_.clear();
    marks_.clear();
    marks_used_ = kMarksBlock;
    std::fill(word_of_node_.begin(), word_of_node_.end(), kUnknown);
  }
  splitter_.split(text, pieces_);
  // The classes of the words, which the model reads for the words beside a character.
  classes_.assign(pieces_.size(), "x");
  known_.assign(pieces_.size(), nullptr);
  for (std::size_t piece = 0; piece < pieces_.size(); ++piece) {
    if (pieces_[piece].kind != PieceKind::word) continue;
    known_[piece] = &known(pieces_[piece], text);
    classes_[piece] = known_[piece]->word_class;
  }
  std::vector<ReadWord> words(pieces_.size());
  for (std::size_t piece = 0; piece < pieces_.size(); ++piece) {
    words[piece].piece = pieces_[piece];
    if (is_chinese_piece(pieces_[piece].kind)) read_word(words[piece], text, piece, known_[piece]);
  }
  return words;
}

std::vector<ReadWord> read_text(const WordIndex& index, const ReadingModel* model,
                                std::string_view text) {
  TextReading reading(index, model);
  return reading.read(text);
}

std::optional<ReadingContext> context_at(const WordIndex& index, std::string_view text,
                                         const std::vector<TextPiece>& pieces, std::size_t at,
                                         const CharacterRules* rules) {
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    const TextPiece& found = pieces[piece];
    if (at < found.begin || at >= found.end || !is_chinese_piece(found.kind)) continue;
    const std::vector<CharacterAt> characters = characters_in(text, found.begin, found.end);
    std::vector<std::string_view> syllables;
    const auto lines = index.entry_lines(found.node);
    if (found.kind == PieceKind::word && !lines.empty()) {
      syllables = syllables_of(pinyin_of(index, lines.front()));
    }
    if (!syllables.empty() && syllables.size() != characters.size()) return std::nullopt;
    for (std::size_t k = 0; k < characters.size(); ++k) {
      if (characters[k].begin != at) continue;
      return context_of(index, text, pieces, piece, at,
                        syllables.empty() ? std::string_view() : syllables[k],
                        characters.size() > 1, rules);
    }
  }
  return std::nullopt;
}

std::string reading_at(const std::vector<ReadWord>& words, std::string_view text, std::size_t at,
                       const ReadingModel* model) {
  for (const ReadWord& word : words) {
    if (at < word.piece.begin || at >= word.piece.end) continue;
    const std::vector<CharacterAt> characters =
        characters_in(text, word.piece.begin, word.piece.end);
    const std::vector<std::string_view> syllables = syllables_of(word.pinyin);
    if (syllables.size() != characters.size()) return "";
    for (std::size_t k = 0; k < characters.size(); ++k) {
      if (characters[k].begin != at) continue;
      const CharacterRules* rules =
          model == nullptr ? nullptr : model->character(characters[k].code_point);
      return citation_reading(syllables[k], rules);
    }
  }
  return "";
}

}  // namespace ravelin
