#pragma once

// A screen (src/settings): the settings menu and the language dialog, on the core and the
// platform; it opens the terms of service of src/info. Only the main menu (src/app) includes it.

#include <array>
#include <string_view>

#include "core/session.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// The settings menu's texts. Chinese only for Simplified Chinese. Only the Chinese rule has a
// blank line under it.
namespace settings_menu_text {
inline constexpr Text kTitle = chinese_only("Program Settings...", "字典程序设置[官方]......");
inline constexpr Text kRule = chinese_only("-------------------", "--------------\n");
inline constexpr Text kTermsEntry = chinese_only(
    "  a. Chinese Dictionary Terms of Service (English Version)", "  a.字典程序服务条款(中文版本)");
inline constexpr Text kLanguageEntry =
    chinese_only("  b. Switch Chinese dictionary language[语言]", "  b.切换字典程序语言[language]");
inline constexpr Text kWebsiteEntry =
    chinese_only("  c. Go to the New English official website", "  c.前往汉语（简体中文）官方网站");
inline constexpr Text kExitEntry = chinese_only("  e. Exit The Settings", "  e.退出设置");
inline constexpr Text kVisiting = chinese_only("Visiting the official English website...",
                                               "正在访问汉语（简体中文）官方网站......");
// The maker's home pages; the host is a reserved example domain.
inline constexpr Text kWebsite =
    chinese_only("https://vantery.example/en/index", "https://vantery.example/index");
inline constexpr auto kTable = text_table(kTitle, kRule, kTermsEntry, kLanguageEntry, kWebsiteEntry,
                                          kExitEntry, kVisiting, kWebsite);
}  // namespace settings_menu_text

// The settings menu: terms of service ('a'), the language dialog ('b', which sets the session's
// language and leaves), the maker's web site ('c') and leaving ('e'); upper-case letters count
// as lower case, and other keys only redraw it.
void settings_menu(Console& console, Session& session);

}  // namespace ravelin
