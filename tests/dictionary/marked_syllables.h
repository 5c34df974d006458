#pragma once

// Syllable keys written with their tone marks. The character answers (reading_from_key) and the
// word readings (marked_reading) write a key alike, so both are checked on this one table; each
// test adds the cases that only its function meets.

#include <ostream>

namespace ravelin {

struct MarkedSyllable {
  const char* key;
  const char* marked;
};

inline void PrintTo(const MarkedSyllable& syllable, std::ostream* out) {
  *out << syllable.key << " -> " << syllable.marked;
}

inline constexpr MarkedSyllable kMarkedSyllables[] = {
    // a and e take the mark, then the o of ou, else the last vowel; ü is written v.
    {"hao3", "hǎo"},
    {"gou3", "gǒu"},
    {"liu2", "liú"},
    {"gui4", "guì"},
    {"xiong1", "xiōng"},
    {"er2", "ér"},
    {"lv4", "lǜ"},
    {"lv", "lü"},
    {"ma5", "ma"},
    // Syllables without a vowel.
    {"m2", "ḿ"},
    {"m4", "m\u0300"},
    {"ng3", "ňg"},
    {"hm5", "hm"},
    {"r5", "r"},
    // Not a syllable: unchanged.
    {"", ""},
    {"好", "好"},
};

}  // namespace ravelin
