/*
 * Answers the dictionary's queries by headword, by pinyin and for words that contain characters.
 * Headword lookups go through the index, which is opened lazily. The other queries scan the file
 * block by block: a ByteSearch prefilter picks candidate lines, each_hit_entry parses only those,
 * and a per-query check decides whether each one matches. Every query collects its matches in a
 * MatchCollector bounded by `limit`, then returns them with any read error passed to take().
 */
#include "dictionary/word_dictionary.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "dictionary/word_scan.h"
#include "dictionary/word_text.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

// One item of a reading against one syllable of the query: the letters in any case and a tone
// digit, equal to the query's tone when it gives one.
bool syllable_matches(std::string_view item, const QuerySyllable& syllable) {
  // An item is the syllable's letters plus one tone digit, so "ma3" (3 bytes) fits the letters
  // "ma".
  if (item.size() != syllable.letters.size() + 1) return false;
  const char digit = item.back();
  if (digit < '1' || digit > '5') return false;
  if (syllable.tone != kAnyTone && digit - '0' != syllable.tone) return false;
  for (std::size_t i = 0; i < syllable.letters.size(); ++i) {
    if (ascii_lower(item[i]) != syllable.letters[i]) return false;
  }
  return true;
}

bool reading_matches(std::string_view reading, const SyllableSplit& split) {
  std::size_t index = 0;
  // Items are split on single spaces. For "ni3 hao3" against [ni, hao], the items are "ni3" and
  // "hao3" and index ends at 2. An extra item fails at index == split.size(), and a missing one
  // fails the final check.
  for (std::size_t start = 0; start <= reading.size(); ++index) {
    const std::size_t end = std::min(reading.find(' ', start), reading.size());
    if (index == split.size() ||
        !syllable_matches(reading.substr(start, end - start), split[index])) {
      return false;
    }
    start = end + 1;
  }
  return index == split.size();
}

// What every matching reading starts with: a tab (the field's start) and the letters that the
// first syllables of all splits share, with the tone digit when all of them agree on it.
std::string pinyin_needle(const PinyinWord& word) {
  // Needs a non-empty first split; find_pinyin calls this only once word.is_pinyin() holds.
  const QuerySyllable& first = word.splits.front().front();
  std::string_view shared = first.letters;
  bool same_syllable = true;
  for (const SyllableSplit& split : word.splits) {
    const QuerySyllable& other = split.front();
    same_syllable = same_syllable && other == first;
    // The shared prefix shrinks with each split: "zhong" and "zhuang" leave "zh", so the needle is
    // "\tzh".
    const auto [end, ignored] =
        std::mismatch(shared.begin(), shared.end(), other.letters.begin(), other.letters.end());
    shared = shared.substr(0, static_cast<std::size_t>(end - shared.begin()));
  }
  std::string needle = "\t" + std::string(shared);
  // The tone is added only when every split's first syllable equals `first` exactly, tone
  // included.
  if (same_syllable && first.tone != kAnyTone) needle += static_cast<char>('0' + first.tone);
  return needle;
}

}  // namespace

WordDictionary::WordDictionary(const std::string& path) : file_(path), path_(path) {}

const WordIndex* WordDictionary::index() const {
  // The index is made once. A non-empty index_error_ stops repeated attempts after a failure, and
  // the mutable members let this const method cache the result.
  if (!index_ && index_error_.empty() && file_.is_open()) {
    index_ = WordIndex::open(path_, index_error_);
  }
  return index_.get();
}

WordMatches WordDictionary::find_pinyin(const PinyinWord& word, std::size_t limit) const {
  MatchCollector matches(limit);
  // When the word is not pinyin, the answer is empty and carries only the file's error.
  if (!word.is_pinyin()) return matches.take(file_.error());
  const ByteSearch search(pinyin_needle(word), true);
  std::string error = file_.each_block([&](std::string_view block) {
    each_hit_entry(block, search, [&](const EntryView& entry) {
      if (std::any_of(word.splits.begin(), word.splits.end(), [&](const SyllableSplit& split) {
            return reading_matches(entry.pinyin, split);
          })) {
        matches.add(entry);
      }
    });
  });
  return matches.take(std::move(error));
}

WordMatches WordDictionary::find_headword(std::string_view chinese, std::size_t limit) const {
  MatchCollector matches(limit);
  const WordIndex* words = index();
  // The index's error is reported when the file opened; otherwise the file's own error is.
  if (words == nullptr) return matches.take(file_.is_open() ? index_error_ : file_.error());
  if (const std::optional<WordIndex::Node> node = words->find(chinese)) {
    for (const std::uint32_t line : words->entry_lines(*node)) {
      if (const auto entry = parse_entry(words->line_at(line))) matches.add(*entry);
    }
  }
  return matches.take();
}

WordFamily WordDictionary::find_with_containing(std::string_view chinese, std::size_t limit) const {
  MatchCollector word(limit);
  MatchCollector containing(limit);
  const ByteSearch search(chinese, false);
  std::string error = file_.each_block([&](std::string_view block) {
    each_hit_entry(block, search, [&](const EntryView& entry) {
      // The headword check comes first, so an entry that is exactly `chinese` goes to `word` and
      // never to `containing`.
      if (has_headword(entry, chinese)) {
        word.add(entry);
      } else if (entry.simplified.find(chinese) != std::string_view::npos ||
                 entry.traditional.find(chinese) != std::string_view::npos) {
        containing.add(entry);
      }
    });
  });
  // Braced initialisation runs left to right, so `word` copies `error` before `containing` moves
  // it.
  return {word.take(error), containing.take(std::move(error))};
}

std::vector<WordMatches> WordDictionary::find_containing_each(
    const std::vector<std::string_view>& characters, std::size_t limit) const {
  std::unordered_map<std::string_view, std::size_t> asked;
  for (std::size_t position = 0; position < characters.size(); ++position) {
    // try_emplace keeps the first position when a character is repeated.
    asked.try_emplace(characters[position], position);
  }
  std::vector<MatchCollector> found(characters.size(), MatchCollector(limit));
  std::vector<std::size_t> added;  // the characters an entry was added for already
  const auto add_for_each_character = [&](const EntryView& entry, std::string_view headword) {
    for (std::size_t at = 0; at < headword.size();) {
      const std::size_t length = character_length(headword, at);
      const auto hit = asked.find(headword.substr(at, length));
      at += length;
      // Entries whose headword is the character itself are not counted as containing it.
      if (hit == asked.end() || has_headword(entry, hit->first)) continue;
      // `added` keeps an entry from being added twice for one character, as when the character
      // appears in both headwords or twice in one.
      if (std::find(added.begin(), added.end(), hit->second) != added.end()) continue;
      added.push_back(hit->second);
      found[hit->second].add(entry);
    }
  };
  const auto visit = [&](const EntryView& entry) {
    added.clear();
    add_for_each_character(entry, entry.simplified);
    add_for_each_character(entry, entry.traditional);
  };
  // With one character, an entry it adds to holds the character's bytes: only the lines that do
  // are split into fields, as for the other queries. Several are found in one pass over all.
  std::string error;
  // Only a single character gives one fixed string to prefilter on. With several, every line is
  // parsed.
  if (characters.size() == 1) {
    const ByteSearch search(characters.front(), false);
    error = file_.each_block([&](std::string_view block) { each_hit_entry(block, search, visit); });
  } else {
    error = each_entry(visit);
  }
  std::vector<WordMatches> matches;
  matches.reserve(found.size());
  // Every result carries a copy of the same read error.
  for (MatchCollector& collector : found) matches.push_back(collector.take(error));
  return matches;
}

}  // namespace ravelin
