/*
 * Splits a text into dictionary words by dynamic programming over its characters. split first
 * decodes the UTF-8 into characters, each with a class. For each character it then offers every
 * piece that may begin there to best_, which holds the highest total log probability reaching each
 * character boundary. Finally it walks best_ back from the end to emit the pieces. Word candidates
 * come from walking the index one character at a time, behind two caches: first() for a word's
 * first character and index_step for each later step, both in LargeTables made on first use and
 * kept across calls.
 */
#include "dictionary/text_split.h"

#include <algorithm>
#include <limits>

#include "dictionary/word_text.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

enum CharacterClass { kChinese, kOther, kBlank, kInvalid };

constexpr bool is_blank(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

// Makes the table on the first call and fills each entry only once; later calls return the stored
// entry, whether the character begins a word, only a prefix, or nothing.
const TextSplitter::First& TextSplitter::look_up_first(char32_t code_point) {
  if (first_ == nullptr) {
    // All bits zero is a First of state unknown.
    first_table_ = LargeTable(kFirstTable * sizeof(First));
    first_ = static_cast<First*>(first_table_.data());
  }
  First& known = first_[code_point];
  if (known.state == First::unknown) {
    const std::optional<WordIndex::Node> node = index_.child(WordIndex::kRoot, code_point);
    known.state = First::none;
    if (node) {
      known.node = *node;
      known.state = index_.is_word(*node) ? First::word : First::prefix;
      known.log_probability = index_.log_probability(*node);
    }
  }
  return known;
}

// A set-associative cache of the index's child lookups. The key picks one set of four, and a hit
// is returned as it stands. A miss shifts the set down one place, dropping the last way, and fills
// the front way from the index.
const TextSplitter::IndexStep& TextSplitter::index_step(WordIndex::Node node, char32_t code_point) {
  if (index_steps_ == nullptr) {
    index_step_table_ = LargeTable((std::size_t{1} << kStepSetBits) * sizeof(IndexStepSet));
    index_steps_ = static_cast<IndexStepSet*>(index_step_table_.data());
  }
  const std::uint64_t key = step_key(node, code_point);
  IndexStep* ways = index_steps_[step_set(key)].ways;
  for (std::size_t way = 0; way < kStepWays; ++way) {
    if ((ways[way].key & kStepFilled) != 0 && (ways[way].key & kStepWhat) == key) return ways[way];
  }
  std::move_backward(ways, ways + kStepWays - 1, ways + kStepWays);
  IndexStep& step = ways[0];
  // With no child, child stays kRoot, which split takes as the end of the walk; the flags record
  // whether the child is a word and whether any longer headword goes on from it.
  step = IndexStep{key | kStepFilled, WordIndex::kRoot, 0};
  if (const std::optional<WordIndex::Node> child = index_.child(node, code_point)) {
    step.child = *child;
    if (index_.is_word(*child)) {
      step.key |= kStepIsWord;
      step.log_probability = static_cast<float>(index_.log_probability(*child));
    }
    if (index_.has_children(*child)) step.key |= kStepGoesOn;
  }
  return step;
}

void TextSplitter::split(std::string_view text, std::vector<TextPiece>& pieces) {
  pieces.clear();
  characters_.clear();
  for (std::size_t at = 0; at < text.size();) {
    // ASCII bytes are one character each and never Chinese.
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      characters_.push_back({at, byte, is_blank(byte) ? kBlank : kOther});
      ++at;
      continue;
    }
    // Most of a Chinese text is three-byte characters: those are decoded here, the rest (and
    // anything malformed) by the full decoder.
    if ((byte & 0xF0) == 0xE0 && at + 2 < text.size() &&
        (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80 &&
        (static_cast<unsigned char>(text[at + 2]) & 0xC0) == 0x80) {
      // For example E4 B8 AD gives 0x4000 | 0xE00 | 0x2D = U+4E2D.
      const char32_t c = ((byte & 0x0FU) << 12) |
                         ((static_cast<unsigned char>(text[at + 1]) & 0x3FU) << 6) |
                         (static_cast<unsigned char>(text[at + 2]) & 0x3FU);
      // Values under U+0800 are overlong and surrogates are no characters: both fall through to
      // decode_utf8.
      if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
        characters_.push_back({at, c,
                               is_chinese_code_point(c) ? kChinese
                               : is_blank(c)            ? kBlank
                                                        : kOther});
        at += 3;
        continue;
      }
    }
    const DecodedUtf8 decoded = decode_utf8(text.substr(at, 4));
    if (decoded.length == 0) {
      // A byte the decoder rejects becomes one invalid character, so decoding always moves on.
      characters_.push_back({at, kNotUtf8, kInvalid});
      ++at;
      continue;
    }
    const char32_t c = decoded.code_point;
    characters_.push_back({at, c,
                           is_chinese_code_point(c) ? kChinese
                           : is_blank(c)            ? kBlank
                                                    : kOther});
    at += decoded.length;
  }
  const std::size_t count = characters_.size();
  // best_[k] is the best score of any split of the first k characters; all start unreachable
  // except the empty prefix.
  best_.assign(count + 1, Step{-std::numeric_limits<double>::infinity(), 0, PieceKind::other,
                               WordIndex::kRoot});
  best_[0].score = 0;
  const double unknown = index_.unknown_log_probability();
  const auto offer = [this](std::size_t from, std::size_t to, double score, PieceKind kind,
                            WordIndex::Node node) {
    const double total = best_[from].score + score;
    // Strictly greater, so on a tie the piece offered first keeps the place.
    if (total > best_[to].score) best_[to] = {total, from, kind, node};
  };
  // The end of the run of one class that goes on at each character, found once from the right.
  run_end_.assign(count + 1, count);
  // For classes other, other, blank, other, run_end is 2, 2, 3, 4: each run ends just after its
  // last character of the same class.
  for (std::size_t i = count; i-- > 0;) {
    run_end_[i] =
        i + 1 < count && characters_[i + 1].kind == characters_[i].kind ? run_end_[i + 1] : i + 1;
  }
  // The first step from a character a few places on is asked for ahead: the wait for its slot
  // then overlaps the work on the characters before it.
  constexpr std::size_t kAhead = 4;
  const auto ask_ahead = [this, count](std::size_t at) {
    // Returns unless the step cache exists, the character has a next one and it fits the First
    // table; the prefetch only warms a cache set and changes no result.
    if (at + 1 >= count || characters_[at].code_point >= kFirstTable || index_steps_ == nullptr) {
      return;
    }
    const First& ahead = first(characters_[at].code_point);
    if (ahead.state != First::none &&
        index_.may_begin_word(characters_[at].code_point, characters_[at + 1].code_point)) {
      __builtin_prefetch(
          &index_steps_[step_set(step_key(ahead.node, characters_[at + 1].code_point))]);
    }
  };
  for (std::size_t i = 0; i < count; ++i) {
    ask_ahead(i + kAhead);
    const int kind = characters_[i].kind;
    // An invalid run becomes one piece at no cost, and no word is looked for from it.
    if (kind == kInvalid) {
      offer(i, run_end_[i], 0, PieceKind::invalid, WordIndex::kRoot);
      continue;
    }
    if (kind == kBlank) {
      offer(i, run_end_[i], 0, PieceKind::blank, WordIndex::kRoot);
    } else if (kind == kChinese) {
      // A Chinese character alone always has a way through at the unknown cost, so the next
      // boundary stays reachable.
      offer(i, i + 1, unknown, PieceKind::unknown, WordIndex::kRoot);
    } else {
      // The rest of a run as one piece; one character alone costs as much, so a run is cut only
      // where a word begins inside it.
      offer(i, run_end_[i], unknown, PieceKind::other, WordIndex::kRoot);
      offer(i, i + 1, unknown, PieceKind::other, WordIndex::kRoot);
    }
    WordIndex::Node node = WordIndex::kRoot;
    std::size_t j = i;
    // Code points outside the First table start their walk at the root through index_step, from j
    // equal to i.
    if (characters_[i].code_point < kFirstTable) {
      const First& known = first(characters_[i].code_point);
      if (known.state == First::none) continue;
      node = known.node;
      if (known.state == First::word) {
        offer(i, i + 1, known.log_probability, PieceKind::word, node);
      }
      ++j;
    }
    for (; j < count && characters_[j].kind != kInvalid; ++j) {
      // The index's filter on a word's first two characters can rule out the pair, which ends the
      // walk before the step cache is asked.
      if (j == i + 1 &&
          !index_.may_begin_word(characters_[i].code_point, characters_[j].code_point)) {
        break;
      }
      const IndexStep& next = index_step(node, characters_[j].code_point);
      if (next.child == WordIndex::kRoot) break;
      node = next.child;
      if ((next.key & kStepIsWord) != 0) {
        offer(i, j + 1, next.log_probability, PieceKind::word, node);
      }
      // No headword goes on past this child, so longer pieces need not be tried.
      if ((next.key & kStepGoesOn) == 0) break;
    }
  }
  // Follows the from links back to 0, so the pieces come out last first, hence the reverse; an
  // empty text leaves best_ with one entry and no pieces.
  for (std::size_t end = count; end > 0; end = best_[end].from) {
    const Step& step = best_[end];
    // The last piece ends at the text's end; each other piece ends where the next character
    // begins.
    const std::size_t end_byte = end == count ? text.size() : characters_[end].begin;
    pieces.push_back({characters_[step.from].begin, end_byte, step.kind, step.node});
  }
  std::reverse(pieces.begin(), pieces.end());
}

// A splitter made for this one call, so its caches go with it.
std::vector<TextPiece> split_text(const WordIndex& index, std::string_view text) {
  std::vector<TextPiece> pieces;
  TextSplitter(index).split(text, pieces);
  return pieces;
}

}  // namespace ravelin
