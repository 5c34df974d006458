/*
 * Runs an interactive review on the console. Session builds a ReviewQueue for the local day of the
 * clock's time and walks it card by card. For each card it reads keys, and each rating goes to
 * record_review as soon as it is given. summary_ counts the cards reviewed and the Again answers,
 * and the next due time is read after the loop for the closing line. options_ and database_ are
 * held by reference, so they must outlive the Session.
 */
#include "learning/review_session.h"

#include <string>
#include <vector>

#include "learning/saved_words.h"
#include "platform/terminal_text.h"

namespace ravelin::learning {
namespace {

constexpr int kControlD = 0x04;

constexpr std::string_view kRatingPrompt = "1 Again  2 Hard  3 Good  4 Easy  (q stops) ";

bool stops(int key) {
  return key == 'q' || key == 'Q' || key == kControlD;
}

std::optional<Rating> rating_of(int key) {
  if (key < '1' || key > '4') return std::nullopt;
  // Ratings are numbered 1 to 4, so the key '3' minus '0' gives 3, which is Rating::good.
  return static_cast<Rating>(key - '0');
}

std::string_view rating_name(Rating rating) {
  switch (rating) {
    case Rating::again:
      return "Again";
    case Rating::hard:
      return "Hard";
    case Rating::good:
      return "Good";
    case Rating::easy:
      return "Easy";
  }
  // Reached only by a value outside the four enumerators.
  return "";
}

std::string days(int count) {
  return std::to_string(count) + (count == 1 ? " day" : " days");
}

class Session {
 public:
  Session(Console& console, Database& database, const ReviewOptions& options)
      : console_(console), database_(database), options_(options) {}

  ReviewSummary run() {
    const std::int64_t now = options_.clock();
    ReviewQueue queue(database_, local_day(now), options_.new_per_day, now);
    // With an empty queue, next_due is still read so that the message can name the next date.
    if (queue.size() == 0) {
      summary_.next_due = next_due(database_);
      write_nothing_due();
      console_.flush();
      return summary_;
    }
    console_.write_line("Review: " + std::to_string(queue.size()) +
                            (queue.size() == 1 ? " card" : " cards") +
                            ". Any key shows the answer; q stops.",
                        2);
    try {
      std::size_t number = 0;
      while (const std::optional<std::string> card = queue.next()) {
        if (!review(*card, ++number, queue.size())) break;
      }
    } catch (const EndOfInput&) {
      // Ctrl-D or a pipe run dry: the answers given are kept; the summary still follows.
      console_.write("\n");
    }
    // Read after the loop, so it reflects every answer given in this session.
    summary_.next_due = next_due(database_);
    write_summary();
    return summary_;
  }

 private:
  // One card: false when the learner stops.
  bool review(const std::string& simplified, std::size_t number, std::size_t count) {
    const std::optional<SavedWord> word = saved_word(database_, simplified);
    // Returning true moves on to the next card instead of stopping the session.
    if (!word) return true;  // unsaved by another process meanwhile
    console_.write_line("[" + std::to_string(number) + "/" + std::to_string(count) + "]  " +
                        shown(word->simplified));
    // This first key only reveals the answer: any key other than q, Q or Ctrl-D continues.
    if (stops(console_.read_key())) return false;
    write_answer(*word);
    console_.write(kRatingPrompt);
    // Keys that neither stop the session nor give a rating from 1 to 4 are ignored, and the loop
    // waits for another key.
    for (;;) {
      const int key = console_.read_key();
      if (stops(key)) {
        console_.write("\n");
        return false;
      }
      if (const std::optional<Rating> rating = rating_of(key)) {
        rate(*word, *rating);
        return true;
      }
    }
  }

  void write_answer(const SavedWord& word) {
    std::string first = shown(headword(word)) + "  " + shown(marked_readings(word));
    if (const std::string level = level_of(word, options_.level_name); !level.empty()) {
      first += "  HSK " + level;
    }
    console_.write_line(first);
    for (const std::string& line : meaning_lines(word)) console_.write_line("  " + shown(line));
  }

  void rate(const SavedWord& word, Rating rating) {
    const std::int64_t now = options_.clock();
    const std::optional<Schedule> next = record_review(database_, word.simplified, rating, now);
    std::string line(rating_name(rating));
    if (next) {
      // Integer division truncates, so a card due 1.5 days from now shows "next in 1 day".
      const auto interval = static_cast<int>((next->due - now) / (std::int64_t{24} * 60 * 60));
      line += ": next in " + days(interval) + ", " + local_date(next->due);
      ++summary_.reviewed;
      if (rating == Rating::again) ++summary_.again;
    } else {
      line += ": the word is no longer saved";
    }
    console_.write_line(line, 2);
  }

  void write_nothing_due() {
    // With no due date on any card, the count of saved words decides which message is shown: an
    // empty collection, or one whose only cards are new ones beyond today's limit.
    if (!summary_.next_due) {
      const bool any = !saved_words_empty();
      console_.write_line(any ? "Nothing to review: today's new cards are done."
                              : "Nothing to review: no saved words (ravelin --save WORD).");
      return;
    }
    console_.write_line("Nothing to review today; next due " + local_date(*summary_.next_due) +
                        ".");
  }

  bool saved_words_empty() {
    Statement count = database_.prepare("SELECT count(*) FROM words");
    // A missing row is treated the same as a count of zero.
    return !count.step() || count.integer(0) == 0;
  }

  void write_summary() {
    std::string line = "Reviewed " + std::to_string(summary_.reviewed) + ", again " +
                       std::to_string(summary_.again);
    if (summary_.next_due) line += ", next due " + local_date(*summary_.next_due);
    console_.write_line(line + ".");
    console_.flush();
  }

  // Text from the dictionary shows its control characters on a terminal instead of obeying them.
  std::string shown(std::string_view text) const {
    // Control characters are rewritten only when writing to a terminal; output to a pipe or file
    // passes through unchanged.
    return console_.writes_to_terminal() ? printable_on_terminal(text) : std::string(text);
  }

  Console& console_;
  Database& database_;
  const ReviewOptions& options_;
  ReviewSummary summary_;
};

}  // namespace

ReviewSummary review_session(Console& console, Database& database, const ReviewOptions& options) {
  // A fresh Session per call, so the summary counts start at zero each time.
  return Session(console, database, options).run();
}

}  // namespace ravelin::learning
