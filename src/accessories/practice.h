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

// The arithmetic practice: asks for a count, asks that many random questions (a sum, a
// difference or a product of numbers from 1 to 100), then reports the rate of correct answers.
void arithmetic_practice(Console& console, const Session& session);

}  // namespace ravelin
