#include "accessories/calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

constexpr const char* kPromptChinese = "请输入你的算式（加减乘除）:";
constexpr const char* kPromptEnglish =
    "Please enter your formula (addition, subtraction, multiplication and division):\n";
constexpr const char* kPauseChinese = "请按任意键继续. . .\n";
constexpr const char* kPauseEnglish = "Press any key to continue . . .\n";
constexpr const char* kDivisionByZero = "程序已经检测到一个错误(除以0)，请重新输入";
constexpr const char* kNotANumber = "算式无效：缺少数字或数字有误，请重新输入";
constexpr const char* kOutOfRange =
    "算式无效：每个数字都必须在-2147483648和2147483647之间，请重新输入";
constexpr const char* kTooLong = "算式太长：最多10016个数字，请重新输入";

class CalculatorTest : public ::testing::Test {
 protected:
  Session session;
};

// One calculator run; false if the input ended first.
bool run_calculator(ScriptedConsole& console, const Session& session) {
  console.follow(session);
  const bool returned = run_script([&] { calculator(console, session); });
  console.flush();
  return returned;
}

// The screen of one calculator run in Simplified Chinese that printed `printed`.
std::string chinese_screen(const std::string& printed) {
  return kPromptChinese + printed + "\n" + kPauseChinese;
}

// What a line read finds after the calculator, or "<end>".
std::string unread_line(ScriptedConsole& console) {
  try {
    return console.read_line();
  } catch (const EndOfInput&) {
    return "<end>";
  }
}

struct FormulaCase {
  std::string input;         // typed, line ends included
  std::string printed;       // the line in place of the answer
  std::string unread;        // the next line read afterwards, or "<end>"
  std::string earlier = {};  // a formula worked out first, on a line of its own
};

void PrintTo(const FormulaCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.earlier + c.input);
}

class Formula : public CalculatorTest, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(Formula, PrintsItsResultAndLeavesTheRestOfItsLine) {
  const FormulaCase& c = GetParam();
  const bool earlier = !c.earlier.empty();
  ScriptedConsole console("kk", earlier ? c.earlier + "\n" + c.input : c.input);
  if (earlier) {
    ASSERT_TRUE(run_calculator(console, session));
  }
  ASSERT_TRUE(run_calculator(console, session));
  EXPECT_EQ(console.screens().back(), chinese_screen(c.printed));
  EXPECT_EQ(unread_line(console), c.unread);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Formula,
    ::testing::Values(
        // Strictly from left to right, in whole numbers.
        FormulaCase{"7\n", "answer:7", "<end>"}, FormulaCase{"2+3*4\n", "answer:20", "<end>"},
        FormulaCase{"2*3+4\n", "answer:10", "<end>"}, FormulaCase{"10-2-3\n", "answer:5", "<end>"},
        FormulaCase{"7/2\n", "answer:3", "<end>"}, FormulaCase{"-7/2\n", "answer:-3", "<end>"},
        FormulaCase{"6/-4\n", "answer:-1", "<end>"}, FormulaCase{"0/5\n", "answer:0", "<end>"},
        FormulaCase{"3--2\n", "answer:5", "<end>"}, FormulaCase{"3-+2\n", "answer:1", "<end>"},
        FormulaCase{"+0042*-1\n", "answer:-42", "<end>"},
        // White space after an operator is skipped, line ends too; before a number as well.
        FormulaCase{"1+ 2\n", "answer:3", "<end>"},
        FormulaCase{"  5+\n\n\t3\nnext\n", "answer:8", "next"},
        // The byte after a number that is no operator ends the formula; the rest stays.
        FormulaCase{"1 +2\n", "answer:1", "+2"}, FormulaCase{"1+2=\n", "answer:3", ""},
        FormulaCase{"4*2\r\n", "answer:8", ""},
        // The input may end right after the last number.
        FormulaCase{"6*7", "answer:42", "<end>"},
        // A division by zero skips only itself, and no answer is shown.
        FormulaCase{"1/0+5\n", kDivisionByZero, "<end>"},
        FormulaCase{"8/0/2\n", kDivisionByZero, "<end>"},
        // Wrapping 32-bit arithmetic; the one quotient without a 32-bit value wraps too.
        FormulaCase{"2147483647+1\n", "answer:-2147483648", "<end>"},
        FormulaCase{"-2147483648-1\n", "answer:2147483647", "<end>"},
        FormulaCase{"65536*65536\n", "answer:0", "<end>"},
        FormulaCase{"-2147483648/-1\n", "answer:-2147483648", "<end>"},
        FormulaCase{"-2147483648/-1/2\n", "answer:-1073741824", "<end>"},
        FormulaCase{"-2147483648*-1\n", "answer:-2147483648", "<end>"},
        // No number where one must be: no answer, and the rest of that line is dropped, so
        // the next formula is read afresh.
        FormulaCase{"abc\n2+3\n", kNotANumber, "2+3"},
        FormulaCase{"abc\n2+3\n", kNotANumber, "2+3", "1+2+3+4"},
        FormulaCase{"2+x\n9\n", kNotANumber, "9"}, FormulaCase{"=\n", kNotANumber, "<end>"},
        FormulaCase{"5+\n3*x+1\nnext\n", kNotANumber, "next"},
        // A sign with no digit right after it.
        FormulaCase{"5+-\n7\n", kNotANumber, "7"}, FormulaCase{"- 5\n7\n", kNotANumber, "7"},
        FormulaCase{"4*+\n7\n", kNotANumber, "7"},
        // A number outside the 32-bit range is refused, however it is written.
        FormulaCase{"2147483648\n1\n", kOutOfRange, "1"},
        FormulaCase{"1+-2147483649*2\n1\n", kOutOfRange, "1"},
        FormulaCase{"99999999999999999999999999+1\n1\n", kOutOfRange, "1"}));

TEST_F(CalculatorTest, EndOfInputEndsTheProgramInsteadOfWaiting) {
  for (const char* input : {"", "  \n", "2+", "2+\n\n", "5*-"}) {
    ScriptedConsole console("k", input);
    EXPECT_FALSE(run_calculator(console, session)) << input;
    EXPECT_EQ(console.transcript(), std::string("\f") + kPromptChinese) << input;
  }
}

// "1+1+...+1" with `numbers` ones, a line end after every `per_line` operators.
std::string ones(int numbers, int per_line) {
  std::string formula = "1";
  for (int i = 1; i < numbers; ++i) formula += i % per_line == 0 ? "+\n1" : "+1";
  return formula + "\n";
}

struct LanguageCase {
  int language;
  std::string input;
  std::string screen;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << "lan " << c.language << " " << ::testing::PrintToString(c.input);
}

class CalculatorLanguage : public CalculatorTest,
                           public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(CalculatorLanguage, ShowsTheWholeScreen) {
  session.language = Language{GetParam().language};
  ScriptedConsole console("k", GetParam().input);
  ASSERT_TRUE(run_calculator(console, session));
  EXPECT_EQ(console.transcript(), "\f" + GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CalculatorLanguage,
    ::testing::Values(
        LanguageCase{1, "2+3*4\n", chinese_screen("answer:20")},
        LanguageCase{0, "2+3*4\n", std::string(kPromptEnglish) + "answer:20\n" + kPauseEnglish},
        LanguageCase{2, "2+3*4\n", std::string(kPromptEnglish) + "answer:20\n" + kPauseEnglish},
        LanguageCase{
            0, "1/0\n",
            std::string(kPromptEnglish) + "Try again!(Divisor cannot be zero)\n" + kPauseEnglish},
        // Traditional Chinese: English prompt, Chinese division message.
        LanguageCase{2, "1/0\n",
                     std::string(kPromptEnglish) + kDivisionByZero + "\n" + kPauseEnglish},
        LanguageCase{2, "abc\n",
                     std::string(kPromptEnglish) +
                         "Invalid formula: a number is missing or malformed, please re-enter\n" +
                         kPauseEnglish},
        LanguageCase{0, "3000000000\n",
                     std::string(kPromptEnglish) +
                         "Invalid formula: every number must lie between -2147483648 and "
                         "2147483647, please re-enter\n" +
                         kPauseEnglish},
        LanguageCase{0, ones(10017, 10017),
                     std::string(kPromptEnglish) +
                         "The formula is too long: at most 10016 numbers, please re-enter\n" +
                         kPauseEnglish}));

TEST_F(CalculatorTest, FormulasUpToTheTablesAndBeyond) {
  struct Case {
    int numbers;
    std::string printed;
  };
  for (const Case& c :
       {Case{10016, "answer:10016"}, Case{10017, kTooLong}, Case{20000, kTooLong}}) {
    // The long formula runs over many lines; all of it is taken, and the next formula is
    // read as usual.
    ScriptedConsole console("kk", ones(c.numbers, 97) + "2+3\n");
    ASSERT_TRUE(run_calculator(console, session)) << c.numbers;
    EXPECT_EQ(console.screens().back(), chinese_screen(c.printed)) << c.numbers;
    ASSERT_TRUE(run_calculator(console, session)) << c.numbers;
    EXPECT_EQ(console.screens().back(), chinese_screen("answer:5")) << c.numbers;
  }
}

// The reference: a formula as tokens, worked out in 64 bits and cut to 32 at every step.
struct Token {
  std::int64_t number;
  char operation;  // the operator after the number, or 0 for the last one
};

std::int64_t wrap32(std::int64_t value) {
  const std::int64_t modulus = std::int64_t{1} << 32;
  value = ((value % modulus) + modulus) % modulus;
  return value >= (std::int64_t{1} << 31) ? value - modulus : value;
}

std::string reference_result(const std::vector<Token>& tokens) {
  std::int64_t value = tokens[0].number;
  bool division_by_zero = false;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const std::int64_t operand = tokens[i].number;
    switch (tokens[i - 1].operation) {
      case '+':
        value = wrap32(value + operand);
        break;
      case '-':
        value = wrap32(value - operand);
        break;
      case '*':
        value = wrap32(value * operand);
        break;
      default:
        if (operand == 0) {
          division_by_zero = true;
        } else {
          value = wrap32(value / operand);
        }
    }
  }
  return division_by_zero ? kDivisionByZero : "answer:" + std::to_string(value);
}

// Writes the formula as a user might type it, and says what it should print. Now and then a
// number is replaced by something that is none, and the rest of that line is noise.
class FormulaWriter {
 public:
  explicit FormulaWriter(unsigned seed) : random_(seed) {}

  std::string write(std::string& expected) {
    const int count = pick(1, 8);
    std::vector<Token> tokens;
    std::string text = pick_of({"", "", " ", "\n", "\t \n "});
    const int broken = pick(0, 9) == 0 ? pick(0, count - 1) : -1;
    for (int i = 0; i < count; ++i) {
      if (i == broken) {
        const int kind = pick(0, 1);
        text += kind == 0 ? pick_of({"x", "-", "+", "- 4", "+-1", "=", "--", "*3"})
                          : pick_of({"2147483648", "-2147483649", "4294967296", "+99999999999",
                                     "-000000000009999999999"});
        text += pick_of({"", "+1", " 7", "*x", "abc", "/0"}) + "\n";
        expected = kind == 0 ? kNotANumber : kOutOfRange;
        return text;
      }
      const std::int64_t number = draw_number();
      text += spell(number);
      const char operation = i + 1 < count ? "+-*/"[pick(0, 3)] : '\0';
      tokens.push_back({number, operation});
      if (operation != '\0') {
        text += operation;
        text += pick_of({"", "", "", " ", "\t", "\n", " \n  "});
      }
    }
    text += pick_of({"\n", "\n", "\n", "=\n", " \n", "\r\n"});
    expected = reference_result(tokens);
    return text;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::string pick_of(std::initializer_list<const char*> choices) {
    return *(choices.begin() + pick(0, static_cast<int>(choices.size()) - 1));
  }

  std::int64_t draw_number() {
    switch (pick(0, 3)) {
      case 0:
        return pick(-20, 20);
      case 1:
        return std::vector<std::int64_t>{0, 1, -1, 2147483647, -2147483648LL}[pick(0, 4)];
      default:
        return std::uniform_int_distribution<std::int64_t>(-2147483648LL, 2147483647)(random_);
    }
  }

  // Sometimes with a '+' or with leading zeros.
  std::string spell(std::int64_t number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (pick(0, 5) == 0) digits = std::string(pick(1, 3), '0') + digits;
    if (number < 0) return "-" + digits;
    return (pick(0, 5) == 0 ? "+" : "") + digits;
  }

  std::mt19937 random_;
};

TEST_F(CalculatorTest, AgreesWithAReferenceOnRandomFormulas) {
  constexpr int kFormulas = 600;
  for (unsigned seed : {1U, 2U, 3U}) {
    FormulaWriter writer(seed);
    std::string input;
    std::vector<std::string> formulas;
    std::vector<std::string> expected;
    for (int i = 0; i < kFormulas; ++i) {
      expected.emplace_back();
      formulas.push_back(writer.write(expected.back()));
      input += formulas.back();
    }
    ScriptedConsole console(std::string(kFormulas, 'k'), input);
    for (int i = 0; i < kFormulas; ++i) {
      ASSERT_TRUE(run_calculator(console, session)) << formulas[i];
    }
    const std::vector<std::string> screens = console.screens();
    ASSERT_EQ(screens.size(), static_cast<std::size_t>(kFormulas) + 1);
    for (int i = 0; i < kFormulas; ++i) {
      EXPECT_EQ(screens[static_cast<std::size_t>(i) + 1], chinese_screen(expected[i]))
          << "seed " << seed << ", formula " << ::testing::PrintToString(formulas[i]);
    }
    EXPECT_THROW(console.read_word(), EndOfInput) << "nothing but white space left";
  }
}

}  // namespace
}  // namespace ravelin
