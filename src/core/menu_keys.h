#pragma once

#include <array>

#include "core/session.h"
#include "core/text.h"

namespace ravelin {

// The labels of the main menu's entries, in MenuEntry order: English, Simplified, Traditional. The
// main menu shows them in the display language, the key rebinding always in Simplified Chinese. The
// English menu keeps the Chinese labels of the key-change and settings entries; the Traditional
// menu keeps the Simplified labels of the first three entries and of the key-change entry.
namespace main_menu_text {
inline constexpr std::array<Text, kMenuEntryCount> kEntryLabels{{
    one_chinese(".Word search mode", ".查字模式"),
    one_chinese(".(Dictionaries)more", ".字典附件"),
    one_chinese(".What News", ".更新日志"),
    {".Production personnel", ".制作人员", ".製作人員"},
    {".Exit", ".离开", ".離開"},
    every_language(".更改主UI按键（及此界面UI）"),
    bilingual(".字典程序设置(Settings)", ".字典程序[字典程式]設置(设置/Settings)"),
    {".Help(command mode)", ".帮助(指令模式)", ".幫助(指令模式)"},
}};
}  // namespace main_menu_text

constexpr const Text& entry_label(MenuEntry entry) {
  return main_menu_text::kEntryLabels.at(static_cast<std::size_t>(entry));
}

// Menu keys: 'A' to 'Z' become lower case; every other key (an escape sequence's too) stays as
// read.
constexpr int fold_menu_key(int key) {
  return (key >= 'A' && key <= 'Z') ? key + 32 : key;
}

}  // namespace ravelin
