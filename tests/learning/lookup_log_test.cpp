/*
 * Tests the look-up log, a text file at lookup_log_path that look-ups append items to before any
 * database file exists. lookup_log_text and parse_lookup_log must round-trip any item and must
 * skip a cut-short or malformed line. move_lookup_log carries the log into the history table
 * oldest first, using claimed files and the moved_logs table so that a mover stopped at any point
 * neither loses nor repeats items. Later tests cover concurrent appends during moves, the size at
 * which a log reports itself full, and header_refusal's reading of a file's first bytes.
 */
#include "learning/lookup_log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "learning/history.h"
#include "learning/temporary_folder.h"

namespace ravelin::learning {
namespace {

// EXPECT is used rather than ASSERT because gtest's fatal assertions only work in functions
// returning void. On failure this returns a null pointer, which every caller checks with
// ASSERT_TRUE.
std::unique_ptr<Database> open_made(const std::string& path) {
  OpenResult opened = Database::open(path, true);
  EXPECT_EQ(opened.status, OpenStatus::opened) << opened.message;
  return std::move(opened.database);
}

// The table name is pasted into the SQL, so it takes only the fixed names used by these tests.
std::int64_t count_of(Database& database, const std::string& table) {
  Statement count = database.prepare("SELECT count(*) FROM " + table);
  count.step();
  return count.integer(0);
}

std::vector<std::string> queries_of(const std::vector<HistoryItem>& items) {
  std::vector<std::string> queries;
  queries.reserve(items.size());
  for (const HistoryItem& item : items) queries.push_back(item.query);
  return queries;
}

// A failed ASSERT here returns from this helper only, not from the calling test, which goes on to
// its next step.
void append(const std::string& database, const std::vector<HistoryItem>& items) {
  const LogWrite written = append_to_lookup_log(database, items);
  ASSERT_TRUE(written.error.empty()) << written.error;
}

TEST(LookupLog, ItemsComeBackAsWrittenWhateverTheyHold) {
  // The fields hold a tab, a newline, a carriage return, backslashes and an escape-like "\n", plus
  // an empty query and a negative time. Each must survive writing and reading unchanged.
  const std::vector<HistoryItem> items = {
      {1734000000, "look-up", "zhongguo", "中国 (中國)  Zhōng guó  China"},
      {1734000001, "english", "tab\there", "line\nend\r\\n not an escape\\"},
      {-5, "define", "", ""},
  };
  const std::vector<HistoryItem> read = parse_lookup_log(lookup_log_text(items));
  ASSERT_EQ(read.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(read[i].at, items[i].at);
    EXPECT_EQ(read[i].kind, items[i].kind);
    EXPECT_EQ(read[i].query, items[i].query);
    EXPECT_EQ(read[i].first_entry, items[i].first_entry);
  }
}

// A write cut short anywhere (a full disk) loses that item only: the next one, appended after
// it, still reads, and no part of the cut one is taken for an item.
TEST(LookupLog, ItemCutShortLosesOnlyItself) {
  const std::string cut = lookup_log_text({{7, "look-up", "ba\tba", "八  bā  eight"}});
  const std::string whole = lookup_log_text({{8, "info", "好", "好  hǎo"}});
  // Every prefix of the cut item, from 0 bytes up to one byte short of whole, is followed by the
  // whole item. For example, kept 0 leaves just the whole item, and the last round drops only the
  // final byte. Each round must yield exactly the one whole item.
  for (std::size_t kept = 0; kept < cut.size(); ++kept) {
    const std::vector<HistoryItem> read = parse_lookup_log(cut.substr(0, kept) + whole);
    ASSERT_EQ(read.size(), 1u) << kept;
    EXPECT_EQ(read[0].query, "好") << kept;
  }
  // Blank lines, lines with too few fields, a non-numeric time and a backslash sequence that
  // lookup_log_text never writes must all be dropped, leaving the item after them.
  for (const std::string& noise :
       {std::string("\n\n"), std::string("garbage\tline\t3"), std::string("\nx\tlook-up\tq\tf\t17"),
        std::string("\n1\tlook-up\tbad\\escape\tf\t24")}) {
    EXPECT_EQ(parse_lookup_log(noise + whole).size(), 1u) << noise;
  }
}

TEST(LookupLog, MovedIntoTheHistoryInOrderAndOnce) {
  Folder folder;
  const std::string path = folder.file("deep/ravelin.sqlite3");
  EXPECT_FALSE(has_lookup_log(path));
  append(path, {{1, "look-up", "a", "A"}});
  append(path, {{2, "look-up", "b", ""}, {2, "define", "c", "C"}});
  // The log comes first, with its folder; the database only with the move.
  EXPECT_TRUE(has_lookup_log(path));
  // Appending makes the log and its folder but never the database file itself.
  EXPECT_FALSE(std::filesystem::exists(path));
  auto database = open_made(path);
  ASSERT_TRUE(database);
  move_lookup_log(*database);
  EXPECT_FALSE(has_lookup_log(path));
  EXPECT_EQ(queries_of(recent_history(*database, 10)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(recent_history(*database, 10)[2].kind, "define");
  append(path, {{3, "look-up", "d", "D"}});
  // A move with nothing new must add nothing, so "d" appears once after two moves.
  move_lookup_log(*database);
  move_lookup_log(*database);
  EXPECT_EQ(queries_of(recent_history(*database, 10)),
            (std::vector<std::string>{"a", "b", "c", "d"}));
  // No moved_logs record remains after moves whose claimed files were all removed.
  EXPECT_EQ(count_of(*database, "moved_logs"), 0);
}

// A mover stopped before its commit leaves a claimed log that the next one moves; one stopped
// after its commit leaves a claimed log already recorded, which is only removed.
TEST(LookupLog, StoppedMoverLosesNothingAndKeepsNothingTwice) {
  Folder folder;
  const std::string path = folder.file("ravelin.sqlite3");
  auto database = open_made(path);
  ASSERT_TRUE(database);
  // A claimed log as a stopped mover would leave it, made by hand from lookup_log_path and a
  // suffix.
  const std::string claimed = lookup_log_path(path) + ".00000000000000000001.00000000000000aa";
  const std::string text = lookup_log_text({{1, "look-up", "left", ""}});
  std::ofstream(claimed, std::ios::binary) << text;
  append(path, {{2, "look-up", "new", ""}});
  // One move takes both the leftover claimed log and the fresh log, in the order "left" then
  // "new".
  move_lookup_log(*database);
  EXPECT_EQ(queries_of(recent_history(*database, 10)), (std::vector<std::string>{"left", "new"}));
  EXPECT_FALSE(std::filesystem::exists(claimed));
  // As if the removal after the commit had not happened.
  std::ofstream(claimed, std::ios::binary) << text;
  EXPECT_TRUE(has_lookup_log(path));
  move_lookup_log(*database);
  EXPECT_EQ(recent_history(*database, 10).size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(claimed));
  // The record of that file is still present right after its removal and is cleared by the next
  // move.
  EXPECT_EQ(count_of(*database, "moved_logs"), 1);
  move_lookup_log(*database);
  EXPECT_EQ(count_of(*database, "moved_logs"), 0);
}

TEST(LookupLog, DroppedWhenTheHistoryIsCleared) {
  Folder folder;
  const std::string path = folder.file("ravelin.sqlite3");
  append(path, {{1, "look-up", "a", ""}});
  auto database = open_made(path);
  ASSERT_TRUE(database);
  // Passing false drops the log's items instead of adding them, while still removing the log.
  move_lookup_log(*database, false);
  EXPECT_TRUE(recent_history(*database, 10).empty());
  EXPECT_FALSE(has_lookup_log(path));
}

// Look-ups appending while others move the log: every item lands, once.
TEST(LookupLog, AppendsDuringMovesAllLand) {
  Folder folder;
  const std::string path = folder.file("ravelin.sqlite3");
  ASSERT_TRUE(open_made(path));
  // 4 writers each append 400 items, 1600 in all, each with a distinct query of the form
  // writer-index. The count shows none were lost, and the set size shows none were repeated.
  constexpr int kWriters = 4;
  constexpr int kItems = 400;
  constexpr std::size_t kAll = std::size_t{kWriters} * kItems;
  std::atomic<int> writing = kWriters;
  std::vector<std::thread> threads;
  threads.reserve(kWriters + 1);
  for (int writer = 0; writer < kWriters; ++writer) {
    threads.emplace_back([&, writer] {
      for (int i = 0; i < kItems; ++i) {
        const std::string query = std::to_string(writer) + "-" + std::to_string(i);
        EXPECT_TRUE(append_to_lookup_log(path, {{i, "look-up", query, ""}}).error.empty());
      }
      // The mover below keeps running until every writer has finished its last append.
      --writing;
    });
  }
  threads.emplace_back([&] {
    // Each round opens a new connection, so moves run on fresh connections while the writers are
    // still appending.
    while (writing > 0) {
      OpenResult opened = Database::open(path, true);
      ASSERT_EQ(opened.status, OpenStatus::opened) << opened.message;
      move_lookup_log(*opened.database);
    }
  });
  for (std::thread& thread : threads) thread.join();
  auto database = open_made(path);
  ASSERT_TRUE(database);
  // Items appended after the mover's last round are picked up by this final move.
  move_lookup_log(*database);
  const std::vector<std::string> queries = queries_of(recent_history(*database, 10000));
  EXPECT_EQ(queries.size(), kAll);
  EXPECT_EQ(std::set<std::string>(queries.begin(), queries.end()).size(), kAll);
}

TEST(LookupLog, FullLogIsReported) {
  Folder folder;
  const std::string path = folder.file("ravelin.sqlite3");
  // A query of half kLogMoveBytes fits once. The second append, with the other fields of both
  // items counted, takes the log past the limit, and full is reported.
  const std::string first(kLogMoveBytes / 2, 'x');
  EXPECT_FALSE(append_to_lookup_log(path, {{1, "look-up", first, ""}}).full);
  EXPECT_TRUE(append_to_lookup_log(path, {{1, "look-up", first, ""}}).full);
}

// The first bytes of a file tell a look-up whether to leave it alone, as the database would.
TEST(LookupLog, HeaderTellsWhatWouldBeRefused) {
  Folder folder;
  std::ofstream(folder.file("empty")).close();
  std::ofstream(folder.file("garbage"), std::ios::binary) << std::string(3000, '\x7f');
  // Only the opening text of an SQLite header with nothing after it, so the file is too short to
  // hold a full header.
  std::ofstream(folder.file("short"), std::ios::binary) << "SQLite format 3";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(folder.file("newer").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA application_id = 1381387342; PRAGMA user_version = 42;", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_TRUE(open_made(folder.file("ours")));
  struct Case {
    std::string name;
    std::string expected;  // in the message; empty when the file passes
  };
  // An absent file and an empty file pass, as the database would create or migrate them. Every
  // refusal message names the file along with the reason.
  for (const Case& test :
       {Case{"absent", ""}, Case{"empty", ""}, Case{"garbage", "is not a Ravelin database"},
        Case{"short", "is not a Ravelin database"},
        Case{"newer", "comes from a newer Ravelin (schema 42"}, Case{"ours", ""}}) {
    const std::string refused = header_refusal(folder.file(test.name));
    if (test.expected.empty()) {
      EXPECT_EQ(refused, "") << test.name;
    } else {
      EXPECT_NE(refused.find(test.expected), std::string::npos) << test.name << ": " << refused;
      EXPECT_NE(refused.find(folder.file(test.name)), std::string::npos) << refused;
    }
  }
}

}  // namespace
}  // namespace ravelin::learning
