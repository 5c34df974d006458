#pragma once

#include "app/state.h"
#include "app/text.h"
#include "platform/console.h"

namespace ravelin {

// The accessories menu's texts: English, Simplified, Traditional. Traditional Chinese takes the
// English items and re-entry message but the Chinese exit hint.
namespace accessories_text {
inline constexpr Text kHeader{"字典程序附件：", "字典程序附件：", "字典程序附件："};
inline constexpr Text kCalculatorItem{"1: Magic Calculator without priority",
                                      "1:没有优先级的神奇计算器",
                                      "1: Magic Calculator without priority"};
inline constexpr Text kPracticeItem{"2: Practice mathematical calculation problems",
                                    "2:开心混合运算",
                                    "2: Practice mathematical calculation problems"};
inline constexpr Text kExitHint{"please enter 'e' if you don't want to use",
                                "如果想退出，请输入e(exit)", "如果想退出，请输入e(exit)"};
inline constexpr Text kReEnter{"Please re-enter!", "请重新输入......", "Please re-enter!"};
}  // namespace accessories_text

// Shows the menu until 'e' (exactly; 'E' is no exit): '1' runs the calculator, '2' the
// practice. Sets `menu_handled` on the way out.
void accessories_menu(Console& console, MainLoopState& state);

}  // namespace ravelin
