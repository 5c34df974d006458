#include <algorithm>
#include <optional>

#include "dictionary/pinyin_letters.h"
#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_text.h"

namespace ravelin {
namespace {

// More readings than anyone means: the word is too long or too vague to search every way.
constexpr std::size_t kMostSplits = 256;
constexpr std::size_t kLongestSyllable = 6;  // zhuang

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
};

bool is_boundary(char32_t code_point) {
  return code_point == U' ' || code_point == U'\t' || code_point == U'\'' ||
         code_point == U'\u2019' || code_point == U'-';
}

class Reader {
 public:
  explicit Reader(std::string_view word) : word_(word) {}

  Reading read() {
    for (std::size_t at = 0; at < word_.size() && reading_.error.empty();) {
      const std::size_t begin = at;
      const std::optional<char32_t> code_point = next_code_point(word_, at);
      if (!code_point) {
        fail("it is not UTF-8 text");
        break;
      }
      take(*code_point, begin, at);
    }
    end_run();
    if (reading_.error.empty() && reading_.runs.empty()) fail("it has no syllable");
    return std::move(reading_);
  }

 private:
  void take(char32_t code_point, std::size_t begin, std::size_t end) {
    if (is_boundary(code_point)) {
      end_run();
    } else if (code_point < 0x80 && is_ascii_digit(static_cast<char>(code_point))) {
      take_digit(static_cast<char>(code_point), begin, end);
    } else if (code_point < 0x80 && is_ascii_letter(static_cast<char>(code_point))) {
      run_.letters.push_back({ascii_lower(static_cast<char>(code_point)), kAnyTone, begin, end});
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
      run_.letters.push_back({marked->letter, marked->tone, begin, end});
      return;
    }
    // A combining tone mark: on the letter before it.
    if (run_.letters.empty()) return fail_at(begin, end, "is a tone mark on no letter");
    Letter& letter = run_.letters.back();
    if (letter.tone != kAnyTone) return fail_at(begin, end, "is a second tone mark on one letter");
    letter.tone = marked->tone;
    letter.end = end;
  }

  bool last_is(char letter) const {
    return !run_.letters.empty() && run_.letters.back().letter == letter;
  }

  void end_run() {
    if (run_.letters.empty()) return;
    run_.end = std::max(run_.end, run_.letters.back().end);
    reading_.runs.push_back(std::move(run_));
    run_ = Run{};
  }

  void fail_at(std::size_t begin, std::size_t end, std::string_view why) {
    fail("'" + std::string(word_.substr(begin, end - begin)) + "' " + std::string(why));
  }

  void fail(std::string_view why) {
    if (reading_.error.empty()) reading_.error = std::string(why);
  }

  std::string_view word_;
  Run run_;
  Reading reading_;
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

// Every split of the run into syllables with a tone each; stops early past kMostSplits.
class RunSplitter {
 public:
  explicit RunSplitter(const Run& run) : run_(run) {}

  std::vector<SyllableSplit> splits() {
    split_from(0);
    return std::move(splits_);
  }

 private:
  void split_from(std::size_t begin) {
    if (splits_.size() > kMostSplits) return;
    if (begin == run_.letters.size()) {
      splits_.push_back(current_);
      return;
    }
    const std::size_t last = std::min(run_.letters.size(), begin + kLongestSyllable);
    for (std::size_t end = begin + 1; end <= last; ++end) {
      if (!is_syllable_at(run_, begin, end)) continue;
      const std::optional<int> tone = tone_at(run_, begin, end);
      if (!tone) continue;
      current_.push_back({letters_of(run_, begin, end), *tone});
      split_from(end);
      current_.pop_back();
    }
  }

  const Run& run_;
  SyllableSplit current_;
  std::vector<SyllableSplit> splits_;
};

std::string quoted(std::string_view word, std::size_t begin, std::size_t end) {
  return "'" + std::string(word.substr(begin, end - begin)) + "'";
}

// Why the letters of a run make no syllables: the first letter that no reading can reach, or
// the unfinished syllable at its end. Empty when the letters do split, so that only their
// tones can be at fault.
std::string why_not_syllables(std::string_view word, const Run& run) {
  const std::size_t size = run.letters.size();
  std::vector<bool> whole(size + 1, false);  // letters [0, i) split into syllables
  whole[0] = true;
  std::size_t furthest = 0;
  std::size_t unfinished_from = 0;  // where the syllable reaching `furthest` starts
  for (std::size_t begin = 0; begin < size; ++begin) {
    if (!whole[begin]) continue;
    for (std::size_t end = begin + 1; end <= size; ++end) {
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

// Every combination of one split per run, in order.
std::vector<SyllableSplit> combined(const std::vector<std::vector<SyllableSplit>>& per_run) {
  std::vector<SyllableSplit> splits{SyllableSplit{}};
  for (const std::vector<SyllableSplit>& run_splits : per_run) {
    std::vector<SyllableSplit> longer;
    for (const SyllableSplit& before : splits) {
      for (const SyllableSplit& after : run_splits) {
        SyllableSplit split = before;
        split.insert(split.end(), after.begin(), after.end());
        longer.push_back(std::move(split));
        if (longer.size() > kMostSplits) return {};
      }
    }
    splits = std::move(longer);
  }
  return splits;
}

}  // namespace

PinyinWord parse_pinyin(std::string_view word) {
  PinyinWord result;
  const std::string not_pinyin = "'" + std::string(word) + "' is not pinyin: ";
  Reading reading = Reader(word).read();
  if (!reading.error.empty()) {
    result.error = not_pinyin + reading.error;
    return result;
  }
  std::vector<std::vector<SyllableSplit>> per_run;
  for (const Run& run : reading.runs) {
    std::vector<SyllableSplit> splits = RunSplitter(run).splits();
    if (splits.empty()) {
      std::string why = why_not_syllables(word, run);
      if (why.empty()) {
        why =
            "a syllable of " + quoted(word, run.letters.front().begin, run.end) + " has two tones";
      }
      result.error = not_pinyin + why;
      return result;
    }
    per_run.push_back(std::move(splits));
  }
  result.splits = combined(per_run);
  if (result.splits.empty()) {
    result.error = not_pinyin +
                   "it reads as syllables in too many ways; separate them with blanks or "
                   "apostrophes";
  }
  return result;
}

}  // namespace ravelin
