#include "dictionary/text_split.h"

#include <limits>

#include "dictionary/word_text.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

enum class CharacterClass { chinese, other, blank, invalid };

struct Character {
  std::size_t begin;  // byte offset
  char32_t code_point;
  CharacterClass kind;
};

constexpr bool is_blank(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::vector<Character> characters_of(std::string_view text) {
  std::vector<Character> characters;
  characters.reserve(text.size() / 2 + 1);
  for (std::size_t at = 0; at < text.size();) {
    const DecodedUtf8 decoded = decode_utf8(text.substr(at));
    if (decoded.length == 0) {
      characters.push_back({at, kNotUtf8, CharacterClass::invalid});
      ++at;
      continue;
    }
    const char32_t c = decoded.code_point;
    const CharacterClass kind = is_chinese_code_point(c) ? CharacterClass::chinese
                                : is_blank(c)            ? CharacterClass::blank
                                                         : CharacterClass::other;
    characters.push_back({at, c, kind});
    at += decoded.length;
  }
  return characters;
}

// The best way found so far to take the text up to a character.
struct Step {
  double score = -std::numeric_limits<double>::infinity();
  std::size_t from = 0;  // where the last piece starts
  PieceKind kind = PieceKind::other;
  WordIndex::Node node = WordIndex::kRoot;
};

}  // namespace

std::vector<TextPiece> split_text(const WordIndex& index, std::string_view text) {
  const std::vector<Character> characters = characters_of(text);
  const std::size_t count = characters.size();
  std::vector<Step> best(count + 1);
  best[0].score = 0;
  const double unknown = index.unknown_log_probability();
  const auto offer = [&best](std::size_t from, std::size_t to, double score, PieceKind kind,
                             WordIndex::Node node) {
    const double total = best[from].score + score;
    if (total > best[to].score) best[to] = {total, from, kind, node};
  };
  // The end of the run of one class that goes on at each character, found once from the right.
  std::vector<std::size_t> run_end(count + 1, count);
  for (std::size_t i = count; i-- > 0;) {
    run_end[i] = i + 1 < count && characters[i + 1].kind == characters[i].kind ? run_end[i + 1]
                                                                                 : i + 1;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const CharacterClass kind = characters[i].kind;
    if (kind == CharacterClass::invalid) {
      offer(i, run_end[i], 0, PieceKind::invalid, WordIndex::kRoot);
      continue;
    }
    if (kind == CharacterClass::blank) {
      offer(i, run_end[i], 0, PieceKind::blank, WordIndex::kRoot);
    } else if (kind == CharacterClass::chinese) {
      offer(i, i + 1, unknown, PieceKind::unknown, WordIndex::kRoot);
    } else {
      // The rest of a run as one piece; one character alone costs as much, so a run is cut only
      // where a word begins inside it.
      offer(i, run_end[i], unknown, PieceKind::other, WordIndex::kRoot);
      offer(i, i + 1, unknown, PieceKind::other, WordIndex::kRoot);
    }
    WordIndex::Node node = WordIndex::kRoot;
    for (std::size_t j = i; j < count && characters[j].kind != CharacterClass::invalid; ++j) {
      const std::optional<WordIndex::Node> next = index.child(node, characters[j].code_point);
      if (!next) break;
      node = *next;
      if (index.is_word(node)) offer(i, j + 1, index.log_probability(node), PieceKind::word, node);
    }
  }
  std::vector<TextPiece> pieces;
  for (std::size_t end = count; end > 0; end = best[end].from) {
    const Step& step = best[end];
    const std::size_t end_byte = end == count ? text.size() : characters[end].begin;
    pieces.push_back({characters[step.from].begin, end_byte, step.kind, step.node});
  }
  return {pieces.rbegin(), pieces.rend()};
}

}  // namespace ravelin
