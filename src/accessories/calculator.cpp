#include "accessories/calculator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ravelin {
namespace {

// The most numbers a formula may hold.
inline constexpr std::size_t kOperandCapacity = 10016;

// One operator of a formula and the number after it.
struct FormulaStep {
  char operation = '\0';
  std::int32_t operand = 0;
};

// A formula as read: its first number, then each operator with the number after it.
struct Formula {
  std::int32_t first = 0;
  std::vector<FormulaStep> steps;
};

// The value of a formula, worked out strictly from left to right.
struct Evaluation {
  std::int32_t value = 0;
  bool division_by_zero = false;
};

// Evaluates a formula: wrapping 32-bit arithmetic (so -2147483648 / -1 gives -2147483648),
// quotients truncated toward zero, a division by zero skipped and flagged, and a step whose
// operation is none of + - * / skipped.
Evaluation evaluate_formula(const Formula& formula);

static_assert(kOperandCapacity == 10016, "the too-long message names the capacity");

constexpr bool is_operator(int byte) {
  return byte == '-' || byte == '+' || byte == '*' || byte == '/';
}

enum class FormulaRead { complete, not_a_number, out_of_range, too_long };

// Reads numbers, each with the byte after it, for as long as that byte is an operator. A formula
// with more numbers than kOperandCapacity is still read to its end, so that none of it is taken
// for the next formula, but only the numbers that fit are kept.
FormulaRead read_formula(Console& console, Formula& formula) {
  std::size_t numbers = 0;
  char operation = '\0';
  for (;;) {
    const NumberAndChar read = console.read_number_and_char();
    if (read.outcome == NumberAndChar::Outcome::not_a_number) return FormulaRead::not_a_number;
    if (read.outcome == NumberAndChar::Outcome::out_of_range) return FormulaRead::out_of_range;
    if (numbers == 0) {
      formula.first = read.number;
    } else if (numbers < kOperandCapacity) {
      formula.steps.push_back({operation, read.number});
    }
    ++numbers;
    operation = read.next < 0 ? '\0' : static_cast<char>(read.next);
    // The input may end right after a number; that ends the formula as a line end would.
    if (!is_operator(read.next)) break;
  }
  if (numbers > kOperandCapacity) return FormulaRead::too_long;
  return FormulaRead::complete;
}

std::int32_t wrapped(std::uint32_t value) {
  return static_cast<std::int32_t>(value);
}

// No answer from a formula that was not read whole, and the rest of its line goes, so that the
// next formula starts afresh instead of failing on the same text.
void write_invalid(Console& console, const Session& session, const Text& message) {
  console.write_line(in_language(message, session));
  console.read_line();
}

Evaluation evaluate_formula(const Formula& formula) {
  Evaluation result{formula.first};
  for (const FormulaStep& step : formula.steps) {
    const std::int32_t operand = step.operand;
    const auto left = static_cast<std::uint32_t>(result.value);
    const auto right = static_cast<std::uint32_t>(operand);
    switch (step.operation) {
      case '-':
        result.value = wrapped(left - right);
        break;
      case '+':
        result.value = wrapped(left + right);
        break;
      case '*':
        result.value = wrapped(left * right);
        break;
      case '/':
        if (operand == 0) {
          result.division_by_zero = true;
        } else if (operand == -1) {
          // Negation, wrapped: the quotient of -2147483648 by -1 has no 32-bit value.
          result.value = wrapped(0U - left);
        } else {
          result.value /= operand;
        }
        break;
      default:
        break;
    }
  }
  return result;
}

}  // namespace

void calculator(Console& console, const Session& session) {
  using namespace calculator_text;
  console.clear_screen();
  console.write(in_language(kPrompt, session));
  Formula formula;
  switch (read_formula(console, formula)) {
    case FormulaRead::complete: {
      const Evaluation evaluation = evaluate_formula(formula);
      if (evaluation.division_by_zero) {
        console.write_line(in_language(kDivisionByZero, session));
      } else {
        console.write(in_language(kAnswer, session));
        console.write_number(evaluation.value);
        console.write_line("");
      }
      break;
    }
    case FormulaRead::not_a_number:
      write_invalid(console, session, kNotANumber);
      break;
    case FormulaRead::out_of_range:
      write_invalid(console, session, kOutOfRange);
      break;
    case FormulaRead::too_long:
      console.write_line(in_language(kTooLong, session));
      break;
  }
  console.wait_key();
}

}  // namespace ravelin
