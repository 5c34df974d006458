/*
 * Checks the FSRS functions against a table of expected values and against fixed points. In the
 * table test, first_memory and next_memory are chained row by row, so each row's memory starts
 * from the one before it. retrievability and interval_days are then tested on their own, at their
 * edges and at the rounding of a known stability.
 */
#include "learning/fsrs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace ravelin::learning {
namespace {

// The table of tools/make_fsrs_cases.py: each card's answers, with the memory and interval
// after each, computed there from the published formulas.
TEST(Fsrs, FollowsTheReferenceTable) {
  // The folder comes from a macro that expands to a string literal, joined here with the file
  // name.
  std::ifstream table(RAVELIN_LEARNING_FIXTURES "/fsrs_cases.txt");
  ASSERT_TRUE(table) << "no table";
  std::string line;
  std::string current;
  Memory memory;
  int rows = 0;
  // A step of 0 starts a new card with first_memory. Every later row feeds the previous row's
  // memory into next_memory, so the rows of one card must stay together and in order.
  while (std::getline(table, line)) {
    if (line.empty() || line.front() == '#') continue;
    std::istringstream fields(line);
    std::string name, elapsed;
    int step = 0, rating = 0, interval = 0;
    double stability = 0, difficulty = 0;
    // The elapsed field is read as text and passed to std::stoi only for later steps, so the first
    // row of a card need not hold a number there.
    fields >> name >> step >> rating >> elapsed >> stability >> difficulty >> interval;
    ASSERT_TRUE(fields) << line;
    const auto answer = static_cast<Rating>(rating);
    memory = step == 0 ? first_memory(answer) : next_memory(memory, std::stoi(elapsed), answer);
    // Stability may run to large values, so it is held to a relative tolerance, while difficulty
    // gets a fixed one.
    EXPECT_NEAR(memory.stability, stability, stability * 1e-7) << line;
    EXPECT_NEAR(memory.difficulty, difficulty, 1e-7) << line;
    EXPECT_EQ(interval_days(memory.stability), interval) << line;
    ++rows;
  }
  // Without this check, a table whose rows were all skipped as blank or as comments would pass
  // with nothing tested.
  EXPECT_GT(rows, 40);
}

TEST(Fsrs, RetrievabilityIsTheRetentionAtTheStability) {
  EXPECT_DOUBLE_EQ(retrievability(0, 5), 1.0);
  // When the elapsed days equal the stability, recall is 0.9, the retention that interval_days
  // aims at by default.
  EXPECT_NEAR(retrievability(5, 5), 0.9, 1e-12);
  EXPECT_NEAR(retrievability(100, 2.3065), 0.558907, 1e-6);
  EXPECT_LT(retrievability(10, 5), 0.9);
}

TEST(Fsrs, IntervalsStayWithinBounds) {
  EXPECT_EQ(interval_days(0), kShortestInterval);
  EXPECT_EQ(interval_days(0.4), kShortestInterval);
  EXPECT_EQ(interval_days(1e12), kLongestInterval);
  // A stability of 2.3065 rounds to 2 days. At 100 days, the same stability leaves about 0.5589
  // recall.
  EXPECT_EQ(interval_days(2.3065), 2);
  // A lower retention asks for later reviews.
  EXPECT_GT(interval_days(10, 0.8), interval_days(10, 0.9));
}

}  // namespace
}  // namespace ravelin::learning
