/*
 * Tests word_search_mode as the user sees it. A ScriptedConsole supplies one key for each pause
 * plus the typed words, and returns the output split into screens at every clear. The checks
 * compare whole screens in each language, the administrator's count line, tone mode, help,
 * typed-ahead words, end of input, data files that are missing or cannot be read, and control
 * bytes in data. search_ comes from the fixture and keeps its state across run calls within a
 * test, so a mode switched on in one run still holds in the next.
 */
#include "lookup/word_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "lookup/help.h"
#include "lookup/lookup_fixture.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

// The prompt screen in each language.
constexpr const char* kEnglishPrompt =
    "Please enter the pinyin you want to find (please enter back or return if you don't want to "
    "find)\n"
    "Data source:cc_cedict [Pinyin Data] \n"
    "\n"
    "(instruction mode: enter /help to view instruction help.Please use the letter v instead of "
    "the letter ü)\n"
    "\n"
    "Please input Pinyin(Chinese):";
// Screens use this text unless a test sets session_.language, so the Chinese text is the one most
// tests expect.
constexpr const char* kChinesePrompt =
    "请输入你要查找的拼音(退出请输入back或者return)\n"
    "数据来源：cc_cedict [Pinyin Data] \n"
    "\n"
    "（小贴士:指令模式可输入/help可以查看指令帮助，请使用字母 v 代替字母 ü） \n"
    "\n"
    "请输入拼音:";

class WordSearchTest : public LookupFixture {
 protected:
  // Runs the mode on `input` with one key for each pause; the screens it showed.
  std::vector<std::string> run(const std::string& input, std::size_t pauses = 8) {
    // Every pause consumes one space key. If a script has more pauses than keys, the console runs
    // out of input.
    ScriptedConsole console(std::string(pauses, ' '), input);
    console.follow(session_);
    // returned_ is true only if the mode returned by itself after back or return. If the input ran
    // out, run_script reports false.
    returned_ = run_script([&] { search(console); });
    return console.screens();
  }
  void search(ScriptedConsole& console) {
    word_search_mode(console, session_, search_, administrator_);
  }

  bool administrator_ = false;
  bool returned_ = false;
};

TEST_F(WordSearchTest, EnglishResultScreen) {
  session_.language = Language::english;
  const auto screens = run("ba back");
  ASSERT_TRUE(returned_);
  // Screen 1 is the prompt, 2 the prompt with the echoed word and its result, 3 the prompt of the
  // next pass, and 4 what back leaves.
  ASSERT_EQ(screens.size(), 5U);
  EXPECT_EQ(screens[1], kEnglishPrompt);
  EXPECT_EQ(screens[2], std::string(kEnglishPrompt) +
                            "ba\n"
                            "\n"
                            "Chinese characters have:\n"
                            "\n"
                            "八 把 \n"
                            "--------------------------------\n"
                            "\n"
                            "Press any key to continue . . .\n"
                            "\n");
  EXPECT_EQ(screens[3], kEnglishPrompt);
  EXPECT_EQ(screens[4], "") << "back clears the screen for the menu";
}

TEST_F(WordSearchTest, ChineseNotFoundScreenWithTheAdministratorLine) {
  administrator_ = true;
  // No key matches this query, so the screen shows the not-found notice and an administrator count
  // of 0.
  const auto screens = run("qqqzzz back");
  ASSERT_EQ(screens.size(), 5U);
  EXPECT_EQ(screens[2], std::string(kChinesePrompt) +
                            "qqqzzz\n"
                            "\n"
                            "数据库找到符合标准汉字有:\n"
                            "\n"
                            "很抱歉,未找到\n"
                            "\n"
                            "如果是未收录状态，请发送邮件给 dictionary@vantery.example\n"
                            "--------------------------------\n"
                            "\n"
                            "测试管理员你好!请知道现在有0字\n"
                            "\n"
                            "请按任意键继续. . .\n"
                            "\n");
}

TEST_F(WordSearchTest, AdministratorLineCountsTheCharactersOfEveryListing) {
  administrator_ = true;
  // The count line follows each listing: 2 characters for ba and 4 for all. The tone, help and
  // tone command screens carry no count line.
  const auto screens = run("ba all tone help tone back");
  ASSERT_EQ(screens.size(), 16U);
  EXPECT_NE(screens[2].find(
                "八 把 \n--------------------------------\n\n测试管理员你好!请知道现在有2字\n"),
            std::string::npos);
  EXPECT_NE(screens[4].find("八 把 妈 绿 \n--------------------------------\n\n"
                            "测试管理员你好!请知道现在有4字\n"),
            std::string::npos);
  for (const std::size_t command : {6U, 10U, 12U}) {
    EXPECT_EQ(screens[command].find("测试管理员"), std::string::npos) << command;
  }
}

struct ToneCase {
  int language;
  const char* on;
  const char* off;
};

// Names each case in test output by its language number alone.
void PrintTo(const ToneCase& tone_case, std::ostream* out) {
  *out << "lan " << tone_case.language;
}

class ToneMessageTest : public WordSearchTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(ToneMessageTest, ToneSwitchesOnThenOff) {
  session_.language = Language{GetParam().language};
  const auto screens = run("tone tone back");
  ASSERT_TRUE(returned_);
  // Each tone command: its echo and message, then the cleared screen before the next prompt.
  ASSERT_EQ(screens.size(), 9U);
  // Only simplified gets the Chinese prompt and pause text; every other language is expected with
  // the English ones.
  const bool chinese = session_.language == Language::simplified;
  const std::string echo = std::string(chinese ? kChinesePrompt : kEnglishPrompt) + "tone\n\n" +
                           (chinese ? "数据库找到符合标准汉字有:" : "Chinese characters have:") +
                           "\n\n";
  const std::string pause = chinese ? "请按任意键继续. . .\n" : "Press any key to continue . . .\n";
  EXPECT_EQ(screens[2], echo + GetParam().on + "\n\n" + pause);
  EXPECT_EQ(screens[5], echo + GetParam().off + "\n\n" + pause);
  EXPECT_EQ(screens[3], "") << "cleared before the next pass clears again";
  // Two tone commands toggle the mode on and back off.
  EXPECT_FALSE(search_.with_tones);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ToneMessageTest,
    ::testing::Values(
        ToneCase{0,
                 "Mode: The Pinyin tone has been turned on!(Please use numbers to represent "
                 "tones, such as bā written as ba1,If searching for pinyin without tones, do not "
                 "use this mode!)",
                 "Mode: The Pinyin tone has been turned off!"},
        ToneCase{1,
                 "模式：拼音声调已经启动！（请使用数字代表声调 如：bā写成 "
                 "ba1，如果查询没声调的拼音不要使用此模式！）",
                 "模式：拼音声调已经关闭！"},
        ToneCase{2,
                 "模式：拼音聲調已經啓動！（請使用數字代表聲調 如：bā寫成 "
                 "ba1，如果查詢沒聲調的拼音不要使用此模式！）",
                 "模式：拼音声调已经关闭！"}));

// In tone mode the lookup reads the tone file, so "ba1" finds 八 while plain "ba", whose key has no
// tone number, finds nothing.
TEST_F(WordSearchTest, ToneModeLooksUpTheToneFileAndSurvivesLeaving) {
  auto screens = run("tone ba1 ba back");
  EXPECT_NE(screens[5].find("\n\n八 \n----"), std::string::npos);
  EXPECT_NE(screens[7].find("很抱歉,未找到"), std::string::npos) << "no toneless keys now";
  EXPECT_TRUE(search_.with_tones);
  // search_ still has tones on. "all" lists the whole toneless file regardless, and "ma1" is
  // looked up in the tone file.
  screens = run("all ma1 back");
  EXPECT_NE(screens[2].find("\n\n八 把 妈 绿 \n----"), std::string::npos)
      << "the listing comes from the toneless file";
  EXPECT_NE(screens[4].find("\n\n妈 \n----"), std::string::npos);
}

TEST_F(WordSearchTest, CommandWordsAreNeverLookedUpButOtherCasesAre) {
  // The file holds command words as keys. "Back" differs in case from the command "back", so it is
  // looked up and finds 回, while "return" ends the mode.
  write_data(kTonelessFile, "help 帮 / all 全 / tone 声 / Back 回 /\n");
  const auto screens = run("Back return");
  ASSERT_TRUE(returned_);
  EXPECT_NE(screens[2].find("Back\n\n数据库找到符合标准汉字有:\n\n回 \n"), std::string::npos);
}

TEST_F(WordSearchTest, WordsTypedAheadAreTakenOnePerPass) {
  // Three keys for three pauses. The words arrive separated by both a space and a newline, and
  // each pass takes exactly one of them.
  ScriptedConsole console("   ", "ba ma\nlv back");
  ASSERT_TRUE(run_script([&] { search(console); }));
  const auto screens = console.screens();
  ASSERT_EQ(screens.size(), 9U);
  EXPECT_NE(screens[2].find("\n\n八 把 \n"), std::string::npos);
  EXPECT_NE(screens[4].find("\n\n妈 \n"), std::string::npos);
  EXPECT_NE(screens[6].find("\n\n绿 \n"), std::string::npos);
}

TEST_F(WordSearchTest, HelpFromTheModeAndFromTheMenuIsTheSameScreen) {
  session_.language = Language::traditional;
  // The slash form of the command shows the same help as the bare form.
  const auto screens = run("/help back");
  ASSERT_EQ(screens.size(), 6U);
  EXPECT_EQ(screens[2], "") << "cleared twice before the help";
  const std::string english_help =
      "Welcome to the command of word search mode!\n"
      "--------------------------------\n"
      "/all or all:display all included words\n"
      "back or return: exit mode\n"
      "/tone or tone:turn on or off tone mode\n"
      "(Please use numbers to represent tones, such as bā written as ba1.Do not use pinyin "
      "without tones!)\n"
      "Press any key to continue . . .\n";
  EXPECT_EQ(screens[3], english_help);
  // Calling word_search_help directly with a single key gives the same text as the help shown from
  // inside the mode.
  ScriptedConsole console(" ");
  console.follow(session_);
  word_search_help(console, session_);
  console.flush();
  EXPECT_EQ(console.transcript(), english_help);
}

TEST_F(WordSearchTest, ChineseHelp) {
  // No language is set here, so the help comes out in Chinese.
  ScriptedConsole console(" ");
  word_search_help(console, session_);
  console.flush();
  EXPECT_EQ(console.transcript(),
            "欢迎使用查字模式的指令!\n"
            "--------------------------------\n"
            "/all 或 all:显示所有收录字\n"
            "back 或 return:退出模式\n"
            "/tone 或 tone:启动或关闭声调模式\n"
            "（请使用数字代表声调 如：bā写成 ba1，没声调的拼音不要使用！）\n"
            "请按任意键继续. . .\n");
}

TEST_F(WordSearchTest, EndOfInputEndsTheMode) {
  // With no word left after "ba", the next read ends the input; the mode does not return and shows
  // no further screens.
  const auto screens = run("ba");
  EXPECT_FALSE(returned_);
  EXPECT_EQ(screens.size(), 4U) << "no pass repeats once the input has ended";
}

// The notice names the file and every folder searched, joined by "、" in Chinese and ", " in
// English, and it appears after the not-found notice.
TEST_F(WordSearchTest, MissingDataFileIsNamedAfterTheNotice) {
  std::filesystem::remove(folder_ / std::string(kTonelessFile));
  const std::string elsewhere = (folder_ / "elsewhere").string();
  auto screens = run("ba back");
  EXPECT_NE(screens[2].find("如果是未收录状态，请发送邮件给 dictionary@vantery.example\n"
                            "无法打开数据文件 Pinyin-cc_cedict.dat（查找过：" +
                            folder_.string() + "、" + elsewhere +
                            "）\n--------------------------------\n"),
            std::string::npos)
      << screens[2];
  session_.language = Language::english;
  screens = run("ba back");
  EXPECT_NE(screens[2].find("please send an email to dictionary@vantery.example\n"
                            "Cannot open the data file Pinyin-cc_cedict.dat (looked in: " +
                            folder_.string() + ", " + elsewhere + ")\n----"),
            std::string::npos)
      << screens[2];
}

TEST_F(WordSearchTest, EmptyDataFileIsNoMoreThanNothingFound) {
  // An empty file opens fine. The screen goes straight from the not-found notice to the rule, with
  // no "cannot open" line.
  write_data(kTonelessFile, "");
  const auto screens = run("ba back");
  EXPECT_NE(screens[2].find("dictionary@vantery.example\n----"), std::string::npos);
}

// What may stand under a data file's name instead of the file. Each is refused as a missing
// file, at once (a FIFO would wait for a writer; /dev/zero never ends), and the next folder is
// tried.
struct StandIn {
  // Used as the suffix of each generated test name.
  const char* name;
  // Creates the object under the file's name at the given path.
  void (*make)(const std::filesystem::path& path);
};

void PrintTo(const StandIn& stand_in, std::ostream* out) {
  *out << stand_in.name;
}

class WordSearchStandIn : public WordSearchTest, public ::testing::WithParamInterface<StandIn> {};

TEST_P(WordSearchStandIn, IsAMissingFileAndTheNextFolderIsTried) {
  for (const std::string_view file : {kTonelessFile, kToneFile}) {
    // with_tones chooses which of the two files the lookup reads, matching the file just replaced.
    search_.with_tones = file == kToneFile;
    const std::filesystem::path path = folder_ / std::string(file);
    std::filesystem::remove(path);
    GetParam().make(path);
    auto screens = run(search_.with_tones ? "ba1 back" : "ba back");
    ASSERT_GE(screens.size(), 3U);
    EXPECT_NE(screens[2].find("无法打开数据文件 " + std::string(file) + "（查找过：" +
                              folder_.string() + "、" + (folder_ / "elsewhere").string() + "）\n"),
              std::string::npos)
        << screens[2];

    // Once the same file exists in the second folder, the lookup passes over the unusable object
    // and finds 巴 there.
    write_data(file, search_.with_tones ? "ba1 巴 /" : "ba 巴 /", folder_ / "elsewhere");
    screens = run(search_.with_tones ? "ba1 back" : "ba back");
    EXPECT_NE(screens[2].find("\n\n巴 \n"), std::string::npos) << screens[2];
    // remove_all also removes the directory that the folder case creates, so the next file starts
    // clean.
    std::filesystem::remove_all(path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WordSearchStandIn,
    ::testing::Values(StandIn{"folder",
                              [](const std::filesystem::path& path) {
                                std::filesystem::create_directory(path);
                              }},
                      StandIn{"fifo",
                              [](const std::filesystem::path& path) {
                                // ASSERT is allowed in this lambda because it returns void. A
                                // failure ends only the lambda, not the whole test.
                                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
                              }},
                      StandIn{"link_to_dev_zero",
                              [](const std::filesystem::path& path) {
                                std::filesystem::create_symlink("/dev/zero", path);
                              }},
                      StandIn{"link_to_dev_null",
                              [](const std::filesystem::path& path) {
                                std::filesystem::create_symlink("/dev/null", path);
                              }}),
    [](const ::testing::TestParamInfo<StandIn>& info) { return std::string(info.param.name); });

// A record whose character sets the window title and clears the screen, as a hostile data file
// in the working folder may hold, with DEL and a lone byte 0x9B (CSI on an 8-bit terminal).
constexpr const char* kHostile = "ba \x1b]0;PWNED\x07\x1b[2J\x7f\x9b /\nba B /\n";

TEST_F(WordSearchTest, ControlCharactersFromDataAreShownNotObeyedOnATerminal) {
  // Unlike write_data, this writes the bytes exactly as given, with no conversion.
  data_.write_bytes(kTonelessFile, kHostile);
  for (const bool on_terminal : {true, false}) {
    ScriptedConsole console(" ", "ba");
    console.on_terminal = on_terminal;
    run_script([&] { search(console); });
    // On a terminal, control characters are shown in caret notation and the lone byte as U+FFFD.
    // Off a terminal, the same bytes pass through unchanged.
    const std::string shown =
        on_terminal ? "^[]0;PWNED^G^[[2J^?\uFFFD B \n" : "\x1b]0;PWNED\x07\x1b[2J\x7f\x9b B \n";
    EXPECT_NE(console.transcript().find("\n\n" + std::string(shown)), std::string::npos)
        << console.transcript();
  }
}

}  // namespace
}  // namespace ravelin
