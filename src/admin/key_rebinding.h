#pragma once

#include <string_view>

#include "core/session.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// Texts of the key rebinding, which speaks Simplified Chinese whatever the display language.
// The entries carry the Simplified labels of the main menu.
namespace key_rebinding_text {
inline constexpr Text kHeader = every_language("欢迎来到字典程序-更改按键模式!(By:Vantery)");
inline constexpr Text kSelection = every_language("请选择您要更改的按键(输入前面的序号)");
inline constexpr Text kLeave = every_language("  x：结束更改，并且退出");
inline constexpr Text kOldKey = every_language("这里原来为");
inline constexpr Text kNewKey = every_language(",你要更改为：");
inline constexpr Text kChanged = every_language("更改成功！");
inline constexpr Text kConflict = every_language("更改按键与之前或者别的按键冲突！");
inline constexpr auto kTable =
    text_table(kHeader, kSelection, kLeave, kOldKey, kNewKey, kChanged, kConflict);
}  // namespace key_rebinding_text

// The key rebinding screen, offered once the console has unlocked it: any entry of the main
// menu gets a new key, taking effect at once. A key that an entry holds already, the one about
// to be rebound included, is refused, so the keys stay pairwise different.
void rebind_menu_keys(Console& console, Session& session);

}  // namespace ravelin
