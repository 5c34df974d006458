#pragma once

#include <string_view>

#include "app/state.h"
#include "app/text.h"
#include "platform/console.h"

namespace ravelin {

// The word search's texts: English, Simplified, Traditional. Traditional Chinese shows the
// English texts, except the tone messages: the Traditional one when tones go on, the
// Simplified one when they go off.
namespace word_search_text {
inline constexpr Text kAskPinyin{
    "Please enter the pinyin you want to find (please enter back or return if you don't want to "
    "find)",
    "请输入你要查找的拼音(退出请输入back或者return)",
    "Please enter the pinyin you want to find (please enter back or return if you don't want to "
    "find)"};
inline constexpr Text kDataSource{"Data source:", "数据来源：", "Data source:"};
inline constexpr Text kTip{
    "(instruction mode: enter /help to view instruction help.Please use the letter v instead of "
    "the letter ü)",
    "（小贴士:指令模式可输入/help可以查看指令帮助，请使用字母 v 代替字母 ü） ",
    "(instruction mode: enter /help to view instruction help.Please use the letter v instead of "
    "the letter ü)"};
inline constexpr Text kInputPrompt{
    "Please input Pinyin(Chinese):", "请输入拼音:", "Please input Pinyin(Chinese):"};
inline constexpr Text kResultHeader{
    "Chinese characters have:", "数据库找到符合标准汉字有:", "Chinese characters have:"};
inline constexpr Text kNotFound{"Sorry, not found", "很抱歉,未找到", "Sorry, not found"};
inline constexpr Text kSendMail{"If it is not included, please send an email to ",
                                "如果是未收录状态，请发送邮件给 ",
                                "If it is not included, please send an email to "};
inline constexpr std::string_view kContactAddress = "dictionary@vantery.example";
// Followed by the data file's name, then the folders it was looked for in and the close.
inline constexpr Text kMissingFile{"Cannot open the data file ", "无法打开数据文件 ",
                                   "Cannot open the data file "};
inline constexpr Text kLookedIn{" (looked in: ", "（查找过：", " (looked in: "};
inline constexpr Text kFolderSeparator{", ", "、", ", "};
inline constexpr Text kLookedInEnd{")", "）", ")"};
inline constexpr std::string_view kSeparator = "--------------------------------";
// Around cnt; the same in every language.
inline constexpr std::string_view kAdminBefore = "测试管理员你好!请知道现在有";
inline constexpr std::string_view kAdminAfter = "字";
inline constexpr Text kToneOn{
    "Mode: The Pinyin tone has been turned on!(Please use numbers to represent tones, such as bā "
    "written as ba1,If searching for pinyin without tones, do not use this mode!)",
    "模式：拼音声调已经启动！（请使用数字代表声调 如：bā写成 "
    "ba1，如果查询没声调的拼音不要使用此模式！）",
    "模式：拼音聲調已經啓動！（請使用數字代表聲調 如：bā寫成 "
    "ba1，如果查詢沒聲調的拼音不要使用此模式！）"};
inline constexpr Text kToneOff{"Mode: The Pinyin tone has been turned off!",
                               "模式：拼音声调已经关闭！", "模式：拼音声调已经关闭！"};
}  // namespace word_search_text

// The word search mode: asks for pinyin and lists the characters found, until "back".
void word_search_mode(Console& console, MainLoopState& state);

}  // namespace ravelin
