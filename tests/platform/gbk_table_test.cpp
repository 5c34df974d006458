#include "platform/gbk_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravelin {
namespace {

struct Decoding {
  std::string gbk;
  std::string utf8;
};

void PrintTo(const Decoding& d, std::ostream* os) {
  *os << ::testing::PrintToString(d.gbk);
}

class GbkTable : public ::testing::TestWithParam<Decoding> {};

// Every character is written at its own length: the bytes behind the decoded text stay as
// they were, whatever length the last character has.
TEST_P(GbkTable, WritesNothingPastTheText) {
  constexpr char kUntouched = '#';
  const std::string& gbk = GetParam().gbk;
  std::vector<char> buffer(gbk_table::decoded_size_bound(gbk.size()) + 8, kUntouched);
  char* const end = gbk_table::decode(gbk, buffer.data());
  EXPECT_EQ(std::string(buffer.data(), end), GetParam().utf8);
  EXPECT_EQ(std::string(end, buffer.data() + buffer.size()),
            std::string(static_cast<std::size_t>(buffer.data() + buffer.size() - end), kUntouched));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GbkTable,
    ::testing::Values(Decoding{"", ""},
                      // An ASCII byte, a two-byte and a three-byte character last.
                      Decoding{"\xbb\xb6"
                               "a",
                               "欢a"},
                      Decoding{"a\xa8\xb9", "aü"}, Decoding{"\x80", "€"},
                      Decoding{"\xbb\xb6\xd3\xad", "欢迎"},
                      // Bytes that start no character stay as they are.
                      Decoding{"\xbb\xb6\xff", "欢\xff"}, Decoding{"\xbb", "\xbb"},
                      Decoding{"\xff\xff"
                               "a",
                               "\xff\xff"
                               "a"}));

}  // namespace
}  // namespace ravelin
