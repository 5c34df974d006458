#include "learning/fsrs.h"

#include <algorithm>
#include <cmath>

namespace ravelin::learning {
namespace {

const std::array<double, 21>& w = kFsrsWeights;

constexpr double kLeastDifficulty = 1;
constexpr double kMostDifficulty = 10;

double decay() {
  return w[20];
}

// Chosen so that recall is 0.9 when the elapsed time equals the stability, whatever the decay.
double curve_factor() {
  return std::pow(0.9, -1 / decay()) - 1;
}

int grade(Rating rating) {
  return static_cast<int>(rating);
}

double clamp_difficulty(double difficulty) {
  return std::clamp(difficulty, kLeastDifficulty, kMostDifficulty);
}

// D0(G) = w4 - e^(w5 (G - 1)) + 1, before it is clamped.
double raw_initial_difficulty(Rating rating) {
  return w[4] - std::exp(w[5] * (grade(rating) - 1)) + 1;
}

// The step toward 10 shrinks as D nears it (linear damping); then D is pulled a little back to
// the initial difficulty of an Easy answer (mean reversion), which keeps it from sticking at 10.
double next_difficulty(double difficulty, Rating rating) {
  const double change = -w[6] * (grade(rating) - 3);
  const double damped = difficulty + change * (10 - difficulty) / 9;
  const double reverted = w[7] * raw_initial_difficulty(Rating::easy) + (1 - w[7]) * damped;
  return clamp_difficulty(reverted);
}

double stability_after_recall(const Memory& memory, double recall, Rating rating) {
  const double hard_penalty = rating == Rating::hard ? w[15] : 1;
  const double easy_bonus = rating == Rating::easy ? w[16] : 1;
  const double growth = std::exp(w[8]) * (11 - memory.difficulty) *
                        std::pow(memory.stability, -w[9]) * (std::exp(w[10] * (1 - recall)) - 1) *
                        hard_penalty * easy_bonus;
  return memory.stability * (1 + growth);
}

// After a lapse, never more than the short-term formula allows an Again on the same day.
double stability_after_lapse(const Memory& memory, double recall) {
  const double long_term = w[11] * std::pow(memory.difficulty, -w[12]) *
                           (std::pow(memory.stability + 1, w[13]) - 1) *
                           std::exp(w[14] * (1 - recall));
  const double short_term = memory.stability / std::exp(w[17] * w[18]);
  return std::min(long_term, short_term);
}

// A second answer on the same day: S' = S e^(w17 (G - 3 + w18)) S^(-w19); a Good or Easy answer
// never lowers the stability.
double same_day_stability(const Memory& memory, Rating rating) {
  double factor =
      std::exp(w[17] * (grade(rating) - 3 + w[18])) * std::pow(memory.stability, -w[19]);
  if (rating == Rating::good || rating == Rating::easy) factor = std::max(factor, 1.0);
  return memory.stability * factor;
}

}  // namespace

double retrievability(double elapsed_days, double stability) {
  stability = std::max(stability, kLeastStability);
  return std::pow(1 + curve_factor() * std::max(elapsed_days, 0.0) / stability, -decay());
}

Memory first_memory(Rating rating) {
  return {std::max(w[static_cast<std::size_t>(grade(rating) - 1)], kLeastStability),
          clamp_difficulty(raw_initial_difficulty(rating))};
}

Memory next_memory(const Memory& memory, int elapsed_days, Rating rating) {
  Memory next;
  if (elapsed_days <= 0) {
    next.stability = same_day_stability(memory, rating);
  } else {
    const double recall = retrievability(elapsed_days, memory.stability);
    next.stability = rating == Rating::again ? stability_after_lapse(memory, recall)
                                             : stability_after_recall(memory, recall, rating);
  }
  next.stability = std::max(next.stability, kLeastStability);
  next.difficulty = next_difficulty(memory.difficulty, rating);
  return next;
}

int interval_days(double stability, double retention) {
  stability = std::max(stability, kLeastStability);
  const double days = stability / curve_factor() * (std::pow(retention, -1 / decay()) - 1);
  if (!(days < kLongestInterval)) return kLongestInterval;  // NaN included
  return std::clamp(static_cast<int>(std::lround(days)), kShortestInterval, kLongestInterval);
}

}  // namespace ravelin::learning
