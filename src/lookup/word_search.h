#pragma once

// A screen (src/lookup): the word search and its help, on the core and the platform, with the
// dictionary's lookups below them. Only the main menu (src/app) includes a screen.

#include <optional>
#include <string_view>

#include "core/session.h"
#include "core/text.h"
#include "dictionary/data_files.h"
#include "platform/console.h"

namespace ravelin {

// The word search's texts: English, Simplified, Traditional. Chinese only for Simplified
// Chinese, except the tone messages: the Traditional one when tones go on, the Simplified one
// when they go off.
namespace word_search_text {
inline constexpr Text kAskPinyin = chinese_only(
    "Please enter the pinyin you want to find (please enter back or return if you don't want to "
    "find)",
    "请输入你要查找的拼音(退出请输入back或者return)");
inline constexpr Text kDataSource = chinese_only("Data source:", "数据来源：");
inline constexpr Text kTip = chinese_only(
    "(instruction mode: enter /help to view instruction help.Please use the letter v instead of "
    "the letter ü)",
    "（小贴士:指令模式可输入/help可以查看指令帮助，请使用字母 v 代替字母 ü） ");
inline constexpr Text kInputPrompt = chinese_only("Please input Pinyin(Chinese):", "请输入拼音:");
inline constexpr Text kResultHeader =
    chinese_only("Chinese characters have:", "数据库找到符合标准汉字有:");
inline constexpr Text kNotFound = chinese_only("Sorry, not found", "很抱歉,未找到");
inline constexpr Text kSendMail = chinese_only("If it is not included, please send an email to ",
                                               "如果是未收录状态，请发送邮件给 ");
inline constexpr Text kContactAddress = every_language("dictionary@vantery.example");
// Followed by the data file's name, then the folders it was looked for in and the close.
inline constexpr Text kMissingFile =
    chinese_only("Cannot open the data file ", "无法打开数据文件 ");
inline constexpr Text kLookedIn = chinese_only(" (looked in: ", "（查找过：");
inline constexpr Text kFolderSeparator = chinese_only(", ", "、");
inline constexpr Text kLookedInEnd = chinese_only(")", "）");
inline constexpr Text kSeparator = every_language("--------------------------------");
// Around the number of characters listed.
inline constexpr Text kAdminBefore = every_language("测试管理员你好!请知道现在有");
inline constexpr Text kAdminAfter = every_language("字");
inline constexpr Text kToneOn{
    "Mode: The Pinyin tone has been turned on!(Please use numbers to represent tones, such as bā "
    "written as ba1,If searching for pinyin without tones, do not use this mode!)",
    "模式：拼音声调已经启动！（请使用数字代表声调 如：bā写成 "
    "ba1，如果查询没声调的拼音不要使用此模式！）",
    "模式：拼音聲調已經啓動！（請使用數字代表聲調 如：bā寫成 "
    "ba1，如果查詢沒聲調的拼音不要使用此模式！）"};
inline constexpr Text kToneOff =
    one_chinese("Mode: The Pinyin tone has been turned off!", "模式：拼音声调已经关闭！");
inline constexpr auto kTable =
    text_table(kAskPinyin, kDataSource, kTip, kInputPrompt, kResultHeader, kNotFound, kSendMail,
               kContactAddress, kMissingFile, kLookedIn, kFolderSeparator, kLookedInEnd, kSeparator,
               kAdminBefore, kAdminAfter, kToneOn, kToneOff);
}  // namespace word_search_text

// What the word search keeps from one visit to the next in a run.
struct WordSearchState {
  bool with_tones = false;  // keys are looked up with tone digits ("ba1"); "tone" switches
  // Where the data files are looked for: DataFolders::standard() unless chosen (as tests do).
  std::optional<DataFolders> data_folders;
};

// The word search mode: asks for pinyin and lists the characters found, until "back". An
// administrator also sees how many characters were listed.
void word_search_mode(Console& console, const Session& session, WordSearchState& search,
                      bool administrator);

}  // namespace ravelin
