#include <gtest/gtest.h>

#include <ostream>

#include "dictionary/pinyin_syllables.h"

namespace ravelin {
namespace {

struct MarkCase {
  const char* numbered;
  const char* marked;
};

void PrintTo(const MarkCase& mark_case, std::ostream* out) {
  *out << mark_case.numbered << " -> " << mark_case.marked;
}

class MarkedReading : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkedReading, PlacesTheMarks) {
  EXPECT_EQ(marked_reading(GetParam().numbered), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, MarkedReading,
    ::testing::Values(
        // a and e take the mark, then the o of ou, else the last vowel.
        MarkCase{"hao3", "hǎo"}, MarkCase{"xie4", "xiè"}, MarkCase{"gou3", "gǒu"},
        MarkCase{"liu2", "liú"}, MarkCase{"gui4", "guì"}, MarkCase{"xiong1", "xiōng"},
        MarkCase{"er2", "ér"}, MarkCase{"zhuang4", "zhuàng"}, MarkCase{"lv4", "lǜ"},
        MarkCase{"nve4", "nüè"}, MarkCase{"lv", "lü"}, MarkCase{"ma5", "ma"},
        // Syllables without a vowel.
        MarkCase{"m2", "ḿ"}, MarkCase{"m4", "m\u0300"}, MarkCase{"ng3", "ňg"},
        MarkCase{"hng1", "hn\u0304g"}, MarkCase{"hm5", "hm"}, MarkCase{"r5", "r"}));

INSTANTIATE_TEST_SUITE_P(
    Readings, MarkedReading,
    ::testing::Values(MarkCase{"Zhong1 guo2", "Zhōng guó"}, MarkCase{"Xi1 an1", "Xī ān"},
                      MarkCase{"Ou1 zhou1", "Ōu zhōu"}, MarkCase{"Lv4 shi1", "Lǜ shī"},
                      MarkCase{"yi1 dian3 r5", "yī diǎn r"},
                      // Items that are not syllables stay as they are.
                      MarkCase{"ka3 la1 O K", "kǎ lā O K"}, MarkCase{"A1 Q", "Ā Q"},
                      MarkCase{"xx5", "xx5"}, MarkCase{"yi1 , er4", "yī , èr"},
                      MarkCase{"hao6", "hao6"}, MarkCase{"好", "好"}, MarkCase{"", ""},
                      MarkCase{"hao3  hao3", "hǎo  hǎo"}));

}  // namespace
}  // namespace ravelin
