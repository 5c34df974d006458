/*
 * Checks the accessories menu through a scripted console that hands out keys from one string and
 * typed lines from another, and records what is written. run_script is true when the menu ends by
 * its own exit and false when the script runs dry first. The transcript writes each screen clear
 * as "\f", and screens() splits the output at the clears, so the first screen is empty. The cases
 * cover exit keys in every display language, a bad formula followed by a good one, the practice
 * screen, running out of input, and reaching the menu from the main menu.
 */
#include "accessories/accessories_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "core/session.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

// The menu as a default Session shows it, which the tests without a set language expect.
constexpr const char* kSimplifiedMenu =
    "字典程序附件：\n"
    "\n"
    "1:没有优先级的神奇计算器\n"
    "\n"
    "2:开心混合运算\n"
    "\n"
    "如果想退出，请输入e(exit)\n";

// Items in English under the Chinese heading, which all three languages share.
constexpr const char* kEnglishMenu =
    "字典程序附件：\n"
    "\n"
    "1: Magic Calculator without priority\n"
    "\n"
    "2: Practice mathematical calculation problems\n"
    "\n"
    "please enter 'e' if you don't want to use\n";

// English items, Chinese exit hint.
constexpr const char* kTraditionalMenu =
    "字典程序附件：\n"
    "\n"
    "1: Magic Calculator without priority\n"
    "\n"
    "2: Practice mathematical calculation problems\n"
    "\n"
    "如果想退出，请输入e(exit)\n";

constexpr const char* kPause = "请按任意键继续. . .\n";

class AccessoriesMenuTest : public ::testing::Test {
 protected:
  Session session;
};

// language is the session's language number; re_enter and pause are the two lines written after a
// refused key.
struct MenuCase {
  int language;
  std::string menu;
  std::string re_enter;
  std::string pause;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << "lan " << c.language;
}

class AccessoriesMenuLanguage : public AccessoriesMenuTest,
                                public ::testing::WithParamInterface<MenuCase> {};

TEST_P(AccessoriesMenuLanguage, OnlyALowerCaseEExits) {
  const MenuCase& c = GetParam();
  session.language = Language{c.language};
  // 'E' and '?' are refused, each followed by 'k' to end its pause, and then 'e' exits, so the
  // menu is drawn three times with two refusals between.
  ScriptedConsole console("Ek?ke");
  console.follow(session);
  ASSERT_TRUE(run_script([&] { accessories_menu(console, session); }));
  // A refusal writes a blank line, the re-enter line, a blank line and the pause line.
  const std::string refused = "\n" + c.re_enter + "\n\n" + c.pause + "\n";
  EXPECT_EQ(console.transcript(),
            "\f" + c.menu + refused + "\f" + c.menu + refused + "\f" + c.menu);
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessoriesMenuLanguage,
                         ::testing::Values(MenuCase{1, kSimplifiedMenu, "请重新输入......",
                                                    "请按任意键继续. . ."},
                                           MenuCase{0, kEnglishMenu, "Please re-enter!",
                                                    "Press any key to continue . . ."},
                                           MenuCase{2, kTraditionalMenu, "Please re-enter!",
                                                    "Press any key to continue . . ."}));

TEST_F(AccessoriesMenuTest, AnInvalidFormulaDoesNotSpoilTheNextOne) {
  // '1' opens the calculator, which rejects "abc"; 'k' ends the pause; the second '1' reads "2+3"
  // and answers 5; 'k' and 'e' leave.
  ScriptedConsole console("1k1ke", "abc\n2+3\n");
  ASSERT_TRUE(run_script([&] { accessories_menu(console, session); }));
  EXPECT_EQ(
      console.screens(),
      (std::vector<std::string>{
          "", kSimplifiedMenu,
          std::string("请输入你的算式（加减乘除）:算式无效：缺少数字或数字有误，请重新输入\n") +
              kPause,
          kSimplifiedMenu, std::string("请输入你的算式（加减乘除）:answer:5\n") + kPause,
          kSimplifiedMenu}));
}

TEST_F(AccessoriesMenuTest, PracticeReturnsToTheMenu) {
  ScriptedConsole console("2ke", "00\n");
  ASSERT_TRUE(run_script([&] { accessories_menu(console, session); }));
  // The empty screen after the summary comes from two clears in a row on the way back to the menu.
  EXPECT_EQ(console.screens(),
            (std::vector<std::string>{
                "", kSimplifiedMenu, "请输入题目数量：",
                std::string("你的答题正确率为0%(正确题目数:0，错误题目数:0)\n\n") + kPause, "",
                kSimplifiedMenu}));
}

TEST_F(AccessoriesMenuTest, EndOfInputEndsTheMenu) {
  ScriptedConsole console("1");
  // A menu key with no typed line for it ends the run, and a console with no keys at all ends
  // after the first menu.
  EXPECT_FALSE(run_script([&] { accessories_menu(console, session); }));
  ScriptedConsole keys_only;
  EXPECT_FALSE(run_script([&] { accessories_menu(keys_only, session); }));
  EXPECT_EQ(keys_only.transcript(), std::string("\f") + kSimplifiedMenu);
}

TEST_F(AccessoriesMenuTest, FromTheMainMenu) {
  // 'b' opens the accessories from the main menu; after two formulas 'k' and 'e' return to it,
  // where '!' is read and the last 'e' ends it.
  ScriptedConsole console("b1k1ke!e", "2+3*4\n-2147483648/-1\n");
  MainMenuState state;
  ASSERT_TRUE(run_script([&] { main_menu_loop(console, state); }));
  const std::string transcript = console.transcript();
  // 20 rather than 14, because the calculator works left to right: (2+3)*4.
  const std::size_t answer = transcript.find("请输入你的算式（加减乘除）:answer:20\n");
  ASSERT_NE(answer, std::string::npos);
  // The quotient is searched only after the first answer, so the two formulas must appear in
  // order.
  EXPECT_NE(transcript.find("请输入你的算式（加减乘除）:answer:-2147483648\n", answer),
            std::string::npos);
  EXPECT_NE(transcript.find(kSimplifiedMenu, answer), std::string::npos) << "back in the menu";
  EXPECT_EQ(transcript.find("警告"), std::string::npos) << "the stray key after it is forgiven";
  EXPECT_EQ(state.stray_keys, 0);
}

}  // namespace
}  // namespace ravelin
