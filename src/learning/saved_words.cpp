#include "learning/saved_words.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <limits>

#include "learning/card_text.h"

namespace ravelin::learning {
namespace {

constexpr std::int64_t kDaySeconds = std::int64_t{24} * 60 * 60;

// The entries' fields are kept a line each; no field of the dictionary holds a line end.
std::string column(const std::vector<SavedEntry>& entries, std::string SavedEntry::*field) {
  std::string text;
  for (const SavedEntry& entry : entries) {
    if (!text.empty()) text += '\n';
    text += entry.*field;
  }
  return text;
}

// The lines of a column, taken one by one; a column holds at least one, maybe empty, line.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  bool next(std::string_view& line) {
    if (!left_) return false;
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    left_ = end != std::string_view::npos;
    rest_.remove_prefix(left_ ? end + 1 : rest_.size());
    return true;
  }

 private:
  std::string_view rest_;
  bool left_ = true;
};

constexpr std::string_view kColumns =
    "simplified, traditional, pinyin, definitions, saved_at, due, stability, difficulty, "
    "last_review, reviews, lapses";
constexpr int kShownAt = 11;

// A select of `columns` and then the readings and level kept with the word, null in a file of a
// version before they were kept (read as it is where it may not be written).
std::string select_of(Database& database, std::string_view columns) {
  return "SELECT " + std::string(columns) +
         (database.schema_version() >= 3 ? ", shown, level" : ", NULL, NULL") + " FROM words ";
}

void read_kept(const Statement& row, int column, std::optional<std::string>& kept) {
  const std::optional<std::string_view> value = row.view_or_null(column);
  if (!value) {
    kept.reset();
  } else {
    if (!kept) kept.emplace();
    kept->assign(*value);
  }
}

// Fills `word` from a row of kColumns, reusing what it holds: a listing reads thousands of
// words into one.
void read_word(const Statement& row, SavedWord& word) {
  word.simplified = row.view(0);
  Lines traditional(row.view(1));
  Lines pinyin(row.view(2));
  Lines definitions(row.view(3));
  std::size_t count = 0;
  std::string_view line;
  while (pinyin.next(line)) {
    if (count == word.entries.size()) word.entries.emplace_back();
    SavedEntry& entry = word.entries[count++];
    entry.pinyin = line;
    entry.traditional = traditional.next(line) ? line : std::string_view(word.simplified);
    if (definitions.next(line)) {
      entry.definitions = line;
    } else {
      entry.definitions.clear();
    }
  }
  word.entries.resize(count);
  word.schedule = Schedule();
  word.schedule.is_new = row.is_null(5);
  if (!word.schedule.is_new) word.schedule.due = row.integer(5);
  word.saved_at = row.integer(4);
  read_kept(row, kShownAt, word.shown);
  read_kept(row, kShownAt + 1, word.level);
  if (!word.schedule.is_new) {
    word.schedule.memory = {row.real(6), row.real(7)};
    word.schedule.last_review = row.integer(8);
  }
  word.schedule.reviews = static_cast<int>(row.integer(9));
  word.schedule.lapses = static_cast<int>(row.integer(10));
}

SavedWord read_word(const Statement& row) {
  SavedWord word;
  read_word(row, word);
  return word;
}

std::int64_t local_midnight(std::int64_t at, int days_later) {
  const auto seconds = static_cast<std::time_t>(at);
  std::tm local{};
  localtime_r(&seconds, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  local.tm_mday += days_later;
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local));
}

}  // namespace

std::size_t save_words(Database& database, const std::vector<SavedWord>& words) {
  std::size_t added = 0;
  database.transaction([&] {
    Statement insert = database.prepare(
        "INSERT INTO words (simplified, traditional, pinyin, definitions, saved_at, shown, level) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (simplified) DO NOTHING");
    Statement number =
        database.prepare("UPDATE words SET added = rowid WHERE rowid = last_insert_rowid()");
    ToneMarks marks;
    for (const SavedWord& word : words) {
      insert.bind(1, word.simplified)
          .bind(2, column(word.entries, &SavedEntry::traditional))
          .bind(3, column(word.entries, &SavedEntry::pinyin))
          .bind(4, column(word.entries, &SavedEntry::definitions))
          .bind(5, word.saved_at)
          .bind(6, word.shown ? *word.shown : shown_in_listing(word, marks));
      if (word.level) {
        insert.bind(7, *word.level);
      } else {
        insert.bind_null(7);
      }
      insert.run();
      insert.reset();
      if (database.changes() == 0) continue;
      ++added;
      number.run();
      number.reset();
    }
  });
  return added;
}

std::vector<std::string> unsave_words(Database& database, const std::vector<std::string>& words) {
  std::vector<std::string> removed;
  database.transaction([&] {
    Statement remove = database.prepare("DELETE FROM words WHERE simplified = ?1");
    Statement forget = database.prepare("DELETE FROM reviews WHERE simplified = ?1");
    for (const std::string& word : words) {
      remove.bind(1, word);
      remove.run();
      remove.reset();
      if (database.changes() == 0) continue;
      removed.push_back(word);
      forget.bind(1, word);
      forget.run();
      forget.reset();
    }
  });
  return removed;
}

// In the order of saving: by the time of saving, and words saved in the same second in the order
// they were added. The table's own order (rowid) is nearly always the same, but a clock set back,
// or two processes saving at once, can set the two apart. `added` is the rowid, kept where an
// index can hold it; a file of a version before it, read as it is, has only the rowid.
std::string order_of_saving(const Database& database) {
  return database.schema_version() >= 3 ? "ORDER BY saved_at, added" : "ORDER BY saved_at, rowid";
}

void each_saved_word(Database& database, const std::function<void(const SavedWord&)>& visit) {
  Statement select = database.prepare(select_of(database, kColumns) + order_of_saving(database));
  SavedWord word;
  while (select.step()) {
    read_word(select, word);
    visit(word);
  }
}

void each_listed_word(Database& database, const std::function<void(const ListedWord&)>& visit) {
  // A listing reads the whole table: through a read-only mapping of the file, SQLite neither
  // copies each page into its cache nor makes a call to read it. SQLite writes as before.
  database.execute("PRAGMA mmap_size = 268435456");
  // Each column asked for costs SQLite work at every row: the headword and readings as kept,
  // and only for a word without them, a second look for its forms and readings.
  // The row is named by `added`, its rowid, which the index holds as a column: the rowid itself
  // costs more to take from an index entry.
  const std::string columns =
      database.schema_version() >= 3 ? "shown, level, due, added" : "NULL, NULL, due, rowid";
  // From the index words_listing alone, which holds these columns in this order.
  Statement select =
      database.prepare("SELECT " + columns + " FROM words " + order_of_saving(database));
  std::optional<Statement> forms;  // made at the first word that needs it
  ListedWord word;
  while (select.step()) {
    word.shown = select.view_or_null(0);
    word.level = select.view_or_null(1);
    word.is_new = select.is_null(2);
    word.due = word.is_new ? 0 : select.integer(2);
    bool looked_up = false;
    if (!word.shown) {
      if (!forms) {
        forms.emplace(
            database.prepare("SELECT simplified, traditional, pinyin FROM words WHERE rowid = ?1"));
      }
      looked_up = forms->bind(1, select.integer(3)).step();
    }
    word.simplified = looked_up ? forms->view(0) : std::string_view();
    word.traditional = looked_up ? forms->view(1) : std::string_view();
    word.pinyin = looked_up ? forms->view(2) : std::string_view();
    visit(word);
    if (looked_up) forms->reset();
  }
}

std::vector<SavedWord> saved_words(Database& database) {
  std::vector<SavedWord> words;
  each_saved_word(database, [&words](const SavedWord& word) { words.push_back(word); });
  return words;
}

std::optional<SavedWord> saved_word(Database& database, std::string_view simplified) {
  Statement select = database.prepare(select_of(database, kColumns) + "WHERE simplified = ?1");
  select.bind(1, simplified);
  if (!select.step()) return std::nullopt;
  return read_word(select);
}

Day local_day(std::int64_t at) {
  return {local_midnight(at, 0), local_midnight(at, 1)};
}

const std::string& LocalDates::date(std::int64_t at) {
  if (last_date_ != nullptr && last_start_ <= at && at < last_end_) return *last_date_;
  auto after = days_.upper_bound(at);
  if (after != days_.begin()) {
    const auto day = std::prev(after);
    if (at < day->second.end) {
      last_start_ = day->first;
      last_end_ = day->second.end;
      last_date_ = &day->second.date;
      return day->second.date;
    }
  }
  const Day day = local_day(at);
  // A day that local_day cannot bound (a time beyond what mktime reaches) is not kept.
  if (!(day.start <= at && at < day.end)) {
    unbounded_ = local_date(at);
    return unbounded_;
  }
  const auto kept = days_.insert_or_assign(day.start, Known{day.end, local_date(at)}).first;
  last_start_ = day.start;
  last_end_ = day.end;
  last_date_ = &kept->second.date;
  return kept->second.date;
}

std::string local_time_text(std::int64_t at, const char* format) {
  const auto seconds = static_cast<std::time_t>(at);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  return {text, length};
}

std::string local_date(std::int64_t at) {
  return local_time_text(at, "%Y-%m-%d");
}

ReviewQueue::ReviewQueue(Database& database, const Day& today, std::size_t new_per_day,
                         std::int64_t now)
    : database_(database),
      due_before_(today.end),
      started_(now),
      last_due_(std::numeric_limits<std::int64_t>::min()),
      last_row_(std::numeric_limits<std::int64_t>::min()) {
  Statement due = database.prepare("SELECT count(*) FROM words WHERE due < ?1");
  due.bind(1, today.end);
  due.step();
  due_count_ = static_cast<std::size_t>(std::max<std::int64_t>(due.integer(0), 0));

  Statement begun =
      database.prepare("SELECT count(*) FROM reviews WHERE was_new = 1 AND at >= ?1 AND at < ?2");
  begun.bind(1, today.start).bind(2, today.end);
  begun.step();
  const auto begun_today = static_cast<std::size_t>(std::max<std::int64_t>(begun.integer(0), 0));
  if (begun_today >= new_per_day) return;

  // Without statistics SQLite takes `due IS NULL` for a rare value of words_by_due and would
  // read and sort every new card; the index of new cards holds them in order. The file has it:
  // a review opens the database for writing, which brings the schema up to date.
  Statement fresh = database.prepare(
      "SELECT simplified FROM words INDEXED BY words_new WHERE due IS NULL "
      "ORDER BY saved_at, rowid LIMIT ?1");
  fresh.bind(1, static_cast<std::int64_t>(
                    std::min<std::size_t>(new_per_day - begun_today, std::size_t{1} << 40)));
  while (fresh.step()) fresh_.push_back(fresh.text(0));
}

std::optional<std::string> ReviewQueue::next() {
  while (due_taken_ < due_count_) {
    ++due_taken_;
    Statement due = database_.prepare(
        "SELECT simplified, due, rowid FROM words WHERE due < ?1 AND (due, rowid) > (?2, ?3) "
        "AND (last_review IS NULL OR last_review < ?4) ORDER BY due, rowid LIMIT 1");
    due.bind(1, due_before_).bind(2, last_due_).bind(3, last_row_).bind(4, started_);
    if (!due.step()) {
      due_taken_ = due_count_;  // answered or taken away meanwhile
      break;
    }
    last_due_ = due.integer(1);
    last_row_ = due.integer(2);
    return due.text(0);
  }
  if (fresh_taken_ < fresh_.size()) return fresh_[fresh_taken_++];
  return std::nullopt;
}

std::vector<std::string> review_queue(Database& database, const Day& today,
                                      std::size_t new_per_day) {
  ReviewQueue queue(database, today, new_per_day, std::numeric_limits<std::int64_t>::max());
  std::vector<std::string> cards;
  while (std::optional<std::string> card = queue.next()) cards.push_back(std::move(*card));
  return cards;
}

Schedule next_schedule(const Schedule& schedule, Rating rating, std::int64_t now) {
  Schedule next = schedule;
  if (schedule.is_new) {
    next.memory = first_memory(rating);
  } else {
    // Whole days since the last review; a clock set back counts as the same day.
    const std::int64_t elapsed =
        std::max<std::int64_t>(now - schedule.last_review, 0) / kDaySeconds;
    next.memory = next_memory(schedule.memory,
                              static_cast<int>(std::min<std::int64_t>(elapsed, 1 << 30)), rating);
    if (rating == Rating::again) ++next.lapses;
  }
  next.is_new = false;
  next.last_review = now;
  next.due = now + std::int64_t{interval_days(next.memory.stability)} * kDaySeconds;
  ++next.reviews;
  return next;
}

std::optional<Schedule> record_review(Database& database, std::string_view simplified,
                                      Rating rating, std::int64_t now) {
  std::optional<Schedule> result;
  database.transaction([&] {
    // Read inside the transaction: another process may have answered the same card meanwhile.
    const std::optional<SavedWord> word = saved_word(database, simplified);
    if (!word) return;
    const Schedule next = next_schedule(word->schedule, rating, now);
    Statement update = database.prepare(
        "UPDATE words SET due = ?2, stability = ?3, difficulty = ?4, last_review = ?5, "
        "reviews = ?6, lapses = ?7 WHERE simplified = ?1");
    update.bind(1, simplified)
        .bind(2, next.due)
        .bind(3, next.memory.stability)
        .bind(4, next.memory.difficulty)
        .bind(5, next.last_review)
        .bind(6, std::int64_t{next.reviews})
        .bind(7, std::int64_t{next.lapses});
    update.run();
    Statement insert = database.prepare(
        "INSERT INTO reviews (simplified, at, rating, was_new, stability, difficulty, "
        "interval_days) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, simplified)
        .bind(2, now)
        .bind(3, std::int64_t{static_cast<int>(rating)})
        .bind(4, std::int64_t{word->schedule.is_new ? 1 : 0})
        .bind(5, next.memory.stability)
        .bind(6, next.memory.difficulty)
        .bind(7, std::int64_t{interval_days(next.memory.stability)});
    insert.run();
    result = next;
  });
  return result;
}

std::optional<std::int64_t> next_due(Database& database) {
  Statement select = database.prepare("SELECT min(due) FROM words");
  if (!select.step() || select.is_null(0)) return std::nullopt;
  return select.integer(0);
}

}  // namespace ravelin::learning
