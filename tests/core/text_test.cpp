/*
 * Tests Text rows, which hold one string per display language, and the helpers that fill them from
 * fewer strings. Each helper's row is read back through in_language for English, Simplified and
 * Traditional, showing which string each column falls back to. The same choice applies to a
 * ByLanguage of spans and to a Session's current language. text_table flattens single rows and
 * arrays into one ordered table.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "support/case_names.h"

namespace ravelin {
namespace {

struct RowCase {
  const char* what;
  Text text;
  std::array<std::string_view, 3> shown;  // English, Simplified, Traditional
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.what;
}

class TextRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(TextRows, FillTheColumnsTheirNamesSay) {
  const RowCase& c = GetParam();
  EXPECT_EQ(in_language(c.text, Language::english), c.shown[0]);
  EXPECT_EQ(in_language(c.text, Language::simplified), c.shown[1]);
  EXPECT_EQ(in_language(c.text, Language::traditional), c.shown[2]);
}

// chinese_only shows the English string for Traditional, one_chinese repeats its Chinese string
// there, bilingual's first string serves English and Simplified, and none_for_traditional leaves
// Traditional empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextRows,
    ::testing::Values(
        RowCase{"spelled", Text{"en", "zs", "zt"}, {"en", "zs", "zt"}},
        RowCase{"chinese_only", chinese_only("en", "zh"), {"en", "zh", "en"}},
        RowCase{"one_chinese", one_chinese("en", "zh"), {"en", "zh", "zh"}},
        RowCase{"bilingual", bilingual("zs/en", "zt/en"), {"zs/en", "zs/en", "zt/en"}},
        RowCase{"every_language", every_language("x"), {"x", "x", "x"}},
        RowCase{"none_for_traditional", none_for_traditional("en", "zh"), {"en", "zh", ""}}),
    testing::kCaseWhat);

// Only rows whose emptiness is intended are marked, namely the none_for_traditional row and
// kNoText; rows that fall back are not marked.
TEST(Text, OnlyRowsThatSayNothingOnPurposeAreMarked) {
  EXPECT_TRUE(none_for_traditional("en", "zh").blank_by_design);
  EXPECT_TRUE(kNoText.blank_by_design);
  EXPECT_FALSE(chinese_only("en", "zh").blank_by_design);
  EXPECT_FALSE(every_language("x").blank_by_design);
}

TEST(Text, LongTextsArePickedTheSameWay) {
  static constexpr std::array<int, 2> kEnglish{1, 2};
  static constexpr std::array<int, 3> kChinese{3, 4, 5};
  using Lines = std::span<const int>;
  // The Traditional pick points at the English array itself, so spans select by reference, with no
  // copying.
  constexpr ByLanguage<Lines> kLines = chinese_only<ByLanguage<Lines>>(kEnglish, kChinese);
  EXPECT_EQ(in_language(kLines, Language::english).size(), 2U);
  EXPECT_EQ(in_language(kLines, Language::simplified).size(), 3U);
  EXPECT_EQ(in_language(kLines, Language::traditional).data(), kEnglish.data());
}

TEST(Text, DisplayLanguageIsTheSessions) {
  constexpr Text kRow{"en", "zs", "zt"};
  Session session;
  EXPECT_EQ(in_language(kRow, session), "zs") << "a session starts in Simplified Chinese";
  for (const Language language : {Language::english, Language::simplified, Language::traditional}) {
    session.language = language;
    EXPECT_EQ(in_language(kRow, session), in_language(kRow, language));
  }
}

TEST(Text, TableKeepsRowsAndArraysInOrder) {
  constexpr Text kFirst = every_language("1");
  constexpr std::array<Text, 2> kMiddle{every_language("2"), every_language("3")};
  constexpr Text kLast = every_language("4");
  // Rows and arrays flatten into four rows in argument order, so row n holds the English string
  // n+1.
  constexpr auto kTable = text_table(kFirst, kMiddle, kLast);
  ASSERT_EQ(kTable.size(), 4U);
  for (std::size_t row = 0; row < kTable.size(); ++row) {
    EXPECT_EQ(kTable.at(row).english, std::string_view(std::to_string(row + 1)));
  }
}

}  // namespace
}  // namespace ravelin
