#pragma once

#include <array>

#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// The help's lines. Chinese only for Simplified Chinese.
namespace help_text {
inline constexpr std::array<Text, 6> kLines{{
    chinese_only("Welcome to the command of word search mode!", "欢迎使用查字模式的指令!"),
    every_language("--------------------------------"),
    chinese_only("/all or all:display all included words", "/all 或 all:显示所有收录字"),
    chinese_only("back or return: exit mode", "back 或 return:退出模式"),
    chinese_only("/tone or tone:turn on or off tone mode", "/tone 或 tone:启动或关闭声调模式"),
    chinese_only("(Please use numbers to represent tones, such as bā written as ba1.Do not use "
                 "pinyin without tones!)",
                 "（请使用数字代表声调 如：bā写成 ba1，没声调的拼音不要使用！）"),
}};
inline constexpr auto kTable = text_table(kLines);
}  // namespace help_text

// The command help of the word search mode; ends with a pause. The caller clears the screen.
void word_search_help(Console& console, const Session& session);

}  // namespace ravelin
