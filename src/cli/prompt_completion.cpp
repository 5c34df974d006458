/*
 * Tab completion for the prompt line. Completions::complete looks at the last word of the line and
 * offers commands after a leading ':', option names after '-', English words when -e or --english
 * comes earlier, and otherwise dictionary words whose pinyin starts with the letters typed. The
 * pinyin and English tables are built from the dictionary on first need and kept sorted by key.
 * Each look-up is then a lower_bound and a walk over the neighbouring entries that share the
 * prefix, ordered by frequency or weight and cut at `most`.
 */
#include "cli/prompt_completion.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/utf8.h"

namespace ravelin {
namespace {

// The options a line may take, for Tab after "-".
constexpr std::string_view kOptions[] = {"--define",    "--info",   "--english", "--read",
                                         "--vocab",     "--inline", "--width",   "--sort",
                                         "--hsk-above", "--limit",  "--color",   "--json",
                                         "--all",       "--help",   "--version", "--no-pager"};

// Offered only when the colon opens the line, since complete checks that the word starts at 0.
constexpr std::string_view kCommands[] = {":help", ":quit", ":q", ":save"};

char ascii_small(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The base letter of a vowel with a tone mark, ü as v; 0 for any other code point.
char unmarked(char32_t c) {
  // Row i holds the marked forms of kBase[i]. ü with or without a tone falls in the 'v' row, so
  // "lǘ" keys as "lv", as the word file's "lu:2" does.
  static constexpr std::u32string_view kMarked[] = {U"āáǎàĀÁǍÀ", U"ēéěèĒÉĚÈ", U"īíǐìĪÍǏÌ",
                                                    U"ōóǒòŌÓǑÒ", U"ūúǔùŪÚǓÙ", U"üǖǘǚǜÜǕǗǙǛ",
                                                    U"ńňǹŃŇǸ",   U"ḿḾ"};
  static constexpr char kBase[] = {'a', 'e', 'i', 'o', 'u', 'v', 'n', 'm'};
  for (std::size_t i = 0; i < std::size(kMarked); ++i) {
    if (kMarked[i].find(c) != std::u32string_view::npos) return kBase[i];
  }
  return 0;
}

// The word file's reading "Zhong1 guo2" or "lu:4" as a key: "zhongguo", "lv".
std::string reading_key(std::string_view reading) {
  std::string key;
  for (std::size_t i = 0; i < reading.size(); ++i) {
    const char c = reading[i];
    // Only a colon right after u turns it into v ("lu:4" -> "lv"); digits, blanks and other marks
    // are dropped.
    if (c == ':' && !key.empty() && key.back() == 'u') {
      key.back() = 'v';
    } else if (is_letter(c)) {
      key += ascii_small(c);
    }
  }
  return key;
}

std::string small(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_small(c);
  return out;
}

// Where the last word of `line` starts: after its last blank.
std::size_t last_word_start(std::string_view line) {
  // With no blank the whole line is the last word, so start is 0, which complete relies on to
  // recognise a leading command.
  const std::size_t blank = line.find_last_of(" \t");
  return blank == std::string_view::npos ? 0 : blank + 1;
}

}  // namespace

// Returns "" as soon as a code point is neither an ASCII letter, a digit, apostrophe, blank,
// u-colon nor a tone-marked vowel, so "中g" gives no key. "Zhōng'guo" gives "zhongguo".
std::string pinyin_letters_key(std::string_view typed) {
  std::string key;
  std::size_t at = 0;
  while (at < typed.size()) {
    const char c = typed[at];
    if (is_letter(c)) {
      key += ascii_small(c);
      ++at;
    } else if ((c >= '0' && c <= '9') || c == '\'' || c == ' ') {
      ++at;
    } else if (c == ':' && !key.empty() && key.back() == 'u') {
      key.back() = 'v';
      ++at;
    } else {
      const DecodedUtf8 decoded = decode_utf8(typed.substr(at));
      const char base = decoded.length > 0 ? unmarked(decoded.code_point) : '\0';
      if (base == 0) return "";
      key += base;
      at += decoded.length;
    }
  }
  return key;
}

void Completions::make_pinyin_table() {
  // Set before the null check, so a missing dictionary leaves an empty table instead of a retry on
  // every Tab.
  pinyin_made_ = true;
  if (dictionary_ == nullptr) return;
  dictionary_->each_entry([this](const EntryView& entry) {
    std::string key = reading_key(entry.pinyin);
    if (!key.empty()) {
      spellings_.push_back({std::move(key), entry.frequency, std::string(entry.simplified)});
    }
  });
  // Stable, so spellings sharing a key keep the dictionary's order, and equal keys sit together
  // for the prefix walk in pinyin().
  std::stable_sort(spellings_.begin(), spellings_.end(),
                   [](const Spelling& one, const Spelling& other) { return one.key < other.key; });
}

void Completions::make_english_table() {
  english_made_ = true;
  if (dictionary_ == nullptr) return;
  std::unordered_map<std::string, std::uint64_t> weights;
  weights.reserve(1 << 16);
  std::string word;
  std::vector<std::string> seen;  // the words of one entry: it counts once for each
  dictionary_->each_entry([&](const EntryView& entry) {
    seen.clear();
    // Counts depth so nested or stray closers cannot go negative; while it is above zero no letter
    // is collected.
    int brackets = 0;  // [pinyin] and {notes} hold no English
    const auto end_word = [&] {
      // One-letter words are dropped, and a word repeated in one entry's definitions counts once
      // for that entry.
      if (word.size() >= 2 && std::find(seen.begin(), seen.end(), word) == seen.end()) {
        // The +1 lets entries of frequency 0 still add weight, so a word used by three such
        // entries weighs 3.
        weights[word] += entry.frequency + 1;
        seen.push_back(word);
      }
      word.clear();
    };
    for (const char c : entry.definitions) {
      if (c == '[' || c == '{') ++brackets;
      if (c == ']' || c == '}') brackets = std::max(0, brackets - 1);
      // A hyphen joins only inside a word ("well-known"); a leading one ends nothing and starts
      // nothing.
      if (brackets == 0 && (is_letter(c) || (c == '-' && !word.empty()))) {
        word += ascii_small(c);
      } else {
        end_word();
      }
    }
    end_word();
  });
  english_words_.reserve(weights.size());
  for (auto& [text, weight] : weights) english_words_.push_back({text, weight});
  std::sort(english_words_.begin(), english_words_.end(),
            [](const EnglishWord& one, const EnglishWord& other) { return one.word < other.word; });
}

std::vector<std::string> Completions::pinyin(std::string_view typed, std::size_t most) {
  const std::string key = pinyin_letters_key(typed);
  if (key.empty() || most == 0) return {};
  if (!pinyin_made_) make_pinyin_table();
  // The first key not below the typed key; every key with that prefix follows it contiguously
  // because the table is sorted.
  auto first = std::lower_bound(
      spellings_.begin(), spellings_.end(), key,
      [](const Spelling& spelling, const std::string& wanted) { return spelling.key < wanted; });
  std::vector<const Spelling*> found;
  for (auto it = first; it != spellings_.end() && it->key.starts_with(key); ++it) {
    found.push_back(&*it);
  }
  // The word spelt exactly first, then the others; each kind most frequent first.
  std::stable_sort(found.begin(), found.end(), [&key](const Spelling* one, const Spelling* other) {
    const bool one_exact = one->key == key;
    const bool other_exact = other->key == key;
    if (one_exact != other_exact) return one_exact;
    return one->frequency > other->frequency;
  });
  std::vector<std::string> choices;
  std::unordered_set<std::string_view> listed;
  for (const Spelling* spelling : found) {
    // A word reachable under several readings is listed once, in its best place. The views point
    // into spellings_, which does not change during the call.
    if (!listed.insert(spelling->word).second) continue;
    choices.push_back(spelling->word);
    if (choices.size() == most) break;
  }
  return choices;
}

std::vector<std::string> Completions::english(std::string_view typed, std::size_t most) {
  const std::string prefix = small(typed);
  if (prefix.empty() || most == 0) return {};
  if (!english_made_) make_english_table();
  auto first = std::lower_bound(
      english_words_.begin(), english_words_.end(), prefix,
      [](const EnglishWord& word, const std::string& wanted) { return word.word < wanted; });
  std::vector<const EnglishWord*> found;
  for (auto it = first; it != english_words_.end() && it->word.starts_with(prefix); ++it) {
    found.push_back(&*it);
  }
  std::stable_sort(
      found.begin(), found.end(),
      [](const EnglishWord* one, const EnglishWord* other) { return one->weight > other->weight; });
  std::vector<std::string> choices;
  for (const EnglishWord* word : found) {
    // The letters typed stay as they were typed ("Lib" -> "Library").
    choices.push_back(std::string(typed) + word->word.substr(typed.size()));
    if (choices.size() == most) break;
  }
  return choices;
}

Completion Completions::complete(std::string_view line, std::size_t most) {
  Completion completion;
  completion.start = last_word_start(line);
  const std::string_view typed = line.substr(completion.start);
  const std::string_view before = line.substr(0, completion.start);
  if (typed.empty()) return completion;
  if (completion.start == 0 && typed.front() == ':') {
    for (std::string_view command : kCommands) {
      if (command.starts_with(typed)) completion.choices.emplace_back(command);
    }
    return completion;
  }
  if (typed.front() == '-') {
    for (std::string_view option : kOptions) {
      if (option.starts_with(typed)) completion.choices.emplace_back(option);
    }
    return completion;
  }
  // After -e the words are English; a "--" before them ends the options.
  bool english = false;
  std::size_t start = 0;
  while (start < before.size()) {
    // A missing blank gives npos, clipped to the end; start then passes size and the loop stops.
    // Double blanks only yield empty words, which match nothing.
    const std::size_t end = std::min(before.find_first_of(" \t", start), before.size());
    const std::string_view word = before.substr(start, end - start);
    if (word == "--") break;
    if (word == "-e" || word == "--english") english = true;
    start = end + 1;
  }
  if (english) {
    completion.choices = this->english(typed, most);
  } else if (std::all_of(typed.begin(), typed.end(), [](char c) {
               return is_letter(c) || (c >= '0' && c <= '9') || c == '\'' || c == ':';
             })) {
    completion.choices = pinyin(typed, most);
  }
  return completion;
}

}  // namespace ravelin
