// The learner's commands on the real program, each test with its own database in a temporary
// folder (RAVELIN_DB).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_runner.h"

namespace ravelin::testing {
namespace {

// Every run of the fixture starts the program with this folder as its working directory.
const std::string kSourceData = RAVELIN_SOURCE_DATA;

// A death by signal gives -1, so a killed program never passes for an exit code a test expects.
int exit_status(const PipeRun& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// Text ending in a newline gives no empty last line; an empty line inside stays as an empty
// element.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string bytes_of(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Each test gets its own folder; the data subfolder does not exist yet, so the program must create
// it, and a test can first put a plain file or read-only folder in its place.
class Learner : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the X in place, so the template must be a writable array.
    char name[] = "/tmp/ravelin-learn-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    database_ = folder_ + "/data/ravelin.sqlite3";
  }
  // The error_code overloads never throw, so a failed cleanup leaves the folder behind instead of
  // failing the test.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  // Settings are taken by value so the caller's vector stays unchanged. With RAVELIN_DB present
  // pinned_environment adds no RAVELIN_HISTORY=off, so look-ups are kept unless a test passes that
  // itself.
  PipeRun run(const std::vector<std::string>& arguments, const std::string& input = "",
              std::vector<std::string> settings = {}) {
    settings.insert(settings.begin(),
                    {"RAVELIN_ENCODING=utf-8", "TZ=UTC", "RAVELIN_DB=" + database_});
    return run_with_arguments(arguments, input, settings, kSourceData);
  }

  std::string folder_;
  std::string database_;
};

TEST_F(Learner, SaveListUnsave) {
  // 中國 is the same word as zhongguo, so the third line reports it already saved; each argument
  // gets one line in argument order.
  PipeRun saved = run({"--save", "zhongguo", "好", "中國"});
  EXPECT_EQ(exit_status(saved), 0) << saved.errors;
  EXPECT_EQ(saved.output,
            "中国 (中國)  Zhōng guó  saved\n好  hǎo / hào  saved\n中国 (中國)  Zhōng guó  already "
            "saved\n");
  EXPECT_EQ(run({"--saved"}).output,
            "中国 (中國)  Zhōng guó  HSK 1  new\n好  hǎo / hào  HSK 1  new\n");
  // One JSON object per line; a word never reviewed has a null due.
  const std::vector<std::string> json = lines_of(run({"--saved", "--json"}).output);
  ASSERT_EQ(json.size(), 2u);
  const auto first = nlohmann::json::parse(json[0]);
  EXPECT_EQ(first["simplified"], "中国");
  EXPECT_EQ(first["entries"][0]["pinyin_marked"], "Zhōng guó");
  EXPECT_TRUE(first["due"].is_null());
  EXPECT_EQ(first["hsk"], 1);  // a number, as in every JSON answer

  const PipeRun unknown = run({"--save", "xyzzyq"});
  EXPECT_EQ(exit_status(unknown), 1);
  EXPECT_EQ(unknown.errors, "ravelin: xyzzyq is no word of the dictionary\n");

  // Unsaving by the traditional form removes the word saved as 中国, so unsaving the simplified form
  // then gives status 1.
  EXPECT_EQ(exit_status(run({"--unsave", "中國"})), 0);
  const PipeRun again = run({"--unsave", "中国"});
  EXPECT_EQ(exit_status(again), 1);
  EXPECT_EQ(again.errors, "ravelin: 中国 was not saved\n");
  EXPECT_EQ(run({"--saved"}).output, "好  hǎo / hào  HSK 1  new\n");
}

// A word shows the level it was saved with in every view; a word saved before levels and
// headwords were kept (null) has them worked out, as they were before.
TEST_F(Learner, SavedWordsShowWhatTheyWereSavedWith) {
  run({"--save", "中国", "好"});
  const std::string listed = run({"--saved"}).output;
  ASSERT_EQ(listed, "中国 (中國)  Zhōng guó  HSK 1  new\n好  hǎo / hào  HSK 1  new\n");
  // A failed ASSERT here leaves only the lambda, not the test.
  const auto change = [&](const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  // Rows without a stored headword or level must list byte for byte as before.
  change("UPDATE words SET shown = NULL, level = NULL");
  EXPECT_EQ(run({"--saved"}).output, listed);
  // A stored level wins and shows in each view's own form: HSK 7-9 listed, 7 in JSON, 7-9 as the
  // last field of the sixth Anki line, the row for 好 after four headers and 中国.
  change("UPDATE words SET level = '7-9' WHERE simplified = '好'");
  EXPECT_EQ(lines_of(run({"--saved"}).output)[1], "好  hǎo / hào  HSK 7-9  new");
  EXPECT_EQ(nlohmann::json::parse(lines_of(run({"--saved", "--json"}).output)[1])["hsk"], 7);
  EXPECT_TRUE(lines_of(run({"--export-anki"}).output)[5].ends_with("\t7-9")) << listed;
}

TEST_F(Learner, SaveFileReportsLinesItCannotUse) {
  const std::string list = folder_ + "/list.txt";
  // The comment line and the empty line are skipped, the tab-separated line yields 学习, and the
  // fifth line is no word: 中国 and 学习 are saved, and the bad line makes the status 1, named by its
  // number counted over every line.
  std::ofstream(list) << "# my words\n中国\n\n3\t学习\txuéxí\t1\tto learn\nnot-a-word-at-all\n";
  const PipeRun saved = run({"--save-file", list});
  EXPECT_EQ(exit_status(saved), 1);
  EXPECT_EQ(saved.output, "saved 2 words, 0 already saved\n");
  EXPECT_EQ(saved.errors,
            "ravelin: " + list + ":5: not-a-word-at-all is no word of the dictionary\n");
}

TEST_F(Learner, HistoryOnAndOff) {
  // Of four look-ups, --no-history and RAVELIN_HISTORY=off keep two out; the history lists the
  // others oldest first, and --history 1 shows only the latest.
  run({"--color=always", "zhongguo"});  // kept without its colours
  run({"-e", "library"});
  run({"--no-history", "好"});
  run({"ba"}, "", {"RAVELIN_HISTORY=off"});
  const std::vector<std::string> json = lines_of(run({"--history", "--json"}).output);
  ASSERT_EQ(json.size(), 2u);
  const auto first = nlohmann::json::parse(json[0]);
  EXPECT_EQ(first["kind"], "look-up");
  EXPECT_EQ(first["query"], "zhongguo");
  EXPECT_EQ(first["first_entry"], "中国 (中國)  Zhōng guó  China");
  EXPECT_EQ(nlohmann::json::parse(json[1])["kind"], "english");
  const std::vector<std::string> plain = lines_of(run({"--history", "1"}).output);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_TRUE(
      plain[0].ends_with("  -e library  图书馆 (圖書館)  tú shū guǎn  library; "
                         "CL:家[jia1],個|个[ge4]"))
      << plain[0];
  EXPECT_EQ(exit_status(run({"--clear-history"})), 0);
  EXPECT_EQ(run({"--history"}).output, "");
}

// Look-ups wait in a log beside the database until the history is read, or until one of them
// finds the log full and moves it in itself.
TEST_F(Learner, LookUpsWaitInTheLogUntilMoved) {
  // A single look-up writes only the log; the database is not created yet.
  const std::string log = database_ + "-lookups";
  run({"zhongguo"});
  EXPECT_TRUE(std::filesystem::exists(log));
  EXPECT_FALSE(std::filesystem::exists(database_));
  // Some 16 KB of look-ups in one: the log is full, and this look-up moves it.
  std::vector<std::string> many(2000, "ba");
  const PipeRun filling = run(many);
  EXPECT_EQ(exit_status(filling), 0);
  EXPECT_EQ(filling.errors, "");
  EXPECT_FALSE(std::filesystem::exists(log));
  EXPECT_TRUE(std::filesystem::exists(database_));
  // This look-up is kept nowhere; 好 then waits in a new log until reading the history moves it.
  run({"-e", "library"}, "", {"RAVELIN_HISTORY=off"});
  run({"好"});
  const std::vector<std::string> json = lines_of(run({"--history", "3", "--json"}).output);
  ASSERT_EQ(json.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(json[1])["query"], "ba");
  EXPECT_EQ(nlohmann::json::parse(json[2])["query"], "好");
  EXPECT_FALSE(std::filesystem::exists(log));
  // Asking for more than exist returns all 2002: zhongguo, the 2000 of ba, and 好.
  EXPECT_EQ(lines_of(run({"--history", "5000"}).output).size(), 2002u);
}

TEST_F(Learner, ExportParsesBack) {
  run({"--save", "中国", "图书馆"});
  const std::string file = folder_ + "/notes.txt";
  // Four header lines, then one row per saved word in save order, definitions joined with <br>.
  ASSERT_EQ(exit_status(run({"--export-anki", file})), 0);
  const std::vector<std::string> lines = lines_of(bytes_of(file));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "#separator:tab");
  EXPECT_EQ(lines[1], "#html:true");
  EXPECT_EQ(lines[2], "#columns:Simplified\tTraditional\tPinyin\tDefinitions\tHSK");
  EXPECT_EQ(lines[3], "#tags:ravelin");
  EXPECT_EQ(lines[4], "中国\t中國\tZhōng guó\tChina\t1");
  EXPECT_TRUE(lines[5].starts_with("图书馆\t圖書館\ttú shū guǎn\tlibrary<br>")) << lines[5];
  EXPECT_EQ(run({"--export-anki"}).output, bytes_of(file));
}

TEST_F(Learner, ReviewThroughAPipe) {
  run({"--save", "中国", "好"});
  // A space shows each answer and a digit grades it: 中国 gets 3, and 好 gets 1, counted as again.
  const PipeRun review = run({"--review"}, " 3 1");
  EXPECT_EQ(exit_status(review), 0) << review.errors;
  EXPECT_NE(review.output.find("[1/2]  中国\n中国 (中國)  Zhōng guó  HSK 1\n  China\n"),
            std::string::npos)
      << review.output;
  // The summary's next due date must equal the date --saved shows for 好, the text after its fixed
  // prefix.
  EXPECT_TRUE(review.output.ends_with("Reviewed 2, again 1, next due " +
                                      lines_of(run({"--saved"}).output)[1].substr(
                                          std::string("好  hǎo / hào  HSK 1  due ").size()) +
                                      ".\n"))
      << review.output;
  // Nothing is due any more today.
  EXPECT_TRUE(run({"--review"}).output.starts_with("Nothing to review today; next due "));
}

TEST_F(Learner, UnwritablePlaceWarnsOnceAndAnswers) {
  // A folder in the way that no one, root included, can write into: a plain file.
  std::ofstream(folder_ + "/data").close();
  // Both look-ups answer, yet the history warning is written once for the run.
  const PipeRun lookup = run({"zhongguo", "好"});
  EXPECT_EQ(exit_status(lookup), 0);
  EXPECT_EQ(lines_of(lookup.output).size(), 2u);
  const std::vector<std::string> warnings = lines_of(lookup.errors);
  ASSERT_EQ(warnings.size(), 1u) << lookup.errors;
  EXPECT_TRUE(warnings[0].starts_with("ravelin: the look-up is not kept in the history: "))
      << warnings[0];
  // Saving needs the database, so it fails with status 2.
  const PipeRun save = run({"--save", "好"});
  EXPECT_EQ(exit_status(save), 2);
  EXPECT_EQ(lines_of(save.errors).size(), 1u);
}

TEST_F(Learner, ReadOnlyFolderLeavesLookUpsWorking) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::filesystem::create_directory(folder_ + "/data");
  chmod((folder_ + "/data").c_str(), 0555);
  const PipeRun lookup = run({"zhongguo"});
  EXPECT_EQ(exit_status(lookup), 0);
  EXPECT_EQ(lookup.output, "中国 (中國)  Zhōng guó  China\n");
  EXPECT_EQ(lines_of(lookup.errors).size(), 1u) << lookup.errors;
}

TEST_F(Learner, ForeignAndNewerFilesAreRefusedUntouched) {
  std::filesystem::create_directory(folder_ + "/data");
  // First a file that is no SQLite database, then a SQLite database whose application id and
  // user_version are set below. Each learning command must refuse with status 2 and one line
  // naming the file, a look-up must still answer with one warning, and the file's bytes must stay
  // unchanged.
  for (const bool newer : {false, true}) {
    if (newer) {
      // The garbage file is removed so sqlite3_open creates a new database instead of opening it.
      std::filesystem::remove(database_);
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
      sqlite3_exec(db,
                   "PRAGMA application_id = 1381387342; PRAGMA user_version = 42; CREATE "
                   "TABLE later (x);",
                   nullptr, nullptr, nullptr);
      sqlite3_close(db);
    } else {
      std::ofstream(database_, std::ios::binary) << std::string(3000, '\x7f') << "garbage";
    }
    const std::string before = bytes_of(database_);
    for (const std::vector<std::string>& command : {std::vector<std::string>{"--saved"},
                                                    {"--save", "好"},
                                                    {"--review"},
                                                    {"--history"},
                                                    {"--export-anki"}}) {
      const PipeRun refused = run(command);
      EXPECT_EQ(exit_status(refused), 2) << command[0];
      EXPECT_EQ(lines_of(refused.errors).size(), 1u) << refused.errors;
      EXPECT_NE(refused.errors.find(database_), std::string::npos) << refused.errors;
    }
    const PipeRun lookup = run({"好"});
    EXPECT_EQ(exit_status(lookup), 0);
    EXPECT_EQ(lines_of(lookup.errors).size(), 1u);
    EXPECT_EQ(bytes_of(database_), before) << (newer ? "newer" : "garbage");
  }
}

// Twenty processes save at once; each thread writes only its own slot, and -1 stays in any slot
// whose run never returned. Every save must land in the listing.
TEST_F(Learner, ParallelSavesAllLand) {
  const std::vector<std::string> words = {"中国", "好",   "人",   "大",   "小",   "学习",  "中文",
                                          "喜欢", "老师", "学生", "朋友", "今天", "明天",  "水",
                                          "火",   "山",   "书",   "猫",   "狗",   "图书馆"};
  std::vector<std::thread> savers;
  std::vector<int> statuses(words.size(), -1);
  for (std::size_t i = 0; i < words.size(); ++i) {
    savers.emplace_back([&, i] { statuses[i] = exit_status(run({"--save", words[i]})); });
  }
  for (std::thread& saver : savers) saver.join();
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(statuses[i], 0) << words[i];
  EXPECT_EQ(lines_of(run({"--saved"}).output).size(), words.size());
}

// On a terminal: keys without Enter, and a review killed between answers keeps what it
// committed, in a sound file.
TEST_F(Learner, ReviewOnATerminalSurvivesSigkill) {
  run({"--save", "中国", "好"});
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "TZ=UTC", "RAVELIN_DB=" + database_},
                          {"--review"});
  ASSERT_TRUE(program.wait_for("[1/2]  中国")) << program.output();
  // Keys act without Enter: the space shows the answer and 3 grades 中国.
  program.type(" ");
  ASSERT_TRUE(program.wait_for("(q stops) ")) << program.output();
  program.type("3");
  ASSERT_TRUE(program.wait_for("[2/2]  好")) << program.output();
  program.send_signal(SIGKILL);
  program.wait_for_exit();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);
  const std::vector<std::string> saved = lines_of(run({"--saved"}).output);
  ASSERT_EQ(saved.size(), 2u);
  // The graded card kept its due date; the card the program was killed on is still new.
  EXPECT_TRUE(saved[0].starts_with("中国 (中國)  Zhōng guó  HSK 1  due ")) << saved[0];
  EXPECT_EQ(saved[1], "好  hǎo / hào  HSK 1  new");
}

}  // namespace
}  // namespace ravelin::testing
