#include "dictionary/word_byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ravelin {
namespace {

// Every start of `needle` in `text`, byte by byte: what the fast search must agree with.
std::vector<std::size_t> plain_starts(const std::string& text, const std::string& needle,
                                      bool fold) {
  const auto same = [fold](char byte, char wanted) {
    const bool letter = (wanted >= 'a' && wanted <= 'z');
    return byte == wanted || (fold && letter && byte == wanted - 'a' + 'A');
  };
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
    bool all = true;
    for (std::size_t i = 0; i < needle.size() && all; ++i) all = same(text[at + i], needle[i]);
    if (all) starts.push_back(at);
  }
  return starts;
}

// Texts of a few bytes, so that needles turn up often, at every offset of the sixteen-byte steps
// and in both cases; needles drawn from the texts themselves.
TEST(ByteSearch, FindsWhatAPlainSearchFinds) {
  std::mt19937 random(13);
  const std::string alphabet = "aAbB\t \n\xE4\xB8";
  for (int round = 0; round < 400; ++round) {
    std::string text(random() % 300, ' ');
    for (char& byte : text) byte = alphabet[random() % alphabet.size()];
    std::string needle;
    for (std::size_t length = 1 + random() % 6; needle.size() < length;) {
      const char byte = alphabet[random() % alphabet.size()];
      needle += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
    }
    for (const bool fold : {false, true}) {
      const ByteSearch search(needle, fold);
      std::vector<std::size_t> starts;
      for (std::size_t at = search.find(text, 0); at != ByteSearch::npos;
           at = search.find(text, at + 1)) {
        starts.push_back(at);
      }
      ASSERT_EQ(starts, plain_starts(text, needle, fold)) << "round " << round;
    }
  }
  EXPECT_EQ(ByteSearch("", true).find("abc", 0), ByteSearch::npos);
  EXPECT_EQ(ByteSearch("abcd", true).find("abc", 0), ByteSearch::npos);
}

}  // namespace
}  // namespace ravelin
