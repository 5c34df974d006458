#pragma once

#include <string>
#include <string_view>

#include "app/state.h"
#include "app/text.h"
#include "platform/console.h"

namespace ravelin {

// The console's own languages, the values of console_lang.
inline constexpr std::string_view kConsoleChinese = "S_CHINESE";
inline constexpr std::string_view kConsoleEnglish = "ENGLISH";

// A text of the console in its own language, which is independent of the display language.
struct ConsoleText {
  std::string_view chinese;
  std::string_view english;
};

std::string_view in_console_language(const ConsoleText& text, const std::string& console_lang);

namespace admin_console_text {
inline constexpr ConsoleText kWelcome{"欢迎进入管理员控制台!",
                                      "Welcome to the administrator console!"};
inline constexpr ConsoleText kHeader{"欢迎进入管理员控制台",
                                     "Welcome To The Administrator Console"};
// The count of executed commands stands between these two.
inline constexpr ConsoleText kCountStart{
    "先输入在这里的一条指令吧![输入back 或 return 退出&你已经输入了",
    "Enter A Command First![Enter back or return To EXIT & You Have Entered "};
inline constexpr ConsoleText kCountEnd{"次有效命令]", " Times Already]"};
inline constexpr ConsoleText kExecuted{"已经执行指令......", "Instruction executed......"};
inline constexpr ConsoleText kInvalid{"[无效命令......]", "[Invalid command......]"};

// These follow the display language instead, with the English text for Traditional Chinese.
inline constexpr Text kRefusal{"THIS Error_ Member is not an administrator", "错误_成员不是管理员",
                               "THIS Error_ Member is not an administrator"};
inline constexpr Text kShellQuestion{
    "Do you want to start cmd? (After switching, enter exit to return!)",
    "是否启动cmd?(切换后输入exit即可返回！)",
    "Do you want to start cmd? (After switching, enter exit to return!)"};
inline constexpr Text kShellChoices{"Agree to start [T] | Reject to start [F]",
                                    "同意启动[T] | 拒绝启动[F] ",
                                    "Agree to start [T] | Reject to start [F]"};
}  // namespace admin_console_text

// The hidden administrator console behind 't': administrators type commands there to switch
// its language, unlock the key rebinding and start a shell; everyone else is turned away.
void admin_console(Console& console, MainLoopState& state);

}  // namespace ravelin
