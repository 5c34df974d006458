/*
 * Tests invalid_key_penalty, which runs once per unmatched main-menu key. It adds one to
 * stray_keys, reports that number and ends with a timed wait of five 1000 ms sleeps between two
 * clears. From the twentieth key, unless an administrator is logged in, it first warns, sleeps
 * 3000 ms and counts down from rand() % 600 + 1 to 0, with one screen and one 1000 ms sleep per
 * value. Tests seed std::srand and use first_length to predict the same length.
 */
#include "app/penalty.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::expected_timed_wait;
using testing::ScriptedConsole;

class PenaltyTest : public ::testing::Test {
 protected:
  PenaltyTest() { console.follow(state.session); }

  // One unmatched key after `earlier` others.
  ScriptedConsole& press_after(int earlier) {
    // Sets the counter directly so a test can start at any count; the penalty adds one, so 6
    // earlier keys are reported as Code:7.
    state.stray_keys = earlier;
    invalid_key_penalty(console, state);
    console.flush();
    return console;
  }

  // The first length that the generator gives after this seed.
  static int first_length(unsigned seed) {
    // Must use the penalty's own formula; a test reseeds with the same value before pressing, so
    // the penalty draws this length.
    std::srand(seed);
    return std::rand() % 600 + 1;
  }

  MainMenuState state;
  ScriptedConsole console;
};

struct ReportCase {
  int language;
  std::string report;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << "lan " << c.language;
}

class PenaltyReport : public PenaltyTest, public ::testing::WithParamInterface<ReportCase> {};

// Languages 0 and 2 share the English report; only 1 gets the Chinese report and Chinese timed
// wait.
TEST_P(PenaltyReport, ReportsTheRunningNumberAndWaits) {
  state.session.language = Language{GetParam().language};
  press_after(6);
  EXPECT_EQ(state.stray_keys, 7);
  EXPECT_EQ(console.transcript(),
            "\f" + GetParam().report + expected_timed_wait(GetParam().language == 1) + "\f");
  EXPECT_EQ(console.sleeps, std::vector<int>(5, 1000)) << "only the timed wait";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PenaltyReport,
    ::testing::Values(ReportCase{1, "警告!您的编号是错误的!(错误Code:7)\n\n"},
                      ReportCase{0, "Warning! Your number is wrong! (Error Code: 7) \n\n"},
                      ReportCase{2, "Warning! Your number is wrong! (Error Code: 7) \n\n"}));

// 18 earlier keys make this the nineteenth: three screens (empty, report with wait, empty) and no
// countdown.
TEST_F(PenaltyTest, TheNineteenthKeyIsStillOnlyReported) {
  press_after(18);
  EXPECT_EQ(console.screens(),
            (std::vector<std::string>{
                "", "警告!您的编号是错误的!(错误Code:19)\n\n" + expected_timed_wait(true), ""}));
  EXPECT_EQ(console.timed_wait_ticks, 5);
  EXPECT_EQ(console.sleeps, std::vector<int>(5, 1000));
}

// 19 earlier keys make this the twentieth, the first with a countdown.
TEST_F(PenaltyTest, FromTheTwentiethKeyARandomCountdownComesFirst) {
  const int length = first_length(7);
  std::srand(7);
  press_after(19);

  // 3000 after the warning, length + 1 countdown seconds (from length down to 0), then the
  // five-second timed wait.
  std::vector<int> sleeps{3000};
  sleeps.insert(sleeps.end(), static_cast<std::size_t>(length) + 1, 1000);
  sleeps.insert(sleeps.end(), 5, 1000);
  EXPECT_EQ(console.sleeps, sleeps);

  const std::vector<std::string> screens = console.screens();
  // Empty before the first clear, the warning, length + 1 countdowns, the report, empty.
  ASSERT_EQ(screens.size(), static_cast<std::size_t>(length) + 5);
  EXPECT_EQ(screens[1], "警告!您的编号输入超过20次!\n现在使用随机数来对于你惩罚!\n");
  // Screen length - left + 2 shows `left`; with length 3, screens 2 to 5 show 3, 2, 1 and 0.
  for (int left = length; left >= 0; --left) {
    EXPECT_EQ(screens[static_cast<std::size_t>(length - left) + 2],
              "警告!您的编号输入超过20次!\n现在使用随机数来对于你惩罚!\n\n解除惩罚倒计时" +
                  std::to_string(left) + "s\n");
  }
  EXPECT_EQ(screens[screens.size() - 2],
            "警告!您的编号是错误的!(错误Code:20)\n\n" + expected_timed_wait(true));
}

// Two presses draw two lengths in turn. Each press costs 1 + (length + 1) + 5 sleeps, counted here
// as length + 1 + 5 + 1.
TEST_F(PenaltyTest, EachLaterKeyDrawsAFreshLength) {
  std::srand(11);
  const int first = std::rand() % 600 + 1;
  const int second = std::rand() % 600 + 1;
  std::srand(11);
  press_after(19);
  press_after(20);
  EXPECT_EQ(state.stray_keys, 21);
  EXPECT_EQ(console.sleeps.size(), static_cast<std::size_t>(first + 1 + 5 + 1 + second + 1 + 5 + 1))
      << "both countdowns ran, one second per value";
}

// Traditional Chinese gets the English warning and countdown; 40 earlier keys are reported as
// Code:41.
TEST_F(PenaltyTest, EnglishCountdownAlsoForTraditionalChinese) {
  state.session.language = Language::traditional;
  std::srand(3);
  press_after(40);
  const std::vector<std::string> screens = console.screens();
  EXPECT_EQ(screens[1],
            "Warning! Your number has been entered more than 20 times!\n"
            "Now use random numbers to punish you!\n");
  EXPECT_EQ(screens[2],
            "Warning! Your number has been entered more than 20 times!\n"
            "Now use random numbers to punish you!\n\n"
            "Countdown to lifting punishment:" +
                std::to_string(first_length(3)) + "s\n");
  EXPECT_EQ(screens[screens.size() - 2],
            "Warning! Your number is wrong! (Error Code: 41) \n\n" + expected_timed_wait(false));
}

// Finds seeds whose first draw is 1 and 600 and checks the screen count, the first countdown value
// and the final 0 for each.
TEST_F(PenaltyTest, ShortestAndLongestPenalties) {
  for (int wanted : {1, 600}) {
    unsigned seed = 1;
    while (first_length(seed) != wanted) ++seed;
    ScriptedConsole fresh;
    fresh.follow(state.session);
    state.stray_keys = 19;
    std::srand(seed);
    invalid_key_penalty(fresh, state);
    const auto screens = fresh.screens();
    ASSERT_EQ(screens.size(), static_cast<std::size_t>(wanted) + 5);
    EXPECT_NE(screens[2].find("解除惩罚倒计时" + std::to_string(wanted) + "s"), std::string::npos);
    EXPECT_NE(screens[static_cast<std::size_t>(wanted) + 2].find("解除惩罚倒计时0s"),
              std::string::npos);
  }
}

// A logged-in administrator at any count (25 here) gets the report, a reassurance line and the
// timed wait only: five sleeps, no countdown.
TEST_F(PenaltyTest, AdministratorsAreNeverHeldUp) {
  for (int language : {0, 1}) {
    state.session.language = Language{language};
    state.admin.logged_in = true;
    ScriptedConsole fresh;
    fresh.follow(state.session);
    state.stray_keys = 24;
    invalid_key_penalty(fresh, state);
    fresh.flush();
    const std::string report = language == 1
                                   ? "警告!您的编号是错误的!(错误Code:25)\n\n"
                                   : "Warning! Your number is wrong! (Error Code: 25) \n\n";
    EXPECT_EQ(fresh.transcript(), "\f" + report +
                                      "亲爱的管理员,你的行动不会受到限制.请放心测试!\n" +
                                      expected_timed_wait(language == 1) + "\f");
    EXPECT_EQ(fresh.sleeps, std::vector<int>(5, 1000));
  }
}

}  // namespace
}  // namespace ravelin
