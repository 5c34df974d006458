#pragma once

// A screen (src/accessories): the accessories menu, the calculator and the practice, on the core
// and the platform. Only the main menu (src/app) includes a screen.

#include "core/session.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// The accessories menu's texts: English, Simplified, Traditional. Traditional Chinese takes the
// English items and re-entry message but the Chinese exit hint.
namespace accessories_text {
inline constexpr Text kHeader = every_language("字典程序附件：");
inline constexpr Text kCalculatorItem =
    chinese_only("1: Magic Calculator without priority", "1:没有优先级的神奇计算器");
inline constexpr Text kPracticeItem =
    chinese_only("2: Practice mathematical calculation problems", "2:开心混合运算");
inline constexpr Text kExitHint =
    one_chinese("please enter 'e' if you don't want to use", "如果想退出，请输入e(exit)");
inline constexpr Text kReEnter = chinese_only("Please re-enter!", "请重新输入......");
inline constexpr auto kTable =
    text_table(kHeader, kCalculatorItem, kPracticeItem, kExitHint, kReEnter);
}  // namespace accessories_text

// Shows the menu until 'e' (exactly; 'E' is no exit): '1' runs the calculator, '2' the
// practice.
void accessories_menu(Console& console, const Session& session);

}  // namespace ravelin
