/*
 * Finds a fixed byte string in text, optionally treating ASCII letters of either case as equal.
 * The constructor lowercases the needle's letters and keeps a case-bit mask for each position;
 * matches_at ORs each text byte with its mask before comparing. find screens sixteen starts at a
 * time with SSE2 and checks the rest byte by byte.
 */
#include "dictionary/word_search.h"

#include <cstring>

#include "dictionary/word_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ravelin {

namespace {
constexpr char kCaseBit = 0x20;  // the bit that tells an ASCII letter's cases apart
}  // namespace

ByteSearch::ByteSearch(std::string_view needle, bool fold_letters)
    : needle_(needle), fold_(needle.size(), '\0') {
  if (!fold_letters) return;
  for (std::size_t i = 0; i < needle_.size(); ++i) {
    if (!is_ascii_letter(needle_[i])) continue;
    needle_[i] = ascii_lower(needle_[i]);
    // ORing this bit onto a text byte turns 'A'..'Z' into 'a'..'z' and leaves lowercase as it is;
    // positions with no letter keep a zero mask and must match exactly.
    fold_[i] = kCaseBit;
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
  // An empty needle finds nothing, and a text shorter than the needle has no place to start.
  if (size == 0 || text.size() < size) return npos;
  const std::size_t last_start = text.size() - size;
  const char* bytes = text.data();
#if defined(__SSE2__)
  // Sixteen starts at a time: a start is a candidate when its first and last bytes match,
  // which few do; only candidates are compared in full.
  const auto load = [bytes](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
  };
  const __m128i first = _mm_set1_epi8(needle_.front());
  const __m128i first_fold = _mm_set1_epi8(fold_.front());
  const __m128i last = _mm_set1_epi8(needle_.back());
  const __m128i last_fold = _mm_set1_epi8(fold_.back());
  const auto candidates = [&](std::size_t at) {
    const __m128i starts = _mm_cmpeq_epi8(_mm_or_si128(load(at), first_fold), first);
    const __m128i ends = _mm_cmpeq_epi8(_mm_or_si128(load(at + size - 1), last_fold), last);
    return _mm_and_si128(starts, ends);
  };
  // A block of starts from..from+15 reads up to byte from+15+size-1, which stays inside the text.
  // For example, 100 bytes and a 5-byte needle give last_start 95, so blocks run while from is at
  // most 80 and the scalar loop takes the rest.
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
      // Clears the lowest set bit so the next candidate in the block is tried.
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
