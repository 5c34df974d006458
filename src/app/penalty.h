#pragma once

#include "app/main_menu_state.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// Texts of the unmatched-key report. Chinese only for Simplified Chinese; the administrator line
// is Chinese in every language.
namespace penalty_text {
inline constexpr Text kWarning = chinese_only(
    "Warning! Your number has been entered more than 20 times!", "警告!您的编号输入超过20次!");
inline constexpr Text kPunishment =
    chinese_only("Now use random numbers to punish you!", "现在使用随机数来对于你惩罚!");
inline constexpr Text kCountdownLabel =
    chinese_only("Countdown to lifting punishment:", "解除惩罚倒计时");
inline constexpr Text kReportStart = chinese_only("Warning! Your number is wrong! (Error Code: ",
                                                  "警告!您的编号是错误的!(错误Code:");
inline constexpr Text kReportEnd = chinese_only(") ", ")");
inline constexpr Text kAdministrator =
    every_language("亲爱的管理员,你的行动不会受到限制.请放心测试!");
inline constexpr auto kTable =
    text_table(kWarning, kPunishment, kCountdownLabel, kReportStart, kReportEnd, kAdministrator);
}  // namespace penalty_text

// Counts and reports a main-menu key that matched nothing and was not forgiven.
void invalid_key_penalty(Console& console, MainMenuState& state);

}  // namespace ravelin
