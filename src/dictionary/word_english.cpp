#include <array>

#include "dictionary/word_dictionary.h"
#include "dictionary/word_scan.h"
#include "dictionary/word_text.h"

namespace ravelin {
namespace {

// Letters, digits and the bytes of non-ASCII characters (café, naïve) make up words.
bool is_word_byte(char byte) {
  return is_ascii_letter(byte) || is_ascii_digit(byte) || static_cast<unsigned char>(byte) >= 0x80;
}

bool is_blank(char byte) { return byte == ' ' || byte == '\t'; }

// Lower case, one blank between words, none around them.
std::string normalised(std::string_view text) {
  std::string plain;
  for (const char byte : text) {
    if (is_blank(byte)) {
      if (!plain.empty() && plain.back() != ' ') plain += ' ';
    } else {
      plain += ascii_lower(byte);
    }
  }
  if (!plain.empty() && plain.back() == ' ') plain.pop_back();
  return plain;
}

// What a definition says at its core: without notes in brackets and without a leading "to ",
// "a ", "an " or "the ", so that "to eat" and "library (computing)" are exactly "eat" and
// "library".
std::string core_of(std::string_view definition) {
  std::string kept;
  int depth = 0;
  for (const char byte : definition) {
    if (byte == '(') {
      ++depth;
    } else if (byte == ')' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      kept += byte;
    }
  }
  std::string core = normalised(kept);
  constexpr std::array<std::string_view, 4> kLeadingWords{"to ", "a ", "an ", "the "};
  for (const std::string_view leading : kLeadingWords) {
    if (core.starts_with(leading) && core.size() > leading.size()) {
      return core.substr(leading.size());
    }
  }
  return core;
}

// Whether `text` holds the searched words with a word boundary on both sides.
bool holds_whole_words(std::string_view text, const ByteSearch& search, std::size_t length) {
  for (std::size_t from = 0;;) {
    const std::size_t at = search.find(text, from);
    if (at == ByteSearch::npos) return false;
    const std::size_t after = at + length;
    if ((at == 0 || !is_word_byte(text[at - 1])) &&
        (after == text.size() || !is_word_byte(text[after]))) {
      return true;
    }
    from = at + 1;
  }
}

enum class EnglishMatch { none, contains, exact };

EnglishMatch match_of(const WordEntry& entry, const ByteSearch& search, std::size_t length,
                      std::string_view core) {
  EnglishMatch match = EnglishMatch::none;
  for (const std::string_view definition : split_definitions(entry.definitions)) {
    if (!holds_whole_words(definition, search, length)) continue;
    if (core_of(definition) == core) return EnglishMatch::exact;
    match = EnglishMatch::contains;
  }
  return match;
}

}  // namespace

WordMatches WordDictionary::find_english(std::string_view words, std::size_t limit) const {
  const std::string query = normalised(words);
  MatchCollector exact(limit);
  MatchCollector contains(limit);
  if (query.empty()) return exact.take();
  const std::string core = core_of(query);
  const ByteSearch search(query, true);
  each_hit_entry(bytes(), search, [&](const WordEntry& entry) {
    switch (match_of(entry, search, query.size(), core)) {
      case EnglishMatch::exact:
        exact.add(entry);
        break;
      case EnglishMatch::contains:
        contains.add(entry);
        break;
      case EnglishMatch::none:
        break;
    }
  });
  // Each kind kept its first `limit`, which is all the answer can need of it.
  WordMatches matches = exact.take();
  const WordMatches others = contains.take();
  matches.total += others.total;
  for (const WordEntry& entry : others.entries) {
    if (limit != 0 && matches.entries.size() == limit) break;
    matches.entries.push_back(entry);
  }
  return matches;
}

}  // namespace ravelin
