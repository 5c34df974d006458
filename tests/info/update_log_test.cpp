/*
 * Checks that update_log prints the whole log for the session's language as a single screen
 * between two clears, followed by one pause that reads one key, with no sleeps. Simplified Chinese
 * expects kChineseLog, and every other language expects kEnglishLog. Each expected log is the
 * complete text byte for byte, including its blank lines, separators and closing pause prompt. A
 * second test walks both UpdateLog tables and requires every LogEntry to end its text and its
 * separator with at least one line end.
 */
#include "info/update_log.h"

#include <gtest/gtest.h>

#include "core/session.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::ScriptedConsole;

// The full screen for Simplified Chinese. It starts with a header, then lists earlier entries from
// newest to oldest, then the latest entry under its own heading, three blank lines and the pause
// prompt. The blank lines around the separators differ from entry to entry, and the comparison
// checks each one exactly.
constexpr const char* kChineseLog =
    "以往更新日志:\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/10/05)\n"
    "\n"
    "重新更新英语模块\n"
    "\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/09/16)\n"
    "\n"
    "修复了部分影响程序的问题（Bug）\n"
    "\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/08/27)\n"
    "\n"
    "更新字典附件——开心混合运算 并修复了部分问题（Bug）\n"
    "\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/08/03)\n"
    "\n"
    "更新自主更改按键（管理员模式）\n"
    "\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/07/12)\n"
    "\n"
    "更新所有'b'开头的拼音汉字\n"
    "\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/06/10)\n"
    "\n"
    "添加开发者拼音输入模式\n"
    "\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/05/01)\n"
    "\n"
    "更改拼音架构，暂时停止更新英语(以后新出的语句没有英语版本)\n"
    "\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/04/13)\n"
    "\n"
    "实现全中文化/全英语化，修改已知问题（Bug），更改排版。\n"
    "\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/04/12)\n"
    "\n"
    "更新管理员控制台、设置功能、服务条款、开通官方网站等功能\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2023/01/12)\n"
    "\n"
    "更新了Tamsin提供的指令模式,并且修复了一些BUG\n"
    "--------------------------------\n"
    "更新日志(2023/01/06)\n"
    "\n"
    "作者更新了所有'e'开头的拼音汉字\n"
    "--------------------------------\n"
    "更新日志(2023/01/05)\n"
    "\n"
    "添加语言：英语（美国和英国），程序新加英语版本,同时更新了英语模式。并语法修正\n"
    "--------------------------------\n"
    "更新日志(2022/11/27)\n"
    "\n"
    "作者加强了管理员模式并加了UI,并且更新了字典附件并添加计算器\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2022/11/25)\n"
    "\n"
    "作者更新了UI界面,制作了多个板块和功能(一些功能未开放),加强管理员权限,更改代码框架,"
    "完成新测试文件\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2022/11/11)\n"
    "\n"
    "作者已解决“循环出问题,会一直输出”的问题（Bug）\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2022/11/08)\n"
    "\n"
    "作者更新了所有'o'开头的拼音汉字,修复了已知问题（Bug）\n"
    "--------------------------------\n"
    "\n"
    "更新日志(2022/11/04)\n"
    "\n"
    "作者更新了所有'a'开头的拼音汉字,加入功能“查看更新日志”。修复了一些错别字\n"
    "--------------------------------\n"
    "\n"
    "最新更新日志:\n"
    "\n"
    "更新日志(2024/08/05)\n"
    "\n"
    "基本所有拼音汉字全部收录完成（感谢 Pinyin data on Github），修复严重问题（Bug），"
    "重构逻辑结构，开放所有不可用功能，完善开发者功能，添加待更新语言：繁体中文。\n"
    "\n"
    "\n"
    "\n"
    "请按任意键继续. . .\n";

// The full screen for every language except Simplified Chinese. It has fewer entries than the
// Chinese log, no separator under its header, and the same ending: the latest entry, three blank
// lines and the pause prompt.
constexpr const char* kEnglishLog =
    "WHAT NEW:\n"
    "\n"
    "Update Log(10/05/2023)\n"
    "\n"
    "The Studio updated the English module again\n"
    "\n"
    "--------------------------------\n"
    "\n"
    "Update Log (05/01/2023)\n"
    "\n"
    "The Studio changed the pinyin structure and temporarily stopped updating the English "
    "language (there will be no English version for new statements in the future)\n"
    "--------------------------------\n"
    "\n"
    "Update Log (04/13/2023)\n"
    "\n"
    "The Studio to implement full Chinese/all English, modify known bugs, and change "
    "typography.\n"
    "--------------------------------\n"
    "\n"
    "Update Log (04/12/2023)\n"
    "\n"
    "The Studio updates the administrator console, setting functions, terms of service, and "
    "opening the official website\n"
    "--------------------------------\n"
    "\n"
    "Update Log (01/12/2023)\n"
    "\n"
    "The Studio updated the instruction mode provided by Tamsin and fixed some bugs\n"
    "--------------------------------\n"
    "\n"
    "Update Log (01/06/2023)\n"
    "\n"
    "The Studio has updated all the pinyin characters starting with 'e'\n"
    "--------------------------------\n"
    "\n"
    "Update Log (01/05/2023)\n"
    "\n"
    "The English version of the program has been added and the English mode has been updated "
    "[United States and United Kingdom]\n"
    "--------------------------------\n"
    "\n"
    "Update Log (11/27/2022)\n"
    "\n"
    "The Studio has enhanced the administrator mode and added UI, and added a calculator in "
    "mode \"more\"\n"
    "--------------------------------\n"
    "\n"
    "Update Log (11/25/2022)\n"
    "\n"
    "The Studio has updated the UI interface, made several sections and functions (some "
    "functions are not open), strengthened administrator permissions, changed the code "
    "framework, and completed new test files\n"
    "--------------------------------\n"
    "\n"
    "Update Log (11/11/2022)\n"
    "\n"
    "The Studio has solved a bug\n"
    "--------------------------------\n"
    "\n"
    "Update Log (11/08/2022)\n"
    "\n"
    "The Studio has updated all the pinyin Chinese characters beginning with 'o' and fixed the "
    "known bug\n"
    "--------------------------------\n"
    "\n"
    "Update Log (11/04/2022)\n"
    "\n"
    "The Studio updated all the pinyin Chinese characters beginning with 'a', and added the "
    "function View Update Log  Fixed some typos\n"
    "--------------------------------\n"
    "\n"
    "Latest update log:\n"
    "\n"
    "Update Log(08/05/2024)\n"
    "\n"
    "Almost all pinyin Chinese characters have been included (thanks to Pinyin data on Github), "
    "severe issues (Bugs) have been fixed, logical structure has been refactored, all "
    "previously unavailable features have been enabled, developer features have been enhanced, "
    "and Traditional Chinese has been added to the list of languages pending update.\n"
    "\n"
    "\n"
    "\n"
    "Press any key to continue . . .\n";

// The parameter is a raw language number; a fresh Session is built for each case.
class UpdateLogTest : public ::testing::TestWithParam<int> {
 protected:
  Session session;
};

TEST_P(UpdateLogTest, PrintsTheWholeLogOfTheLanguageAndEndsWithAPauseAndAClear) {
  // The number is converted straight to Language, so the three cases cover 1, 0 and 2.
  session.language = Language{GetParam()};
  // A second key stays for whoever reads next.
  ScriptedConsole console("xy");
  console.follow(session);
  update_log(console, session);
  // Three screens: an empty one before the first clear, the whole log, and an empty one after the
  // clear that follows the pause. Only Language::simplified selects the Chinese log, so 0 and 2
  // both expect the English text.
  EXPECT_EQ(console.screens(),
            (std::vector<std::string>{
                "", session.language == Language::simplified ? kChineseLog : kEnglishLog, ""}));
  EXPECT_EQ(console.output_at_key.size(), 1U) << "only the pause takes a key";
  // The log is printed all at once; no timed wait is recorded anywhere in the showing.
  EXPECT_TRUE(console.sleeps.empty());
}

// Language 1 is checked against the Chinese log, and 0 and 2 against the English one.
INSTANTIATE_TEST_SUITE_P(Languages, UpdateLogTest, ::testing::Values(1, 0, 2));

// That no text is empty is checked with every other text (tests/app/text_tables_test.cpp).
TEST(UpdateLogText, EveryEntryEndsItsTextAndItsSeparator) {
  // Both tables are walked through pointers to UpdateLog, so one loop body checks the Chinese and
  // English entries.
  for (const UpdateLog* log : {&update_log_text::kChinese, &update_log_text::kEnglish}) {
    for (const LogEntry& entry : log->entries) {
      // The entry's date is streamed into the message, so a failure names the entry that lacks its
      // line end.
      EXPECT_GE(entry.text_line_ends, 1) << entry.date;
      EXPECT_GE(entry.separator_line_ends, 1) << entry.date;
    }
  }
}

}  // namespace
}  // namespace ravelin
