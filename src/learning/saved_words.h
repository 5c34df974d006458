#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "learning/database.h"
#include "learning/fsrs.h"

// The words a learner saved, each a card with its review schedule. A word keeps the entries it
// had in the dictionary when it was saved (all those of its headword), so that reviews and the
// export need no dictionary and show what was saved.
namespace ravelin::learning {

struct SavedEntry {
  std::string traditional;
  std::string pinyin;       // numbered: "Zhong1 guo2"
  std::string definitions;  // joined by "/"
};

struct Schedule {
  bool is_new = true;
  Memory memory;                 // when not new
  std::int64_t due = 0;          // seconds since 1970, when not new
  std::int64_t last_review = 0;  // likewise
  int reviews = 0;
  int lapses = 0;
};

struct SavedWord {
  std::string simplified;
  std::vector<SavedEntry> entries;  // at least one
  std::int64_t saved_at = 0;
  Schedule schedule;
  // As the word showed when it was saved, so that a listing of thousands need not work them out
  // again: its headword and readings as a listing shows them ("中国 (中國)  Zhōng guó"; made by
  // save_words when not given) and its HSK level ("3", "7-9", empty for none). Absent from words
  // saved by a Ravelin that did not keep them, and the level also when the lists were missing at
  // saving; they are then worked out as they are shown.
  std::optional<std::string> shown;
  std::optional<std::string> level;
};

// Saves the words in one transaction; a word already saved keeps its schedule. Returns how many
// were new.
std::size_t save_words(Database& database, const std::vector<SavedWord>& words);

// Removes the words (and their past reviews) in one transaction; returns those that were saved.
std::vector<std::string> unsave_words(Database& database, const std::vector<std::string>& words);

// Every saved word, in the order they were saved.
std::vector<SavedWord> saved_words(Database& database);
// The same, one at a time: `visit` is given each word in turn, in one SavedWord that is reused
// for the next (copy what must outlive the call).
void each_saved_word(Database& database, const std::function<void(const SavedWord&)>& visit);

// What a listing of lines shows of a saved word: views into the row being read, valid during
// the visit only.
struct ListedWord {
  std::optional<std::string_view> shown;  // as SavedWord's
  // Where `shown` was not kept: the forms, and each entry's numbered reading, a line each.
  std::string_view simplified;
  std::string_view traditional;
  std::string_view pinyin;
  std::optional<std::string_view> level;
  bool is_new = true;
  std::int64_t due = 0;  // when not new
};
// Every saved word in the order they were saved, as a listing of lines shows them: only the
// columns it shows are read (the forms and readings only where they were not kept), and nothing
// is copied.
void each_listed_word(Database& database, const std::function<void(const ListedWord&)>& visit);

// One saved word, by its simplified headword.
std::optional<SavedWord> saved_word(Database& database, std::string_view simplified);

// A day in local time, as seconds since 1970: [start, end).
struct Day {
  std::int64_t start = 0;
  std::int64_t end = 0;
};
Day local_day(std::int64_t at);
// "2024-08-09", local time.
std::string local_date(std::int64_t at);
// Local dates of many times, each day's worked out once: a listing of thousands of cards meets the
// same few hundred days.
class LocalDates {
 public:
  // local_date(at).
  const std::string& date(std::int64_t at);

 private:
  struct Known {
    std::int64_t end = 0;
    std::string date;
  };
  std::map<std::int64_t, Known> days_;  // by the day's start
  std::string unbounded_;               // the date of a time whose day could not be bounded
  // The day met last, [start, end): cards saved or answered together are due together.
  std::int64_t last_start_ = 0;
  std::int64_t last_end_ = 0;
  const std::string* last_date_ = nullptr;
};
// The time `at` in local time, as strftime writes it in `format`.
std::string local_time_text(std::int64_t at, const char* format);

// The cards to review on `today`: every card due before its end, the longest overdue first, then
// new cards in the order they were saved, as many as `new_per_day` less those begun today. The
// due cards are counted at the start and read one at a time as the review goes, so that the
// first card costs the same however many are due; a card answered since the start (in this
// review or another process) is not met again.
class ReviewQueue {
 public:
  ReviewQueue(Database& database, const Day& today, std::size_t new_per_day, std::int64_t now);
  // The cards at the start.
  std::size_t size() const { return due_count_ + fresh_.size(); }
  // The simplified headword of the next card; nothing after the last.
  std::optional<std::string> next();

 private:
  Database& database_;
  std::int64_t due_before_;
  std::int64_t started_;
  std::size_t due_count_ = 0;
  std::size_t due_taken_ = 0;
  // Where the due cards read so far end, in their order (due time, then row).
  std::int64_t last_due_;
  std::int64_t last_row_;
  std::vector<std::string> fresh_;  // the new cards, all read at the start (a few a day)
  std::size_t fresh_taken_ = 0;
};

// The whole queue of ReviewQueue at once.
std::vector<std::string> review_queue(Database& database, const Day& today,
                                      std::size_t new_per_day);

// The card's schedule after answering it with `rating` at `now`.
Schedule next_schedule(const Schedule& schedule, Rating rating, std::int64_t now);

// Records an answer: the card's new schedule and the review, in one transaction. Returns the new
// schedule; nothing when the word is no longer saved (another process took it away).
std::optional<Schedule> record_review(Database& database, std::string_view simplified,
                                      Rating rating, std::int64_t now);

// The earliest due time of all cards already reviewed, if any.
std::optional<std::int64_t> next_due(Database& database);

}  // namespace ravelin::learning
