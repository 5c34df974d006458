/*
 * Runs the arithmetic practice: it asks for a question count, asks that many drawn questions, and
 * writes a report line built from the count of right answers. Counts and answers arrive as typed
 * text and are screened by all_digits and length rules before string_to_int turns them into
 * numbers, so the unchecked conversion only ever sees short runs of digits. Questions are drawn
 * from std::rand in a fixed order, so one seed gives one sequence of questions.
 */
#include "accessories/practice.h"

#include "accessories/practice_numbers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ravelin {
namespace {

constexpr bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool count_acceptable(const std::string& text) {
  // At most nine digits, so the largest count, 999999999, fits an int32; "0" is refused but "00"
  // passes and gives a count of zero, which asks nothing and reports a rate of 0.
  return text.size() <= 9 && text != "0" && all_digits(text);
}

// Asks until a count is accepted; an empty line (also the rest of a line that an earlier word
// read left) simply asks again.
std::int32_t ask_count(Console& console, const Session& session) {
  for (;;) {
    console.clear_screen();
    console.write(in_language(practice_text::kCountPrompt, session));
    const std::string text = console.read_line();
    if (text.empty()) continue;
    if (count_acceptable(text)) {
      console.clear_screen();
      return string_to_int(text);
    }
    console.write_line(in_language(practice_text::kCountRefused, session), 2);
    console.wait_key();
  }
}

struct Question {
  int kind;  // 1 addition, 2 subtraction, 3 multiplication
  int a;
  int b;
};

// Three draws, in this order: the kind, then the two numbers.
Question draw_question() {
  Question question{};
  // Each value is rand's result modulo its range plus one: the kind runs from 1 to 3, each number
  // from 1 to 100.
  question.kind = std::rand() % 3 + 1;
  question.a = std::rand() % 100 + 1;
  question.b = std::rand() % 100 + 1;
  return question;
}

int expected_answer(const Question& question) {
  switch (question.kind) {
    case 1:
      return question.a + question.b;
    case 2:
      // The larger minus the smaller, the same order write_question shows, so the answer is never
      // negative and typed digits can match it; e.g. 7 and 42 give 42-7=35.
      return std::max(question.a, question.b) - std::min(question.a, question.b);
    default:
      return question.a * question.b;
  }
}

void write_question(Console& console, const Question& question) {
  if (question.kind == 2) {
    console.write_number(std::max(question.a, question.b));
    console.write("-");
    console.write_number(std::min(question.a, question.b));
  } else {
    console.write_number(question.a);
    // The multiplication sign is a multi-byte UTF-8 character, so it is written as a string, not a
    // char.
    console.write(question.kind == 1 ? "+" : "×");
    console.write_number(question.b);
  }
  console.write("=");
}

// Up to four digits, or exactly "10000" (the largest product).
bool answer_well_formed(const std::string& text) {
  // A five-digit answer other than 10000 is not counted wrong; the question is simply shown again.
  return all_digits(text) && (text.size() <= 4 || text == "10000");
}

// Shows the question until a well-formed answer comes; true if it is right.
bool ask_question(Console& console) {
  const Question question = draw_question();
  std::string text;
  do {
    console.clear_screen();
    write_question(console, question);
    text = console.read_word();
  } while (!answer_well_formed(text));
  // Only a well-formed answer gets here, so the conversion cannot wrap.
  const bool right = string_to_int(text) == expected_answer(question);
  console.clear_screen();
  return right;
}

void write_report(Console& console, const Session& session, std::int32_t correct,
                  std::int32_t questions) {
  using namespace practice_text;
  console.write(in_language(kRateStart, session));
  console.write(format_rate(correct, questions));
  console.write(in_language(kCorrectLabel, session));
  console.write_number(correct);
  console.write(in_language(kIncorrectLabel, session));
  console.write_number(questions - correct);
  console.write_line(")", 2);
}

}  // namespace

std::int32_t string_to_int(std::string_view text) {
  std::uint32_t value = 0;
  for (const char c : text) {
    // The byte as a signed 8-bit code, whatever the signedness of char.
    const int byte = static_cast<unsigned char>(c);
    // e.g. the byte 0xB0 becomes -80, and adds -80-'0' = -128 to ten times the value.
    const int code = byte >= 0x80 ? byte - 0x100 : byte;
    // Unsigned arithmetic wraps modulo 2^32 instead of overflowing.
    value = value * 10U + static_cast<std::uint32_t>(code - '0');
  }
  return static_cast<std::int32_t>(value);
}

std::string format_rate(std::int32_t correct, std::int32_t questions) {
  if (questions == 0) return "0";
  // e.g. 2 right out of 3 gives 66.6667, since %g keeps six significant digits.
  const double rate = static_cast<double>(correct) / static_cast<double>(questions) * 100;
  char text[32];
  std::snprintf(text, sizeof text, "%g", rate);
  return text;
}

void arithmetic_practice(Console& console, const Session& session) {
  const std::int32_t questions = ask_count(console, session);
  std::int32_t correct = 0;
  // Numbered from 1 to questions inclusive, one drawn question each.
  for (std::int32_t number = 1; number <= questions; ++number) {
    if (ask_question(console)) ++correct;
  }
  write_report(console, session, correct, questions);
  console.wait_key();
  console.clear_screen();
}

}  // namespace ravelin
