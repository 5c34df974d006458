/*
 * Tests for scan_records and scan_keys, which read a stream of tokens separated by white space. In
 * this format "/" ends a record, and the token just before it is the record's character.
 * scan_records writes the characters of records that contain the query as any token, or of every
 * record when select_all is set. scan_keys collects the tokens before the character in the records
 * of one character. Table cases fix the syntax. Random files then compare both scans with plain
 * token-by-token readings at many block sizes, so tokens and records fall across block boundaries.
 * Further tests give megabyte tokens and long listings and check the memory each scan reports and
 * the pieces its output comes in.
 */
#include "dictionary/pinyin_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace ravelin {
namespace {

// One file with its query and the output and found flag expected of it.
struct ScanCase {
  const char* name;
  std::string data;
  std::string query;
  bool select_all;
  std::string written;
  bool found;
};

void PrintTo(const ScanCase& scan_case, std::ostream* out) {
  *out << scan_case.name;
}

class ScanRecordsTest : public ::testing::TestWithParam<ScanCase> {};

// Uses the overload that appends to a string with the default block size.
TEST_P(ScanRecordsTest, WritesTheCharactersOfTheSelectedRecords) {
  const ScanCase& scan_case = GetParam();
  std::istringstream data(scan_case.data);
  std::string written;
  const ScanResult result = scan_records(data, scan_case.query, scan_case.select_all, written);
  EXPECT_EQ(written, scan_case.written);
  EXPECT_EQ(result.found, scan_case.found);
}

// Characters are stored as code page 936 bytes: 八 is B0 CB, 把 B0 D1.
const std::string kBa = "\xB0\xCB";
const std::string kBa3 = "\xB0\xD1";

INSTANTIATE_TEST_SUITE_P(
    Syntax, ScanRecordsTest,
    ::testing::Values(
        ScanCase{"three records in file order", "ba A /\nma B /\nba C /\nba pa D /\n", "ba", false,
                 "A C D ", true},
        ScanCase{"a key twice in one record writes it once", "ba ba ba X / ma Y /", "ba", false,
                 "X ", true},
        ScanCase{"the key may be any token of the record, its character too",
                 "ba " + kBa + " /\nba " + kBa3 + " /\n", kBa3, false, kBa3 + " ", true},
        ScanCase{"any white space separates, lines mean nothing",
                 "ba\tA\r\n/\x0b"
                 "ma\x0c"
                 "B /ba C/ ba\n\nD\n/",
                 "ba", false, "A D ", true},
        ScanCase{"a substring of a token is no match", "bai A / aba B / ba/ C /", "ba", false, "",
                 false},
        ScanCase{"letter case counts", "ba A /", "Ba", false, "", false},
        ScanCase{"a query of / selects every record", "ba A / ma B /", "/", false, "A B ", true},
        ScanCase{"an empty record is never selected by a key", "ba A / / ma B /", "ba", false, "A ",
                 true},
        ScanCase{"selecting everything writes an empty record as /", "ba A / / ma B /", "/", false,
                 "A / B ", true},
        ScanCase{"a leading / writes the empty token", "/ ba A /", "/", false, " A ", true},
        ScanCase{"a match after the last / is found but not written", "ba A / ma B ba", "ba", false,
                 "A ", true},
        ScanCase{"only a match after the last /", "ma A / ba", "ba", false, "", true},
        ScanCase{"the last token counts without white space after it", "ma A / ba B /", "/", false,
                 "A B ", true},
        ScanCase{"select all lists every record", "ba A / ma B / zz", "vantery", true, "A B ",
                 true},
        ScanCase{"select all over white space only finds nothing", " \n\t ", "vantery", true, "",
                 false},
        ScanCase{"an empty file", "", "ba", false, "", false},
        ScanCase{"an empty query matches nothing", "ba A /", "", false, "", false},
        ScanCase{"a query with white space matches nothing", "ba A /", "ba A", false, "", false}),
    [](const ::testing::TestParamInfo<ScanCase>& info) {
      // The case names hold spaces, which gtest does not allow in test names, so the index is
      // used.
      return "Case" + std::to_string(info.index);
    });

// The scan as the record syntax defines it, one token at a time; a "character" longer than any
// character is written as nothing.
ScanResult reference_scan(const std::string& data, const std::string& query, bool select_all,
                          std::string& written) {
  // The >> operator skips the same six white space bytes the random files use, and it never yields
  // an empty token, so an empty query never matches here.
  std::istringstream in(data);
  ScanResult result;
  std::string token;
  std::string previous;
  bool selected = false;
  while (in >> token) {
    // With select_all the first token already sets found, so a file of white space only is never
    // found.
    if (token == query || select_all) {
      selected = true;
      result.found = true;
    }
    // The "/" token is checked after the query, so a query of "/" selects the very record it ends
    // and thereby every record.
    if (selected && token == "/") {
      // Example: "ba " plus 64 y's plus " /" writes the 64 y's, while 65 y's write nothing, though
      // found is still set.
      if (previous.size() <= kLongestCharacter) {
        // For "/ /" the token before is "/", which is written; for a leading "/" it is the empty
        // string, so only " " is written.
        written += previous + " ";
        ++result.records_written;
      }
      selected = false;
    }
    // This is set after the "/" check, so at a "/" it still holds the record's character.
    previous = token;
  }
  return result;
}

std::string random_token(std::mt19937& random) {
  // These are eight of the twenty picks, so "/" and the code page 936 tokens are common.
  static const std::string kKeys[] = {"ba", "ba1", "ma", "/", "bai", kBa, kBa3, "x"};
  const auto pick = random() % 20;
  if (pick < 8) return kKeys[pick];
  // A run of one to 100 q's, or of one letter repeated up to 12 times; both can equal the "qqq"
  // and "x" queries.
  if (pick == 8) return std::string(1 + random() % 100, 'q');  // often longer than a block
  return std::string(1 + random() % 12, static_cast<char>('a' + random() % 26));
}

std::string random_space(std::mt19937& random) {
  // The six bytes that >> skips as white space in the C locale; each call repeats one of them one
  // to three times.
  static const std::string kSpaces = " \t\n\v\f\r";
  return std::string(1 + random() % 3, kSpaces[random() % kSpaces.size()]);
}

// Small blocks, so that records, long tokens and runs of white space fall across the block
// boundaries in every way, and larger ones, so that most of the search runs sixteen bytes at a
// time.
TEST(ScanRecordsBlocksTest, AgreesWithTheTokenByTokenReading) {
  // A fixed seed, so a failing file is made again on the next run.
  std::mt19937 random(20261212);
  for (int file = 0; file < 40; ++file) {
    // Every fourth file uses blocks of 256 to 4351 bytes; the others use 8 to 71.
    const std::size_t block_size = file % 4 == 0 ? 256 + random() % 4096 : 8 + random() % 64;
    std::string data;
    // Odd files begin with white space, so the first block may hold no token.
    if (file % 2 == 1) data += random_space(random);
    while (data.size() < 20000) {
      data += random_token(random);
      data += random_space(random);
      // Now and then a run of spaces a whole block long, so some blocks hold nothing else.
      if (random() % 50 == 0) data += std::string(block_size, ' ');
    }
    // No white space after the last token, so the final token ends at end of file.
    data += random_token(random);  // sometimes a last token with no white space after it
    for (const std::string& query : std::vector<std::string>{"ba", "/", "x", "qqq", kBa}) {
      for (const bool select_all : {false, true}) {
        std::string expected;
        const ScanResult want = reference_scan(data, query, select_all, expected);
        std::istringstream in(data);
        std::string written;
        const ScanResult got = scan_records(in, query, select_all, written, block_size);
        ASSERT_EQ(written, expected) << "file " << file << " query " << query;
        ASSERT_EQ(got.found, want.found) << "file " << file << " query " << query;
        // The count of written records must agree too, not only the bytes.
        ASSERT_EQ(got.records_written, want.records_written);
      }
    }
  }
}

// Tokens of megabytes, as a hostile or broken file may hold: the scan reads them once and
// holds no more than its block, its output piece and two cut tokens.
TEST(ScanRecordsLongTokenTest, CostsOneBlockWhateverTheTokenLength) {
  // The scan keeps at most a character's length of any token, so the bound is one block and one
  // output piece plus a small multiple of kLongestCharacter, whatever the 3 MiB token.
  const std::size_t bound = kScanBlockSize + kScanOutputSize + 4 * (kLongestCharacter + 2);
  const std::string huge(std::size_t{3} * 1024 * 1024, 'x');
  struct LongCase {
    const char* name;
    std::string data;
    std::string query;
    std::string written;
    bool found;
  };
  // "xxx" is a prefix of the huge token, so a comparison cut at the block must not report a match.
  for (const LongCase& long_case : {
           LongCase{"a huge key", "ba " + huge + " /\nba 把 /\n", "ba", "把 ", true},
           LongCase{"a huge character is written as nothing", "ba " + huge + " /\nba B /", "ba",
                    "B ", true},
           LongCase{"a huge token that is the whole file", huge, "ba", "", false},
           LongCase{"a huge token never equals a shorter query", huge + " /", "xxx", "", false},
           LongCase{"a 65-byte character is too long", "ba " + std::string(65, 'y') + " /", "ba",
                    "", true},
           LongCase{"a 64-byte character is written", "ba " + std::string(64, 'y') + " /", "ba",
                    std::string(64, 'y') + " ", true},
       }) {
    std::istringstream in(long_case.data);
    std::string written;
    const ScanResult result = scan_records(in, long_case.query, false, written);
    EXPECT_EQ(written, long_case.written) << long_case.name;
    EXPECT_EQ(result.found, long_case.found) << long_case.name;
    EXPECT_LE(result.memory, bound) << long_case.name;
    // A memory of zero would mean the count was never kept, so the bound above would prove
    // nothing.
    EXPECT_GT(result.memory, 0U) << long_case.name;
  }
}

// A listing of any length leaves the scan in pieces of about kScanOutputSize bytes.
TEST(ScanRecordsOutputTest, GoesOutInPiecesOfWholeCharacters) {
  std::string data;
  while (data.size() < 12 * kScanOutputSize) data += "ba B /\nma CC /\n";
  std::istringstream in(data);
  std::vector<std::string> pieces;
  const ScanResult result =
      scan_records(in, "", true, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  ASSERT_GE(pieces.size(), 3U);
  std::string whole;
  for (const std::string& piece : pieces) {
    // A piece may run past kScanOutputSize by one character and its space, so no character is
    // split between pieces.
    EXPECT_LE(piece.size(), kScanOutputSize + kLongestCharacter + 1);
    EXPECT_EQ(piece.back(), ' ');
    whole += piece;
  }
  std::string expected;
  reference_scan(data, "", true, expected);
  // Joined back together, the pieces must equal the token-by-token listing.
  EXPECT_EQ(whole, expected);
  EXPECT_LE(result.memory, kScanBlockSize + 2 * kScanOutputSize);
}

// One file and character, with the keys expected in file order.
struct KeysCase {
  const char* name;
  std::string data;
  std::string character;
  std::vector<std::string> keys;
};

void PrintTo(const KeysCase& keys_case, std::ostream* out) {
  *out << keys_case.name;
}

class ScanKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(ScanKeysTest, CollectsTheKeysOfTheCharactersRecords) {
  std::istringstream data(GetParam().data);
  std::vector<std::string> keys;
  // Appends to keys.
  scan_keys(data, GetParam().character, keys);
  EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, ScanKeysTest,
    ::testing::Values(
        KeysCase{"every record of the character, each key once in file order",
                 "de5 di1 D /\nyi1 Y /\nde5 di4 E /\ndi4 dì D /\n",
                 "D",
                 {"de5", "di1", "di4", "dì"}},
        KeysCase{"the character as a key of another record is no match", "D ba X /\n", "D", {}},
        KeysCase{"a record of its character alone has no keys", "D / ba D /", "D", {"ba"}},
        KeysCase{"tokens after the last / belong to no record", "ba D / ma D", "D", {"ba"}},
        KeysCase{"any white space separates", "ba\tma\r\nD\v/\fpa D\n/", "D", {"ba", "ma", "pa"}},
        KeysCase{
            "a code page 936 character", "ba1 " + kBa + " /\nba3 " + kBa3 + " /\n", kBa3, {"ba3"}},
        KeysCase{"an empty character has no record", "ba D /", "", {}},
        KeysCase{"/ is never a record's character", "ba / /", "/", {}},
        KeysCase{"a character with white space has no record", "ba D /", "ba D", {}}),
    [](const ::testing::TestParamInfo<KeysCase>& info) {
      // The names hold spaces, so gtest gets the index.
      return "Case" + std::to_string(info.index);
    });

// The keys as the record syntax defines them, one token at a time; a token longer than any
// character is no key.
std::vector<std::string> reference_keys(const std::string& data, const std::string& character) {
  std::istringstream in(data);
  std::vector<std::string> keys;
  std::vector<std::string> record;
  // Tokens after the last "/" gather in record but are dropped, since no "/" closes them.
  for (std::string token; in >> token;) {
    // A "/" is never pushed, so it can never be a record's character, and an empty record has no
    // back() to compare.
    if (token != "/") {
      record.push_back(token);
      continue;
    }
    if (!record.empty() && record.back() == character) {
      // Every token before the character is a key; the same key in several records is kept once,
      // at its first place.
      for (std::size_t i = 0; i + 1 < record.size(); ++i) {
        // A key longer than any character is skipped.
        if (record[i].size() > kLongestCharacter) continue;
        if (std::find(keys.begin(), keys.end(), record[i]) == keys.end()) keys.push_back(record[i]);
      }
    }
    record.clear();
  }
  return keys;
}

// Records of several keys with a few characters among them, cut across small blocks in every
// way, long keys included.
TEST(ScanKeysBlocksTest, AgreesWithTheTokenByTokenReading) {
  std::mt19937 random(20261213);
  for (int file = 0; file < 40; ++file) {
    const std::size_t block_size = 8 + random() % 64;
    std::string data;
    while (data.size() < 20000) {
      // Zero to three keys, then one of four characters, then "/" nine times in ten; without it
      // the record runs into the next, and the former character becomes one of its keys.
      for (auto keys = random() % 4; keys > 0; --keys) {
        data += random_token(random);
        data += random_space(random);
      }
      data += std::vector<std::string>{"x", kBa, kBa3, "ba"}[random() % 4];
      data += random_space(random);
      if (random() % 10 != 0) data += "/" + random_space(random);
    }
    // "qqq" as a character can also match random runs of q's.
    for (const std::string& character : std::vector<std::string>{"x", kBa, "ba", "qqq"}) {
      std::istringstream in(data);
      std::vector<std::string> keys;
      scan_keys(in, character, keys, block_size);
      ASSERT_EQ(keys, reference_keys(data, character))
          << "file " << file << " character " << character;
    }
  }
}

// A file without "/" is one endless record: its keys are bounded, and a huge token is none.
TEST(ScanKeysLongTest, KeepsNoMoreThanARecordCanHold) {
  const std::string huge(std::size_t{3} * 1024 * 1024, 'x');
  std::string endless;
  // 100000 keys and no "/" before the last one make a single record for "D".
  for (int i = 0; i < 100000; ++i) endless += "k" + std::to_string(i) + " ";
  struct LongCase {
    const char* name;
    std::string data;
    std::vector<std::string> keys;
  };
  for (const LongCase& long_case : {
           LongCase{"a huge key", "ba " + huge + " D /\nma D /", {"ba", "ma"}},
           LongCase{"a huge character", "ba " + huge + " /\nma D /", {"ma"}},
           LongCase{"a record without end", endless + "D /", {}},
       }) {
    std::istringstream in(long_case.data);
    std::vector<std::string> keys;
    scan_keys(in, "D", keys);
    if (long_case.keys.empty()) {
      // scan_keys keeps only the first kKeysOfRecord keys of this record, in file order, so "k0"
      // comes first; the reference would keep them all.
      EXPECT_EQ(keys.size(), kKeysOfRecord) << long_case.name;
      EXPECT_EQ(keys.front(), "k0") << long_case.name;
    } else {
      EXPECT_EQ(keys, long_case.keys) << long_case.name;
    }
  }
}

}  // namespace
}  // namespace ravelin
