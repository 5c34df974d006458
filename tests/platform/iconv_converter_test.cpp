#include "platform/iconv_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/gbk_table.h"

namespace ravelin {
namespace {

std::string marked(std::string_view utf8) {
  return "[" + std::string(utf8) + "]";
}

// Where iconv lacks the encoding the converter says so once, not at every text, and the texts
// still reach the fallback.
TEST(IconvConverter, MissingEncodingNamedOnceThenFallback) {
  ::testing::internal::CaptureStderr();
  IconvConverter converter("RAVELIN-NO-SUCH-ENCODING", marked);
  const std::string first = converter.convert("欢迎");
  const std::string second = converter.convert("a");
  const std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, "[欢迎]");
  EXPECT_EQ(second, "[a]");
  EXPECT_EQ(messages.rfind("ravelin: iconv cannot convert to RAVELIN-NO-SUCH-ENCODING (", 0), 0U)
      << messages;
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
}

TEST(IconvConverter, WorkingEncodingSaysNothing) {
  ::testing::internal::CaptureStderr();
  IconvConverter converter("CP936", marked);
  EXPECT_EQ(converter.convert("欢迎"), "\xbb\xb6\xd3\xad");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The fallback writes what iconv writes, for every character of code page 936 and for what
// does not convert.
TEST(IconvConverter, TableFallbackWritesWhatIconvWrites) {
  std::vector<std::string> codes;
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) codes.emplace_back(1, static_cast<char>(byte));
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  std::size_t characters = 0;
  std::string differences;
  for (const std::string& code : codes) {
    const std::string utf8 = gbk_to_utf8(code);
    if (utf8 == code) continue;  // no character
    ++characters;
    if (gbk_table::encode(utf8) != utf8_to_gbk(utf8) && differences.size() < 200) {
      differences += ::testing::PrintToString(utf8) + " ";
    }
  }
  EXPECT_GT(characters, 20000U);
  EXPECT_EQ(differences, "");
  const std::string odd =
      "a\xff欢\U0001F600\xe6\xac"
      "x";
  EXPECT_EQ(gbk_table::encode(odd), utf8_to_gbk(odd));
}

}  // namespace
}  // namespace ravelin
