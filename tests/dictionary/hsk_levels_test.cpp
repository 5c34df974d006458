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
        LevelCase{"两位", 0}, LevelCase{"# HSK 3.0 levels of words", 0}}) {
    EXPECT_EQ(levels.level(one.text), one.level) << one.text;
  }
  EXPECT_EQ(levels.size(), 6U);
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
