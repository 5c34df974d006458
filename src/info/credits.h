#pragma once

#include <array>

#include "core/session.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// The credit lines, top to bottom, and the closing message. Chinese only for Simplified
// Chinese, except that Traditional Chinese gets no closing message at all.
namespace credits_text {
inline constexpr std::array<Text, 7> kLines{{
    chinese_only("Vantery Producers:", "Vantery制作人员:"),
    chinese_only("Producer: Corwen and Tamsin", "制作者:Corwen，Tamsin"),
    chinese_only("tester: Halvard", "程序测试者:Halvard"),
    chinese_only("Publisher: Corwen", "发行程序者:Corwen"),
    chinese_only("Collection dictionary:Corwen", "收录字典:Corwen （致谢：Pinyin data on Github）"),
    chinese_only("(Chinese)Grammar checking and writing:Corwen", "（中文）语法检查和编写:Corwen"),
    chinese_only(
        "(English)Grammar checking and writing:Tamsin&Corwen[Baidu / Microsoft Translation]",
        "（英语）语法检查和编写:Corwen 和 Tamsin"),
}};
inline constexpr Text kClosing =
    none_for_traditional("You have finished viewing our Vantery' production team!",
                         "您已经查看完我们工作室制作人员了！");
inline constexpr auto kTable = text_table(kLines, kClosing);
}  // namespace credits_text

// How long each frame of the roll stands.
inline constexpr int kCreditsFrameMs = 1000;

// The credits roll: all the lines, then one fewer from the top each second, then the closing
// message and a pause. It cannot be left early.
void credits(Console& console, const Session& session);

}  // namespace ravelin
