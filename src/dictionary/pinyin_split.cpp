#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/pinyin_letters.h"
#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_text.h"

namespace ravelin {
namespace {

// More readings than anyone means: the word is too long or too vague to search every way.
constexpr std::size_t kMostSplits = 256;
constexpr std::size_t kLongestSyllable = 6;  // zhuang
// No word is longer: 64 syllables take at most these letters, and the dictionary's longest word
// has 19. Past it the letters are read for their faults only and not kept, so that a word of any
// length costs no more memory than one of this many letters.
constexpr std::size_t kMostLetters = 64 * kLongestSyllable;

// A letter as typed, reduced to what the syllable table spells, with its place in the word
// so that messages can quote the user's own text.
struct Letter {
  char letter;
  int tone;  // from a mark on it; kAnyTone when none
  std::size_t begin;
  std::size_t end;
};

// Letters between two hard boundaries (a blank, an apostrophe, a hyphen, a tone digit).
struct Run {
  std::vector<Letter> letters;
  int digit_tone = kAnyTone;  // the tone digit that ended it
  std::size_t end = 0;        // where it ends in the word, its digit included
};

struct Reading {
  std::vector<Run> runs;
  std::string error;
  bool too_long = false;  // more than kMostLetters letters: `runs` then holds only some of them
};

bool is_boundary(char32_t code_point) {
  return code_point == U' ' || code_point == U'\t' || code_point == U'\'' ||
         code_point == U'\u2019' || code_point == U'-';
}

class Reader {
 public:
  Reader(std::string_view word, std::size_t& steps) : word_(word), steps_(steps) {}

  Reading read() {
    for (std::size_t at = 0; at < word_.size() && reading_.error.empty();) {
      ++steps_;
      const std::size_t begin = at;
      const std::optional<char32_t> code_point = next_code_point(word_, at);
      if (!code_point) {
        fail("it is not UTF-8 text");
        break;
      }
      take(*code_point, begin, at);
    }
    end_run();
    reading_.too_long = letters_read_ > kMostLetters;
    if (reading_.error.empty() && !reading_.too_long && reading_.runs.empty()) {
      fail("it has no syllable");
    }
    return std::move(reading_);
  }

 private:
  void take(char32_t code_point, std::size_t begin, std::size_t end) {
    if (is_boundary(code_point)) {
      end_run();
    } else if (code_point < 0x80 && is_ascii_digit(static_cast<char>(code_point))) {
      take_digit(static_cast<char>(code_point), begin, end);
    } else if (code_point < 0x80 && is_ascii_letter(static_cast<char>(code_point))) {
      take_letter({ascii_lower(static_cast<char>(code_point)), kAnyTone, begin, end});
    } else if (code_point == U':' || code_point == kCombiningDiaeresis) {
      if (!last_is('u')) return fail_at(begin, end, "stands only after u (u: or ü for ü)");
      run_.letters.back().letter = 'v';
      run_.letters.back().end = end;
    } else if (code_point == kCombiningCircumflex) {
      if (!last_is('e')) return fail_at(begin, end, "stands only after e (ê)");
      run_.letters.back().end = end;
    } else {
      take_marked(code_point, begin, end);
    }
  }

  void take_digit(char digit, std::size_t begin, std::size_t end) {
    if (digit < '1' || digit > '5') return fail_at(begin, end, "is not a tone (tones are 1 to 5)");
    if (run_.letters.empty())
      return fail_at(begin, end, "is a tone digit that follows no syllable");
    run_.digit_tone = digit - '0';
    run_.end = end;
    end_run();
  }

  void take_marked(char32_t code_point, std::size_t begin, std::size_t end) {
    const auto* marked = std::find_if(
        kMarkedLetters.begin(), kMarkedLetters.end(),
        [code_point](const MarkedLetter& entry) { return entry.code_point == code_point; });
    if (marked == kMarkedLetters.end()) return fail_at(begin, end, "is not a letter of pinyin");
    if (marked->letter != '\0') {
      take_letter({marked->letter, marked->tone, begin, end});
      return;
    }
    // A combining tone mark: on the letter before it.
    if (run_.letters.empty()) return fail_at(begin, end, "is a tone mark on no letter");
    Letter& letter = run_.letters.back();
    if (letter.tone != kAnyTone) return fail_at(begin, end, "is a second tone mark on one letter");
    letter.tone = marked->tone;
    letter.end = end;
  }

  // Past kMostLetters only the last letter is kept: the marks after it need it, and the word is
  // refused as too long whatever it holds.
  void take_letter(const Letter& letter) {
    if (++letters_read_ <= kMostLetters || run_.letters.empty()) {
      run_.letters.push_back(letter);
    } else {
      run_.letters.back() = letter;
    }
  }

  bool last_is(char letter) const {
    return !run_.letters.empty() && run_.letters.back().letter == letter;
  }

  void end_run() {
    if (run_.letters.empty()) return;
    run_.end = std::max(run_.end, run_.letters.back().end);
    if (letters_read_ <= kMostLetters) reading_.runs.push_back(std::move(run_));
    run_ = Run{};
  }

  void fail_at(std::size_t begin, std::size_t end, std::string_view why) {
    fail("'" + std::string(word_.substr(begin, end - begin)) + "' " + std::string(why));
  }

  void fail(std::string_view why) {
    if (reading_.error.empty()) reading_.error = std::string(why);
  }

  std::string_view word_;
  std::size_t& steps_;
  Run run_;
  Reading reading_;
  std::size_t letters_read_ = 0;
};

std::string letters_of(const Run& run, std::size_t begin, std::size_t end) {
  std::string letters;
  for (std::size_t i = begin; i < end; ++i) letters += run.letters[i].letter;
  return letters;
}

// Whether letters [begin, end) of the run may be one syllable there.
bool is_syllable_at(const Run& run, std::size_t begin, std::size_t end) {
  const std::string letters = letters_of(run, begin, end);
  if (is_ordinary_syllable(letters)) return true;
  const bool whole = begin == 0 && end == run.letters.size();
  return (whole && is_interjection(letters)) || (end == run.letters.size() && letters == kErhua);
}

// The syllable's tone from its marks and the run's digit; nothing when they disagree (two
// marks, or a mark and a digit).
std::optional<int> tone_at(const Run& run, std::size_t begin, std::size_t end) {
  int tone = kAnyTone;
  for (std::size_t i = begin; i < end; ++i) {
    if (run.letters[i].tone == kAnyTone) continue;
    if (tone != kAnyTone) return std::nullopt;
    tone = run.letters[i].tone;
  }
  if (end == run.letters.size() && run.digit_tone != kAnyTone) {
    if (tone != kAnyTone) return std::nullopt;
    tone = run.digit_tone;
  }
  return tone;
}

std::size_t capped_sum(std::size_t a, std::size_t b) {
  return std::min(a + b, kMostSplits + 1);
}

std::size_t capped_product(std::size_t a, std::size_t b) {
  return a == 0 || b == 0 ? 0 : std::min(a * b, kMostSplits + 1);
}

// The splits of a run into syllables with a tone each. A split is a path through the letters,
// from syllable to syllable, so the syllables are found once, from the end backwards, with the
// number of ways each position's rest splits (counted up to kMostSplits + 1). Counting costs a
// few steps a letter, whatever the word; the splits are then written only when there are few,
// and by paths that all reach the end, without recursion.
class RunSplits {
 public:
  RunSplits(const Run& run, std::size_t& steps)
      : run_(run), ends_(run.letters.size()), ways_(run.letters.size() + 1, 0) {
    const std::size_t size = run.letters.size();
    ways_[size] = 1;
    for (std::size_t begin = size; begin-- > 0;) {
      const std::size_t last = std::min(kLongestSyllable, size - begin);
      for (std::size_t length = 1; length <= last; ++length) {
        ++steps;
        const std::size_t end = begin + length;
        if (ways_[end] == 0 || !is_syllable_at(run, begin, end) || !tone_at(run, begin, end)) {
          continue;
        }
        ends_[begin][length - 1] = true;
        ways_[begin] = capped_sum(ways_[begin], ways_[end]);
      }
    }
  }

  // The number of splits, or kMostSplits + 1 for more.
  std::size_t count() const { return ways_[0]; }

  // Every split, in the order of a search that tries short syllables first.
  std::vector<SyllableSplit> splits(std::size_t& steps) const {
    std::vector<SyllableSplit> splits;
    SyllableSplit current;
    // The positions where the syllables of `current` start, each with the length tried last.
    std::vector<std::pair<std::size_t, std::size_t>> path{{0, 0}};
    while (!path.empty()) {
      auto& [begin, length] = path.back();
      ++steps;
      if (begin == run_.letters.size()) {
        splits.push_back(current);
        steps += current.size();
      } else {
        do {
          ++length;
        } while (length <= kLongestSyllable && !ends_[begin][length - 1]);
        if (length <= kLongestSyllable) {
          const std::size_t end = begin + length;
          current.push_back({letters_of(run_, begin, end), *tone_at(run_, begin, end)});
          path.emplace_back(end, 0);
          continue;
        }
      }
      path.pop_back();
      if (!current.empty() && !path.empty()) current.pop_back();
    }
    return splits;
  }

 private:
  const Run& run_;
  std::vector<std::array<bool, kLongestSyllable>> ends_;  // [begin][length - 1]: a syllable
  std::vector<std::size_t> ways_;
};

std::string quoted(std::string_view word, std::size_t begin, std::size_t end) {
  return "'" + std::string(word.substr(begin, end - begin)) + "'";
}

// Why the letters of a run make no syllables: the first letter that no reading can reach, or
// the unfinished syllable at its end. Empty when the letters do split, so that only their
// tones can be at fault.
std::string why_not_syllables(std::string_view word, const Run& run, std::size_t& steps) {
  const std::size_t size = run.letters.size();
  std::vector<bool> whole(size + 1, false);  // letters [0, i) split into syllables
  whole[0] = true;
  std::size_t furthest = 0;
  std::size_t unfinished_from = 0;  // where the syllable reaching `furthest` starts
  for (std::size_t begin = 0; begin < size; ++begin) {
    if (!whole[begin]) continue;
    for (std::size_t end = begin + 1; end <= size; ++end) {
      ++steps;
      const bool syllable = is_syllable_at(run, begin, end);
      if (!syllable && !starts_syllable(letters_of(run, begin, end))) break;
      if (syllable) whole[end] = true;
      if (end >= furthest) {
        furthest = end;
        unfinished_from = begin;
      }
    }
  }
  if (whole[size]) return "";
  const std::size_t start = run.letters.front().begin;
  if (furthest < size) {
    const Letter& bad = run.letters[furthest];
    if (furthest == 0) return "no syllable starts with " + quoted(word, bad.begin, bad.end);
    return quoted(word, bad.begin, bad.end) + " cannot follow " + quoted(word, start, bad.begin);
  }
  const std::size_t tail = run.letters[unfinished_from].begin;
  const std::string unfinished = quoted(word, tail, run.letters.back().end);
  if (tail == start) return unfinished + " is not a whole syllable";
  return unfinished + " after " + quoted(word, start, tail) + " is not a whole syllable";
}

// Every combination of one split per run, `count` of them (at most kMostSplits), in order: the
// last run's split changes fastest. Each is put together once, from the runs' own splits.
std::vector<SyllableSplit> combined(const std::vector<RunSplits>& runs, std::size_t count,
                                    std::size_t& steps) {
  std::vector<std::vector<SyllableSplit>> per_run;
  per_run.reserve(runs.size());
  for (const RunSplits& run : runs) per_run.push_back(run.splits(steps));
  std::vector<SyllableSplit> splits(count);
  std::vector<std::size_t> choice(runs.size());
  for (std::size_t index = 0; index < count; ++index) {
    std::size_t rest = index;
    std::size_t size = 0;
    for (std::size_t run = per_run.size(); run-- > 0;) {
      choice[run] = rest % per_run[run].size();
      rest /= per_run[run].size();
      size += per_run[run][choice[run]].size();
    }
    SyllableSplit& split = splits[index];
    split.reserve(size);
    for (std::size_t run = 0; run < per_run.size(); ++run) {
      const SyllableSplit& part = per_run[run][choice[run]];
      split.insert(split.end(), part.begin(), part.end());
    }
    steps += size;
  }
  return splits;
}

std::string not_pinyin(std::string_view word, std::string_view why) {
  return "'" + std::string(word) + "' is not pinyin: " + std::string(why);
}

}  // namespace

PinyinWord parse_pinyin(std::string_view word, PinyinCost& cost) {
  PinyinWord result;
  const Reading reading = Reader(word, cost.steps).read();
  if (!reading.error.empty()) {
    result.error = not_pinyin(word, reading.error);
    return result;
  }
  if (reading.too_long) {
    result.error = not_pinyin(
        word, "it has more than " + std::to_string(kMostLetters) + " letters, more than any word");
    return result;
  }
  std::vector<RunSplits> runs;
  runs.reserve(reading.runs.size());
  std::size_t count = 1;
  for (const Run& run : reading.runs) {
    const RunSplits& splits = runs.emplace_back(run, cost.steps);
    if (splits.count() == 0) {
      std::string why = why_not_syllables(word, run, cost.steps);
      if (why.empty()) {
        why =
            "a syllable of " + quoted(word, run.letters.front().begin, run.end) + " has two tones";
      }
      result.error = not_pinyin(word, why);
      return result;
    }
    count = capped_product(count, splits.count());
  }
  if (count > kMostSplits) {
    result.error = not_pinyin(word,
                              "it reads as syllables in too many ways; separate them with blanks "
                              "or apostrophes");
    return result;
  }
  result.splits = combined(runs, count, cost.steps);
  return result;
}

PinyinWord parse_pinyin(std::string_view word) {
  PinyinCost cost;
  return parse_pinyin(word, cost);
}

}  // namespace ravelin
