/*
 * Turns a text into readings, one ReadWord per piece of the split text. TextReading splits the
 * text, then gives each word piece a Known record, cached by the piece's dictionary node, with its
 * entry lines, a copy of its first entry's pinyin and, per character, the syllable, the model's
 * rules and the citation reading. read_word takes the first entry's pinyin and, where the model
 * has rules for the word's characters, decides each one and may switch to another entry or replace
 * syllables. Known records, their characters and their copied texts live in bump-allocated tables
 * that forget_words drops as a whole, at the start of a read that finds too many words kept.
 * context_at and reading_at answer for a single byte offset afterwards.
 */
#include "dictionary/text_reading.h"

#include <algorithm>
#include <new>

#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_entry.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

struct CharacterAt {
  std::size_t begin;  // byte offset in the text
  char32_t code_point;
};

// Where decode_utf8 reports a length of 0, the byte counts as a one-byte character, so the loop
// always advances; "认识" (six bytes) gives characters at offsets 0 and 3.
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

// Empty parts from a leading or doubled blank are skipped: "ren4  shi5" gives "ren4" and then,
// after a part that starts with a blank is dropped, "shi5".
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
  // Empty where the line does not parse as an entry.
  return entry ? entry->pinyin : std::string_view();
}

// The context of one character, with the dictionary's syllable for it (empty where it has none).
ReadingContext context_of(const WordIndex& index, std::string_view text,
                          const std::vector<TextPiece>& pieces, std::size_t piece,
                          std::size_t character, std::string_view syllable, bool in_word,
                          const CharacterRules* rules) {
  // Without a syllable, base and raw stay empty; classes stays null, so the features look up the
  // classes of the words beside it.
  ReadingContext context{&index, nullptr, text, &pieces, piece, character, {}, {}, in_word};
  if (!syllable.empty()) {
    context.raw = std::string(syllable);
    context.base = citation_reading(syllable, rules);
  }
  return context;
}

}  // namespace

// The chosen line leads and the others keep their order, without the chosen one again: entries {5,
// 7, 9} with 7 chosen give {7, 5, 9}; no entries give none.
std::vector<std::uint32_t> ReadWord::entries_chosen_first() const {
  std::vector<std::uint32_t> lines;
  lines.reserve(entries.size());
  if (!entries.empty()) lines.push_back(chosen);
  for (const std::uint32_t line : entries) {
    if (line != chosen) lines.push_back(line);
  }
  return lines;
}

TextReading::TextReading(const WordIndex& index, const ReadingModel* model, std::size_t most_known)
    : index_(index),
      model_(model),
      splitter_(index),
      most_known_(std::max<std::size_t>(most_known, 1)) {}

TextReading::Known& TextReading::known(const TextPiece& piece, std::string_view text) {
  // word_of_node_ holds a record's place in words_ plus one, 0 where the node has none yet; a node
  // outside node_count_ is never cached and is built again each time.
  if (piece.node < node_count_ && word_of_node_[piece.node] != 0) {
    return words_[word_of_node_[piece.node] - 1];
  }
  Known word;
  const std::span<const std::uint32_t> entries = index_.entry_lines(piece.node);
  word.entry_lines = entries.data();
  word.entry_count = static_cast<std::uint32_t>(entries.size());
  if (!entries.empty()) {
    word.first_entry = entries.front();
    // A copy beside the other words' readings, which a text reads again and again, not in the
    // word file, where each word's is far from the next.
    const std::string_view pinyin = pinyin_of(index_, word.first_entry);
    word.pinyin_text = kept(pinyin);
    word.pinyin_size = static_cast<std::uint32_t>(pinyin.size());
    // Beside it, where a text is shown with them: one read finds both.
    if (join_marked_) joined_marked(word);
  }
  const std::vector<CharacterAt> characters = characters_in(text, piece.begin, piece.end);
  const std::vector<std::string_view> syllables = syllables_of(word.pinyin());
  word.word_class = class_named(word_class_of(index_, piece));
  // Per-character readings only when the entry has one syllable per character; otherwise the word
  // is read as its first entry says.
  word.by_character = !syllables.empty() && syllables.size() == characters.size();
  if (word.by_character) {
    word.character_count = static_cast<std::uint32_t>(characters.size());
    word.characters = characters_for(characters.size());
    for (std::size_t k = 0; k < characters.size(); ++k) {
      KnownCharacter& character = word.characters[k];
      // The syllables are views of the reading, which is in kept_ already; so is the citation
      // reading where it is the syllable itself, as it mostly is.
      character.syllable = syllables[k];
      character.rules = model_ == nullptr ? nullptr : model_->character(characters[k].code_point);
      const std::string citation = citation_reading(syllables[k], character.rules);
      character.citation = citation == syllables[k]
                               ? syllables[k]
                               : std::string_view(kept(citation), citation.size());
      word.has_rules = word.has_rules || character.rules != nullptr;
    }
  }
  // Made on the first word, with room for twice most_known_, so a read may add words before
  // forget_words trims them at the next read.
  if (words_ == nullptr) {
    words_table_ = LargeTable(2 * most_known_ * sizeof(Known));
    words_ = static_cast<Known*>(words_table_.data());
  }
  // Beyond that room, records go to overflow_ and are not found again by node.
  if (word_count_ == 2 * most_known_) return overflow_.emplace_back(word);
  // The count after the increment is this record's place plus one, as word_of_node_ keeps it.
  Known* kept_word = new (&words_[word_count_]) Known(word);
  ++word_count_;
  if (piece.node < node_count_) {
    word_of_node_[piece.node] = static_cast<std::uint32_t>(word_count_);
  }
  return *kept_word;
}

TextReading::KnownCharacter* TextReading::characters_for(std::size_t count) {
  // A request larger than what is left starts a new table of at least 2 MiB worth of characters;
  // the rest of the old one stays unused until forget_words.
  if (count > characters_left_) {
    const std::size_t room =
        std::max<std::size_t>(count, (std::size_t{2} << 20) / sizeof(KnownCharacter));
    LargeTable& table = known_characters_.emplace_back(room * sizeof(KnownCharacter));
    next_character_ = static_cast<KnownCharacter*>(table.data());
    characters_left_ = room;
  }
  KnownCharacter* characters = next_character_;
  for (std::size_t k = 0; k < count; ++k) new (&characters[k]) KnownCharacter();
  next_character_ += count;
  characters_left_ -= count;
  return characters;
}

// Copies into blocks of kKeptBlock bytes, or one block of the text's own size when it is larger;
// the blocks never move, so the returned pointer, with the size kept beside it, lasts until
// forget_words. No terminator is written.
const char* TextReading::kept(std::string_view text) {
  if (kept_used_ + text.size() > kKeptBlock) {
    kept_.push_back(std::make_unique<char[]>(std::max(kKeptBlock, text.size())));
    kept_used_ = 0;
  }
  char* at = kept_.back().get() + kept_used_;
  std::copy(text.begin(), text.end(), at);
  kept_used_ += text.size();
  return at;
}

// Each name is kept once, and every Known points at that one copy.
const std::string* TextReading::class_named(std::string_view name) {
  auto found = class_names_.find(name);
  if (found == class_names_.end()) found = class_names_.emplace(name).first;
  return &*found;
}

std::string_view TextReading::joined_marked(Known& word) {
  // Made once per word: the marked reading without its blanks, copied into kept_.
  if (word.joined_marked_text == nullptr) {
    std::string joined = marked_reading(word.pinyin());
    std::erase(joined, ' ');
    word.joined_marked_text = kept(joined);
    word.joined_marked_size = static_cast<std::uint32_t>(joined.size());
  }
  return {word.joined_marked_text, word.joined_marked_size};
}

void TextReading::read_word(ReadWord& word, std::string_view text, std::size_t piece,
                            Known* known_word) {
  const TextPiece& found = pieces_[piece];
  // A piece with no Known record gets a reading only when it is exactly one character that the
  // model has rules for; otherwise its pinyin stays empty.
  if (known_word == nullptr) {
    // A character the dictionary lacks may still be one the model knows.
    const DecodedUtf8 decoded = decode_utf8(text.substr(found.begin, found.end - found.begin));
    if (model_ == nullptr || decoded.length != found.end - found.begin) return;
    const CharacterRules* rules = model_->character(decoded.code_point);
    if (rules == nullptr) return;
    ReadingContext context =
        context_of(index_, text, pieces_, piece, found.begin, {}, false, rules);
    // The classes of every piece are set before any word is read, so the words on both sides are
    // known here.
    context.classes = &classes_;
    word.pinyin = decide_reading(*rules, context);
    return;
  }
  word.entries = known_word->entries();
  if (word.entries.empty()) return;
  word.chosen = known_word->first_entry;
  word.pinyin = known_word->pinyin();
  if (join_marked_) word.joined_marked = joined_marked(*known_word);
  if (!known_word->by_character || !known_word->has_rules) return;

  // The model's reading of each character it knows.
  const std::size_t count = known_word->character_count;
  // Scratch buffers reused across words; is_decided_ marks the characters the model decided, the
  // others having no rules.
  decided_.resize(count);
  is_decided_.assign(count, 0);
  bool agreed = true;
  std::size_t at = found.begin;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t character = at;
    at += character_length(text, at);
    KnownCharacter& known_character = known_word->characters[k];
    const CharacterRules* rules = known_character.rules;
    if (rules == nullptr) continue;
    is_decided_[k] = 1;
    // A lone character, or one whose citation reading already equals the one reading the model
    // ever gives, needs no context.
    if (!rules->unanimous.empty() && (count == 1 || known_character.citation == rules->unanimous)) {
      // Read so wherever it stands: no need to look at the context.
      decided_[k] = rules->unanimous;
    } else if (count > 1) {
      // In a word, only the character beside its edge is new from one occurrence to the next.
      if (!known_character.prepared) {
        // Prepared on the first occurrence and kept in the Known character, since the word, the
        // position and both syllables are the same at every occurrence.
        known_character.decision = prepare_in_word(
            *rules, text.substr(found.begin, found.end - found.begin), character - found.begin,
            known_character.citation, known_character.syllable);
        known_character.prepared = true;
      }
      decided_[k] = decide_in_word(*rules, known_character.decision, text, character,
                                   known_character.citation);
    } else {
      // A one-character word: not in_word, so the words beside it and their classes decide.
      const ReadingContext context{&index_,
                                   &classes_,
                                   text,
                                   &pieces_,
                                   piece,
                                   character,
                                   std::string(known_character.citation),
                                   std::string(known_character.syllable),
                                   false};
      decided_[k] = decide_reading(*rules, context);
    }
    agreed = agreed && known_character.citation == decided_[k];
  }
  // When the model agrees with the first entry everywhere, its pinyin and marked reading stand as
  // they are.
  if (agreed) return;
  // The marked reading belongs to the first entry, which may no longer be the one shown.
  word.joined_marked = {};
  // The first entry, in everyday order, that agrees with every reading the model decided.
  for (const std::uint32_t line : word.entries) {
    const std::vector<std::string_view> own = syllables_of(pinyin_of(index_, line));
    if (own.size() != count) continue;
    bool agrees = true;
    for (std::size_t k = 0; k < count && agrees; ++k) {
      agrees = is_decided_[k] == 0 ||
               citation_reading(own[k], known_word->characters[k].rules) == decided_[k];
    }
    if (agrees) {
      word.chosen = line;
      break;
    }
  }
  const std::vector<std::string_view> syllables = syllables_of(pinyin_of(index_, word.chosen));
  word.pinyin.clear();
  // Each syllable is the chosen entry's own unless the model decided otherwise: for 认识 with ren4
  // shi5, a decision of shi2 keeps shi5, whose citation reading is shi2, while a decision of shi4
  // puts shi4 in its place.
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) word.pinyin += ' ';
    // The entry's own syllable (with its neutral tone) where it says what the model says.
    const std::string_view own = k < syllables.size() ? syllables[k] : std::string_view();
    const bool overruled = is_decided_[k] != 0 &&
                           citation_reading(own, known_word->characters[k].rules) != decided_[k];
    word.pinyin += overruled ? decided_[k] : std::string(own);
  }
}

void TextReading::forget_words() {
  // What words_ and known_characters_ hold needs no destructor: their texts are in kept_.
  word_count_ = 0;
  overflow_.clear();
  known_characters_.clear();
  next_character_ = nullptr;
  characters_left_ = 0;
  kept_.clear();
  kept_used_ = kKeptBlock;
  word_of_node_table_.clear();
}

std::vector<ReadWord> TextReading::read(std::string_view text) {
  std::vector<ReadWord> words;
  read(text, words);
  return words;
}

void TextReading::read(std::string_view text, std::vector<ReadWord>& words) {
  // A text of many distinct words would otherwise hold on to every one: memory stays bounded.
  if (word_count_ > most_known_ || !overflow_.empty()) forget_words();
  splitter_.split(text, pieces_);
  // The classes of the words, which the model reads for the words beside a character.
  classes_.assign(pieces_.size(), "x");
  known_.assign(pieces_.size(), nullptr);
  if (word_of_node_ == nullptr) {
    // One entry per dictionary node, made on the first read.
    node_count_ = index_.node_count();
    word_of_node_table_ = LargeTable(node_count_ * sizeof(std::uint32_t));
    word_of_node_ = static_cast<std::uint32_t*>(word_of_node_table_.data());
  }
  // Where each word's entry in words_ is, asked for a few words ahead: the table is far larger
  // than a cache, and the wait for one word then overlaps the work on the words before it.
  // The word's own entry is asked for when its place is known, a few words later.
  constexpr std::size_t kAhead = 32;
  constexpr std::size_t kNear = 16;
  const auto ask_ahead = [this](std::size_t piece) {
    if (piece < pieces_.size() && pieces_[piece].node < node_count_) {
      __builtin_prefetch(&word_of_node_[pieces_[piece].node]);
    }
  };
  const auto ask_near = [this](std::size_t piece) {
    if (piece < pieces_.size() && pieces_[piece].node < node_count_) {
      const std::uint32_t place = word_of_node_[pieces_[piece].node];
      if (place != 0) {
        __builtin_prefetch(&words_[place - 1]);
      }
    }
  };
  // The first kAhead pieces are asked for before the loop, which then stays kAhead ahead.
  for (std::size_t piece = 0; piece < kAhead; ++piece) ask_ahead(piece);
  for (std::size_t piece = 0; piece < pieces_.size(); ++piece) {
    ask_ahead(piece + kAhead);
    ask_near(piece + kNear);
    // Only word pieces get a Known record; a Chinese piece of another kind reaches read_word with
    // null.
    if (pieces_[piece].kind != PieceKind::word) continue;
    known_[piece] = &known(pieces_[piece], text);
    classes_[piece] = *known_[piece]->word_class;
  }
  words.resize(pieces_.size());
  // A word's readings and the model's knowledge of its characters lie apart from the word:
  // asked for ahead too.
  const auto ask_characters = [this](std::size_t piece) {
    if (piece < known_.size() && known_[piece] != nullptr) {
      __builtin_prefetch(known_[piece]->pinyin_text);
      if (known_[piece]->has_rules) __builtin_prefetch(known_[piece]->characters);
    }
  };
  for (std::size_t piece = 0; piece < kNear; ++piece) ask_characters(piece);
  for (std::size_t piece = 0; piece < pieces_.size(); ++piece) {
    ask_characters(piece + kNear);
    ReadWord& word = words[piece];
    word.piece = pieces_[piece];
    // The vector may be reused from an earlier read, so every field is reset.
    word.entries = {};
    word.chosen = 0;
    word.pinyin.clear();
    word.joined_marked = {};
    if (is_chinese_piece(pieces_[piece].kind)) read_word(word, text, piece, known_[piece]);
  }
}

std::vector<ReadWord> read_text(const WordIndex& index, const ReadingModel* model,
                                std::string_view text) {
  // A reader of its own per call: nothing is cached from one call to the next.
  TextReading reading(index, model);
  return reading.read(text);
}

std::optional<ReadingContext> context_at(const WordIndex& index, std::string_view text,
                                         const std::vector<TextPiece>& pieces, std::size_t at,
                                         const CharacterRules* rules) {
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    const TextPiece& found = pieces[piece];
    // Only a Chinese piece that holds the offset is considered.
    if (at < found.begin || at >= found.end || !is_chinese_piece(found.kind)) continue;
    const std::vector<CharacterAt> characters = characters_in(text, found.begin, found.end);
    std::vector<std::string_view> syllables;
    const auto lines = index.entry_lines(found.node);
    // Only a word piece with an entry supplies syllables, from its first entry.
    if (found.kind == PieceKind::word && !lines.empty()) {
      syllables = syllables_of(pinyin_of(index, lines.front()));
    }
    // No context where the syllables do not match the characters one to one; also none where the
    // offset does not start a character.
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

// The reading in the citation convention; empty where no piece holds the offset, the offset does
// not start a character, or the syllables do not match the piece's characters, as with an empty
// reading.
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
