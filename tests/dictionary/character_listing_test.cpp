/*
 * Tests the readers of the character data files: list_characters gives the records holding a key,
 * keys_of_character gives a character's keys, and gloss_of_character gives its gloss line. The
 * fixture writes the toneless and tone files as GBK and the gloss file as raw bytes. It then
 * searches a folder list whose second folder does not exist. Every result carries a LookupOutcome
 * with whether the file opened, its name, the folders tried and any read error, checked here for
 * absent and unreadable files.
 */
#include "dictionary/character_listing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <string>
#include <vector>

#include "support/data_folder.h"

namespace ravelin {
namespace {

using testing::DataFolder;
using Strings = std::vector<std::string>;

class CharacterListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These files are written as GBK, yet the results are compared as UTF-8, so the readers
    // convert in both directions.
    data_.write_gbk(kTonelessFile, "ba 八 /\nba 把 /\nma 妈 /\nhao 好 /\nlv 绿 /\n");
    data_.write_gbk(kToneFile, "ba1 八 /\nhao3 hao4 好 /\nhao1 hao3 好 /\nlv4 lü4 绿 /\n");
    // One gloss line ends in \r\n, and 妈's gloss is empty after its tab.
    data_.write_bytes(kGlossFile, "八\teight; all around\n好\tgood, excellent\r\n妈\t\n");
  }

  // The fixture folder, then one that does not exist.
  DataFolders folders() const {
    return DataFolders{{data_.path().string(), (data_.path() / "elsewhere").string()}};
  }

  DataFolder data_;
};

TEST_F(CharacterListingTest, ListsTheCharactersOfEveryRecordHoldingTheKey) {
  // Each matching record appends its character and a blank to text, so two records give "八 把 " and
  // a count of 2.
  const CharacterListing listing = list_characters(folders(), kTonelessFile, "ba", false);
  EXPECT_TRUE(listing.outcome.file_opened);
  EXPECT_TRUE(listing.found);
  EXPECT_EQ(listing.count, 2U);
  EXPECT_EQ(listing.text, "八 把 ");
  EXPECT_EQ(listing.characters(), (Strings{"八", "把"}));

  // 好 has two tone records holding hao3, so it is listed twice with no deduplication.
  const CharacterListing tone = list_characters(folders(), kToneFile, "hao3", false);
  EXPECT_EQ(tone.characters(), (Strings{"好", "好"}));
  EXPECT_EQ(list_characters(folders(), kTonelessFile, "妈", false).characters(), Strings{"妈"});
}

TEST_F(CharacterListingTest, TheAllCharactersKeyListsEveryRecordOnlyWhenSelectingAll) {
  // The special key matches every record only when the last argument is true; with false it finds
  // nothing.
  const CharacterListing all = list_characters(folders(), kTonelessFile, kAllCharactersKey, true);
  EXPECT_TRUE(all.found);
  EXPECT_EQ(all.count, 5U);
  EXPECT_EQ(all.characters(), (Strings{"八", "把", "妈", "好", "绿"}));

  const CharacterListing key = list_characters(folders(), kTonelessFile, kAllCharactersKey, false);
  EXPECT_FALSE(key.found);
  EXPECT_EQ(key.count, 0U);
  EXPECT_TRUE(key.characters().empty());
}

TEST_F(CharacterListingTest, NothingFoundIsAnOpenedFileWithAnEmptyListing) {
  // Keys match case-sensitively: "Ba" finds no record, yet the file still reports as opened.
  const CharacterListing listing = list_characters(folders(), kTonelessFile, "Ba", false);
  EXPECT_TRUE(listing.outcome.file_opened);
  EXPECT_FALSE(listing.found);
  EXPECT_EQ(listing.text, "");
}

TEST_F(CharacterListingTest, AMissingFileSaysWhereItWasLookedFor) {
  const DataFolders nowhere{{(data_.path() / "none").string()}};
  const CharacterListing listing = list_characters(nowhere, kTonelessFile, "ba", false);
  EXPECT_FALSE(listing.outcome.file_opened);
  EXPECT_EQ(listing.outcome.file_name, kTonelessFile);
  // folders_tried lists each folder searched, in order.
  EXPECT_EQ(listing.outcome.folders_tried, nowhere.folders);
  EXPECT_FALSE(listing.found);
  EXPECT_FALSE(keys_of_character(nowhere, kToneFile, "好").outcome.file_opened);
  EXPECT_FALSE(gloss_of_character(nowhere, "好").outcome.file_opened);
}

TEST_F(CharacterListingTest, TheKeysOfACharacterComeFromAllItsRecordsEachOnce) {
  const CharacterKeys keys = keys_of_character(folders(), kToneFile, "好");
  EXPECT_TRUE(keys.outcome.file_opened);
  // Keys are gathered across all of 好's records in file order, and hao3, held twice, appears once.
  EXPECT_EQ(keys.keys, (Strings{"hao3", "hao4", "hao1"}));
  EXPECT_EQ(keys_of_character(folders(), kToneFile, "绿").keys, (Strings{"lv4", "lü4"}))
      << "keys come back as UTF-8";
  EXPECT_TRUE(keys_of_character(folders(), kToneFile, "妈").keys.empty());
  // Only a record's character is matched, so a key asked as a character finds nothing.
  EXPECT_TRUE(keys_of_character(folders(), kToneFile, "hao3").keys.empty())
      << "a key is no character";
}

TEST_F(CharacterListingTest, TheGlossIsTheRestOfTheCharactersLine) {
  struct GlossCase {
    const char* character;
    bool found;
    const char* gloss;
  };
  // A character whose gloss is empty after the tab is found with an empty gloss. A character
  // without a line, or an empty question, is not found.
  for (const GlossCase& gloss_case :
       {GlossCase{"八", true, "eight; all around"}, GlossCase{"好", true, "good, excellent"},
        GlossCase{"妈", true, ""}, GlossCase{"绿", false, ""}, GlossCase{"", false, ""}}) {
    const CharacterGloss gloss = gloss_of_character(folders(), gloss_case.character);
    EXPECT_TRUE(gloss.outcome.file_opened);
    EXPECT_EQ(gloss.found, gloss_case.found) << gloss_case.character;
    EXPECT_EQ(gloss.gloss, gloss_case.gloss) << gloss_case.character;
  }
}

TEST_F(CharacterListingTest, AGlossLineWithoutEndIsCutAtACharacter) {
  std::string endless;
  while (endless.size() < std::size_t{1024} * 1024) endless += "好";
  data_.write_bytes(kGlossFile, "好\t" + endless + "\n八\teight\n" + "妈\t" + endless);
  const CharacterGloss gloss = gloss_of_character(folders(), "好");
  EXPECT_TRUE(gloss.found);
  // The gloss is cut to at most kLongestGloss bytes and keeps more than kLongestGloss - 3, because
  // the cut lands between three-byte characters.
  EXPECT_LE(gloss.gloss.size(), kLongestGloss);
  EXPECT_GT(gloss.gloss.size(), kLongestGloss - 3);
  EXPECT_EQ(gloss.gloss, endless.substr(0, gloss.gloss.size())) << "cut between characters";
  // After a cut line, the reader resumes at the next line end, so 八's line is read whole.
  EXPECT_EQ(gloss_of_character(folders(), "八").gloss, "eight") << "the next line is whole";
  EXPECT_EQ(gloss_of_character(folders(), "妈").gloss.size(), gloss.gloss.size());
}

// Every reader of a data file reports a file that fails while it is read as not opened, with
// the error, and never throws. The kernel refuses to read unmapped memory.
TEST_F(CharacterListingTest, AReadErrorIsAFailedLookupForEveryReader) {
  const std::filesystem::path broken = data_.path() / "broken";
  std::filesystem::create_directories(broken);
  for (const std::string_view file : {kTonelessFile, kToneFile, kGlossFile}) {
    // Each data file name is a symlink to the process's own memory file, which opens but fails to
    // read.
    std::filesystem::create_symlink("/proc/self/mem", broken / std::string(file));
  }
  const DataFolders folders{{broken.string()}};
  const LookupOutcome outcomes[] = {list_characters(folders, kTonelessFile, "ba", true).outcome,
                                    keys_of_character(folders, kToneFile, "好").outcome,
                                    gloss_of_character(folders, "好").outcome};
  for (const LookupOutcome& outcome : outcomes) {
    EXPECT_FALSE(outcome.file_opened) << outcome.file_name;
    EXPECT_EQ(outcome.read_error, EIO) << outcome.file_name;
    EXPECT_EQ(outcome.folders_tried, folders.folders) << outcome.file_name;
  }
}

// Each token ends at its blank, so a leading blank yields an empty first token and the trailing
// blank adds nothing.
TEST(CharacterListingCharacters, SplitsAtTheBlankAfterEachCharacter) {
  CharacterListing listing;
  listing.text = " 八 把 ";  // a leading "/" in the data lists an empty token first
  EXPECT_EQ(listing.characters(), (Strings{"", "八", "把"}));
}

}  // namespace
}  // namespace ravelin
