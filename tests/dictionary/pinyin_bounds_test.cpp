// Hostile words against the pinyin reader: whatever a script or an attacker passes, the reading
// takes steps linear in the word's length and memory bounded apart from the message that quotes
// the word. Both are counted, the steps by the reader and the memory by counting every allocation
// made while it reads, so the bounds hold on any machine and under the sanitizers alike. The
// count replaces the global operator new, so this test is a program of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dictionary/pinyin_syllables.h"

namespace {

// Bytes allocated since the count was last reset, while counting is on.
bool counting = false;
std::size_t allocated = 0;

void* allocate(std::size_t size) {
  if (counting) allocated += size;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

// Every form that the library's own operator delete would free, so that all of them pair with
// the free() below (the aligned forms are left to the library, whole).
void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept {
  std::free(memory);
}

namespace ravelin {
namespace {

struct Reading {
  PinyinWord word;
  std::size_t steps = 0;
  std::size_t allocated = 0;  // every byte allocated while reading, freed or not
};

Reading read(const std::string& typed) {
  Reading reading;
  PinyinCost cost;
  allocated = 0;
  counting = true;
  reading.word = parse_pinyin(typed, cost);
  counting = false;
  reading.steps = cost.steps;
  reading.allocated = allocated;
  return reading;
}

// The bounds: a few steps for each byte, and a fixed amount of memory beside the message, which
// quotes the word up to three times. The fixed parts cover the most the reader writes out: 256
// splits of a word of 384 letters.
constexpr std::size_t kStepsPerByte = 16;
constexpr std::size_t kFixedSteps = std::size_t{256} * 2 * 384;
constexpr std::size_t kMessageBytesPerByte = 8;
constexpr std::size_t kFixedMemory = std::size_t{4} << 20;

void expect_bounded(const std::string& typed, const Reading& reading) {
  EXPECT_LE(reading.steps, kStepsPerByte * typed.size() + kFixedSteps);
  EXPECT_LE(reading.allocated, kMessageBytesPerByte * typed.size() + kFixedMemory);
  // Exactly one of the two answers.
  EXPECT_NE(reading.word.is_pinyin(), !reading.word.error.empty());
  EXPECT_LE(reading.word.splits.size(), 256U);
}

std::string repeated(const std::string& text, std::size_t times) {
  std::string result;
  result.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) result += text;
  return result;
}

struct HostileCase {
  const char* name;
  std::string typed;
  std::string error_ends;  // the message ends with this; empty when the word is pinyin
};

void PrintTo(const HostileCase& hostile, std::ostream* out) {
  *out << hostile.name;
}

class HostileWord : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileWord, IsAnsweredInBoundedStepsAndMemory) {
  const HostileCase& hostile = GetParam();
  const Reading reading = read(hostile.typed);
  expect_bounded(hostile.typed, reading);
  if (hostile.error_ends.empty()) {
    EXPECT_EQ(reading.word.error, "");
  } else {
    EXPECT_TRUE(reading.word.error.starts_with("'" + hostile.typed + "' is not pinyin: "))
        << reading.word.error.substr(0, 200);
    EXPECT_TRUE(reading.word.error.ends_with(hostile.error_ends)) << reading.word.error.substr(
        reading.word.error.size() - std::min<std::size_t>(200, reading.word.error.size()));
  }
}

const std::string kTooMany =
    "it reads as syllables in too many ways; separate them with blanks or apostrophes";
const std::string kTooLong = "it has more than 384 letters, more than any word";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileWord,
    ::testing::Values(
        // Every prefix splits many ways and the last letter spoils them all.
        HostileCase{"ean_then_x", repeated("ean", 26) + "x",
                    "'x' after '" + repeated("ean", 26) + "' is not a whole syllable"},
        HostileCase{"xian_then_x", repeated("xian", 40) + "x",
                    "'x' after '" + repeated("xian", 40) + "' is not a whole syllable"},
        HostileCase{"zhongguo_12000", repeated("zhongguo", 12000), kTooLong},
        HostileCase{"zhongguo_14000", repeated("zhongguo", 14000), kTooLong},
        HostileCase{"joined_128_kib", repeated("xian", std::size_t{32} * 1024), kTooLong},
        HostileCase{"too_many_ways", repeated("xian", 9), kTooMany},
        HostileCase{"too_many_ways_in_runs", repeated("xian'", 9), kTooMany},
        // 256 splits of 384 letters, nearly all of them syllables alone: the most that is
        // written out.
        HostileCase{"most_splits", repeated("xian", 8) + "'" + repeated("a", 352), ""},
        HostileCase{"most_splits_in_runs", repeated("xian", 8) + repeated("'a", 176), ""},
        HostileCase{"longest_word", repeated("a'", 384), ""},
        HostileCase{"one_letter_too_many", repeated("a'", 385), kTooLong},
        HostileCase{"separators_only", repeated(" '-", 40000), "it has no syllable"},
        HostileCase{"tone_marks_on_marks", "a" + repeated("\u0304", 40000),
                    "'\u0304' is a second tone mark on one letter"},
        HostileCase{"bad_byte_at_the_end", repeated("zhongguo", 14000) + "\xff",
                    "it is not UTF-8 text"},
        HostileCase{"control_at_the_end", repeated("zhong'guo ", 12000) + "\x1b[2J",
                    "'\x1b' is not a letter of pinyin"},
        HostileCase{"digits", repeated("a1", 60000), kTooLong}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Pieces that make words hard to split: syllables that run into each other, letters that start
// many syllables, tones, separators, marks, controls and bytes that are not UTF-8.
const std::vector<std::string> kPieces = {
    "a",   "e",  "n",  "g",  "o",      "i",    "u",    "r",    "x",    "zh",     "ian",    "ang",
    "eng", "er", "xi", "an", "ng",     "hm",   "lv",   "ü",    "u:",   "1",      "3",      "5",
    "'",   " ",  "-",  "ā",  "\u0301", "\x1b", "\x7f", "\xff", "\xc3", "zhuang", "chuang", "guo"};

// A random word of `pieces` pieces, from a generator seeded for the run, so a failure repeats.
std::string random_word(std::mt19937& random, std::size_t pieces) {
  std::string word;
  for (std::size_t i = 0; i < pieces; ++i) word += kPieces[random() % kPieces.size()];
  return word;
}

TEST(HostileWords, RandomOnesAreAnsweredInBoundedStepsAndMemory) {
  std::mt19937 random(20240808);
  for (int i = 0; i < 3000; ++i) {
    // Mostly short words, where the splits are many; now and then one of up to 128 KiB.
    const std::size_t pieces = i % 100 == 0 ? random() % 40000 : random() % 120;
    const std::string word = random_word(random, pieces);
    SCOPED_TRACE("word " + std::to_string(i) + " of " + std::to_string(word.size()) + " bytes");
    expect_bounded(word, read(word));
    if (HasFailure()) return;
  }
}

std::string joined(const std::vector<std::string>& syllables) {
  std::string text;
  for (const std::string& syllable : syllables) {
    if (!text.empty()) text += ' ';
    text += syllable;
  }
  return text;
}

// The splits of toneless joined letters, found by trying every way: ordinary syllables
// anywhere, the interjections only as a whole run and the r of erhua only at its end. Stops
// past 256.
void every_split(const std::string& run, std::size_t begin, std::vector<std::string>& current,
                 std::vector<std::string>& splits) {
  if (splits.size() > 256) return;
  if (begin == run.size()) {
    splits.push_back(joined(current));
    return;
  }
  for (std::size_t end = begin + 1; end <= run.size(); ++end) {
    const std::string letters = run.substr(begin, end - begin);
    const bool whole = begin == 0 && end == run.size();
    const bool interjection =
        letters == "m" || letters == "n" || letters == "ng" || letters == "hm" || letters == "hng";
    if (!is_syllable(letters) || (interjection && !whole) ||
        (letters == "r" && end != run.size())) {
      continue;
    }
    current.push_back(letters);
    every_split(run, end, current, splits);
    current.pop_back();
  }
}

// Every reading of letters and apostrophes: each run between apostrophes split every way, and
// the splits of the runs combined. Stops past 256; none when a run does not split.
std::vector<std::string> every_reading(const std::string& word) {
  std::vector<std::string> readings{""};
  for (std::size_t start = 0; start <= word.size() && !readings.empty();) {
    const std::size_t end = std::min(word.find('\'', start), word.size());
    if (end > start) {
      std::vector<std::string> current;
      std::vector<std::string> run_splits;
      every_split(word.substr(start, end - start), 0, current, run_splits);
      std::vector<std::string> longer;
      for (const std::string& before : readings) {
        for (const std::string& after : run_splits) {
          if (longer.size() <= 256) longer.push_back(joined({before, after}));
        }
      }
      readings = std::move(longer);
    }
    start = end + 1;
  }
  if (readings == std::vector<std::string>{""}) return {};  // no letters at all
  return readings;
}

// The splitter counts and writes out the splits without trying every way: it must find what
// trying every way finds.
TEST(HostileWords, RandomOnesSplitAsEveryWayTriedSays) {
  const std::vector<std::string> pieces = {"a",  "e",  "n", "g",  "o",   "i",   "u",  "r",
                                           "xi", "an", "h", "ng", "ian", "ang", "er", "'"};
  std::mt19937 random(20240809);
  for (int i = 0; i < 2000; ++i) {
    std::string word;
    for (std::size_t count = 1 + random() % 8; count > 0; --count) {
      word += pieces[random() % pieces.size()];
    }
    std::vector<std::string> expected = every_reading(word);
    const PinyinWord read_word = parse_pinyin(word);
    std::vector<std::string> found;
    for (const SyllableSplit& split : read_word.splits) {
      std::vector<std::string> syllables;
      for (const QuerySyllable& syllable : split) syllables.push_back(syllable.letters);
      found.push_back(joined(syllables));
    }
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    if (expected.size() > 256) {
      EXPECT_TRUE(found.empty()) << word;
      EXPECT_TRUE(read_word.error.ends_with(kTooMany)) << word;
    } else {
      EXPECT_EQ(found, expected) << word;
      EXPECT_EQ(read_word.error.empty(), !expected.empty()) << word;
    }
  }
}

}  // namespace
}  // namespace ravelin
