/*
 * Tests the lookups cc_cedict and cc_cedict_tone on the fixture's data files. These report through
 * the globals HavePinyin, cnt and allin rather than a return value. The cases cover falling back
 * to the second folder, preferring the first, rereading the file on each call, listing everything
 * when allin is set, case-sensitive keys, and characters used as queries.
 */
#include "lookup/cc_cedict.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/state.h"
#include "lookup/lookup_fixture.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::ScriptedConsole;

class LookupTest : public LookupFixture {};

TEST_F(LookupTest, FallsBackOnTheNextFolder) {
  // With the tone file gone from the first folder, the lookup can only open the copy written to
  // the elsewhere folder.
  std::filesystem::remove(folder_ / std::string(kToneFile));
  write_data(kToneFile, "ma3 马 /", folder_ / "elsewhere");
  ScriptedConsole console;
  const LookupOutcome outcome = cc_cedict_tone(console, "ma3");
  EXPECT_TRUE(outcome.file_opened);
  console.flush();
  EXPECT_EQ(console.transcript(), "马 ");
  EXPECT_TRUE(HavePinyin);
}

TEST_F(LookupTest, TheFirstFolderComesFirst) {
  write_data(kTonelessFile, "ba 巴 /", folder_ / "elsewhere");
  ScriptedConsole console;
  cc_cedict(console, "ba");
  console.flush();
  EXPECT_EQ(console.transcript(), "八 把 ");
}

TEST_F(LookupTest, EveryLookupReadsItsFileFromTheStartAndOnlyTheTonelessOneListsAll) {
  ScriptedConsole console;
  cc_cedict(console, "ma");
  cc_cedict(console, "ma");
  // allin is set here, yet the toned lookup still finds only 把 (cnt 1). The toneless "zzz" then
  // lists all four records (cnt 4).
  allin = true;
  cc_cedict_tone(console, "ba3");
  EXPECT_EQ(cnt, 1);
  cc_cedict(console, "zzz");
  EXPECT_EQ(cnt, 4);
  console.flush();
  EXPECT_EQ(console.transcript(), "妈 妈 把 八 把 妈 绿 ");
}

TEST_F(LookupTest, NothingFoundClearsTheFlagAndTheCount) {
  ScriptedConsole console;
  cc_cedict(console, "ba");
  ASSERT_TRUE(HavePinyin);
  // Keys are case-sensitive, so "Ba" matches nothing; the miss clears the flag and count left by
  // "ba".
  cc_cedict(console, "Ba");
  EXPECT_FALSE(HavePinyin);
  EXPECT_EQ(cnt, 0);
}

TEST_F(LookupTest, ACharacterAsTheQueryFindsItsRecords) {
  ScriptedConsole console;
  cc_cedict(console, "妈");
  console.flush();
  EXPECT_EQ(console.transcript(), "妈 ");
}

}  // namespace
}  // namespace ravelin
