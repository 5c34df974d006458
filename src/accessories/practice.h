#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// The practice's texts: English, Simplified, Traditional; Traditional Chinese reads English.
namespace practice_text {
inline constexpr Text kCountPrompt =
    chinese_only("Please enter the number of questions：", "请输入题目数量：");
inline constexpr Text kCountRefused = chinese_only("Are you kidding me?", "你在和我开玩笑吗？");
// The report line: kRateStart, the rate, kCorrectLabel, the correct count, kIncorrectLabel,
// the incorrect count, ")".
inline constexpr Text kRateStart = chinese_only("Your correct answer rate is", "你的答题正确率为");
inline constexpr Text kCorrectLabel =
    chinese_only("%(Number of correct questions:", "%(正确题目数:");
inline constexpr Text kIncorrectLabel =
    chinese_only("，Number of incorrect questions:", "，错误题目数:");
inline constexpr auto kTable =
    text_table(kCountPrompt, kCountRefused, kRateStart, kCorrectLabel, kIncorrectLabel);
}  // namespace practice_text

// Digits to a number, unchecked: every byte, taken as a signed 8-bit code, adds its code
// minus '0' to ten times the value so far (wrapping, never undefined). Callers check the text.
std::int32_t string_to_int(std::string_view text);

// The rate of correct answers as "%g" prints it. With no question asked it is 0: nothing was
// answered right, and a user should not meet "nan".
std::string format_rate(std::int32_t correct, std::int32_t questions);

// The arithmetic practice: asks for a count, asks that many random questions (a sum, a
// difference or a product of numbers from 1 to 100), then reports the rate of correct answers.
void arithmetic_practice(Console& console, const Session& session);

}  // namespace ravelin
