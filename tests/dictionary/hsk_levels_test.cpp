#include "dictionary/hsk_levels.h"

#include <gtest/gtest.h>

#include <string>

#include "support/data_folder.h"

namespace ravelin {
namespace {

using testing::DataFolder;

struct LevelCase {
  const char* text;
  int level;
};

// A small file in the generator's format, with the faults a hand-edited one could have.
constexpr std::string_view kLevels =
    "# HSK 3.0 levels of words\n"
    "爱\t1\n"
    "爱好\t1\n"
    "一一\t7\n"
    "打\t4\n"
    "打\t1\n"    // listed twice: the lower level
    "称\t2\r\n"  // a line end from another system
    "\t3\n"      // no text
    "坏行\n"     // no level
    "零级\t0\n"  // no such level
    "八级\t8\n"
    "两位\t12\n"
    "学习\t1";  // no line end at the end of the file

TEST(HskLevels, AnswersEachWordItsLevel) {
  const DataFolder data;
  data.write_bytes(kHskWordFile, kLevels);
  const HskLevels levels = HskLevels::find(kHskWordFile, DataFolders{{data.path().string()}});
  for (const LevelCase& one :
       {LevelCase{"爱", 1}, LevelCase{"爱好", 1}, LevelCase{"一一", 7}, LevelCase{"打", 1},
        LevelCase{"称", 2}, LevelCase{"学习", 1}, LevelCase{"爱情", 0}, LevelCase{"爱好者", 0},
        LevelCase{"", 0}, LevelCase{"坏行", 0}, LevelCase{"零级", 0}, LevelCase{"八级", 0},
        LevelCase{"两位", 0}, LevelCase{"# HSK 3.0 levels of words", 0},
        // The file's own bytes across a line's end are no text of it.
        LevelCase{"爱\t1", 0}, LevelCase{"爱\t1\n爱好", 0}, LevelCase{"爱好\t1\n一一", 0}}) {
    EXPECT_EQ(levels.level(one.text), one.level) << one.text;
  }
  EXPECT_EQ(levels.size(), 6U);
}

// Enough texts that many share the slot they would start from and the bits of the hash that a
// slot keeps, so that only a comparison of the texts tells them apart; and long texts.
TEST(HskLevels, ManyTextsEachKeepTheirOwnLevel) {
  constexpr int kTexts = 20000;
  const auto text = [](int number) { return "词" + std::to_string(number); };
  const auto level_of = [](int number) { return number % kHskTopLevel + 1; };
  const std::string long_text(65535, 'x');
  const std::string longer(70000, 'y');
  std::string file = "# many\n";
  for (int number = 0; number < kTexts; ++number) {
    file += text(number) + "\t" + std::to_string(level_of(number)) + "\n";
  }
  file += long_text + "\t3\n" + longer + "\t2\n" + "末\t6\n";
  const DataFolder data;
  data.write_bytes(kHskWordFile, file);
  const HskLevels levels = HskLevels::find(kHskWordFile, DataFolders{{data.path().string()}});
  for (int number = 0; number < kTexts; ++number) {
    ASSERT_EQ(levels.level(text(number)), level_of(number)) << text(number);
    ASSERT_EQ(levels.level(text(number) + "年"), 0) << text(number);
  }
  EXPECT_EQ(levels.level(text(kTexts)), 0);
  EXPECT_EQ(levels.level(long_text), 3);
  EXPECT_EQ(levels.level(long_text.substr(1)), 0);
  EXPECT_EQ(levels.level(longer), 2);
  EXPECT_EQ(levels.level(longer + "y"), 0);
  EXPECT_EQ(levels.level("末"), 6);
  EXPECT_EQ(levels.size(), kTexts + 3U);
}

// A slot points into the first 4 MiB of the file: a line that starts there is read, one that
// starts beyond is passed over, and neither disturbs the others.
TEST(HskLevels, LinesBeyondFourMebibytesArePassedOver) {
  constexpr std::size_t kLastStart = (std::size_t{1} << 22U) - 1;
  std::string file = "近\t2\n#";
  file += std::string(kLastStart - file.size() - 1, '#') + "\n";
  ASSERT_EQ(file.size(), kLastStart);
  file += "边\t3\n远\t4\n";
  const DataFolder data;
  data.write_bytes(kHskWordFile, file);
  const HskLevels levels = HskLevels::find(kHskWordFile, DataFolders{{data.path().string()}});
  EXPECT_EQ(levels.level("近"), 2);
  EXPECT_EQ(levels.level("边"), 3);
  EXPECT_EQ(levels.level("远"), 0);
  EXPECT_EQ(levels.size(), 2U);
}

TEST(HskLevels, MissingFileHasNoLevels) {
  const DataFolder data;
  data.write_bytes("elsewhere.txt", kLevels);
  const HskLevels levels = HskLevels::find(kHskWordFile, DataFolders{{data.path().string()}});
  EXPECT_EQ(levels.size(), 0U);
  EXPECT_EQ(levels.level("爱"), 0);
  // A folder of the file's name is no file either.
  data.write_bytes("x", "", data.path() / std::string(kHskWordFile));
  EXPECT_EQ(HskLevels::find(kHskWordFile, DataFolders{{data.path().string()}}).size(), 0U);
  EXPECT_EQ(HskLevels::load((data.path() / "empty").string()).level("爱"), 0);
}

TEST(HskLevels, ShippedFilesHoldTheLists) {
  const DataFolders shipped{{RAVELIN_SOURCE_DATA}};
  const HskLevels words = HskLevels::find(kHskWordFile, shipped);
  const HskLevels characters = HskLevels::find(kHskCharacterFile, shipped);
  for (const LevelCase& one :
       {LevelCase{"爱", 1}, LevelCase{"爸爸", 1}, LevelCase{"爸", 1}, LevelCase{"学习", 1},
        LevelCase{"答", 5}, LevelCase{"称", 2}, LevelCase{"有一点儿", 2}, LevelCase{"一一", 7},
        LevelCase{"朋友们", 0}, LevelCase{"称1", 0}, LevelCase{"爸爸|爸", 0},
        LevelCase{"電腦", 0}}) {
    EXPECT_EQ(words.level(one.text), one.level) << one.text;
  }
  EXPECT_EQ(characters.level("答"), 1);
  EXPECT_EQ(characters.level("朋"), 1);
  EXPECT_EQ(characters.level("学习"), 0);
  EXPECT_EQ(words.size(), 10960U);
  EXPECT_EQ(characters.size(), 3000U);
}

}  // namespace
}  // namespace ravelin
