#pragma once

#include <string_view>

#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// The calculator's texts: English, Simplified, Traditional. The Traditional column takes the
// English prompt but the Chinese division message; the messages for formulas that cannot be
// worked out are Chinese only for Simplified Chinese.
namespace calculator_text {
// The English prompt ends its line; the Chinese one leaves the cursor behind it.
inline constexpr Text kPrompt = chinese_only(
    "Please enter your formula (addition, subtraction, multiplication and division):\n",
    "请输入你的算式（加减乘除）:");
inline constexpr Text kDivisionByZero =
    one_chinese("Try again!(Divisor cannot be zero)", "程序已经检测到一个错误(除以0)，请重新输入");
inline constexpr Text kNotANumber =
    chinese_only("Invalid formula: a number is missing or malformed, please re-enter",
                 "算式无效：缺少数字或数字有误，请重新输入");
inline constexpr Text kOutOfRange = chinese_only(
    "Invalid formula: every number must lie between -2147483648 and 2147483647, please re-enter",
    "算式无效：每个数字都必须在-2147483648和2147483647之间，请重新输入");
inline constexpr Text kTooLong =
    chinese_only("The formula is too long: at most 10016 numbers, please re-enter",
                 "算式太长：最多10016个数字，请重新输入");
inline constexpr Text kAnswer = every_language("answer:");
inline constexpr auto kTable =
    text_table(kPrompt, kDivisionByZero, kNotANumber, kOutOfRange, kTooLong, kAnswer);
}  // namespace calculator_text

// One formula: the prompt, the formula read, its answer, and a pause.
void calculator(Console& console, const Session& session);

}  // namespace ravelin
