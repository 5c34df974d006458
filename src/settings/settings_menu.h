#pragma once

#include <array>
#include <string_view>

#include "app/state.h"
#include "app/text.h"
#include "platform/console.h"

namespace ravelin {

// The settings menu's texts. Chinese only for Simplified Chinese: the Traditional column is the
// English text. Only the Chinese rule has a blank line under it.
namespace settings_menu_text {
inline constexpr Text kTitle{"Program Settings...", "字典程序设置[官方]......",
                             "Program Settings..."};
inline constexpr Text kRule{"-------------------", "--------------\n", "-------------------"};
inline constexpr std::array<Text, 4> kEntries{{
    {"  a. Chinese Dictionary Terms of Service (English Version)", "  a.字典程序服务条款(中文版本)",
     "  a. Chinese Dictionary Terms of Service (English Version)"},
    {"  b. Switch Chinese dictionary language[语言]", "  b.切换字典程序语言[language]",
     "  b. Switch Chinese dictionary language[语言]"},
    {"  c. Go to the New English official website", "  c.前往汉语（简体中文）官方网站",
     "  c. Go to the New English official website"},
    {"  e. Exit The Settings", "  e.退出设置", "  e. Exit The Settings"},
}};
inline constexpr Text kVisiting{"Visiting the official English website...",
                                "正在访问汉语（简体中文）官方网站......",
                                "Visiting the official English website..."};
// The maker's home pages; the host is a reserved example domain.
inline constexpr Text kWebsite{"https://vantery.example/en/index", "https://vantery.example/index",
                               "https://vantery.example/en/index"};
}  // namespace settings_menu_text

// The settings menu: terms of service ('a'), the language dialog ('b', which sets `lan` and
// leaves), the maker's web site ('c') and leaving ('e'); upper-case letters count as lower
// case, and other keys only redraw it.
void settings_menu(Console& console);

}  // namespace ravelin
