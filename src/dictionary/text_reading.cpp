#include "dictionary/text_reading.h"

#include <algorithm>
#include <optional>

#include "dictionary/word_entry.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

struct CharacterAt {
  std::size_t begin;  // byte offset in the text
  char32_t code_point;
};

std::vector<CharacterAt> characters_in(std::string_view text, std::size_t begin,
                                       std::size_t end) {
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

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text;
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
  ReadingContext context{&index, text, &pieces, piece, character, {}, {}, in_word};
  if (!syllable.empty()) {
    context.raw = std::string(syllable);
    context.base = citation_reading(syllable, rules);
  }
  return context;
}

// Reads one word (or a Chinese character that is none) in its context.
class WordReader {
 public:
  WordReader(const WordIndex& index, const ReadingModel& model, std::string_view text,
             const std::vector<TextPiece>& pieces, std::size_t piece)
      : index_(index), model_(model), text_(text), pieces_(pieces), piece_(piece) {}

  ReadWord read() {
    const TextPiece& piece = pieces_[piece_];
    ReadWord word{piece, {}, {}};
    const auto lines = index_.entry_lines(piece.node);
    if (piece.kind == PieceKind::word) word.entries.assign(lines.begin(), lines.end());
    const std::vector<CharacterAt> characters = characters_in(text_, piece.begin, piece.end);
    std::vector<std::string_view> syllables;
    if (!word.entries.empty()) syllables = syllables_of(pinyin_of(index_, word.entries.front()));
    if (!syllables.empty() && syllables.size() != characters.size()) {
      // Letters, "·" and the like: the entry's reading as it is.
      word.pinyin = std::string(pinyin_of(index_, word.entries.front()));
      return word;
    }
    // The model's reading of each character it knows, where there is one.
    std::vector<std::optional<std::string>> decided(characters.size());
    std::vector<const CharacterRules*> rules(characters.size(), nullptr);
    for (std::size_t k = 0; k < characters.size(); ++k) {
      rules[k] = model_.character(characters[k].code_point);
      if (rules[k] == nullptr) continue;
      const ReadingContext context =
          context_of(index_, text_, pieces_, piece_, characters[k].begin,
                     syllables.empty() ? std::string_view() : syllables[k], characters.size() > 1,
                     rules[k]);
      decided[k] = decide_reading(*rules[k], context);
    }
    if (syllables.empty()) {
      // A character the dictionary lacks that the model knows.
      if (characters.size() == 1 && decided[0] && !decided[0]->empty()) word.pinyin = *decided[0];
      return word;
    }
    // The first entry, in everyday order, that agrees with every reading the model decided.
    const auto agrees = [&](std::uint32_t line) {
      const std::vector<std::string_view> own = syllables_of(pinyin_of(index_, line));
      if (own.size() != characters.size()) return false;
      for (std::size_t k = 0; k < own.size(); ++k) {
        if (decided[k] && citation_reading(own[k], rules[k]) != *decided[k]) return false;
      }
      return true;
    };
    const auto chosen = std::find_if(word.entries.begin(), word.entries.end(), agrees);
    if (chosen != word.entries.end()) std::rotate(word.entries.begin(), chosen, chosen + 1);
    syllables = syllables_of(pinyin_of(index_, word.entries.front()));
    std::vector<std::string> shown;
    for (std::size_t k = 0; k < characters.size(); ++k) {
      // The entry's own syllable (with its neutral tone) where it says what the model says.
      const bool overruled =
          decided[k] && citation_reading(syllables[k], rules[k]) != *decided[k];
      shown.emplace_back(overruled ? *decided[k] : std::string(syllables[k]));
    }
    word.pinyin = joined(shown);
    return word;
  }

 private:
  const WordIndex& index_;
  const ReadingModel& model_;
  std::string_view text_;
  const std::vector<TextPiece>& pieces_;
  std::size_t piece_;
};

const ReadingModel& empty_model() {
  static const std::unique_ptr<ReadingModel> model = ReadingModel::of_text("");
  return *model;
}

}  // namespace

std::vector<ReadWord> read_text(const WordIndex& index, const ReadingModel* model,
                                std::string_view text) {
  const std::vector<TextPiece> pieces = split_text(index, text);
  std::vector<ReadWord> words;
  words.reserve(pieces.size());
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    if (!is_chinese_piece(pieces[piece].kind)) {
      words.push_back({pieces[piece], {}, {}});
      continue;
    }
    words.push_back(
        WordReader(index, model == nullptr ? empty_model() : *model, text, pieces, piece).read());
  }
  return words;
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
