#include "platform/encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <random>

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

// Decoding by iconv alone: two bytes where they make one character, else one byte where it is
// a character, else the byte as it is.
class IconvDecoder {
 public:
  IconvDecoder() : descriptor_(iconv_open("UTF-8", "CP936")) {}
  ~IconvDecoder() { iconv_close(descriptor_); }
  IconvDecoder(const IconvDecoder&) = delete;
  IconvDecoder& operator=(const IconvDecoder&) = delete;

  std::string decode(const std::string& gbk) {
    std::string utf8;
    for (std::size_t at = 0; at < gbk.size();) {
      std::string character;
      if (at + 1 < gbk.size() && one_character(gbk.substr(at, 2), character)) {
        at += 2;
      } else if (one_character(gbk.substr(at, 1), character)) {
        at += 1;
      } else {
        character = gbk.substr(at++, 1);
      }
      utf8 += character;
    }
    return utf8;
  }

 private:
  bool one_character(std::string bytes, std::string& character) {
    std::array<char, 16> out{};
    char* in = bytes.data();
    std::size_t in_left = bytes.size();
    char* written = out.data();
    std::size_t out_left = out.size();
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(descriptor_, &in, &in_left, &written, &out_left) == static_cast<std::size_t>(-1)) {
      return false;
    }
    character.assign(out.data(), written);
    const auto starts = std::count_if(character.begin(), character.end(), [](char byte) {
      return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    });
    return starts == 1;
  }

  iconv_t descriptor_;
};

// Every pair of high bytes and every byte alone, then random bytes biased towards code page
// 936's ranges: the program's decoding gives exactly what iconv gives.
TEST(CodePage936, DecodesAsIconvDoes) {
  IconvDecoder iconv_decoder;
  std::string every_pair;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0x00; trail <= 0xFF; trail += (trail < 0x3F ? 0x1F : 1)) {
      every_pair += static_cast<char>(lead);
      every_pair += static_cast<char>(trail);
      every_pair += ' ';
    }
  }
  EXPECT_EQ(gbk_to_utf8(every_pair), iconv_decoder.decode(every_pair));
  std::mt19937 random(936);
  for (int text = 0; text < 200; ++text) {
    std::string gbk;
    for (int byte = 0; byte < 40; ++byte) {
      const auto value = random() % 4 == 0 ? random() % 0x80 : 0x80 + random() % 0x80;
      gbk += static_cast<char>(value);
    }
    ASSERT_EQ(gbk_to_utf8(gbk), iconv_decoder.decode(gbk)) << ::testing::PrintToString(gbk);
  }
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

// The environment's setting reaches the choice, whether it decides alone or leaves it to the
// locale (the C locale here, which gives UTF-8).
TEST(EncodingFromEnvironment, SettingReachesTheChoice) {
  const char* kept_setting = std::getenv("RAVELIN_ENCODING");
  const std::string setting_before = kept_setting == nullptr ? "" : kept_setting;
  const char* kept_locale = std::getenv("LC_ALL");
  const std::string locale_before = kept_locale == nullptr ? "" : kept_locale;
  setenv("LC_ALL", "C", 1);
  for (const Choice& one : {Choice{"GBK", "", kGbk, false}, Choice{"utf-8", "", kUtf8, false},
                            Choice{"latin1", "", kUtf8, true}, Choice{"", "", kUtf8, false},
                            Choice{nullptr, "", kUtf8, false}}) {
    if (one.setting == nullptr) {
      unsetenv("RAVELIN_ENCODING");
    } else {
      setenv("RAVELIN_ENCODING", one.setting, 1);
    }
    const EncodingChoice choice = encoding_from_environment();
    EXPECT_EQ(choice.encoding, one.expected) << (one.setting ? one.setting : "(unset)");
    EXPECT_EQ(choice.unknown_setting, one.unknown) << (one.setting ? one.setting : "(unset)");
  }
  const auto restore = [](const char* name, const char* kept, const std::string& value) {
    if (kept == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value.c_str(), 1);
    }
  };
  restore("RAVELIN_ENCODING", kept_setting, setting_before);
  restore("LC_ALL", kept_locale, locale_before);
}

// Names that settle the question without loading the locale, and those that leave it to the
// locale's own codeset (zh_CN alone is GB2312 where it is installed).
TEST(EncodingFromEnvironment, LocaleNamesThatRuleOutGbk) {
  for (const char* name : {"", "C", "POSIX", "en_US.UTF-8", "zh_CN.utf8", "C.UTF-8",
                           "de_DE.UTF-8@euro", "zh_TW.Utf-8"}) {
    EXPECT_TRUE(locale_name_rules_out_gbk(name)) << name;
  }
  for (const char* name : {"zh_CN", "zh_CN.GBK", "zh_CN.gb18030", "zh_SG.GB2312", "en_US",
                           "en_US.ISO-8859-1", "C.UTF-16", "x.utf8x", "UTF-8"}) {
    EXPECT_FALSE(locale_name_rules_out_gbk(name)) << name;
  }
}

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
