#pragma once

// A screen (src/admin): the administrator login, console and key rebinding, on the core and the
// platform. Only the main menu (src/app) includes a screen.

#include <string>
#include <string_view>

#include "admin/admin_state.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// The console's texts. The console's own lines follow its own language, which is English or
// Simplified Chinese and never Traditional, so their Traditional column is never shown.
namespace admin_console_text {
inline constexpr Text kWelcome =
    chinese_only("Welcome to the administrator console!", "欢迎进入管理员控制台!");
inline constexpr Text kHeader =
    chinese_only("Welcome To The Administrator Console", "欢迎进入管理员控制台");
// The count of executed commands stands between these two.
inline constexpr Text kCountStart =
    chinese_only("Enter A Command First![Enter back or return To EXIT & You Have Entered ",
                 "先输入在这里的一条指令吧![输入back 或 return 退出&你已经输入了");
inline constexpr Text kCountEnd = chinese_only(" Times Already]", "次有效命令]");
inline constexpr Text kExecuted = chinese_only("Instruction executed......", "已经执行指令......");
inline constexpr Text kInvalid = chinese_only("[Invalid command......]", "[无效命令......]");

// These follow the display language instead. Chinese only for Simplified Chinese.
inline constexpr Text kRefusal =
    chinese_only("THIS Error_ Member is not an administrator", "错误_成员不是管理员");
inline constexpr Text kShellQuestion =
    chinese_only("Do you want to start cmd? (After switching, enter exit to return!)",
                 "是否启动cmd?(切换后输入exit即可返回！)");
inline constexpr Text kShellChoices =
    chinese_only("Agree to start [T] | Reject to start [F]", "同意启动[T] | 拒绝启动[F] ");
inline constexpr auto kTable = text_table(kWelcome, kHeader, kCountStart, kCountEnd, kExecuted,
                                          kInvalid, kRefusal, kShellQuestion, kShellChoices);
}  // namespace admin_console_text

// The hidden administrator console behind 't': administrators type commands there to switch
// its language, unlock the key rebinding and start a shell; everyone else is turned away.
void admin_console(Console& console, const Session& session, AdminState& admin);

}  // namespace ravelin
