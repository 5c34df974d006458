#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code page 936 decoded through a table made at build time from iconv, so that decoding costs
// one lookup per character and nothing at start-up; and encoded through the same table turned
// round, where iconv cannot encode.
namespace ravelin::gbk_table {

// The most bytes that `size` bytes of code page 936 decode to: a pair gives at most four, a
// single high byte at most three.
constexpr std::size_t decoded_size_bound(std::size_t size) {
  return size * 3;
}

// Decodes `gbk` into `out`, which has room for decoded_size_bound(gbk.size()) bytes, and
// returns the end of the text written; nothing beyond it is touched. A byte that starts no
// character is kept as it is.
char* decode(std::string_view gbk, char* out);

// Encodes `utf8` through the decoding table turned round (built at the first call). A
// character the table has no code for is copied as it is, a whole UTF-8 sequence at a time,
// and a byte that is no UTF-8 alone.
std::string encode(std::string_view utf8);

}  // namespace ravelin::gbk_table
