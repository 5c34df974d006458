/*
 * Tests reading a character's radical number, radical, stroke count and variant forms from the
 * tab-separated details file. read_details_line is checked on single lines, including malformed
 * ones. details_of_character is checked on a file in a temporary data folder, where the outcome
 * shows whether the file opened and which file was wanted.
 */
#include "dictionary/character_details.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/data_folder.h"

namespace ravelin {
namespace {

struct DetailsLine {
  const char* name;
  std::string line;
  bool read;
  int radical_number;
  std::string radical;
  int strokes;
  std::vector<std::string> simplified;
  std::vector<std::string> traditional;
};

void PrintTo(const DetailsLine& line, std::ostream* out) {
  *out << line.name;
}

class DetailsLines : public ::testing::TestWithParam<DetailsLine> {};

TEST_P(DetailsLines, ReadTheirFields) {
  const DetailsLine& expected = GetParam();
  CharacterDetails details;
  // The character asked for is the line's own first field, so each case reads its own line.
  const std::string character = expected.line.substr(0, expected.line.find('\t'));
  ASSERT_EQ(read_details_line(expected.line, character, details), expected.read);
  EXPECT_EQ(details.found, expected.read);
  EXPECT_EQ(details.radical_number, expected.radical_number);
  EXPECT_EQ(details.radical, expected.radical);
  EXPECT_EQ(details.strokes, expected.strokes);
  EXPECT_EQ(details.simplified, expected.simplified);
  EXPECT_EQ(details.traditional, expected.traditional);
}

// Fields are the character, "number:radical", strokes, simplified forms and traditional forms,
// with forms separated by spaces. A trailing \r is dropped, and non-numeric numbers read as 0
// while the line still counts. Fewer than five fields, or an empty line, fails and leaves every
// field at its default.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetailsLines,
    ::testing::Values(
        DetailsLine{"no_variants", "好\t38:女\t6\t\t", true, 38, "女", 6, {}, {}},
        DetailsLine{"simplified_form", "國\t31:囗\t11\t国\t", true, 31, "囗", 11, {"国"}, {}},
        DetailsLine{"several_forms", "了\t6:亅\t2\t\t瞭 暸", true, 6, "亅", 2, {}, {"瞭", "暸"}},
        DetailsLine{"line_end_of_windows", "说\t149:讠\t9\t\t說\r", true, 149, "讠", 9, {}, {"說"}},
        DetailsLine{"not_numbers", "好\tx:女\t?\t\t", true, 0, "女", 0, {}, {}},
        DetailsLine{"too_few_fields", "好\t38:女\t6", false, 0, "", 0, {}, {}},
        DetailsLine{"empty", "", false, 0, "", 0, {}, {}}),
    [](const ::testing::TestParamInfo<DetailsLine>& info) { return std::string(info.param.name); });

TEST(CharacterDetails, ReadsOnlyTheLineOfTheCharacterAsked) {
  CharacterDetails details;
  // A well-formed line for a different character is rejected.
  EXPECT_FALSE(read_details_line("好\t38:女\t6\t\t", "女", details));
  EXPECT_FALSE(details.found);
}

TEST(CharacterDetails, ComeFromTheDetailsFileInTheDataFolders) {
  const testing::DataFolder data;
  // A line far longer than any of the file's is passed over.
  data.write_bytes(kInfoFile, "好\t38:女\t6\t\t\n" + std::string(5000, 'x') +
                                  "\n好人\t1:一\t1\t\t\n國\t31:囗\t11\t国\t\n");
  // 好人 starts like 好 but is read as its own line. For 人 the file opens yet no line matches.
  const DataFolders folders{{data.path().string()}};
  const CharacterDetails country = details_of_character(folders, "國");
  EXPECT_TRUE(country.outcome.file_opened);
  EXPECT_TRUE(country.found);
  EXPECT_EQ(country.strokes, 11);
  EXPECT_EQ(country.simplified, std::vector<std::string>{"国"});

  const CharacterDetails missing = details_of_character(folders, "人");
  EXPECT_TRUE(missing.outcome.file_opened);
  EXPECT_FALSE(missing.found);

  const CharacterDetails nowhere = details_of_character(DataFolders{{"/nonexistent"}}, "好");
  EXPECT_FALSE(nowhere.outcome.file_opened);
  EXPECT_EQ(nowhere.outcome.file_name, kInfoFile);
}

}  // namespace
}  // namespace ravelin
