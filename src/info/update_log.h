#pragma once

// A screen (src/info): the update log, the credits and the terms of service, on the core and the
// platform. Only the main menu (src/app) and the settings (which show the terms) include them.

#include <array>
#include <span>
#include <string_view>

#include "core/session.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// One earlier change: its date line (always followed by a blank line), its text, and the line
// ends after the text and after the separator line that closes the entry.
struct LogEntry {
  std::string_view date;
  std::string_view text;
  int text_line_ends;
  int separator_line_ends;
};

// A whole log. The two logs are not translations of each other: the English one leaves out
// five of the Chinese entries and writes its dates month/day/year.
struct UpdateLog {
  std::string_view heading;
  int heading_line_ends;
  bool separator_under_heading;
  std::span<const LogEntry> entries;  // newest first
  std::string_view latest_heading;
  std::string_view latest_date;
  std::string_view latest_text;
};

namespace update_log_text {

inline constexpr std::string_view kSeparator = "--------------------------------";

inline constexpr std::array<LogEntry, 17> kChineseEntries{{
    {"更新日志(2023/10/05)", "重新更新英语模块", 2, 2},
    {"更新日志(2023/09/16)", "修复了部分影响程序的问题（Bug）", 2, 2},
    {"更新日志(2023/08/27)", "更新字典附件——开心混合运算 并修复了部分问题（Bug）", 2, 2},
    {"更新日志(2023/08/03)", "更新自主更改按键（管理员模式）", 2, 2},
    {"更新日志(2023/07/12)", "更新所有'b'开头的拼音汉字", 2, 2},
    {"更新日志(2023/06/10)", "添加开发者拼音输入模式", 2, 2},
    {"更新日志(2023/05/01)", "更改拼音架构，暂时停止更新英语(以后新出的语句没有英语版本)", 2, 2},
    {"更新日志(2023/04/13)", "实现全中文化/全英语化，修改已知问题（Bug），更改排版。", 2, 2},
    {"更新日志(2023/04/12)", "更新管理员控制台、设置功能、服务条款、开通官方网站等功能", 1, 2},
    {"更新日志(2023/01/12)", "更新了Tamsin提供的指令模式,并且修复了一些BUG", 1, 1},
    {"更新日志(2023/01/06)", "作者更新了所有'e'开头的拼音汉字", 1, 1},
    {"更新日志(2023/01/05)",
     "添加语言：英语（美国和英国），程序新加英语版本,同时更新了英语模式。并语法修正", 1, 1},
    {"更新日志(2022/11/27)", "作者加强了管理员模式并加了UI,并且更新了字典附件并添加计算器", 1, 2},
    {"更新日志(2022/11/25)",
     "作者更新了UI界面,制作了多个板块和功能(一些功能未开放),加强管理员权限,更改代码框架,"
     "完成新测试文件",
     1, 2},
    {"更新日志(2022/11/11)", "作者已解决“循环出问题,会一直输出”的问题（Bug）", 1, 2},
    {"更新日志(2022/11/08)", "作者更新了所有'o'开头的拼音汉字,修复了已知问题（Bug）", 1, 2},
    {"更新日志(2022/11/04)",
     "作者更新了所有'a'开头的拼音汉字,加入功能“查看更新日志”。修复了一些错别字", 1, 2},
}};

// Only the first and the latest English date lines have no blank before the parenthesis.
inline constexpr std::array<LogEntry, 12> kEnglishEntries{{
    {"Update Log(10/05/2023)", "The Studio updated the English module again", 2, 2},
    {"Update Log (05/01/2023)",
     "The Studio changed the pinyin structure and temporarily stopped updating the English "
     "language (there will be no English version for new statements in the future)",
     1, 2},
    {"Update Log (04/13/2023)",
     "The Studio to implement full Chinese/all English, modify known bugs, and change "
     "typography.",
     1, 2},
    {"Update Log (04/12/2023)",
     "The Studio updates the administrator console, setting functions, terms of service, and "
     "opening the official website",
     1, 2},
    {"Update Log (01/12/2023)",
     "The Studio updated the instruction mode provided by Tamsin and fixed some bugs", 1, 2},
    {"Update Log (01/06/2023)",
     "The Studio has updated all the pinyin characters starting with 'e'", 1, 2},
    {"Update Log (01/05/2023)",
     "The English version of the program has been added and the English mode has been updated "
     "[United States and United Kingdom]",
     1, 2},
    {"Update Log (11/27/2022)",
     "The Studio has enhanced the administrator mode and added UI, and added a calculator in "
     "mode \"more\"",
     1, 2},
    {"Update Log (11/25/2022)",
     "The Studio has updated the UI interface, made several sections and functions (some "
     "functions are not open), strengthened administrator permissions, changed the code "
     "framework, and completed new test files",
     1, 2},
    {"Update Log (11/11/2022)", "The Studio has solved a bug", 1, 2},
    {"Update Log (11/08/2022)",
     "The Studio has updated all the pinyin Chinese characters beginning with 'o' and fixed the "
     "known bug",
     1, 2},
    {"Update Log (11/04/2022)",
     "The Studio updated all the pinyin Chinese characters beginning with 'a', and added the "
     "function View Update Log  Fixed some typos",
     1, 2},
}};

inline constexpr UpdateLog kChinese{
    "以往更新日志:",
    1,
    true,
    kChineseEntries,
    "最新更新日志:",
    "更新日志(2024/08/05)",
    "基本所有拼音汉字全部收录完成（感谢 Pinyin data on Github），修复严重问题（Bug），"
    "重构逻辑结构，开放所有不可用功能，完善开发者功能，添加待更新语言：繁体中文。"};

inline constexpr UpdateLog kEnglish{
    "WHAT NEW:",
    2,
    false,
    kEnglishEntries,
    "Latest update log:",
    "Update Log(08/05/2024)",
    "Almost all pinyin Chinese characters have been included (thanks to Pinyin data on Github), "
    "severe issues (Bugs) have been fixed, logical structure has been refactored, all "
    "previously unavailable features have been enabled, developer features have been enhanced, "
    "and Traditional Chinese has been added to the list of languages pending update."};

// The log by display language: Chinese only for Simplified Chinese.
inline constexpr ByLanguage<UpdateLog> kLogs =
    chinese_only<ByLanguage<UpdateLog>>(kEnglish, kChinese);

}  // namespace update_log_text

// The update log, printed whole: the Chinese log for Simplified Chinese, the English log for
// the other two languages. Ends with its own pause and clear.
void update_log(Console& console, const Session& session);

}  // namespace ravelin
