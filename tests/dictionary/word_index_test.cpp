#include "dictionary/word_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/mapped_file.h"
#include "word_fixture.h"

namespace ravelin {
namespace {

std::string fixture_text() {
  std::ifstream in(fixture_path(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The simplified headword and reading of each entry of a headword, in index order.
std::vector<std::string> entries_of(const WordIndex& index, std::string_view headword) {
  std::vector<std::string> found;
  const std::optional<WordIndex::Node> node = index.find(headword);
  if (!node) return found;
  for (const std::uint32_t line : index.entry_lines(*node)) {
    const std::optional<EntryView> entry = parse_entry(index.line_at(line));
    if (entry) found.push_back(std::string(entry->simplified) + " " + std::string(entry->pinyin));
  }
  return found;
}

TEST(WordIndex, FindsHeadwordsInBothScriptsWithTheirEntriesInFileOrder) {
  const auto index = WordIndex::of_text(fixture_text());
  EXPECT_EQ(entries_of(*index, "中国"), std::vector<std::string>{"中国 Zhong1 guo2"});
  EXPECT_EQ(entries_of(*index, "中國"), std::vector<std::string>{"中国 Zhong1 guo2"});
  EXPECT_EQ(entries_of(*index, "好"), (std::vector<std::string>{"好 hao3", "好 hao4"}));
  // A word written alike in both scripts has each entry once.
  EXPECT_EQ(entries_of(*index, "的"), std::vector<std::string>{"的 de5"});
  EXPECT_EQ(entries_of(*index, "卡拉OK"), std::vector<std::string>{"卡拉OK ka3 la1 O K"});
  // Prefixes lead on to words but are none themselves.
  for (const char* none : {"图书", "中国人", "", "xyz", "\xE4\xB8"}) {
    EXPECT_FALSE(index->find(none)) << none;
  }
  const auto tu = index->child(WordIndex::kRoot, U'图');
  ASSERT_TRUE(tu);
  EXPECT_FALSE(index->is_word(*tu));
  EXPECT_TRUE(index->child(*tu, U'书'));
}

TEST(WordIndex, WeighsWordsByTheirFrequency) {
  const auto index = WordIndex::of_text(fixture_text());
  const double frequent = index->log_probability(*index->find("的"));
  const double rare = index->log_probability(*index->find("阿Q"));
  EXPECT_GT(frequent, rare);
  EXPECT_GT(rare, index->unknown_log_probability());
  // The header's sum is the whole: 的 has 500000 of 1198745.
  EXPECT_NEAR(frequent, std::log(500001.0 / 1198745.0), 1e-6);
}

TEST(WordIndex, MapsAMatchingIndexFileAndRebuildsAStaleOrBrokenOne) {
  const std::string words = scratch_file("index_words.txt", fixture_text());
  const std::string folder = words.substr(0, words.rfind('/'));
  const std::string index_path = folder + "/" + std::string(kWordIndexFile);
  scratch_files().paths.push_back(index_path);
  {
    const MappedFile mapped(words);
    ASSERT_TRUE(mapped.is_open()) << mapped.error();
    ASSERT_EQ(
        write_file_atomically(index_path, WordIndex::build_file(mapped.bytes(), mapped.modified())),
        "");
  }
  std::string error;
  auto index = WordIndex::open(words, error);
  ASSERT_TRUE(index) << error;
  EXPECT_TRUE(index->prebuilt());
  EXPECT_EQ(entries_of(*index, "学习"), std::vector<std::string>{"学习 xue2 xi2"});

  // The word file changed after the index was made: the index no longer counts.
  std::ofstream(words, std::ios::binary | std::ios::app) << "新词\t新詞\txin1 ci2\t9\tnew word\n";
  index = WordIndex::open(words, error);
  ASSERT_TRUE(index) << error;
  EXPECT_FALSE(index->prebuilt());
  EXPECT_EQ(entries_of(*index, "新詞"), std::vector<std::string>{"新词 xin1 ci2"});

  // Neither does an index file that is not one, or is cut short.
  for (const std::string& broken : {std::string("not an index"), std::string(200, '\0')}) {
    ASSERT_EQ(write_file_atomically(index_path, broken), "");
    index = WordIndex::open(words, error);
    ASSERT_TRUE(index) << error;
    EXPECT_FALSE(index->prebuilt());
    EXPECT_EQ(entries_of(*index, "学习"), std::vector<std::string>{"学习 xue2 xi2"});
  }
}

TEST(WordIndex, AWordFileThatCannotBeReadIsNamed) {
  std::string error;
  EXPECT_FALSE(WordIndex::open("/nonexistent/cedict-words.txt", error));
  EXPECT_NE(error.find("/nonexistent/cedict-words.txt"), std::string::npos) << error;
}

// A header sum below the sum of the frequencies would make every word likelier than its
// characters: the real sum counts, and the file is said to be wrong.
TEST(WordIndex, AStatedFrequencySumTooSmallIsReplacedAndReported) {
  std::string text = fixture_text();
  const std::size_t header = text.find("#! frequency_sum=");
  ASSERT_NE(header, std::string::npos);
  text.replace(header, text.find('\n', header) - header, "#! frequency_sum=0");
  std::string problem;
  WordIndex::build_file(text, {}, &problem);
  EXPECT_NE(problem.find("frequency_sum=0 is less than the sum of its frequencies"),
            std::string::npos)
      << problem;
  const auto index = WordIndex::of_text(text);
  EXPECT_LT(index->log_probability(*index->find("的")), 0.0);

  problem.clear();
  WordIndex::build_file(fixture_text(), {}, &problem);
  EXPECT_EQ(problem, "");
}

// Every reader skips a line too long to be an entry, the index too.
TEST(WordIndex, SkipsALineTooLongToBeAnEntry) {
  const std::string long_line = "长\t長\tchang2\t10\t" + std::string(kLongestEntryLine, 'x') + "\n";
  const auto index = WordIndex::of_text(long_line + fixture_text());
  EXPECT_FALSE(index->find("长"));
  EXPECT_EQ(entries_of(*index, "中国"), std::vector<std::string>{"中国 Zhong1 guo2"});
}

TEST(WordIndex, ToleratesFilesWithoutEntries) {
  for (const char* text : {"", "# only a header\n", "no tabs here\n\n\n", "\t\t\t\t\n"}) {
    const auto index = WordIndex::of_text(text);
    EXPECT_FALSE(index->find("好")) << text;
    EXPECT_FALSE(index->child(WordIndex::kRoot, U'好')) << text;
  }
}

}  // namespace
}  // namespace ravelin
