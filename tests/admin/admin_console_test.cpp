/*
 * Tests the administrator console on scripted command lines and key presses. The fixture logs in,
 * runs admin_console through a ScriptedConsole that follows the session, and keeps whether the
 * script lasted to the end and how many shells were started. The welcome and the headers follow
 * admin.console_language, while the pauses, the refusal and the shell question follow
 * session.language. The cases check which lines count as commands, that the count starts again at
 * zero on each visit, how cmd asks for a key, and that the language and the unlock stay in the
 * admin state between visits.
 */
#include "admin/admin_console.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "admin/admin_state.h"
#include "support/case_names.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

constexpr const char* kPauseChinese = "请按任意键继续. . .\n";
constexpr const char* kPauseEnglish = "Press any key to continue . . .\n";
constexpr const char* kWelcomeChinese = "\f欢迎进入管理员控制台!\n\n";
constexpr const char* kWelcomeEnglish = "\fWelcome to the administrator console!\n\n";
constexpr const char* kShellQuestionChinese =
    "是否启动cmd?(切换后输入exit即可返回！)\n\n同意启动[T] | 拒绝启动[F] \n\n";
constexpr const char* kShellQuestionEnglish =
    "Do you want to start cmd? (After switching, enter exit to return!)\n\n"
    "Agree to start [T] | Reject to start [F]\n\n";

std::string chinese_header(int count) {
  // The count is the number of valid commands in the current visit, shown from 0 each time.
  return "欢迎进入管理员控制台\n先输入在这里的一条指令吧![输入back 或 return 退出&你已经输入了" +
         std::to_string(count) + "次有效命令]\n\n\n";
}

std::string english_header(int count) {
  return "Welcome To The Administrator Console\nEnter A Command First![Enter back or return To "
         "EXIT & You Have Entered " +
         std::to_string(count) + " Times Already]\n\n\n";
}

// The admitted visit up to its first header, in Simplified Chinese with the console in Chinese.
std::string admitted() {
  // Every admitted visit with both languages Chinese begins this way: the welcome, its pause
  // costing one key, a clear, and the header with 0 commands.
  return std::string(kWelcomeChinese) + kPauseChinese + "\f" + chinese_header(0);
}

class AdminConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    admin.logged_in = true;
    // The first header still reads 0, and one command makes the stored count 1, so the console
    // starts the count again on each visit.
    admin.executed_commands = 5;  // left over from an earlier visit
  }

  // Runs the console on the script; the transcript, or "" if the script ran dry.
  std::string run(const std::string& keys, const std::string& input) {
    // keys holds one character per key press, used by each pause and by each answer to the shell
    // question. input holds the command lines.
    ScriptedConsole console(keys, input);
    console.follow(session);
    // finished is false when the keys or the lines ran out before admin_console returned. The
    // transcript then ends where the script stopped.
    finished = run_script([&] { admin_console(console, session, admin); });
    console.flush();
    shells = console.shells;
    return console.transcript();
  }

  Session session;
  AdminState admin;
  bool finished = false;
  int shells = 0;
};

struct CommandCase {
  const char* what;
  int language;
  // console_language is the starting admin.console_language, and console_language_after is what it
  // must be once the run is done.
  Language console_language;
  std::string input;
  std::string keys;
  std::string expected;
  Language console_language_after;
  bool unlocked = false;
  int shells = 0;
  bool finished = true;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.what;
}

class AdminConsoleCommands : public AdminConsoleTest,
                             public ::testing::WithParamInterface<CommandCase> {};

// Each case sets both languages, runs the script and compares the whole transcript, whether the
// run finished, the console language afterwards, the unlock flag and the shell count.
TEST_P(AdminConsoleCommands, RunsTheCommandAndCountsIt) {
  const CommandCase& c = GetParam();
  session.language = Language{c.language};
  admin.console_language = c.console_language;
  EXPECT_EQ(run(c.keys, c.input), c.expected);
  EXPECT_EQ(finished, c.finished);
  EXPECT_EQ(admin.console_language, c.console_language_after);
  EXPECT_EQ(admin.key_rebinding_unlocked, c.unlocked);
  EXPECT_EQ(shells, c.shells);
}

// Leading or trailing blanks and the empty line are invalid: each costs a pause key and adds
// nothing to the count. At the shell question, t or T starts a shell and asks again after a clear.
// f or F returns to the header without a clear, and any other key asks again below the question.
// cmd counts once whatever the answer. A language command changes the language of its own message
// at once, while the pause keeps the display language.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdminConsoleCommands,
    ::testing::Values(
        CommandCase{
            "upper case folds, and the message follows the new language", 1, Language::simplified,
            "/SET LANG EN\nback\n", "  ",
            admitted() + "Instruction executed......\n" + kPauseChinese + "\f" + english_header(1),
            Language::english},
        CommandCase{"english again counts again", 1, Language::english,
                    "english\nLanguage English\nBack\n", "   ",
                    std::string(kWelcomeEnglish) + kPauseChinese + "\f" + english_header(0) +
                        "Instruction executed......\n" + kPauseChinese + "\f" + english_header(1) +
                        "Instruction executed......\n" + kPauseChinese + "\f" + english_header(2),
                    Language::english},
        CommandCase{"chinese from English", 0, Language::english, "/language cn\n/RETURN\n", "  ",
                    std::string(kWelcomeEnglish) + kPauseEnglish + "\f" + english_header(0) +
                        "已经执行指令......\n" + kPauseEnglish + "\f" + chinese_header(1),
                    Language::simplified},
        CommandCase{"ui unlocks the key change", 1, Language::simplified, "/UI\nreturn\n", "  ",
                    admitted() + "已经执行指令......\n" + kPauseChinese + "\f" + chinese_header(1),
                    Language::simplified, true},
        CommandCase{"blanks and the empty line are invalid and not counted", 1,
                    Language::simplified, " back\nback \n\n/back\n", "    ",
                    admitted() + "[无效命令......]\n" + kPauseChinese + "\f" + chinese_header(0) +
                        "[无效命令......]\n" + kPauseChinese + "\f" + chinese_header(0) +
                        "[无效命令......]\n" + kPauseChinese + "\f" + chinese_header(0),
                    Language::simplified},
        CommandCase{"invalid in English", 1, Language::english, "help\nback\n", "  ",
                    std::string(kWelcomeEnglish) + kPauseChinese + "\f" + english_header(0) +
                        "[Invalid command......]\n" + kPauseChinese + "\f" + english_header(0),
                    Language::english},
        CommandCase{
            "another key asks again below, f leaves without a clear", 1, Language::simplified,
            "cmd\nback\n", " xf",
            admitted() + "\f" + kShellQuestionChinese + kShellQuestionChinese + chinese_header(1),
            Language::simplified},
        CommandCase{"the shell runs and the question comes back", 1, Language::simplified,
                    "Start CMD\nback\n", " tTF",
                    admitted() + "\f" + kShellQuestionChinese + "\f" + kShellQuestionChinese +
                        "\f" + kShellQuestionChinese + chinese_header(1),
                    Language::simplified, false, 2},
        CommandCase{"the shell question follows the display language", 0, Language::simplified,
                    "/cmd\n/start cmd\nback\n", " ff",
                    std::string(kWelcomeChinese) + kPauseEnglish + "\f" + chinese_header(0) + "\f" +
                        kShellQuestionEnglish + chinese_header(1) + "\f" + kShellQuestionEnglish +
                        chinese_header(2),
                    Language::simplified},
        CommandCase{"traditional reads English where the display language decides", 2,
                    Language::simplified, "cmd\nback\n", " f",
                    std::string(kWelcomeChinese) + kPauseEnglish + "\f" + chinese_header(0) + "\f" +
                        kShellQuestionEnglish + chinese_header(1),
                    Language::simplified},
        CommandCase{"input ends at a command", 1, Language::simplified, "geng_gai_an_jian\n", "  ",
                    admitted() + "已经执行指令......\n" + kPauseChinese + "\f" + chinese_header(1),
                    Language::simplified, true, 0, false},
        CommandCase{"keys end at the shell question", 1, Language::simplified, "cmd\nback\n", " ",
                    admitted() + "\f" + kShellQuestionChinese, Language::simplified, false, 0,
                    false}),
    testing::kCaseWhat);

// A leave command works with or without a slash and in any case. It ends the visit right after the
// first header, with no pause and no count, so one key for the welcome is enough.
TEST_F(AdminConsoleTest, EveryLeaveCommandLeavesAtOnce) {
  for (const char* line : {"return", "back", "/return", "/back", "BACK", "Back", "/RETURN"}) {
    EXPECT_EQ(run(" ", std::string(line) + "\n"), admitted()) << line;
    EXPECT_TRUE(finished) << line;
  }
}

// admin is not reset between runs, yet the count ends at 1 each time. Each run pays one key for
// the command's pause and then leaves.
TEST_F(AdminConsoleTest, EveryOtherCommandOfTheTableIsExecuted) {
  for (const char* line :
       {"chinese", "/set lang cn", "/language cn", "language chinese", "english", "/set lang en",
        "/language en", "language english", "geng_gai_an_jian", "/set ui", "/setui", "ui", "/ui"}) {
    run("  ", std::string(line) + "\nback\n");
    EXPECT_EQ(admin.executed_commands, 1) << line;
  }
}

struct RefusalCase {
  int language;
  Language console_language;
  std::string expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << "lan " << c.language << ", console ";
  PrintTo(c.console_language, os);
}

class AdminConsoleRefusal : public AdminConsoleTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

// Not logged in: the welcome is shown in the console language and paused, then the refusal, its
// pause and a clear come in the display language.
TEST_P(AdminConsoleRefusal, WelcomesByTheConsoleLanguageAndRefusesByTheDisplayLanguage) {
  admin.logged_in = false;
  session.language = Language{GetParam().language};
  admin.console_language = GetParam().console_language;
  ScriptedConsole console("  ", "ui\n");
  console.follow(session);
  ASSERT_TRUE(run_script([&] { admin_console(console, session, admin); }));
  console.flush();
  EXPECT_EQ(console.transcript(), GetParam().expected);
  // The "ui" line is still unread, so the refusal came before any command was read, and nothing
  // was unlocked.
  EXPECT_EQ(console.input().read_line(), "ui") << "no command is read";
  EXPECT_FALSE(admin.key_rebinding_unlocked);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AdminConsoleRefusal,
    ::testing::Values(RefusalCase{1, Language::simplified,
                                  std::string(kWelcomeChinese) + kPauseChinese +
                                      "\f错误_成员不是管理员\n\n" + kPauseChinese + "\f"},
                      RefusalCase{1, Language::english,
                                  std::string(kWelcomeEnglish) + kPauseChinese +
                                      "\f错误_成员不是管理员\n\n" + kPauseChinese + "\f"},
                      RefusalCase{0, Language::simplified,
                                  std::string(kWelcomeChinese) + kPauseEnglish +
                                      "\fTHIS Error_ Member is not an administrator\n\n" +
                                      kPauseEnglish + "\f"},
                      RefusalCase{2, Language::english,
                                  std::string(kWelcomeEnglish) + kPauseEnglish +
                                      "\fTHIS Error_ Member is not an administrator\n\n" +
                                      kPauseEnglish + "\f"}));

TEST_F(AdminConsoleTest, TheLanguageAndTheUnlockLastBeyondTheVisit) {
  // The first visit switches to English and unlocks the key change. The second visit opens in
  // English with the count back at 0, and the unlock is still set.
  run("   ", "english\nui\nback\n");
  EXPECT_EQ(run(" ", "back\n"),
            std::string(kWelcomeEnglish) + kPauseChinese + "\f" + english_header(0));
  EXPECT_TRUE(admin.key_rebinding_unlocked);
}

}  // namespace
}  // namespace ravelin
