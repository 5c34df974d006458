/*
 * Chooses the pinyin reading of a character from its context with a rule model kept as text.
 * ReadingModel holds the model bytes, find_blocks indexes each character's block by code point,
 * and character() parses a block on first request and caches its CharacterRules. A rule ties a
 * feature kind and value to a reading with a log-odds weight, stored in an open-addressed table
 * with a bit filter in front. decide_reading visits the context's features in a fixed order
 * through each_feature and keeps the heaviest rule that holds, which reading_by weighs against the
 * word's dictionary reading. prepare_in_word and decide_in_word split that work, judging the
 * word-only features once and the open ends per text.
 */
#include "dictionary/reading_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "dictionary/word_entry.h"
#include "dictionary/word_text.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

std::string lower_case(std::string_view text) {
  std::string lowered(text);
  for (char& byte : lowered) byte = ascii_lower(byte);
  return lowered;
}

// Neutral means the tone digit 5: "ma5" is, "ma" is not.
bool is_neutral(std::string_view syllable) {
  return !syllable.empty() && syllable.back() == '5';
}

// The letters of a numbered syllable, without its tone digit.
std::string_view letters_of(std::string_view syllable) {
  // Only a final digit 1 to 5 is taken off: "ma3" gives "ma", "ma6" stays whole.
  if (!syllable.empty() && syllable.back() >= '1' && syllable.back() <= '5') {
    syllable.remove_suffix(1);
  }
  return syllable;
}

// The character before or after byte `at` as a feature's value: "^" and "$" at the ends of the
// text, one blank for any blank.
std::string_view neighbour(std::string_view text, std::size_t at, bool after) {
  std::size_t start = at;
  if (after) {
    // After: the character that starts where the one at `at` ends; past the end of the text that
    // is "$".
    start = at + character_length(text, at);
    if (start >= text.size()) return "$";
  } else {
    if (at == 0) return "^";
    start = at - 1;
    // Back to the first byte of the character before.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
           at - start < 4) {
      --start;
    }
  }
  const std::string_view character = text.substr(start, character_length(text, start));
  // A blank: space, tab, line ends, or the ideographic space U+3000, compared as bytes.
  if (character == " " || character == "\t" || character == "\n" || character == "\r" ||
      character == "\xE3\x80\x80") {
    return " ";
  }
  return character;
}

// The nearest piece before or after the context's own that is not blank, or null at an end.
const TextPiece* neighbouring_piece(const ReadingContext& context, bool after) {
  const std::vector<TextPiece>& pieces = *context.pieces;
  std::size_t at = context.piece;
  // Blank pieces are skipped, so the neighbour is the nearest non-blank piece of any kind, across
  // any run of blanks.
  while (after ? at + 1 < pieces.size() : at > 0) {
    at = after ? at + 1 : at - 1;
    if (pieces[at].kind != PieceKind::blank) return &pieces[at];
  }
  return nullptr;
}

std::string_view neighbouring_word(const ReadingContext& context, bool after) {
  const TextPiece* piece = neighbouring_piece(context, after);
  // The same "^" and "$" as the character features mark the ends of the text.
  if (piece == nullptr) return after ? "$" : "^";
  return context.text.substr(piece->begin, piece->end - piece->begin);
}

// The part of speech of the word beside: "x" for a piece that is no word or has none.
std::string_view neighbouring_class(const ReadingContext& context, bool after) {
  const TextPiece* piece = neighbouring_piece(context, after);
  if (piece == nullptr) return after ? "$" : "^";
  if (context.classes != nullptr) {
    // `classes`, when given, is indexed by piece position, taken as the piece's offset in
    // `pieces`, so it needs an entry for each piece.
    return (*context.classes)[static_cast<std::size_t>(piece - context.pieces->data())];
  }
  // Without precomputed classes the index is asked; with neither, every word counts as "x".
  return context.index == nullptr ? "x" : word_class_of(*context.index, *piece);
}

// Calls `visit(kind, value)` for each feature of the context, in a fixed order (ties between
// rules of equal weight go to the first).
template <typename Visit>
void each_feature(const ReadingContext& context, Visit visit) {
  // Character neighbours come first in every context, so on equal weight they win over word
  // features.
  visit(FeatureKind::L1, neighbour(context.text, context.character, false));
  visit(FeatureKind::R1, neighbour(context.text, context.character, true));
  // Inside a word only the word itself counts; outside one the neighbouring words, their classes
  // and S do.
  if (context.in_word) {
    const TextPiece& piece = (*context.pieces)[context.piece];
    visit(FeatureKind::W, context.text.substr(piece.begin, piece.end - piece.begin));
  } else {
    visit(FeatureKind::LW, neighbouring_word(context, false));
    visit(FeatureKind::RW, neighbouring_word(context, true));
    // S has an empty value, so its rule, if any, holds for every out-of-word context of the
    // character.
    visit(FeatureKind::S, "");
    visit(FeatureKind::LP, neighbouring_class(context, false));
    visit(FeatureKind::RP, neighbouring_class(context, true));
  }
  // Alone, a character's dictionary reading is the same everywhere: a prior, which the fallback
  // already is, and as a rule it would outweigh the context.
  if (context.in_word) visit(FeatureKind::B, context.base);
  // RAW is visited only when the typed syllable, lowered, differs from the base reading: "Zhong1"
  // against base "zhong1" adds nothing.
  if (!context.raw.empty()) {
    // Most syllables are lower case already: only the others are copied to lower them.
    if (std::none_of(context.raw.begin(), context.raw.end(),
                     [](char byte) { return byte >= 'A' && byte <= 'Z'; })) {
      if (context.raw != context.base) visit(FeatureKind::RAW, context.raw);
    } else if (const std::string raw = lower_case(context.raw); raw != context.base) {
      visit(FeatureKind::RAW, raw);
    }
  }
}

// A linear search over kFeatureNames; an unknown name gives nullopt, and parse_block drops that
// rule line.
std::optional<FeatureKind> kind_named(std::string_view name) {
  for (std::size_t kind = 0; kind < kFeatureKinds; ++kind) {
    if (kFeatureNames[kind] == name) return static_cast<FeatureKind>(kind);
  }
  return std::nullopt;
}

// Equal counts give weight 0, more agreeing than disagreeing a positive one; kRuleAlpha is added
// to both counts to smooth them.
double weight_of(double agree, double disagree) {
  return std::log((agree + kRuleAlpha) / (disagree + kRuleAlpha));
}

// One field off the front of `line`, up to a tab or the end.
std::string_view take_field(std::string_view& line) {
  const std::size_t tab = line.find('\t');
  const std::string_view field = line.substr(0, tab);
  // Without a tab the whole rest is taken, so further calls return empty fields instead of
  // failing.
  line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
  return field;
}

// A count of the model file: a non-negative decimal number ("3", "0.25"); 0 for anything else.
double count_of(std::string_view text) {
  double count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // Trailing text ("3x"), NaN (caught by !(count >= 0)), negatives and counts above 1e12 all give
  // 0.
  if (error != std::errc() || end != text.data() + text.size() || !(count >= 0) || count > 1e12) {
    return 0;
  }
  return count;
}

// The first non-empty line is the header (character, fallback, space-separated readings); later
// lines that start with a tab are rules (kind, value, reading, agree, disagree); other lines are
// ignored.
std::unique_ptr<CharacterRules> parse_block(std::string_view block) {
  auto rules = std::make_unique<CharacterRules>();
  bool header = true;
  each_line(block, [&](std::string_view line) {
    if (line.empty()) return;
    if (header) {
      header = false;
      take_field(line);  // the character
      rules->fallback = std::string(take_field(line));
      for (std::string_view readings = take_field(line); !readings.empty();) {
        const std::size_t blank = readings.find(' ');
        // blank == 0 marks an empty item from doubled spaces: "le5  liao3" gives just "le5" and
        // "liao3".
        if (blank != 0) rules->readings.emplace_back(readings.substr(0, blank));
        readings.remove_prefix(blank == std::string_view::npos ? readings.size() : blank + 1);
      }
      return;
    }
    if (line.front() != '\t') return;
    line.remove_prefix(1);
    const std::optional<FeatureKind> kind = kind_named(take_field(line));
    const std::string_view value = take_field(line);
    const std::string_view reading = take_field(line);
    const double agree = count_of(take_field(line));
    const double disagree = count_of(take_field(line));
    // A short line leaves its later fields empty, so a rule line without a reading is dropped
    // here.
    if (!kind || reading.empty()) return;
    rules->add_rule(static_cast<std::size_t>(*kind), value,
                    {std::string(reading), weight_of(agree, disagree)});
  });
  // unanimous is the fallback if every rule also gives it; one differing rule clears it, and an
  // empty fallback leaves it empty.
  rules->unanimous = rules->fallback;
  rules->each_rule([&rules](const CharacterRules::Rule& rule) {
    if (rule.reading != rules->unanimous) rules->unanimous.clear();
  });
  return rules;
}

}  // namespace

// Open addressing with linear probing from the key's high 32 bits; slot entries are 1-based
// indices into rule_entries_ and 0 marks an empty slot. add_rule keeps the table at most half
// full, so probing reaches an empty slot and ends.
std::uint32_t CharacterRules::entry_of(std::size_t kind, std::string_view value,
                                       std::uint64_t key) const {
  // No rules, no table: without this the mask below would wrap around.
  if (rule_slots_.empty()) return 0;
  // A mask for the index needs the size to be a power of two, which 16 and its doublings are.
  const std::size_t mask = rule_slots_.size() - 1;
  for (std::size_t at = (key >> 32) & mask;; at = (at + 1) & mask) {
    const RuleSlot& slot = rule_slots_[at];
    if (slot.entry == 0) return 0;
    // Equal keys can come from different values, so kind and value are compared too.
    if (slot.key == key) {
      const RuleEntry& entry = rule_entries_[slot.entry - 1];
      if (entry.kind == kind && entry.value == value) return slot.entry;
    }
  }
}

// Takes the first free slot from the key's home slot; the caller has made sure one exists.
void CharacterRules::place_entry(std::uint32_t entry, std::uint64_t key) {
  const std::size_t mask = rule_slots_.size() - 1;
  std::size_t at = (key >> 32) & mask;
  while (rule_slots_[at].entry != 0) at = (at + 1) & mask;
  rule_slots_[at] = {key, entry};
}

const CharacterRules::Rule* CharacterRules::rule_for(std::size_t kind, std::string_view value,
                                                     std::size_t hash) const {
  // A per-kind filter of 16 words of 64 bits: hash 453 tests bit 5 (453 & 63) of word 7 ((453 >>
  // 6) & 15); a clear bit means no rule can match, so the probe is skipped.
  if ((present_[kind][(hash >> 6) & 15] >> (hash & 63) & 1) == 0) return nullptr;
  const std::uint32_t entry = entry_of(kind, value, key_of(kind, hash));
  return entry == 0 ? nullptr : &rule_entries_[entry - 1].rule;
}

void CharacterRules::add_rule(std::size_t kind, std::string_view value, Rule rule) {
  const std::size_t hash = TextHash{}(value);
  const std::uint64_t key = key_of(kind, hash);
  // A second rule for the same kind and value replaces the first and keeps its entry.
  if (const std::uint32_t entry = entry_of(kind, value, key); entry != 0) {
    rule_entries_[entry - 1].rule = std::move(rule);
    return;
  }
  rule_entries_.push_back({kind, std::string(value), std::move(rule)});
  present_[kind][(hash >> 6) & 15] |= std::uint64_t{1} << (hash & 63);
  // At most half full: with 16 slots the eighth rule is placed directly, the ninth rebuilds with
  // 32; the very first rule finds no slots and builds 16.
  if (rule_entries_.size() * 2 <= rule_slots_.size()) {
    place_entry(static_cast<std::uint32_t>(rule_entries_.size()), key);
    return;
  }
  // Twice the room, and every rule placed again.
  rule_slots_.assign(std::max<std::size_t>(16, rule_slots_.size() * 2), RuleSlot{});
  for (std::size_t at = 0; at < rule_entries_.size(); ++at) {
    const RuleEntry& entry = rule_entries_[at];
    // Entries keep no key, so each one's hash is recomputed from its value.
    place_entry(static_cast<std::uint32_t>(at + 1), key_of(entry.kind, TextHash{}(entry.value)));
  }
}

// The class of a word is that of its node's first entry line; a non-word piece, a node without
// entries or an entry without a class gives "x".
std::string_view word_class_of(const WordIndex& index, const TextPiece& piece) {
  if (piece.kind != PieceKind::word) return "x";
  const auto lines = index.entry_lines(piece.node);
  if (lines.empty()) return "x";
  const std::optional<EntryView> entry = parse_entry(index.line_at(lines.front()));
  return entry && !entry->word_class.empty() ? entry->word_class : "x";
}

// A neutral syllable becomes the character's toned reading with the same letters: "GE5" with
// readings {"ge4"} gives "ge4". Other syllables, and characters whose first reading is neutral,
// get just the lower-cased syllable.
std::string citation_reading(std::string_view syllable, const CharacterRules* rules) {
  std::string lowered = lower_case(syllable);
  if (!is_neutral(lowered) || rules == nullptr || rules->readings.empty() ||
      is_neutral(rules->readings.front())) {
    return lowered;
  }
  for (const std::string& reading : rules->readings) {
    if (!is_neutral(reading) && letters_of(reading) == letters_of(lowered)) return reading;
  }
  return lowered;
}

// One "kind\tvalue" string per feature, in the order decide_reading meets them.
std::vector<std::string> reading_features(const ReadingContext& context) {
  std::vector<std::string> features;
  each_feature(context, [&features](FeatureKind kind, std::string_view value) {
    features.push_back(std::string(kFeatureNames[static_cast<std::size_t>(kind)]) + '\t' +
                       std::string(value));
  });
  return features;
}

namespace {

// The rule for one feature, or null where it has none.
const CharacterRules::Rule* rule_for(const CharacterRules& rules, FeatureKind kind,
                                     std::string_view value) {
  return rules.rule_for(static_cast<std::size_t>(kind), value, TextHash{}(value));
}

// `best` becomes `rule` where that outweighs it: the first of equal weight stays.
void keep_stronger(const CharacterRules::Rule*& best, const CharacterRules::Rule* rule) {
  // Only a strictly greater weight replaces `best`, so on a tie the feature visited first keeps
  // it.
  if (rule != nullptr && (best == nullptr || rule->weight > best->weight)) best = rule;
}

// The reading once the strongest rule that holds is known.
std::string reading_by(const CharacterRules& rules, const CharacterRules::Rule* best, bool in_word,
                       std::string_view base) {
  // Inside a word the dictionary reading acts as a rule with kWordAgree agreeing and one
  // disagreeing that wins ties; only a heavier rule overrides it. Then come the best rule, the
  // fallback, and finally the base, which may be empty.
  if (in_word && !base.empty() && (best == nullptr || weight_of(kWordAgree, 1) >= best->weight)) {
    return std::string(base);
  }
  if (best != nullptr) return best->reading;
  if (!rules.fallback.empty()) return rules.fallback;
  return std::string(base);
}

}  // namespace

std::string decide_reading(const CharacterRules& rules, const ReadingContext& context) {
  // Outside a word a unanimous reading is final; inside one only if the base agrees, since a
  // differing base could still win in reading_by.
  if (!rules.unanimous.empty() && (!context.in_word || context.base == rules.unanimous)) {
    return rules.unanimous;
  }
  const CharacterRules::Rule* best = nullptr;
  each_feature(context, [&](FeatureKind kind, std::string_view value) {
    keep_stronger(best, rule_for(rules, kind, value));
  });
  return reading_by(rules, best, context.in_word, context.base);
}

InWordDecision prepare_in_word(const CharacterRules& rules, std::string_view word,
                               std::size_t character, std::string_view base, std::string_view raw) {
  InWordDecision decision;
  // An end is open when the character sits at that end of the word, so its L1 or R1 neighbour
  // depends on the text around the word.
  decision.open_before = character == 0;
  decision.open_after = character + character_length(word, character) >= word.size();
  // The word seen alone: every feature but the open one is what it is in any text.
  const std::vector<TextPiece> pieces{{0, word.size(), PieceKind::word, WordIndex::kRoot}};
  // A context with no index and no classes: in_word is true, so the class features that need them
  // are never visited.
  const ReadingContext alone{nullptr,           nullptr,          word, &pieces, 0, character,
                             std::string(base), std::string(raw), true};
  bool open_passed = false;
  each_feature(alone, [&](FeatureKind kind, std::string_view value) {
    // Features arrive as L1, R1, W, B, RAW; those before the first open end go to `before`, the
    // rest to `after`, so decide_in_word can keep each_feature's order and its ties. With only the
    // end open, L1 goes to `before` and W, B and RAW to `after`.
    if ((kind == FeatureKind::L1 && decision.open_before) ||
        (kind == FeatureKind::R1 && decision.open_after)) {
      open_passed = true;
      return;
    }
    keep_stronger(open_passed ? decision.after : decision.before, rule_for(rules, kind, value));
  });
  return decision;
}

std::string decide_in_word(const CharacterRules& rules, const InWordDecision& decision,
                           std::string_view text, std::size_t character, std::string_view base) {
  // The same shortcut as decide_reading's in-word case.
  if (!rules.unanimous.empty() && base == rules.unanimous) return rules.unanimous;
  const CharacterRules::Rule* best = decision.before;
  if (decision.open_before) {
    // `text` and `character` here are the full text and the position in it, not the word seen
    // alone.
    keep_stronger(best, rule_for(rules, FeatureKind::L1, neighbour(text, character, false)));
  }
  if (decision.open_after) {
    keep_stronger(best, rule_for(rules, FeatureKind::R1, neighbour(text, character, true)));
  }
  keep_stronger(best, decision.after);
  return reading_by(rules, best, true, base);
}

std::unique_ptr<ReadingModel> ReadingModel::of_text(std::string text) {
  std::unique_ptr<ReadingModel> model(new ReadingModel());
  model->text_ = std::move(text);
  // bytes_ views text_ only once text_ is in the model, so it points at the model's own copy.
  model->bytes_ = model->text_;
  model->find_blocks();
  return model;
}

std::unique_ptr<ReadingModel> ReadingModel::open(const std::string& path, std::string& error) {
  std::unique_ptr<ReadingModel> model(new ReadingModel());
  model->mapping_ = MappedFile(path);
  // On failure the mapping's message goes to `error` and no model is returned.
  if (!model->mapping_.is_open()) {
    error = model->mapping_.error();
    return nullptr;
  }
  model->bytes_ = model->mapping_.bytes();
  model->find_blocks();
  return model;
}

// Blocks are only located here, by code point; parsing waits for character().
void ReadingModel::find_blocks() {
  // A block is a character's line and the rule lines after it, which begin with a tab.
  char32_t current = 0;
  std::size_t block_start = 0;
  const auto close_block = [&](std::size_t end) {
    // try_emplace keeps the first block when a code point appears twice.
    if (current != 0) blocks_.try_emplace(current, block_start, end);
    current = 0;
  };
  for (std::size_t start = 0; start < bytes_.size();) {
    const std::size_t end = std::min(bytes_.find('\n', start), bytes_.size());
    const char first = bytes_[start];
    // A line not led by a tab, '#' or a newline opens a block for its first code point, closing
    // the one before; a '#' line only closes; blank and tab-led lines continue the current block.
    if (first != '\t' && first != '#' && first != '\n') {
      close_block(start);
      const DecodedUtf8 decoded = decode_utf8(bytes_.substr(start, end - start));
      // A line that does not decode still closes the previous block but opens none, so its rule
      // lines belong to no character.
      if (decoded.length != 0) {
        current = decoded.code_point;
        block_start = start;
      }
    } else if (first == '#') {
      close_block(start);
    }
    // After the last line end + 1 passes the size and ends the loop.
    start = end + 1;
  }
  close_block(bytes_.size());
}

// The first request parses the block and caches the rules in parsed_; later ones return the same
// pointer, and a code point without a block gives null.
const CharacterRules* ReadingModel::character(char32_t code_point) const {
  const auto parsed = parsed_.find(code_point);
  if (parsed != parsed_.end()) return parsed->second.get();
  const auto block = blocks_.find(code_point);
  if (block == blocks_.end()) return nullptr;
  const auto [start, end] = block->second;
  auto rules = parse_block(bytes_.substr(start, end - start));
  return parsed_.emplace(code_point, std::move(rules)).first->second.get();
}

}  // namespace ravelin
