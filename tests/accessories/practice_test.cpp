/*
 * Tests the arithmetic practice and its helpers against a script. draw_questions replays the C
 * random generator to predict each question and its answer, then reseeds it so the practice under
 * test draws the same ones. The small helpers turn a drawn question into a right, wrong or
 * zero-padded answer word. The tests check the count line, how answers are read word by word, the
 * final report and the rate format through the screens and transcript of the ScriptedConsole, and
 * they also call format_rate and string_to_int directly.
 */
#include "accessories/practice.h"

#include "accessories/practice_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

constexpr const char* kPromptChinese = "请输入题目数量：";
constexpr const char* kPromptEnglish = "Please enter the number of questions：";
constexpr const char* kPauseChinese = "请按任意键继续. . .\n";
constexpr const char* kPauseEnglish = "Press any key to continue . . .\n";

// A question as the practice should draw it from the generator: kind, then a, then b.
struct Drawn {
  std::string text;
  int answer;
};

// Draws three numbers per question in this order: kind from 1 to 3 (sum, difference, product),
// then a and b from 1 to 100. Reseeding at the end makes the next calls of rand, those made by the
// practice, return the same sequence. Nothing may draw from rand between this call and the run.
std::vector<Drawn> draw_questions(unsigned seed, int count) {
  std::srand(seed);
  std::vector<Drawn> questions;
  for (int i = 0; i < count; ++i) {
    const int kind = std::rand() % 3 + 1;
    const int a = std::rand() % 100 + 1;
    const int b = std::rand() % 100 + 1;
    // A difference puts the larger number first.
    const int left = kind == 2 ? std::max(a, b) : a;
    // For example, a=30 and b=70 with kind 2 give "70-30=" with the answer 40, so a difference is
    // never negative.
    const int right = kind == 2 ? std::min(a, b) : b;
    std::string text = std::to_string(left);
    text += kind == 1 ? "+" : kind == 2 ? "-" : "×";
    text += std::to_string(right);
    text += "=";
    questions.push_back({text, kind == 1 ? a + b : kind == 2 ? left - right : a * b});
  }
  std::srand(seed);
  return questions;
}

// An answer that is right, or wrong, as a well-formed word.
std::string right(const Drawn& question) {
  return std::to_string(question.answer);
}
// Every answer is at least 0, and only a difference can be 0. So answer - 1 is wrong for a
// positive answer, and 1 is wrong for 0.
std::string wrong(const Drawn& question) {
  return std::to_string(question.answer > 0 ? question.answer - 1 : 1);
}
// A right answer with leading zeros up to four digits, as in 0042.
std::string padded(const Drawn& question) {
  std::string text = right(question);
  // Pads to four characters: "42" becomes "0042". The five-digit 10000 gets no zeros, since min
  // caps the size at 4.
  text.insert(0, 4 - std::min<std::size_t>(4, text.size()), '0');
  return text;
}

std::string chinese_report(const std::string& rate, int correct, int incorrect) {
  return "你的答题正确率为" + rate + "%(正确题目数:" + std::to_string(correct) +
         "，错误题目数:" + std::to_string(incorrect) + ")\n\n" + kPauseChinese;
}

class PracticeTest : public ::testing::Test {
 protected:
  Session session;
};

TEST_F(PracticeTest, FourQuestionsThreeRight) {
  const std::vector<Drawn> questions = draw_questions(17, 4);
  ScriptedConsole console("k", "4\n" + right(questions[0]) + "\n" + wrong(questions[1]) + "\n" +
                                   right(questions[2]) + "\n" + right(questions[3]) + "\n");
  ASSERT_TRUE(run_script([&] { arithmetic_practice(console, session); }));
  // The transcript is a clear before the prompt, a clear after the count, each question framed by
  // clears, then the report, its pause and a last clear. 75 is 3 right out of 4.
  std::string expected = std::string("\f") + kPromptChinese + "\f";
  for (const Drawn& question : questions) expected += "\f" + question.text + "\f";
  expected += "你的答题正确率为75%(正确题目数:3，错误题目数:1)\n\n";
  expected += std::string(kPauseChinese) + "\f";
  EXPECT_EQ(console.transcript(), expected);
}

TEST_F(PracticeTest, EnglishForEnglishAndTraditionalChinese) {
  // Display languages 0 and 2 both give the English prompt, report and pause. draw_questions runs
  // again in each pass, so the practice starts from seed 5 each time.
  for (int language : {0, 2}) {
    session.language = Language{language};
    const std::vector<Drawn> questions = draw_questions(5, 3);
    // Leading zeros are fine; 007 asks seven questions, here three.
    ScriptedConsole console("k", "003\n" + wrong(questions[0]) + "\n" + padded(questions[1]) +
                                     "\n" + right(questions[2]) + "\n");
    console.follow(session);
    ASSERT_TRUE(run_script([&] { arithmetic_practice(console, session); }));
    std::string expected = std::string("\f") + kPromptEnglish + "\f";
    for (const Drawn& question : questions) expected += "\f" + question.text + "\f";
    expected +=
        "Your correct answer rate is66.6667%(Number of correct questions:2，Number of "
        "incorrect questions:1)\n\n";
    expected += std::string(kPauseEnglish) + "\f";
    EXPECT_EQ(console.transcript(), expected) << "lan " << language;
  }
}

TEST_F(PracticeTest, MalformedAnswersShowTheSameQuestionAgain) {
  const std::vector<Drawn> questions = draw_questions(23, 2);
  // Each of the five words on this line is refused: a sign, a letter, six digits, five digits, a
  // sign. Each shows the first question again with no new draw, and then the padded answer on the
  // next line is taken.
  ScriptedConsole console("k", "2\n-5 12a 010000 99999 +1\n" + padded(questions[0]) + "\n" +
                                   right(questions[1]) + "\n");
  ASSERT_TRUE(run_script([&] { arithmetic_practice(console, session); }));
  const std::vector<std::string> screens = console.screens();
  // "", prompt, "", the first question six times, "", the second, the report, "".
  const std::vector<std::string> expected_start{"", kPromptChinese, ""};
  ASSERT_EQ(screens.size(), 13U);
  EXPECT_EQ(std::vector<std::string>(screens.begin(), screens.begin() + 3), expected_start);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(screens[3 + i], questions[0].text) << "shown again without a message or new draw";
  }
  EXPECT_EQ(screens[9], "");
  EXPECT_EQ(screens[10], questions[1].text) << "the next draws make the second question";
  EXPECT_EQ(screens[11], chinese_report("100", 2, 0));
}

TEST_F(PracticeTest, TenThousandIsTheOneFiveDigitAnswer) {
  // A seed whose first question is 100×100.
  unsigned seed = 1;
  while (draw_questions(seed, 1)[0].text != "100×100=") ++seed;
  draw_questions(seed, 1);
  // 10000 has five digits yet is taken as the right answer, unlike 99999 above. screens[4] is the
  // report, after "", the prompt, "" and the question.
  ScriptedConsole console("k", "1\n10000\n");
  ASSERT_TRUE(run_script([&] { arithmetic_practice(console, session); }));
  EXPECT_EQ(console.screens()[4], chinese_report("100", 1, 0));
}

TEST_F(PracticeTest, TwoAnswersOnOneLineAnswerTwoQuestions) {
  const std::vector<Drawn> questions = draw_questions(8, 2);
  ScriptedConsole console("k", "2\n" + right(questions[0]) + " " + right(questions[1]) + "\n");
  ASSERT_TRUE(run_script([&] { arithmetic_practice(console, session); }));
  // Answers are read as words, so screens[6] is the report after "", the prompt, "", the first
  // question, "" and the second question.
  EXPECT_EQ(console.screens()[6], chinese_report("100", 2, 0));
  // Started again, the count read first takes the empty rest of the last answer's line and asks
  // again at once; then the input ends.
  EXPECT_FALSE(run_script([&] { arithmetic_practice(console, session); }));
  const std::vector<std::string> screens = console.screens();
  EXPECT_EQ(std::vector<std::string>(screens.end() - 2, screens.end()),
            (std::vector<std::string>{kPromptChinese, kPromptChinese}));
}

enum class CountOutcome { refused, asks, asks_nothing };

struct CountCase {
  std::string line;
  CountOutcome outcome;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.line);
}

class CountLine : public PracticeTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountLine, IsCheckedBeforeAnyQuestion) {
  // Drawn to learn the first question. Through the reseed, it is also the first question the
  // practice shows.
  const std::vector<Drawn> first = draw_questions(3, 1);
  ScriptedConsole console("k", GetParam().line + "\n");
  const bool returned = run_script([&] { arithmetic_practice(console, session); });
  const std::string prompt = std::string("\f") + kPromptChinese;
  // A refused count prints the message and a pause, then asks again, and the input ends there. An
  // accepted positive count clears twice and shows the first question before the input ends.
  switch (GetParam().outcome) {
    case CountOutcome::refused:
      EXPECT_FALSE(returned);
      EXPECT_EQ(console.transcript(), prompt + "你在和我开玩笑吗？\n\n" + kPauseChinese + prompt);
      break;
    case CountOutcome::asks:
      EXPECT_FALSE(returned) << "the input ends at the first question";
      EXPECT_EQ(console.transcript(), prompt + "\f\f" + first[0].text);
      break;
    case CountOutcome::asks_nothing:
      // No question, so nothing was answered right: the rate is 0 rather than "nan".
      EXPECT_TRUE(returned);
      EXPECT_EQ(console.transcript(), prompt + "\f" + chinese_report("0", 0, 0) + "\f");
      break;
  }
}

// Only plain ASCII digits, at most nine of them, are accepted. "0" alone is refused, yet "00" and
// "000000000" are taken as zero questions.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountLine,
    ::testing::Values(
        CountCase{"0", CountOutcome::refused}, CountCase{"-3", CountOutcome::refused},
        CountCase{"+3", CountOutcome::refused}, CountCase{"3 ", CountOutcome::refused},
        CountCase{" 3", CountOutcome::refused}, CountCase{"3a", CountOutcome::refused},
        CountCase{"1234567890", CountOutcome::refused}, CountCase{"３", CountOutcome::refused},
        CountCase{"1", CountOutcome::asks}, CountCase{"007", CountOutcome::asks},
        CountCase{"999999999", CountOutcome::asks}, CountCase{"00", CountOutcome::asks_nothing},
        CountCase{"000000000", CountOutcome::asks_nothing}));

TEST_F(PracticeTest, EmptyLinesAskAgainUntilTheInputEnds) {
  // No keys are scripted, so no line here may lead to a pause. Each of the three lines just shows
  // the prompt again, and the fourth prompt meets the end of the input.
  ScriptedConsole console("", "\n\r\n\n");
  EXPECT_FALSE(run_script([&] { arithmetic_practice(console, session); }));
  EXPECT_EQ(console.screens(), (std::vector<std::string>{"", kPromptChinese, kPromptChinese,
                                                         kPromptChinese, kPromptChinese}));
}

struct RateCase {
  int correct;
  int questions;
  std::string printed;
};

void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.correct << " of " << c.questions;
}

class Rate : public ::testing::TestWithParam<RateCase> {};

// Uses six significant digits as %g does. 2 of 3 gives 66.6667, 999999998 of 999999999 rounds to
// 100, 1 of 10000000 gives 1e-05, and 0 of 0 prints 0.
TEST_P(Rate, PrintsAsPercentG) {
  EXPECT_EQ(format_rate(GetParam().correct, GetParam().questions), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rate,
    ::testing::Values(RateCase{3, 4, "75"}, RateCase{5, 5, "100"}, RateCase{0, 5, "0"},
                      RateCase{2, 3, "66.6667"}, RateCase{1, 6, "16.6667"},
                      RateCase{1, 1000000, "0.0001"}, RateCase{1, 10000000, "1e-05"},
                      RateCase{999999998, 999999999, "100"}, RateCase{0, 0, "0"}));

// Each byte adds byte - '0' to ten times the total, with no check at all. So "12a" gives 12*10 +
// 49, "-5" gives -3*10 + 5 = -25, and a byte above 127 counts as a negative char.
TEST(StringToInt, ChecksNothing) {
  EXPECT_EQ(string_to_int("0042"), 42);
  EXPECT_EQ(string_to_int("999999999"), 999999999);
  EXPECT_EQ(string_to_int(""), 0);
  EXPECT_EQ(string_to_int("12a"), 12 * 10 + ('a' - '0'));
  EXPECT_EQ(string_to_int("-5"), ('-' - '0') * 10 + 5);
  EXPECT_EQ(string_to_int("\xb0"), -80 - '0') << "bytes count as signed";
}

}  // namespace
}  // namespace ravelin
