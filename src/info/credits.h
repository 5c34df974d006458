#pragma once

#include <array>

#include "app/state.h"
#include "app/text.h"
#include "platform/console.h"

namespace ravelin {

// The credit lines, top to bottom, and the closing message. Chinese only for Simplified
// Chinese: the Traditional column is the English text, except that Traditional Chinese gets no
// closing message at all.
namespace credits_text {
inline constexpr std::array<Text, 7> kLines{{
    {"Vantery Producers:", "Vantery制作人员:", "Vantery Producers:"},
    {"Producer: Corwen and Tamsin", "制作者:Corwen，Tamsin", "Producer: Corwen and Tamsin"},
    {"tester: Halvard", "程序测试者:Halvard", "tester: Halvard"},
    {"Publisher: Corwen", "发行程序者:Corwen", "Publisher: Corwen"},
    {"Collection dictionary:Corwen", "收录字典:Corwen （致谢：Pinyin data on Github）",
     "Collection dictionary:Corwen"},
    {"(Chinese)Grammar checking and writing:Corwen", "（中文）语法检查和编写:Corwen",
     "(Chinese)Grammar checking and writing:Corwen"},
    {"(English)Grammar checking and writing:Tamsin&Corwen[Baidu / Microsoft Translation]",
     "（英语）语法检查和编写:Corwen 和 Tamsin",
     "(English)Grammar checking and writing:Tamsin&Corwen[Baidu / Microsoft Translation]"},
}};
inline constexpr Text kClosing{"You have finished viewing our Vantery' production team!",
                               "您已经查看完我们工作室制作人员了！", ""};
}  // namespace credits_text

// How long each frame of the roll stands.
inline constexpr int kCreditsFrameMs = 1000;

// The credits roll: all the lines, then one fewer from the top each second, then the closing
// message and a pause. It cannot be left early.
void credits(Console& console);

}  // namespace ravelin
