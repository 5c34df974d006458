/*
 * Tests the review session, the review queue and the saved-word export against a fresh database in
 * a temporary folder for each test. SetUp fixes the time zone, makes the folder and opens the
 * database there, and TearDown closes it before removing the folder. Tests save words at times
 * around kNoon and may record reviews directly. They then either drive review_session with
 * scripted keys and check its transcript, summary and stored schedule, or call review_queue,
 * ReviewQueue and anki_notes directly.
 */
#include "learning/review_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "learning/anki_export.h"
#include "learning/saved_words.h"
#include "support/scripted_platform_console.h"

namespace ravelin::learning {
namespace {

// 2024-08-08 12:00 UTC; the tests run with TZ=UTC.
constexpr std::int64_t kNoon = 1723118400;
// Seconds in a day. The std::int64_t{24} makes the whole product 64-bit, so sums such as kNoon - 9
// * kDay stay in std::int64_t.
constexpr std::int64_t kDay = std::int64_t{24} * 60 * 60;

class LearnerDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    // The time zone must be set and tzset called before any day or date is worked out, or
    // local_day and the dates printed in transcripts would follow the host's zone.
    setenv("TZ", "UTC", 1);
    tzset();
    // mkdtemp rewrites the trailing X's in place, so the template must be a writable array rather
    // than a string literal.
    char name[] = "/tmp/ravelin-review-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    OpenResult opened = Database::open(folder_ + "/db", true);
    // The open message is shown only if the database failed to open, which ends the test before it
    // can use a null database_.
    ASSERT_EQ(opened.status, OpenStatus::opened) << opened.message;
    database_ = std::move(opened.database);
  }
  void TearDown() override {
    // The database is closed first, so its files are released before the folder holding them is
    // removed; removal errors are swallowed.
    database_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Wraps one word into the single-element list save_words takes, with its three trailing fields
  // left empty.
  void save(std::string simplified, std::vector<SavedEntry> entries, std::int64_t at) {
    save_words(*database_, {{std::move(simplified), std::move(entries), at, {}, {}, {}}});
  }

  // The options are rebuilt on every call. The clock returns the fixed time `at`, and level_name
  // gives "1" only for 中国, so only that card shows an HSK line.
  ReviewSummary review(testing::ScriptedPlatformConsole& console, std::int64_t at,
                       std::size_t new_cards = kNewCardsPerDay) {
    options_.new_per_day = new_cards;
    options_.clock = [at] { return at; };
    options_.level_name = [](std::string_view word) {
      return word == "中国" ? std::string("1") : std::string();
    };
    return review_session(console, *database_, options_);
  }

  std::string folder_;
  std::unique_ptr<Database> database_;
  ReviewOptions options_;
};

TEST_F(LearnerDatabase, SessionShowsRatesAndCommits) {
  save("中国", {{"中國", "Zhong1 guo2", "China/Middle Kingdom"}}, kNoon - 10);
  // Two entries under one word: the answer lists both readings joined by " / " and prefixes each
  // definition line with its reading, while the single-entry 中国 gets no prefixes.
  save("好", {{"好", "hao3", "good/well"}, {"好", "hao4", "to be fond of"}}, kNoon - 5);
  // A key shows the answer, a stray key is ignored, 3 rates Good; then 1 rates Again.
  testing::ScriptedPlatformConsole console(" x3\n1");
  const ReviewSummary summary = review(console, kNoon);
  // The expected text shows tone numbers turned into tone marks and '/' in definitions shown as ";
  // ".
  EXPECT_EQ(console.transcript(),
            "Review: 2 cards. Any key shows the answer; q stops.\n\n"
            "[1/2]  中国\n"
            "中国 (中國)  Zhōng guó  HSK 1\n"
            "  China; Middle Kingdom\n"
            "1 Again  2 Hard  3 Good  4 Easy  (q stops) Good: next in 2 days, 2024-08-10\n\n"
            "[2/2]  好\n"
            "好  hǎo / hào\n"
            "  hǎo  good; well\n"
            "  hào  to be fond of\n"
            "1 Again  2 Hard  3 Good  4 Easy  (q stops) Again: next in 1 day, 2024-08-09\n\n"
            "Reviewed 2, again 1, next due 2024-08-09.\n");
  EXPECT_EQ(summary.reviewed, 2u);
  EXPECT_EQ(summary.again, 1u);
  const std::optional<SavedWord> word = saved_word(*database_, "中国");
  ASSERT_TRUE(word);
  EXPECT_FALSE(word->schedule.is_new);
  EXPECT_EQ(word->schedule.due, kNoon + 2 * kDay);
  // A first Good rating on a new card leaves the memory stability equal to the third FSRS weight,
  // to within rounding.
  EXPECT_NEAR(word->schedule.memory.stability, kFsrsWeights[2], 1e-12);
}

TEST_F(LearnerDatabase, StoppingKeepsEveryAnswerGiven) {
  for (const char* word : {"一", "二", "三"}) save(word, {{word, "yi1", "one"}}, kNoon - 1);
  // Each script shows the answer and rates the first card Easy, then stops in its own way: with q,
  // with the 0x04 key, or by running out of keys.
  for (const std::string& keys : {std::string(" 4 q"), std::string(" 4\x04"), std::string(" 4 ")}) {
    testing::ScriptedPlatformConsole console(keys);
    const ReviewSummary summary = review(console, kNoon);
    EXPECT_EQ(summary.reviewed, 1u) << keys;
    EXPECT_NE(console.transcript().find("Reviewed 1, again 0"), std::string::npos)
        << console.transcript();
    // Put the word back as new for the next script.
    unsave_words(*database_, {"一"});
    // Re-saving it one second earlier than the other two words puts it first among the new cards
    // again, since new cards come in save-time order.
    save("一", {{"一", "yi1", "one"}}, kNoon - 2);
  }
}

TEST_F(LearnerDatabase, DueCardsFirstThenNewOnesUpToTheDailyLimit) {
  save("旧", {{"舊", "jiu4", "old"}}, kNoon - 3 * kDay);
  // A Good rating three days ago set the card due one day before today, so it is overdue now.
  ASSERT_TRUE(record_review(*database_, "旧", Rating::good, kNoon - 3 * kDay));  // due in 2 days
  for (int i = 0; i < 4; ++i) {
    save("新" + std::to_string(i), {{"新", "xin1", "new"}}, kNoon + i);
  }
  const Day today = local_day(kNoon);
  // With a limit of 2 new cards, the queue lists the due card first, then the two earliest-saved
  // new cards.
  const std::vector<std::string> queue = review_queue(*database_, today, 2);
  EXPECT_EQ(queue, (std::vector<std::string>{"旧", "新0", "新1"}));
  // Two new cards begun today leave none for the rest of the day.
  ASSERT_TRUE(record_review(*database_, "新0", Rating::good, kNoon));
  ASSERT_TRUE(record_review(*database_, "新1", Rating::easy, kNoon));
  EXPECT_EQ(review_queue(*database_, today, 2), (std::vector<std::string>{"旧"}));
  // On the next local day the count starts over, so the next two new cards by save time come in.
  // 新0 and 新1 are not yet due again.
  EXPECT_EQ(review_queue(*database_, local_day(kNoon + kDay), 2),
            (std::vector<std::string>{"旧", "新2", "新3"}));
}

// The due cards are read as the review goes: one answered since the start (here, as another
// process would) is passed over, and the rest come in their order.
TEST_F(LearnerDatabase, QueueReadsDueCardsAsItGoes) {
  for (const std::string word : {"甲", "乙", "丙"}) {
    save(word, {{word, "jia3", "first"}}, kNoon - 9 * kDay);
    // An Again rating nine days back leaves each of the three words due today.
    ASSERT_TRUE(record_review(*database_, word, Rating::again, kNoon - 9 * kDay));
  }
  save("新", {{"新", "xin1", "new"}}, kNoon);
  // Arguments: the day, up to 5 new cards, and kNoon as the time the queue is read. The size
  // counts the three due cards plus the one new card.
  ReviewQueue queue(*database_, local_day(kNoon), 5, kNoon);
  EXPECT_EQ(queue.size(), 4u);
  EXPECT_EQ(queue.next(), "甲");
  ASSERT_TRUE(record_review(*database_, "甲", Rating::good, kNoon + 1));
  // 甲 was already handed out. 乙 has been answered since the queue began, so it is no longer due
  // and the queue passes over it.
  ASSERT_TRUE(record_review(*database_, "乙", Rating::good, kNoon + 2));
  EXPECT_EQ(queue.next(), "丙");
  EXPECT_EQ(queue.next(), "新");
  EXPECT_EQ(queue.next(), std::nullopt);
}

TEST_F(LearnerDatabase, NothingToReview) {
  testing::ScriptedPlatformConsole empty;
  review(empty, kNoon);
  EXPECT_EQ(empty.transcript(), "Nothing to review: no saved words (ravelin --save WORD).\n");
  save("好", {{"好", "hao3", "good"}}, kNoon);
  // An Easy rating schedules the card past today, so a review a minute later has nothing due and
  // names the due date instead.
  ASSERT_TRUE(record_review(*database_, "好", Rating::easy, kNoon));
  testing::ScriptedPlatformConsole later;
  review(later, kNoon + 60);
  EXPECT_EQ(later.transcript(), "Nothing to review today; next due 2024-08-16.\n");
}

// The export read back as Anki reads it: header lines, then five tab-separated HTML fields.
TEST_F(LearnerDatabase, AnkiExportParsesBack) {
  save("中国", {{"中國", "Zhong1 guo2", "China/Middle Kingdom"}}, kNoon);
  save("发", {{"發", "fa1", "to send out/to issue"}, {"髮", "fa4", "hair <on the head>"}},
       kNoon + 1);
  const std::string text = anki_notes(saved_words(*database_), [](std::string_view word) {
    return word == "中国" ? std::string("1") : std::string();
  });
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> headers;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Every line, the last included, must end in a newline.
    ASSERT_NE(end, std::string::npos) << "the last line ends";
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("#")) {
      headers.push_back(line);
      continue;
    }
    std::vector<std::string> fields;
    // Splits on tabs. When no tab is left, substr takes the rest of the line, and that last field
    // is pushed before the loop stops.
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(fields);
  }
  EXPECT_EQ(headers,
            (std::vector<std::string>{"#separator:tab", "#html:true",
                                      "#columns:Simplified\tTraditional\tPinyin\tDefinitions\tHSK",
                                      "#tags:ravelin"}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"中国", "中國", "Zhōng guó",
                                               "China<br>Middle Kingdom", "1"}));
  // Several entries: traditional forms and readings are joined by " / ", each reading heads its
  // definitions, angle brackets are escaped, and the HSK field is empty because level_name gives
  // "" for 发.
  EXPECT_EQ(rows[1], (std::vector<std::string>{
                         "发", "發 / 髮", "fā / fà",
                         "fā: to send out<br>to issue<br>fà: hair &lt;on the head&gt;", ""}));
}

TEST(AnkiField, EscapesHtmlAndSeparators) {
  // Ampersand, angle brackets and double quotes become entities, and tab and newline become
  // spaces, so a field can never split a row or a line.
  EXPECT_EQ(html_field("a&b <i>\"x\"\tc\nd"), "a&amp;b &lt;i&gt;&quot;x&quot; c d");
}

}  // namespace
}  // namespace ravelin::learning
