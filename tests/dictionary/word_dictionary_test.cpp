/*
 * Tests WordDictionary on the shared fixture file and on scratch files: reading entry lines,
 * passing over malformed ones, reporting why a file won't open, reading the file in whole-line
 * blocks, dropping overlong lines, and the pinyin, headword and containing-word queries. Each test
 * builds its own dictionary from a path and reads results through `listed`. A query's limit caps
 * the entries listed, while `total` counts every match; a limit of 0 lists them all, as every case
 * with limit 0 expects the full list.
 */
#include "dictionary/word_dictionary.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "word_fixture.h"

namespace ravelin {
namespace {

TEST(WordFile, ReadsEveryEntryLineAndNoHeader) {
  const WordDictionary dictionary(fixture_path());
  ASSERT_TRUE(dictionary.is_open()) << dictionary.error();
  std::size_t entry_lines = 0;
  std::ifstream file(fixture_path());
  // Each line that does not start with '#' is expected to become an entry, so header lines are the
  // only ones the reader may pass over here.
  for (std::string line; std::getline(file, line);) entry_lines += line.starts_with('#') ? 0 : 1;
  std::vector<WordEntry> entries;
  const std::string error = dictionary.each_entry(
      [&entries](const EntryView& entry) { entries.push_back(WordEntry::from(entry)); });
  EXPECT_EQ(error, "");
  EXPECT_EQ(entries.size(), entry_lines);
  ASSERT_GE(entries.size(), 6U);
  // Entries keep file order, so index 5 is the sixth entry line; the definitions stay joined by
  // '/' until split_definitions breaks them apart.
  EXPECT_EQ(entries[5], (WordEntry{"中国", "中國", "Zhong1 guo2", 30000, "China/Middle Kingdom"}));
  EXPECT_EQ(split_definitions(entries[5].definitions),
            (std::vector<std::string_view>{"China", "Middle Kingdom"}));
}

// Short, broken and odd lines are passed over or read as far as they make sense.
TEST(WordFile, ToleratesMalformedLines) {
  // Lines dropped: the blank one, the one with two fields, the one with an empty headword, and
  // both '#' lines. Kept: 好 with a frequency that is not a number and a CRLF ending, 大 whose
  // frequency overflows 64 bits, and 西安 with no final line end.
  const WordDictionary dictionary(scratch_file("malformed.txt",
                                               "# header\n"
                                               "\n"
                                               "中国\t中國\n"
                                               "\t\tzhong1\t1\tno headword\n"
                                               "好\t好\thao3\tmany\tgood\r\n"
                                               "# a header line further down\n"
                                               "大\t大\tda4\t99999999999999999999999\tbig\n"
                                               "西安\t西安\tXi1 an1\t500\tXi'an"));
  ASSERT_TRUE(dictionary.is_open()) << dictionary.error();
  std::vector<WordEntry> entries;
  dictionary.each_entry(
      [&entries](const EntryView& entry) { entries.push_back(WordEntry::from(entry)); });
  ASSERT_EQ(entries.size(), 3U);
  // "many" is read as frequency 0, and the '\r' of the CRLF ending is not left in the definitions.
  EXPECT_EQ(entries[0], (WordEntry{"好", "好", "hao3", 0, "good"}));
  // The 23-digit frequency saturates at the largest 64-bit value.
  EXPECT_EQ(entries[1].frequency, UINT64_MAX);
  EXPECT_EQ(entries[2], (WordEntry{"西安", "西安", "Xi1 an1", 500, "Xi'an"}));
  // The last line has no line end; the queries find it all the same.
  EXPECT_EQ(listed(dictionary.find_pinyin(parse_pinyin("xi'an"), 0).entries),
            (std::vector<std::string>{"西安 Xi1 an1"}));
  EXPECT_EQ(dictionary.find_english("good", 0).total, 1U);
  // "headword" occurs only in the dropped line's definitions, so a count of 0 shows that dropped
  // lines are not searched.
  EXPECT_EQ(dictionary.find_english("headword", 0).total, 0U);
}

TEST(WordFile, ThatDoesNotOpenSaysWhy) {
  const std::string missing = ::testing::TempDir() + "ravelin_words_missing/cedict-words.txt";
  const WordDictionary dictionary(missing);
  EXPECT_FALSE(dictionary.is_open());
  // The error joins "cannot open", the path and the system's text for a missing file.
  EXPECT_EQ(dictionary.error(), "cannot open " + missing + ": No such file or directory");
  // Its queries find nothing and say why.
  const WordMatches matches = dictionary.find_headword("中国", 0);
  EXPECT_EQ(matches.total, 0U);
  EXPECT_EQ(matches.error, dictionary.error());
  EXPECT_EQ(dictionary.find_pinyin(parse_pinyin("zhongguo"), 0).error, dictionary.error());
  EXPECT_EQ(dictionary.find_english("China", 0).error, dictionary.error());
  EXPECT_EQ(dictionary.index(), nullptr);
  EXPECT_EQ(dictionary.each_entry([](const EntryView&) {}), dictionary.error());

  // A directory is refused with its own reason, not the system's.
  const WordDictionary folder(::testing::TempDir());
  EXPECT_FALSE(folder.is_open());
  EXPECT_EQ(folder.error(), "cannot open " + ::testing::TempDir() + ": not a regular file");
}

TEST(WordFile, ThatIsEmptyHasNoEntries) {
  const WordDictionary dictionary(scratch_file("empty.txt", ""));
  ASSERT_TRUE(dictionary.is_open()) << dictionary.error();
  std::size_t entries = 0;
  dictionary.each_entry([&entries](const EntryView&) { ++entries; });
  EXPECT_EQ(entries, 0U);
  EXPECT_EQ(dictionary.find_english("eat", 0).total, 0U);
  EXPECT_EQ(dictionary.find_pinyin(parse_pinyin("zhongguo"), 0).total, 0U);
}

// Blocks end after a line end, whatever their size and however long a line is, and together
// they are the file.
TEST(WordFile, ReadsWholeLinesInBlocks) {
  // Lines of different lengths, a 300-byte line, an empty line, and a last line "e" with no line
  // end.
  const std::string content = "a\nbb\n" + std::string(300, 'c') + "\n\ndd\ne";
  const std::string path = scratch_file("blocks.txt", content);
  // Block sizes 1 and 2 are smaller than most lines, so a block must grow past its size to end at
  // a line end.
  for (const std::size_t block_size : {1, 2, 3, 7, 64, 1000}) {
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    WordFileBlocks blocks(descriptor, block_size);
    std::string joined;
    for (std::string_view block = blocks.next(); !block.empty(); block = blocks.next()) {
      joined += block;
      // Only the last block may end without '\n', since the content ends in "e".
      if (joined.size() < content.size()) {
        EXPECT_EQ(block.back(), '\n') << block_size;
      }
    }
    EXPECT_EQ(joined, content) << block_size;
    EXPECT_EQ(blocks.error(), "");
    ::close(descriptor);
  }
}

// Entries on both sides of a block boundary, and a line longer than a block, are all read.
TEST(WordFile, FindsEntriesAcrossBlocks) {
  std::string content;
  const std::string line = "中国\t中國\tZhong1 guo2\t30000\tChina\n";
  while (content.size() < 3 * WordFileBlocks::kBlockSize) content += line;
  // This one line's definitions alone span two blocks.
  content += "长\t長\tchang2\t10\t" + std::string(2 * WordFileBlocks::kBlockSize, 'x') + "\n";
  content += line;
  const WordDictionary dictionary(scratch_file("large.txt", content));
  const std::size_t lines =
      static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'));
  // The limit of 1 lists one entry but the total counts each 中国 line: every line except the 长 one.
  EXPECT_EQ(dictionary.find_headword("中国", 1).total, lines - 1);
  EXPECT_EQ(dictionary.find_pinyin(parse_pinyin("chang"), 0).total, 1U);
  // "china" matches the definition "China", so the English search ignores case.
  EXPECT_EQ(dictionary.find_english("china", 0).total, lines - 1);
}

// A line longer than any entry is read and dropped, not held: the blocks stay bounded, the
// entries after it are found, and so is a last line cut off inside it.
TEST(WordFile, SkipsALineTooLongToBeAnEntry) {
  const std::string line = "中国\t中國\tZhong1 guo2\t30000\tChina\n";
  // The second tail is a last line three times the entry limit with no line end: it is cut off
  // inside and must be dropped too.
  for (const std::string& tail : {line, std::string(3 * kLongestEntryLine, 'y')}) {
    std::string content = line;
    content += "长\t長\tchang2\t10\t";
    content.append(3 * kLongestEntryLine, 'x');
    content += "\n";
    content += tail;
    const std::string path = scratch_file("long_line.txt", content);
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    WordFileBlocks blocks(descriptor);
    std::string joined;
    for (std::string_view block = blocks.next(); !block.empty(); block = blocks.next()) {
      // Even while an overlong line is passed over, no block exceeds the longest entry line plus
      // two block sizes.
      EXPECT_LE(block.size(), kLongestEntryLine + 2 * WordFileBlocks::kBlockSize);
      joined += block;
    }
    ::close(descriptor);
    // The long 长 line never appears; with the short tail both 中国 lines come through, otherwise
    // only the first.
    EXPECT_EQ(joined, tail == line ? line + line : line);

    const WordDictionary dictionary(path);
    EXPECT_EQ(dictionary.find_pinyin(parse_pinyin("chang"), 0).total, 0U);
    // Headword counts: 2 when the tail is the 中国 line, 1 when the tail is the cut-off one.
    EXPECT_EQ(dictionary.find_headword("中国", 0).total, tail == line ? 2U : 1U);
  }
}

struct QueryCase {
  const char* query;
  std::vector<std::string> entries;  // in rank order
};

// Names each parameterised case by its query in test output.
void PrintTo(const QueryCase& query_case, std::ostream* out) {
  *out << query_case.query;
}

class PinyinQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(PinyinQuery, ListsMatchingReadingsMostFrequentFirst) {
  const WordDictionary dictionary(fixture_path());
  const PinyinWord word = parse_pinyin(GetParam().query);
  // The query must parse as pinyin first; on failure its error is shown.
  ASSERT_TRUE(word.is_pinyin()) << word.error;
  const WordMatches matches = dictionary.find_pinyin(word, 0);
  EXPECT_EQ(listed(matches.entries), GetParam().entries);
  // With limit 0 the total equals the number listed.
  EXPECT_EQ(matches.total, GetParam().entries.size());
}

// Expected entries are in rank order; where the cases comment says "file order", entries that
// match through different splits of the query keep the order of the file.
INSTANTIATE_TEST_SUITE_P(
    Fixture, PinyinQuery,
    ::testing::Values(
        // Capitals in the data, tones given or not.
        QueryCase{"zhongguo", {"中国 Zhong1 guo2", "种过 zhong4 guo4"}},
        QueryCase{"zhong guo", {"中国 Zhong1 guo2", "种过 zhong4 guo4"}},
        QueryCase{"zhong1guo2", {"中国 Zhong1 guo2"}}, QueryCase{"zhōngguó", {"中国 Zhong1 guo2"}},
        QueryCase{"ZHONG4GUO", {"种过 zhong4 guo4"}}, QueryCase{"zhong1guo4", {}},
        // Every split, in file order.
        QueryCase{"xian", {"先 xian1", "现 xian4", "西安 Xi1 an1", "西岸 xi1 an4"}},
        QueryCase{"xian1", {"先 xian1", "西安 Xi1 an1"}},
        QueryCase{"xi'an", {"西安 Xi1 an1", "西岸 xi1 an4"}}, QueryCase{"xī'àn", {"西岸 xi1 an4"}},
        QueryCase{"fangan", {"方案 fang1 an4", "反感 fan3 gan3"}},
        QueryCase{"fang'an", {"方案 fang1 an4"}},
        // As many syllables as the reading has.
        QueryCase{"hao", {"好 hao3", "好 hao4", "号 hao4"}},
        QueryCase{"hao4", {"好 hao4", "号 hao4"}}, QueryCase{"haochi", {"好吃 hao3 chi1"}},
        QueryCase{"tushuguan", {"图书馆 tu2 shu1 guan3"}},
        // ü however it is typed.
        QueryCase{"lü", {"绿 lv4"}}, QueryCase{"lu:4", {"绿 lv4"}}, QueryCase{"lüe", {"略 lve4"}},
        // Latin letters in a reading are not syllables.
        QueryCase{"aazhi", {}}));

// Three entries read "hao"; the limit of 2 keeps the first two in rank order while the total still
// counts all three.
TEST(PinyinQuery, KeepsTheLimitAndCountsEveryMatch) {
  const WordDictionary dictionary(fixture_path());
  const WordMatches matches = dictionary.find_pinyin(parse_pinyin("hao"), 2);
  EXPECT_EQ(listed(matches.entries), (std::vector<std::string>{"好 hao3", "好 hao4"}));
  EXPECT_EQ(matches.total, 3U);
  EXPECT_EQ(dictionary.find_pinyin(parse_pinyin("zhongguox"), 0).total, 0U);
}

TEST(ChineseQuery, FindsTheHeadwordSimplifiedOrTraditional) {
  const WordDictionary dictionary(fixture_path());
  for (const char* headword : {"中国", "中國"}) {
    EXPECT_EQ(listed(dictionary.find_headword(headword, 0).entries),
              (std::vector<std::string>{"中国 Zhong1 guo2"}))
        << headword;
  }
  // Not a longer word that holds it, nor a definition that mentions it.
  EXPECT_EQ(listed(dictionary.find_headword("中", 0).entries),
            (std::vector<std::string>{"中 zhong1"}));
  // A query longer than a headword does not match that headword's prefix.
  EXPECT_EQ(dictionary.find_headword("西安区", 0).total, 0U);
  const WordMatches hao = dictionary.find_headword("好", 1);
  EXPECT_EQ(listed(hao.entries), (std::vector<std::string>{"好 hao3"}));
  // Two 好 entries match; the limit of 1 lists only the first.
  EXPECT_EQ(hao.total, 2U);
  // An empty query matches nothing.
  EXPECT_EQ(dictionary.find_headword("", 0).total, 0U);
}

TEST(ChineseQuery, ListsTheWordsThatContainIt) {
  const WordDictionary dictionary(fixture_path());
  // One call gives both the headword's own entries and the longer words that contain it.
  const WordFamily hao = dictionary.find_with_containing("好", 0);
  // The containing list leaves out the headword 好 itself.
  EXPECT_EQ(listed(hao.containing.entries),
            (std::vector<std::string>{"你好 ni3 hao3", "好吃 hao3 chi1"}));
  // The same pass gives the headword's own entries, as find_headword does.
  EXPECT_EQ(listed(hao.word.entries), listed(dictionary.find_headword("好", 0).entries));
  const WordMatches zhong = dictionary.find_with_containing("中", 1).containing;
  EXPECT_EQ(listed(zhong.entries), (std::vector<std::string>{"中国 Zhong1 guo2"}));
  // Two words contain 中; the limit of 1 lists one but counts both.
  EXPECT_EQ(zhong.total, 2U);
  // The traditional character 書 finds words listed by their simplified headwords, so containment
  // is also checked against the traditional form.
  EXPECT_EQ(listed(dictionary.find_with_containing("書", 0).containing.entries),
            (std::vector<std::string>{"图书馆 tu2 shu1 guan3", "图书馆学 tu2 shu1 guan3 xue2"}));
}

// One character is searched for by its bytes, several in one pass over every entry: either
// way each character gets the words that contain it, as find_with_containing lists them.
TEST(ChineseQuery, EachCharacterGetsTheWordsThatContainIt) {
  const WordDictionary dictionary(fixture_path());
  // One WordMatches comes back per character, in the order the characters are given.
  const std::vector<WordMatches> together = dictionary.find_containing_each({"好", "中", "書"}, 0);
  ASSERT_EQ(together.size(), 3U);
  for (std::size_t i = 0; i < together.size(); ++i) {
    // The same three characters, indexed in the order they were passed to find_containing_each, so
    // `together[i]` lines up with `character`.
    const std::string_view character = std::vector<std::string_view>{"好", "中", "書"}[i];
    const std::vector<WordMatches> alone = dictionary.find_containing_each({character}, 0);
    ASSERT_EQ(alone.size(), 1U);
    const std::vector<std::string> expected =
        listed(dictionary.find_with_containing(character, 0).containing.entries);
    // Asked alone, a character must get the same list as find_with_containing gives it.
    EXPECT_EQ(listed(alone[0].entries), expected) << character;
    EXPECT_EQ(listed(together[i].entries), expected) << character;
  }
}

}  // namespace
}  // namespace ravelin
