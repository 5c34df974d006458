#pragma once

#include <array>
#include <functional>

#include "app/state.h"
#include "app/text.h"
#include "platform/console.h"

namespace ravelin {

// The main menu's texts, one row per text: English, Simplified, Traditional. The English menu
// keeps the Chinese labels of the key-change and settings entries and the bilingual version
// line and prompt; the Traditional menu keeps the Simplified labels of the first three entries
// and of the key-change entry.
namespace main_menu_text {
inline constexpr Text kHeader{"Welcome to the Chinese dictionary! (By: Vantery)",
                              "欢迎来到（汉语）字典程序!(By:Vantery)",
                              "歡迎來到（漢語）字典程序[字典程式]!(By:Vantery)"};
inline constexpr Text kSelection{"Please select your mode (enter the preceding serial number)",
                                 "请选择您的模式(输入前面的序号)",
                                 "請選擇您的模式(輸入前面的序號)"};
// The labels of UI1 to UI8, in that order.
inline constexpr std::array<Text, kBindingCount> kEntryLabels{{
    {".Word search mode", ".查字模式", ".查字模式"},
    {".(Dictionaries)more", ".字典附件", ".字典附件"},
    {".What News", ".更新日志", ".更新日志"},
    {".Production personnel", ".制作人员", ".製作人員"},
    {".Exit", ".离开", ".離開"},
    {".更改主UI按键（及此界面UI）", ".更改主UI按键（及此界面UI）", ".更改主UI按键（及此界面UI）"},
    {".字典程序设置(Settings)", ".字典程序设置(Settings)",
     ".字典程序[字典程式]設置(设置/Settings)"},
    {".Help(command mode)", ".帮助(指令模式)", ".幫助(指令模式)"},
}};
inline constexpr Text kVersionLabel{
    "当前版本号/Now version:", "当前版本号/Now version:", "當前版本號/Now version:"};
inline constexpr Text kPrompt{
    "请您输入模式/Please enter the mode:", "请您输入模式/Please enter the mode:",
    "請您輸入模式/Please enter the mode:"};
}  // namespace main_menu_text

// 'A' to 'Z' become lower case; every other key stays as read.
constexpr int fold_menu_key(int key) {
  return (key >= 'A' && key <= 'Z') ? key + 32 : key;
}

// The screens that the menu opens. The program uses the real ones; tests may put recorders in.
struct MenuScreens {
  std::function<void(Console&, MainLoopState&)> word_search;
  std::function<void(Console&, MainLoopState&)> accessories;
  std::function<void(Console&)> update_log;
  std::function<void(Console&)> credits;
  std::function<void(Console&, MainLoopState&)> login;
  std::function<void(Console&)> settings;
  std::function<void(Console&, MainLoopState&)> admin_console;
  std::function<void(Console&)> key_rebinding;
  std::function<void(Console&)> help;
};

// The screens of the program.
MenuScreens program_screens();

// Writes the menu in the display language; the cursor stays behind the prompt.
void draw_main_menu(Console& console, const MainLoopState& state);

// Draws the menu, reads a key, runs its screen, and again, until the exit key is pressed.
void main_menu_loop(Console& console, MainLoopState& state,
                    const MenuScreens& screens = program_screens());

}  // namespace ravelin
