#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "learning/card_text.h"
#include "learning/database.h"
#include "platform/console.h"

// `ravelin --review`: the cards due today and some new ones, one at a time on the console. The
// word is shown alone; any key shows its readings, meaning and level; then 1 Again, 2 Hard,
// 3 Good or 4 Easy rates it, and the answer is committed before the next card shows. q, Ctrl-D
// or the end of the input stops the session (at either step); every answer given is kept.
namespace ravelin::learning {

inline constexpr std::size_t kNewCardsPerDay = 20;

struct ReviewOptions {
  std::size_t new_per_day = kNewCardsPerDay;
  // The time of each answer, seconds since 1970.
  std::function<std::int64_t()> clock;
  LevelName level_name;
};

struct ReviewSummary {
  std::size_t reviewed = 0;
  std::size_t again = 0;
  std::optional<std::int64_t> next_due;  // of all cards, after the session
};

// Runs the session and writes its summary. A failure of the database is thrown (DatabaseError)
// after the answers before it were kept.
ReviewSummary review_session(Console& console, Database& database, const ReviewOptions& options);

}  // namespace ravelin::learning
