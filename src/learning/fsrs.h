#pragma once

#include <array>

// The review scheduler: FSRS-6, the free spaced repetition scheduler, with its published default
// weights. A card's memory is its stability S (the days after which it is recalled with
// probability 0.9) and its difficulty D (1 to 10); each answer moves both, and the next review
// comes when the recall probability is expected to fall to the desired retention.
namespace ravelin::learning {

// The four answers, by the keys that give them.
enum class Rating { again = 1, hard = 2, good = 3, easy = 4 };

// FSRS-6's default weights w0..w20, as published with the algorithm.
inline constexpr std::array<double, 21> kFsrsWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

inline constexpr double kDesiredRetention = 0.9;
inline constexpr int kShortestInterval = 1;       // days
inline constexpr int kLongestInterval = 36500;    // days: a hundred years
inline constexpr double kLeastStability = 0.001;  // days

struct Memory {
  double stability = 0;
  double difficulty = 0;
};

// The probability of recall `elapsed_days` after a review that left stability `stability`.
double retrievability(double elapsed_days, double stability);

// The memory after the first answer to a new card.
Memory first_memory(Rating rating);

// The memory after answering a card reviewed `elapsed_days` whole days ago; 0 days is a review
// on the same day, which has a short-term formula of its own.
Memory next_memory(const Memory& memory, int elapsed_days, Rating rating);

// The whole days until recall is expected to fall to `retention`, from 1 to 36,500.
int interval_days(double stability, double retention = kDesiredRetention);

}  // namespace ravelin::learning
