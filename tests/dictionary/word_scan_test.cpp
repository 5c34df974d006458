#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/word_scan.h"

namespace ravelin {
namespace {

// What the pass must give, found the slow way: the lines with a field (split on tabs) that
// starts with one of the wanted pairs.
std::vector<std::string> lines_by_hand(std::string_view block, const FieldStarts& starts) {
  std::vector<std::string> wanted;
  for (std::size_t start = 0; start < block.size();) {
    const std::size_t end = std::min(block.find('\n', start), block.size());
    const std::string_view line = block.substr(start, end - start);
    bool hit = false;
    for (std::size_t field = 0; field <= line.size() && !hit;) {
      const std::size_t tab = std::min(line.find('\t', field), line.size());
      // The byte after a field of one byte is its tab or line end.
      hit = field + 1 < block.size() - start &&
            starts.has(block[start + field], block[start + field + 1]);
      field = tab + 1;
    }
    if (hit) wanted.emplace_back(line);
    start = end + 1;
  }
  return wanted;
}

std::vector<std::string> lines_walked(std::string_view block, const FieldStarts& starts) {
  std::vector<std::string> walked;
  each_line_with_field_start(block, starts,
                             [&walked](std::string_view line) { walked.emplace_back(line); });
  return walked;
}

// Lines of every length around the sixteen-byte steps, with the wanted starts in the first
// field, in a later one, in both, at the block's start and at its end.
TEST(FieldStartPass, VisitsEachLineWithAWantedFieldOnceInOrder) {
  FieldStarts starts;
  starts.add('\xE4', '\xB8');  // 中 and its neighbours
  starts.add('A', '\t');       // the headword "A" alone
  const std::vector<std::string> lines = {
      "中国\t中國\tZhong1 guo2\t5\tChina",
      "国\t國\tguo2\t3\tcountry",
      "学\t學\txue2\t2\t中文 lessons",  // in the last field
      "A\tA\tA\t0\tthe letter",
      "AB\tAB\tA B\t0\tnot A alone",
      "么\t麼\tme5\t1\tthe same first byte as 中 only",
      "并\t並\tbing4\t1\tin the traditional form only",
      "中\t中",  // short enough to end after the last sixteen-byte step
  };
  for (std::size_t padding = 0; padding < 40; ++padding) {
    std::string block;
    for (const std::string& line : lines) {
      block += line + std::string(padding % 7, 'x') + "\n";
      if (padding % 3 == 0) block += "#" + std::string(padding, '-') + "\n";
    }
    const std::vector<std::string> expected = lines_by_hand(block, starts);
    ASSERT_EQ(expected.size(), 5U) << "padding " << padding;  // 中国, 学, A, 并 and 中
    EXPECT_EQ(lines_walked(block, starts), expected) << "padding " << padding;
    // The last line without its line end, as a file's last block may end.
    block.pop_back();
    EXPECT_EQ(lines_walked(block, starts), lines_by_hand(block, starts)) << "padding " << padding;
  }
}

TEST(FieldStartPass, WantsNothingWhenNoStartWasAdded) {
  EXPECT_TRUE(lines_walked("中国\t中國\n", FieldStarts{}).empty());
}

}  // namespace
}  // namespace ravelin
