// Writes code page 936's decoding table as C++ source, from the C library's iconv, so the
// program holds the table ready-made instead of asking iconv for it at every start.
//
//     make_gbk_table OUTPUT
//
// Each pair of bytes lead 0x81-0xFE, trail 0x40-0xFE, then each single byte 0x80-0xFF, gets the
// code point it stands for alone, or 0 where it is no one character.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace {

// The one character that iconv makes of `bytes`, or 0. ASCII results do not count: a byte
// below 0x80 is itself, and no multi-byte character stands for one.
char32_t decode_one(iconv_t descriptor, std::string bytes) {
  std::array<char, 16> out{};
  char* in = bytes.data();
  std::size_t in_left = bytes.size();
  char* written = out.data();
  std::size_t out_left = out.size();
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  if (iconv(descriptor, &in, &in_left, &written, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0) {
    return 0;
  }
  const auto size = static_cast<std::size_t>(written - out.data());
  const ravelin::DecodedUtf8 decoded = ravelin::decode_utf8(std::string_view(out.data(), size));
  if (decoded.length == 0 || decoded.length != size || decoded.code_point < 0x80) return 0;
  return decoded.code_point;
}

void write_row(std::ofstream& out, const char32_t* codes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    out << (i % 8 == 0 ? "\n   " : "") << " 0x" << std::hex << static_cast<unsigned long>(codes[i])
        << std::dec << ',';
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_gbk_table OUTPUT\n");
    return 2;
  }
  iconv_t descriptor = iconv_open("UTF-8", "CP936");
  // iconv_open's failure value is (iconv_t)-1.
  if (descriptor == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    std::fprintf(stderr, "make_gbk_table: iconv knows no CP936: %s\n", std::strerror(errno));
    return 1;
  }
  std::ofstream out(argv[1]);
  out << "// Made by tools/make_gbk_table.cpp from iconv's CP936; do not edit.\n";
  out << "constexpr char32_t kGeneratedPairs[] = {";
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    std::array<char32_t, 0xFE - 0x40 + 1> row{};
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      row.at(trail - 0x40) =
          decode_one(descriptor, {static_cast<char>(lead), static_cast<char>(trail)});
    }
    write_row(out, row.data(), row.size());
  }
  out << "\n};\nconstexpr char32_t kGeneratedHighBytes[] = {";
  std::array<char32_t, 0x80> singles{};
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    singles.at(byte - 0x80) = decode_one(descriptor, {static_cast<char>(byte)});
  }
  write_row(out, singles.data(), singles.size());
  out << "\n};\n";
  iconv_close(descriptor);
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_gbk_table: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
