/*
 * Runs the same lookup cases through look_up_toned and look_up_toneless. These take the search
 * folders as an argument and return a CharacterListing with the open outcome, a found flag and a
 * count instead of setting globals. The last argument of look_up_toneless asks for every record in
 * the file. Two cases go further: a miss must give a count of zero, and a data file missing from
 * both folders must report that no file was opened.
 */
#include "lookup/character_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lookup/lookup_fixture.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::ScriptedConsole;

class LookupTest : public LookupFixture {};

TEST_F(LookupTest, FallsBackOnTheNextFolder) {
  std::filesystem::remove(folder_ / std::string(kToneFile));
  write_data(kToneFile, "ma3 马 /", folder_ / "elsewhere");
  ScriptedConsole console;
  const CharacterListing listing = look_up_toned(console, folders_, "ma3");
  EXPECT_TRUE(listing.outcome.file_opened);
  console.flush();
  EXPECT_EQ(console.transcript(), "马 ");
  EXPECT_TRUE(listing.found);
}

TEST_F(LookupTest, TheFirstFolderComesFirst) {
  write_data(kTonelessFile, "ba 巴 /", folder_ / "elsewhere");
  ScriptedConsole console;
  look_up_toneless(console, folders_, "ba", false);
  console.flush();
  EXPECT_EQ(console.transcript(), "八 把 ");
}

TEST_F(LookupTest, EveryLookupReadsItsFileFromTheStartAndOnlyTheTonelessOneListsAll) {
  ScriptedConsole console;
  look_up_toneless(console, folders_, "ma", false);
  look_up_toneless(console, folders_, "ma", false);
  // A toned lookup for "ba3" matches only 把, so its count is 1.
  EXPECT_EQ(look_up_toned(console, folders_, "ba3").count, 1U);
  // With the list-all argument true, the query "zzz" matches nothing, yet all four toneless
  // records are listed and counted.
  EXPECT_EQ(look_up_toneless(console, folders_, "zzz", true).count, 4U);
  console.flush();
  EXPECT_EQ(console.transcript(), "妈 妈 把 八 把 妈 绿 ");
}

TEST_F(LookupTest, NothingFoundSaysSoWithACountOfNone) {
  ScriptedConsole console;
  ASSERT_TRUE(look_up_toneless(console, folders_, "ba", false).found);
  // The earlier successful lookup leaves nothing behind: the case-mismatched "Ba" reports not
  // found and a count of 0.
  const CharacterListing listing = look_up_toneless(console, folders_, "Ba", false);
  EXPECT_FALSE(listing.found);
  EXPECT_EQ(listing.count, 0U);
}

TEST_F(LookupTest, AMissingFileFindsNothing) {
  // The second folder does not exist, so once this file is gone neither folder holds one.
  std::filesystem::remove(folder_ / std::string(kTonelessFile));
  ScriptedConsole console;
  const CharacterListing listing = look_up_toneless(console, folders_, "zzz", true);
  EXPECT_FALSE(listing.outcome.file_opened);
  EXPECT_FALSE(listing.found);
  EXPECT_EQ(listing.count, 0U);
}

TEST_F(LookupTest, ACharacterAsTheQueryFindsItsRecords) {
  ScriptedConsole console;
  look_up_toneless(console, folders_, "妈", false);
  console.flush();
  EXPECT_EQ(console.transcript(), "妈 ");
}

}  // namespace
}  // namespace ravelin
