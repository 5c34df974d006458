#include "learning/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "learning/history.h"
#include "learning/saved_words.h"
#include "learning/temporary_folder.h"

namespace ravelin::learning {
namespace {

std::int64_t pragma(Database& database, const std::string& name) {
  Statement statement = database.prepare("PRAGMA " + name);
  statement.step();
  return statement.integer(0);
}

// A SQLite file made by another program, with `setup` run in it.
void make_sqlite_file(const std::string& path, const char* setup) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, setup, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(Database, MadeWithItsFoldersAndSchema) {
  Folder folder;
  const std::string path = folder.file("deep/er/ravelin.sqlite3");
  OpenResult opened = Database::open(path, true);
  ASSERT_EQ(opened.status, OpenStatus::opened) << opened.message;
  EXPECT_EQ(pragma(*opened.database, "user_version"), kSchemaVersion);
  EXPECT_EQ(pragma(*opened.database, "application_id"), kApplicationId);
  Statement mode = opened.database->prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.step());
  EXPECT_EQ(mode.text(0), "wal");
  // Opened again, it is used as it is.
  opened.database.reset();
  EXPECT_EQ(Database::open(path, false).status, OpenStatus::opened);
}

TEST(Database, EmptyFileIsMigrated) {
  Folder folder;
  const std::string path = folder.file("empty.sqlite3");
  std::ofstream(path).close();
  EXPECT_EQ(Database::open(path, false).status, OpenStatus::absent);
  OpenResult opened = Database::open(path, true);
  ASSERT_EQ(opened.status, OpenStatus::opened) << opened.message;
  EXPECT_EQ(pragma(*opened.database, "user_version"), kSchemaVersion);
}

TEST(Database, MissingFileIsNotMadeForReading) {
  Folder folder;
  const std::string path = folder.file("sub/none.sqlite3");
  EXPECT_EQ(Database::open(path, false).status, OpenStatus::absent);
  EXPECT_FALSE(std::filesystem::exists(folder.file("sub")));
}

// Files that are not this program's, or too new for it: refused with the file named, and left
// byte for byte as they were, whether the command reads or writes.
TEST(Database, RefusesForeignDamagedAndNewerFiles) {
  Folder folder;
  struct Case {
    std::string name;
    std::string expected;  // in the message
  };
  std::ofstream(folder.file("garbage"), std::ios::binary)
      << std::string("this is no database at all, just text\n") + std::string(4096, 'x');
  make_sqlite_file(folder.file("foreign"),
                   "CREATE TABLE notes (id INTEGER); INSERT INTO notes "
                   "VALUES (1);");
  make_sqlite_file(folder.file("newer"),
                   "PRAGMA application_id = 1381387342; PRAGMA user_version = 99; CREATE TABLE "
                   "future (x);");
  make_sqlite_file(folder.file("other_id"), "PRAGMA application_id = 7;");
  for (const Case& test :
       {Case{"garbage", "is not a Ravelin database"}, Case{"foreign", "is not a Ravelin database"},
        Case{"newer", "comes from a newer Ravelin (schema 99"},
        Case{"other_id", "is not a Ravelin database"}}) {
    const std::string path = folder.file(test.name);
    const std::string before = bytes_of(path);
    for (const bool create : {false, true}) {
      const OpenResult opened = Database::open(path, create);
      EXPECT_EQ(opened.status, OpenStatus::refused) << test.name;
      EXPECT_NE(opened.message.find(path), std::string::npos) << opened.message;
      EXPECT_NE(opened.message.find(test.expected), std::string::npos) << opened.message;
    }
    EXPECT_EQ(bytes_of(path), before) << test.name;
  }
}

TEST(Database, UnwritablePlaceFailsWithTheReason) {
  Folder folder;
  // A folder that is a file: no one, root included, can make the database inside it.
  std::ofstream(folder.file("plain")).close();
  const OpenResult opened = Database::open(folder.file("plain/ravelin.sqlite3"), true);
  EXPECT_EQ(opened.status, OpenStatus::failed);
  EXPECT_NE(opened.message.find("plain"), std::string::npos) << opened.message;
}

TEST(Database, FailedChangeIsRolledBack) {
  Folder folder;
  OpenResult opened = Database::open(folder.file("db"), true);
  ASSERT_EQ(opened.status, OpenStatus::opened);
  Database& database = *opened.database;
  EXPECT_THROW(database.transaction([&] {
    add_history(database, {});
    database.execute("INSERT INTO history (at, kind, query) VALUES (1, 'look-up', 'a')");
    database.execute("INSERT INTO no_such_table VALUES (1)");
  }),
               DatabaseError);
  EXPECT_TRUE(recent_history(database, 10).empty());
}

// A second connection waits for the first one's transaction instead of failing.
TEST(Database, WritersWaitForEachOther) {
  Folder folder;
  const std::string path = folder.file("db");
  OpenResult first = Database::open(path, true);
  OpenResult second = Database::open(path, true);
  ASSERT_EQ(first.status, OpenStatus::opened);
  ASSERT_EQ(second.status, OpenStatus::opened);
  const pid_t child = fork();
  if (child == 0) {
    // The child holds the write lock for a moment, then commits.
    OpenResult own = Database::open(path, true);
    own.database->transaction([&] {
      own.database->execute("INSERT INTO history (at, kind, query) VALUES (1, 'look-up', 'a')");
      usleep(300 * 1000);
    });
    _exit(0);
  }
  usleep(100 * 1000);
  add_history(*second.database, {{2, "look-up", "b", ""}});
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::vector<HistoryItem> items = recent_history(*first.database, 10);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].query, "a");
  EXPECT_EQ(items[1].query, "b");
}

// Each look-up opens the file, adds a line and closes it, as a process of its own does: the
// log is copied into the file from time to time instead of growing with every look-up, and
// nothing is lost on the way.
TEST(Database, LogStaysSmallAcrossOpenings) {
  Folder folder;
  const std::string path = folder.file("db");
  constexpr int kLookUps = 400;
  for (int i = 0; i < kLookUps; ++i) {
    OpenResult opened = Database::open(path, true);
    ASSERT_EQ(opened.status, OpenStatus::opened) << opened.message;
    add_history(*opened.database, {{i, "look-up", "w" + std::to_string(i), ""}});
  }
  std::error_code absent;
  const std::uintmax_t log = std::filesystem::file_size(path + "-wal", absent);
  EXPECT_LE(absent ? 0 : log, std::uintmax_t{2} * kCheckpointPages * 4096 + 4096);
  OpenResult opened = Database::open(path, false);
  ASSERT_EQ(opened.status, OpenStatus::opened);
  EXPECT_EQ(recent_history(*opened.database, 1000).size(), std::size_t{kLookUps});
}

// A file of the first schema is brought to the current one with its words, and a review then
// finds its new cards through the index made for them.
TEST(Database, VersionOneFileIsMigrated) {
  Folder folder;
  const std::string path = folder.file("db");
  make_sqlite_file(
      path,
      "PRAGMA journal_mode = WAL; PRAGMA application_id = 1381387342; PRAGMA user_version = 1; "
      "CREATE TABLE history (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, kind TEXT NOT NULL, "
      "query TEXT NOT NULL, first_entry TEXT NOT NULL DEFAULT ''); "
      "CREATE TABLE words (simplified TEXT PRIMARY KEY, traditional TEXT NOT NULL, "
      "pinyin TEXT NOT NULL, definitions TEXT NOT NULL, saved_at INTEGER NOT NULL, due INTEGER, "
      "stability REAL, difficulty REAL, last_review INTEGER, reviews INTEGER NOT NULL DEFAULT 0, "
      "lapses INTEGER NOT NULL DEFAULT 0); "
      "CREATE INDEX words_by_due ON words (due); CREATE INDEX words_by_saved ON words (saved_at); "
      "CREATE TABLE reviews (id INTEGER PRIMARY KEY, simplified TEXT NOT NULL, at INTEGER NOT "
      "NULL, rating INTEGER NOT NULL, was_new INTEGER NOT NULL, stability REAL NOT NULL, "
      "difficulty REAL NOT NULL, interval_days INTEGER NOT NULL); "
      "CREATE INDEX reviews_by_time ON reviews (at); "
      "INSERT INTO words (simplified, traditional, pinyin, definitions, saved_at) "
      "VALUES ('好', '好', 'hao3', 'good', 5), ('乙', '乙', 'yi3', 'second', 5);");
  OpenResult opened = Database::open(path, false);
  ASSERT_EQ(opened.status, OpenStatus::opened) << opened.message;
  EXPECT_EQ(pragma(*opened.database, "user_version"), kSchemaVersion);
  EXPECT_EQ(review_queue(*opened.database, {0, 100}, 20), (std::vector<std::string>{"好", "乙"}));
  // Saved before headwords and levels were kept: they are to be worked out. Saved in the same
  // second, in the order they were added.
  Statement numbered = opened.database->prepare("SELECT count(*) FROM words WHERE added = rowid");
  ASSERT_TRUE(numbered.step());
  EXPECT_EQ(numbered.integer(0), 2);
  const std::vector<SavedWord> words = saved_words(*opened.database);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].simplified, "好");
  EXPECT_FALSE(words[0].shown.has_value());
  EXPECT_FALSE(words[0].level.has_value());
  std::vector<std::string> listed;
  each_listed_word(*opened.database, [&](const ListedWord& word) {
    EXPECT_FALSE(word.shown.has_value());
    listed.push_back(std::string(word.simplified) + "|" + std::string(word.traditional) + "|" +
                     std::string(word.pinyin));
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"好|好|hao3", "乙|乙|yi3"}));
}

// A word keeps the readings it showed when saved (made by save_words unless given) and the
// level it was given; one saved without a level (the lists were missing) has none kept.
TEST(SavedWords, KeepWhatTheyShowedWhenSaved) {
  Folder folder;
  OpenResult opened = Database::open(folder.file("db"), true);
  ASSERT_EQ(opened.status, OpenStatus::opened);
  Database& database = *opened.database;
  SavedWord good{"好", {{"好", "hao3", "good"}, {"好", "hao4", "to like"}}, 1, {}, {}, "1"};
  SavedWord given{"行", {{"行", "xing2", "to go"}}, 2, {}, "as given", ""};
  SavedWord unknown{"乜", {{"乜", "mie1", "what"}}, 3, {}, {}, {}};
  save_words(database, {good, given, unknown});
  const std::vector<SavedWord> words = saved_words(database);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].shown, "好  hǎo / hào");
  EXPECT_EQ(words[0].level, "1");
  EXPECT_EQ(words[1].shown, "as given");
  EXPECT_EQ(words[1].level, "");
  EXPECT_EQ(words[2].shown, "乜  miē");
  EXPECT_FALSE(words[2].level.has_value());
  EXPECT_EQ(saved_word(database, "好")->level, "1");
  std::vector<std::string> listed;
  each_listed_word(database, [&](const ListedWord& word) {
    listed.push_back(std::string(word.shown.value_or("?")) + "|" +
                     std::string(word.level.value_or("?")) + "|" + std::string(word.pinyin));
  });
  // With the headword and readings kept, the forms and numbered readings are not read.
  EXPECT_EQ(listed, (std::vector<std::string>{"好  hǎo / hào|1|", "as given||", "乜  miē|?|"}));
}

// The order of saving is the time of saving, whatever order the rows have: a clock set back
// between two saves puts the later save first.
TEST(SavedWords, ListedByTimeOfSaving) {
  Folder folder;
  OpenResult opened = Database::open(folder.file("db"), true);
  ASSERT_EQ(opened.status, OpenStatus::opened);
  const auto word = [](std::string simplified, std::int64_t at) {
    return SavedWord{simplified, {{simplified, "a1", "x"}}, at, {}, {}, {}};
  };
  save_words(*opened.database, {word("甲", 300), word("乙", 100), word("丙", 300)});
  save_words(*opened.database, {word("丁", 200)});
  std::vector<std::string> order;
  for (const SavedWord& saved : saved_words(*opened.database)) order.push_back(saved.simplified);
  EXPECT_EQ(order, (std::vector<std::string>{"乙", "丁", "甲", "丙"}));
  std::vector<std::string> listed;
  each_listed_word(*opened.database,
                   [&](const ListedWord& word) { listed.emplace_back(word.shown.value_or("")); });
  EXPECT_EQ(listed, (std::vector<std::string>{"乙  ā", "丁  ā", "甲  ā", "丙  ā"}));
}

// A listing hands each word over in one reused SavedWord: a word with fewer entries, or a new
// word after a reviewed one, must not keep anything of the word before.
TEST(SavedWords, EachWordComesWhole) {
  Folder folder;
  OpenResult opened = Database::open(folder.file("db"), true);
  ASSERT_EQ(opened.status, OpenStatus::opened);
  Database& database = *opened.database;
  save_words(database,
             {{"还", {{"還", "hai2", "still"}, {"還", "huan2", "to return"}}, 100, {}, {}, {}},
              {"好", {{"好", "hao3", "good"}}, 200, {}, {}, {}},
              {"行", {{"行", "xing2", "to go"}, {"行", "hang2", "row"}}, 300, {}, {}, {}}});
  const std::optional<Schedule> reviewed = record_review(database, "还", Rating::good, 1000);
  ASSERT_TRUE(reviewed.has_value());
  std::vector<SavedWord> visited;
  each_saved_word(database, [&](const SavedWord& word) { visited.push_back(word); });
  const std::vector<SavedWord> listed = saved_words(database);
  ASSERT_EQ(visited.size(), 3u);
  ASSERT_EQ(listed.size(), 3u);
  const SavedWord& good = visited[1];
  EXPECT_EQ(good.simplified, "好");
  ASSERT_EQ(good.entries.size(), 1u);
  EXPECT_EQ(good.entries[0].pinyin, "hao3");
  EXPECT_EQ(good.entries[0].definitions, "good");
  EXPECT_TRUE(good.schedule.is_new);
  EXPECT_EQ(good.schedule.reviews, 0);
  EXPECT_FALSE(visited[0].schedule.is_new);
  EXPECT_EQ(visited[0].schedule.due, reviewed->due);
  EXPECT_EQ(visited[0].schedule.reviews, 1);
  EXPECT_EQ(good.saved_at, 200);
  ASSERT_EQ(visited[2].entries.size(), 2u);
  EXPECT_EQ(visited[2].entries[1].pinyin, "hang2");
  for (std::size_t i = 0; i < visited.size(); ++i) {
    EXPECT_EQ(visited[i].simplified, listed[i].simplified);
    EXPECT_EQ(visited[i].schedule.due, listed[i].schedule.due);
  }
  // The listing of lines: the reviewed word's due time, the others new.
  std::vector<std::pair<bool, std::int64_t>> dues;
  each_listed_word(database,
                   [&](const ListedWord& word) { dues.emplace_back(word.is_new, word.due); });
  EXPECT_EQ(dues, (std::vector<std::pair<bool, std::int64_t>>{
                      {false, reviewed->due}, {true, 0}, {true, 0}}));
}

// Dates worked out once per day are the dates local_date gives, across a change of daylight
// saving time and for times asked out of order.
TEST(LocalDates, SameAsLocalDate) {
  const char* before = std::getenv("TZ");
  const std::string kept = before == nullptr ? "" : before;
  // New York's rules written out, so that no time zone file is needed: 2024-03-10 02:00 EST
  // became 03:00 EDT.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  constexpr std::int64_t kMarch9Noon = 1710003600;  // 2024-03-09 12:00 EST
  constexpr std::int64_t kHour = 3600;
  LocalDates dates;
  for (const std::int64_t at :
       {kMarch9Noon, kMarch9Noon + 11 * kHour, kMarch9Noon + 12 * kHour, kMarch9Noon - kHour,
        kMarch9Noon + 35 * kHour, kMarch9Noon + 36 * kHour, kMarch9Noon + 12 * kHour,
        kMarch9Noon + 400 * (24 * kHour), std::int64_t{0}}) {
    EXPECT_EQ(dates.date(at), local_date(at)) << at;
  }
  if (before == nullptr) {
    unsetenv("TZ");
  } else {
    setenv("TZ", kept.c_str(), 1);
  }
  tzset();
}

TEST(History, LastItemsOldestFirst) {
  Folder folder;
  OpenResult opened = Database::open(folder.file("db"), true);
  ASSERT_EQ(opened.status, OpenStatus::opened);
  std::vector<HistoryItem> items;
  items.reserve(5);
  for (int i = 0; i < 5; ++i) items.push_back({i, "look-up", "w" + std::to_string(i), ""});
  add_history(*opened.database, items);
  const std::vector<HistoryItem> last = recent_history(*opened.database, 2);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].query, "w3");
  EXPECT_EQ(last[1].query, "w4");
  EXPECT_EQ(recent_history(*opened.database, 0).size(), 0u);
  clear_history(*opened.database);
  EXPECT_TRUE(recent_history(*opened.database, 10).empty());
}

}  // namespace
}  // namespace ravelin::learning
