#pragma once

// The top floor (src/app): start-up, the main menu loop that opens every screen, and the
// stray-key penalty. Nothing outside src/app includes it.

#include <array>
#include <functional>

#include "app/main_menu_state.h"
#include "core/menu_keys.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// The main menu's texts, one row per text: English, Simplified, Traditional. The entry labels
// are in core/menu_keys.h, since the key rebinding shows them too. The English menu keeps the
// bilingual version line and prompt.
namespace main_menu_text {
inline constexpr Text kHeader{"Welcome to the Chinese dictionary! (By: Vantery)",
                              "欢迎来到（汉语）字典程序!(By:Vantery)",
                              "歡迎來到（漢語）字典程序[字典程式]!(By:Vantery)"};
inline constexpr Text kSelection{"Please select your mode (enter the preceding serial number)",
                                 "请选择您的模式(输入前面的序号)",
                                 "請選擇您的模式(輸入前面的序號)"};
inline constexpr Text kVersionLabel =
    bilingual("当前版本号/Now version:", "當前版本號/Now version:");
inline constexpr Text kPrompt =
    bilingual("请您输入模式/Please enter the mode:", "請您輸入模式/Please enter the mode:");
inline constexpr auto kTable =
    text_table(kHeader, kSelection, kEntryLabels, kVersionLabel, kPrompt);
}  // namespace main_menu_text

// A screen as the menu opens it: it takes from the menu's state what it needs.
using MenuScreen = std::function<void(Console&, MainMenuState&)>;

// The screens that the menu opens. The program uses the real ones; tests may put recorders in.
struct MenuScreens {
  MenuScreen word_search;
  MenuScreen accessories;
  MenuScreen update_log;
  MenuScreen credits;
  MenuScreen login;
  MenuScreen settings;
  MenuScreen admin_console;
  MenuScreen key_rebinding;
  MenuScreen help;
};

// The screens of the program.
MenuScreens program_screens();

// Writes the menu in the display language; the cursor stays behind the prompt.
void draw_main_menu(Console& console, const MainMenuState& state);

// Draws the menu, reads a key, runs its screen, and again, until the exit key is pressed.
void main_menu_loop(Console& console, MainMenuState& state,
                    const MenuScreens& screens = program_screens());

}  // namespace ravelin
