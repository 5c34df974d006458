/*
 * Checks that marked_reading turns pinyin keys with tone digits into text with tone marks. It runs
 * the shipped kMarkedSyllables table, cases that test where the mark goes, and readings of several
 * syllables whose items that are not syllables pass through unchanged.
 */
#include <gtest/gtest.h>

#include "dictionary/marked_syllables.h"
#include "dictionary/pinyin_syllables.h"

namespace ravelin {
namespace {

class MarkedReading : public ::testing::TestWithParam<MarkedSyllable> {};

TEST_P(MarkedReading, PlacesTheMarks) {
  EXPECT_EQ(marked_reading(GetParam().key), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(Syllables, MarkedReading, ::testing::ValuesIn(kMarkedSyllables));

// The mark goes on the right vowel of a longer final. The v of nve4 becomes ü. A syllable without
// a vowel gets a combining macron after its n.
INSTANTIATE_TEST_SUITE_P(Placement, MarkedReading,
                         ::testing::Values(MarkedSyllable{"xie4", "xiè"},
                                           MarkedSyllable{"zhuang4", "zhuàng"},
                                           MarkedSyllable{"nve4", "nüè"},
                                           MarkedSyllable{"hng1", "hn\u0304g"}));

// Capitals are kept. Tone 5 leaves a syllable unmarked. A bad digit such as 6 leaves the item as
// written, and runs of blanks stay as given.
INSTANTIATE_TEST_SUITE_P(
    Readings, MarkedReading,
    ::testing::Values(MarkedSyllable{"Zhong1 guo2", "Zhōng guó"},
                      MarkedSyllable{"Xi1 an1", "Xī ān"}, MarkedSyllable{"Ou1 zhou1", "Ōu zhōu"},
                      MarkedSyllable{"Lv4 shi1", "Lǜ shī"},
                      MarkedSyllable{"yi1 dian3 r5", "yī diǎn r"},
                      // Items that are not syllables stay as they are.
                      MarkedSyllable{"ka3 la1 O K", "kǎ lā O K"}, MarkedSyllable{"A1 Q", "Ā Q"},
                      MarkedSyllable{"xx5", "xx5"}, MarkedSyllable{"yi1 , er4", "yī , èr"},
                      MarkedSyllable{"hao6", "hao6"}, MarkedSyllable{"hao3  hao3", "hǎo  hǎo"}));

}  // namespace
}  // namespace ravelin
