#pragma once

#include <string_view>

#include "app/state.h"
#include "app/text.h"
#include "platform/console.h"

namespace ravelin {

// Texts of the login. Chinese only for Simplified Chinese: the Traditional column is the
// English text. The verdicts and the retry question are the same in every language.
namespace login_text {
inline constexpr Text kHeading{"Please enter the Administrator account and password",
                               "请输入管理员账户和密码",
                               "Please enter the Administrator account and password"};
inline constexpr Text kAccountPrompt{"Account:", "管理员账户:", "Account:"};
inline constexpr Text kPasswordPrompt{"Password:", "管理员密码:", "Password:"};
inline constexpr Text kWelcome{"Welcome Administrator", "欢迎管理员", "Welcome Administrator"};
inline constexpr Text kChannel{"The administrator channel has been opened to you!",
                               "管理员通道已经向你打开了!",
                               "The administrator channel has been opened to you!"};
inline constexpr Text kHint{"You can enter't 'directly to enter the administrator console",
                            "你可以直接输入't'进入管理员控制台",
                            "You can enter't 'directly to enter the administrator console"};

inline constexpr std::string_view kAccountPassed =
    "中文:账号认证...通过\nEnglish:Account authentication...true";
inline constexpr std::string_view kAccountFailed =
    "中文:账号认证...不通过\nEnglish:Account authentication...false";
inline constexpr std::string_view kPasswordPassed =
    "中文:密码认证...通过\nEnglish:Password authentication...true";
inline constexpr std::string_view kPasswordFailed =
    "中文:密码认证...不通过\nEnglish:Password authentication...false";
inline constexpr std::string_view kRetryQuestion = "是否重新输入?(Y/N)";
}  // namespace login_text

// The second account name; it shares the stored password.
inline constexpr std::string_view kSecondAdminAccount = "pemu";

// The hidden administrator login behind '|'. A credential that passed is shown, not asked
// again, for the rest of the run; success sets admin_mode for good.
void admin_login(Console& console, MainLoopState& state);

}  // namespace ravelin
