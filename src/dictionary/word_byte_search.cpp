#include "dictionary/word_byte_search.h"

#include <cstring>

#include "dictionary/word_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ravelin {

namespace {

constexpr char kCaseBit = 0x20;  // the bit that tells an ASCII letter's cases apart

// How often a byte turns up in the word file, roughly, in parts per thousand: English and
// pinyin letters by their usual frequency, blanks, tabs and digits often, the lead bytes of
// Chinese characters very often, each of the 64 continuation bytes much less.
double commonness(char byte) {
  constexpr std::string_view kLetters = "etaoinshrdlcumwfgypbvkjxqz";  // most common first
  const char lower = ascii_lower(byte);
  if (const std::size_t rank = kLetters.find(lower);
      is_ascii_letter(byte) && rank != std::string_view::npos) {
    return 60.0 / static_cast<double>(rank + 1);
  }
  const auto value = static_cast<unsigned char>(byte);
  if (byte == ' ') return 120;
  if (byte == '\t') return 50;
  if (value >= 0xE4 && value <= 0xE9) return 80;
  if (is_ascii_digit(byte)) return 10;
  if (value >= 0x80 && value <= 0xBF) return 4;
  return 2;
}

}  // namespace

ByteSearch::ByteSearch(std::string_view needle, bool fold_letters)
    : needle_(needle), fold_(needle.size(), '\0') {
  for (std::size_t i = 0; fold_letters && i < needle_.size(); ++i) {
    if (!is_ascii_letter(needle_[i])) continue;
    needle_[i] = ascii_lower(needle_[i]);
    fold_[i] = kCaseBit;
  }
  for (std::size_t i = 1; i < needle_.size(); ++i) {
    if (commonness(needle_[i]) < commonness(needle_[first_probe_])) first_probe_ = i;
  }
  second_probe_ = first_probe_ == 0 && needle_.size() > 1 ? 1 : 0;
  for (std::size_t i = 0; i < needle_.size(); ++i) {
    if (i != first_probe_ && commonness(needle_[i]) < commonness(needle_[second_probe_])) {
      second_probe_ = i;
    }
  }
}

bool ByteSearch::matches_at(const char* bytes) const {
  for (std::size_t i = 0; i < needle_.size(); ++i) {
    if (static_cast<char>(bytes[i] | fold_[i]) != needle_[i]) return false;
  }
  return true;
}

std::size_t ByteSearch::find(std::string_view text, std::size_t from) const {
  const std::size_t size = needle_.size();
  if (size == 0 || text.size() < size) return npos;
  const std::size_t last_start = text.size() - size;
  const char* bytes = text.data();
#if defined(__SSE2__)
  // Sixteen starts at a time: a start is a candidate when its two rarest bytes match, which
  // few do; only candidates are compared in full.
  const auto load = [bytes](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
  };
  const std::size_t one = first_probe_;
  const std::size_t two = second_probe_;
  const __m128i first = _mm_set1_epi8(needle_[one]);
  const __m128i first_fold = _mm_set1_epi8(fold_[one]);
  const __m128i second = _mm_set1_epi8(needle_[two]);
  const __m128i second_fold = _mm_set1_epi8(fold_[two]);
  const auto candidates = [&](std::size_t at) {
    const __m128i ones = _mm_cmpeq_epi8(_mm_or_si128(load(at + one), first_fold), first);
    const __m128i twos = _mm_cmpeq_epi8(_mm_or_si128(load(at + two), second_fold), second);
    return _mm_and_si128(ones, twos);
  };
  while (from + 15 <= last_start) {
    if (from + 63 <= last_start) {
      const __m128i any = _mm_or_si128(_mm_or_si128(candidates(from), candidates(from + 16)),
                                       _mm_or_si128(candidates(from + 32), candidates(from + 48)));
      if (_mm_movemask_epi8(any) == 0) {
        from += 64;
        continue;
      }
    }
    auto hits = static_cast<unsigned>(_mm_movemask_epi8(candidates(from)));
    while (hits != 0) {
      const std::size_t start = from + static_cast<std::size_t>(__builtin_ctz(hits));
      if (matches_at(bytes + start)) return start;
      hits &= hits - 1;
    }
    from += 16;
  }
#endif
  for (; from <= last_start; ++from) {
    if (matches_at(bytes + from)) return from;
  }
  return npos;
}

}  // namespace ravelin
