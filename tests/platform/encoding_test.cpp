#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace ravelin {
namespace {

struct EncodedText {
  std::string utf8;
  std::string gbk;
};

void PrintTo(const EncodedText& t, std::ostream* os) {
  *os << ::testing::PrintToString(t.utf8);
}

class CodePage936 : public ::testing::TestWithParam<EncodedText> {};

TEST_P(CodePage936, ConvertsBothWays) {
  EXPECT_EQ(utf8_to_gbk(GetParam().utf8), GetParam().gbk);
  EXPECT_EQ(gbk_to_utf8(GetParam().gbk), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CodePage936,
    ::testing::Values(EncodedText{"", ""},
                      EncodedText{"Please enter the mode:", "Please enter the mode:"},
                      EncodedText{"请您输入模式",
                                  "\xc7\xeb\xc4\xfa\xca\xe4\xc8\xeb\xc4\xa3\xca\xbd"},
                      EncodedText{"(By:欢迎)\n", "(By:\xbb\xb6\xd3\xad)\n"},
                      EncodedText{"ü bā", "\xa8\xb9 b\xa8\xa1"},
                      // Code page 936's one single-byte addition.
                      EncodedText{"€", "\x80"}));

TEST(CodePage936, PassesThroughWhatDoesNotConvert) {
  // A character GBK lacks stays in UTF-8, whole, and the text around it still converts.
  EXPECT_EQ(utf8_to_gbk("欢\U0001F600迎"), "\xbb\xb6\xf0\x9f\x98\x80\xd3\xad");
  // Stray bytes (a raw key byte, a cut sequence) are kept as they are.
  EXPECT_EQ(utf8_to_gbk("a\xff"
                        "b\xe6"),
            "a\xff"
            "b\xe6");
  EXPECT_EQ(utf8_to_gbk("\xe6\xac"
                        "x"),
            "\xe6\xac"
            "x");
  // A lead byte with nothing after it, and a pair GBK does not define.
  EXPECT_EQ(gbk_to_utf8("\xbb\xb6\xbb"), "欢\xbb");
  EXPECT_EQ(gbk_to_utf8("\xff\xff"
                        "a"),
            "\xff\xff"
            "a");
}

TEST(CodePage936, LongTextsConvertWhole) {
  std::string utf8;
  std::string gbk;
  for (int i = 0; i < 20000; ++i) {
    utf8 += "欢迎 ";
    gbk += "\xbb\xb6\xd3\xad ";
  }
  EXPECT_EQ(utf8_to_gbk(utf8), gbk);
  EXPECT_EQ(gbk_to_utf8(gbk), utf8);
}

struct Choice {
  const char* setting;
  const char* codeset;
  TerminalEncoding expected;
  bool unknown;
};

void PrintTo(const Choice& c, std::ostream* os) {
  *os << (c.setting ? c.setting : "(unset)") << " / " << c.codeset;
}

class EncodingChoiceTable : public ::testing::TestWithParam<Choice> {};

TEST_P(EncodingChoiceTable, SettingWinsThenTheLocale) {
  const EncodingChoice choice = choose_encoding(GetParam().setting, GetParam().codeset);
  EXPECT_EQ(choice.encoding, GetParam().expected);
  EXPECT_EQ(choice.unknown_setting, GetParam().unknown);
}

constexpr auto kGbk = TerminalEncoding::gbk;
constexpr auto kUtf8 = TerminalEncoding::utf8;

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodingChoiceTable,
    ::testing::Values(Choice{"gbk", "UTF-8", kGbk, false}, Choice{"GBK", "UTF-8", kGbk, false},
                      Choice{"utf-8", "GBK", kUtf8, false}, Choice{"UTF8", "GB18030", kUtf8, false},
                      Choice{nullptr, "GBK", kGbk, false}, Choice{nullptr, "GB2312", kGbk, false},
                      Choice{nullptr, "GB18030", kGbk, false},
                      Choice{nullptr, "CP936", kGbk, false}, Choice{nullptr, "UTF-8", kUtf8, false},
                      // The C locale's codeset.
                      Choice{nullptr, "ANSI_X3.4-1968", kUtf8, false},
                      Choice{"", "GBK", kGbk, false}, Choice{nullptr, "", kUtf8, false},
                      Choice{"latin1", "GBK", kGbk, true}, Choice{"big5", "UTF-8", kUtf8, true}));

}  // namespace
}  // namespace ravelin
