#pragma once

#include <string_view>

#include "admin/admin_state.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// Texts of the login. Chinese only for Simplified Chinese; the verdicts and the retry question
// are the same in every language.
namespace login_text {
inline constexpr Text kHeading =
    chinese_only("Please enter the Administrator account and password", "请输入管理员账户和密码");
inline constexpr Text kAccountPrompt = chinese_only("Account:", "管理员账户:");
inline constexpr Text kPasswordPrompt = chinese_only("Password:", "管理员密码:");
inline constexpr Text kWelcome = chinese_only("Welcome Administrator", "欢迎管理员");
inline constexpr Text kChannel =
    chinese_only("The administrator channel has been opened to you!", "管理员通道已经向你打开了!");
inline constexpr Text kHint =
    chinese_only("You can enter't 'directly to enter the administrator console",
                 "你可以直接输入't'进入管理员控制台");

inline constexpr Text kAccountPassed =
    every_language("中文:账号认证...通过\nEnglish:Account authentication...true");
inline constexpr Text kAccountFailed =
    every_language("中文:账号认证...不通过\nEnglish:Account authentication...false");
inline constexpr Text kPasswordPassed =
    every_language("中文:密码认证...通过\nEnglish:Password authentication...true");
inline constexpr Text kPasswordFailed =
    every_language("中文:密码认证...不通过\nEnglish:Password authentication...false");
inline constexpr Text kRetryQuestion = every_language("是否重新输入?(Y/N)");
inline constexpr auto kTable =
    text_table(kHeading, kAccountPrompt, kPasswordPrompt, kWelcome, kChannel, kHint, kAccountPassed,
               kAccountFailed, kPasswordPassed, kPasswordFailed, kRetryQuestion);
}  // namespace login_text

// The hidden administrator login behind '|'. A credential that passed is shown, not asked
// again, for the rest of the run; success logs the administrator in for good.
void admin_login(Console& console, const Session& session, AdminState& admin);

}  // namespace ravelin
