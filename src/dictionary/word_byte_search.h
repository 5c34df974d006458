#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ravelin {

// A search for a fixed string over the whole mapped file: the prefilter that keeps the queries
// to about one pass over the bytes, looking at a line's fields only where it hits.
class ByteSearch {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  // With `fold_letters`, the ASCII letters of `needle` (given in lower case) match either case;
  // every other byte matches only itself.
  ByteSearch(std::string_view needle, bool fold_letters);

  // The first place at or after `from` where the needle starts; npos when none does (or the
  // needle is empty).
  std::size_t find(std::string_view text, std::size_t from) const;

 private:
  bool matches_at(const char* bytes) const;

  std::string needle_;
  std::string fold_;  // per byte of the needle: 0x20 where either case matches, else 0
  // The two bytes of the needle the fast pass looks at first: the rarest, so that few places
  // pass it. Equal when the needle is one byte long.
  std::size_t first_probe_ = 0;
  std::size_t second_probe_ = 0;
};

}  // namespace ravelin
