/*
 * Tests admin_login, which reads an account and a password as whitespace-separated words and
 * prints both checks in Chinese and English. When both pass, it opens the channel and waits for a
 * key; otherwise it asks whether to retry. AdminState carries what was typed and what passed
 * across calls, so a retry or a later visit only asks for what failed and shows what passed. The
 * scripted console takes the typed words as `input` and the key that ends the welcome as `keys`.
 * It records each sleep in milliseconds, which the cases compare as an ordered list.
 */
#include "admin/login.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

// Language 1 uses this heading; languages 0 and 2 both use the English one, as the cases show.
constexpr const char* kHeadingChinese = "\f请输入管理员账户和密码\n";
constexpr const char* kHeadingEnglish = "\fPlease enter the Administrator account and password\n";
// The check lines are bilingual and identical in every language, so each case reuses them.
constexpr const char* kAccountTrue =
    "中文:账号认证...通过\nEnglish:Account authentication...true\n\n";
constexpr const char* kAccountFalse =
    "中文:账号认证...不通过\nEnglish:Account authentication...false\n\n";
constexpr const char* kPasswordTrue =
    "中文:密码认证...通过\nEnglish:Password authentication...true\n";
constexpr const char* kPasswordFalse =
    "中文:密码认证...不通过\nEnglish:Password authentication...false\n";
// The retry question is also shared by all languages; the answer y, Y or yes retries after an
// extra clear, n or N ends with a clear, and any other answer retries without that clear.
constexpr const char* kRetry = "\n是否重新输入?(Y/N)\n";

// sleeps lists every wait in order: 500 after each check, plus 1000 before the checks when a
// remembered password is shown. finished is false when the typed input ends while a word or an
// answer is still awaited.
struct LoginCase {
  const char* what;
  int language;
  std::string input;  // typed words and answers
  std::string keys;   // the key that ends the welcome
  std::string expected;
  bool admin_mode;
  std::vector<int> sleeps;
  bool finished = true;
};

void PrintTo(const LoginCase& c, std::ostream* os) {
  *os << c.what;
}

class LoginTest : public ::testing::Test {
 protected:
  Session session;
  AdminState admin;
};

class LoginFlow : public LoginTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginFlow, ChecksBothCredentialsAndRemembersWhatPassed) {
  const LoginCase& c = GetParam();
  session.language = Language{c.language};
  ScriptedConsole console(c.keys, c.input);
  console.follow(session);
  // The result must match c.finished: true only when admin_login returned before the scripted
  // input ran out.
  EXPECT_EQ(run_script([&] { admin_login(console, session, admin); }), c.finished);
  console.flush();
  EXPECT_EQ(console.transcript(), c.expected);
  EXPECT_EQ(admin.logged_in, c.admin_mode);
  EXPECT_EQ(console.sleeps, c.sleeps);
}

// Example "wrong account, then Y": the account fails and the password passes, so the retry asks
// only for the account while showing the password. It sleeps 500, then 1000 for the shown
// password, then 500. "letter case counts" shows that the account check is case-sensitive. "input
// ends at the password" shows that no sleep happens until both words are read.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginFlow,
    ::testing::Values(
        LoginCase{"stored account",
                  1,
                  "tolvenra velthorn\n",
                  " ",
                  std::string(kHeadingChinese) + "管理员账户:管理员密码:" + kAccountTrue +
                      kPasswordTrue +
                      "\n欢迎管理员tolvenra!\n管理员通道已经向你打开了!\n"
                      "你可以直接输入't'进入管理员控制台\n\n请按任意键继续. . .\n\f",
                  true,
                  {500}},
        LoginCase{"second account in English",
                  0,
                  "pemu\nvelthorn\n",
                  " ",
                  std::string(kHeadingEnglish) + "Account:Password:" + kAccountTrue +
                      kPasswordTrue +
                      "\nWelcome Administratorpemu!\n"
                      "The administrator channel has been opened to you!\n"
                      "You can enter't 'directly to enter the administrator console\n\n"
                      "Press any key to continue . . .\n\f",
                  true,
                  {500}},
        LoginCase{"letter case counts, then no",
                  1,
                  "Tolvenra velthorn n",
                  "",
                  std::string(kHeadingChinese) + "管理员账户:管理员密码:" + kAccountFalse +
                      kPasswordTrue + kRetry + "\f",
                  false,
                  {500}},
        LoginCase{"wrong password, then yes: only the password is asked",
                  1,
                  "tolvenra hunter2\ny\nvelthorn\n",
                  " ",
                  std::string(kHeadingChinese) + "管理员账户:管理员密码:" + kAccountTrue +
                      kPasswordFalse + kRetry + "\f" + kHeadingChinese +
                      "管理员账户:tolvenra\n管理员密码:" + kAccountTrue + kPasswordTrue +
                      "\n欢迎管理员tolvenra!\n管理员通道已经向你打开了!\n"
                      "你可以直接输入't'进入管理员控制台\n\n请按任意键继续. . .\n\f",
                  true,
                  {500, 500}},
        LoginCase{"wrong account, then Y: the password is shown after a second",
                  2,
                  "admin velthorn Y pemu",
                  " ",
                  std::string(kHeadingEnglish) + "Account:Password:" + kAccountFalse +
                      kPasswordTrue + kRetry + "\f" + kHeadingEnglish +
                      "Account:Password:velthorn\n" + kAccountTrue + kPasswordTrue +
                      "\nWelcome Administratorpemu!\n"
                      "The administrator channel has been opened to you!\n"
                      "You can enter't 'directly to enter the administrator console\n\n"
                      "Press any key to continue . . .\n\f",
                  true,
                  {500, 1000, 500}},
        LoginCase{"any other answer retries without the extra clear",
                  1,
                  "a b x\na b N",
                  "",
                  std::string(kHeadingChinese) + "管理员账户:管理员密码:" + kAccountFalse +
                      kPasswordFalse + kRetry + kHeadingChinese +
                      "管理员账户:管理员密码:" + kAccountFalse + kPasswordFalse + kRetry + "\f",
                  false,
                  {500, 500}},
        LoginCase{"yes: the rest of the line is the next account",
                  1,
                  "a velthorn\nyes\nn\n",
                  "",
                  std::string(kHeadingChinese) + "管理员账户:管理员密码:" + kAccountFalse +
                      kPasswordTrue + kRetry + "\f" + kHeadingChinese +
                      "管理员账户:管理员密码:velthorn\n" + kAccountFalse + kPasswordTrue + kRetry +
                      "\f",
                  false,
                  {500, 1000, 500}},
        LoginCase{"input ends at the retry question",
                  1,
                  "a b",
                  "",
                  std::string(kHeadingChinese) + "管理员账户:管理员密码:" + kAccountFalse +
                      kPasswordFalse + kRetry,
                  false,
                  {500},
                  false},
        LoginCase{"input ends at the password",
                  1,
                  "tolvenra",
                  "",
                  std::string(kHeadingChinese) + "管理员账户:管理员密码:",
                  false,
                  {},
                  false}),
    testing::kCaseWhat);

// The account passes and only the password fails, so the retry keeps the account. The leftover
// "es" on the answer's line is read straight away as the new password, and it fails.
TEST_F(LoginTest, TheRetriedAccountIsTheRestOfTheAnswersLine) {
  // "yes" retries and its "es" is taken at once as the account name, which fails.
  ScriptedConsole console("", "tolvenra wrong\nyes\nn\n");
  // The last "n" ends the login, so the script must finish.
  ASSERT_TRUE(run_script([&] { admin_login(console, session, admin); }));
  EXPECT_EQ(admin.typed_account, "tolvenra") << "remembered, so not asked";
  EXPECT_EQ(admin.typed_password, "es");
  EXPECT_FALSE(admin.password_passed);
}

// A full success first, in its own scope, on a console that is then discarded; AdminState keeps
// both credentials.
TEST_F(LoginTest, AfterOneSuccessEveryVisitAsksNothing) {
  {
    ScriptedConsole console(" ", "pemu velthorn\n");
    ASSERT_TRUE(run_script([&] { admin_login(console, session, admin); }));
  }
  // The second visit reads no words: both remembered credentials are printed and checked again,
  // and only the welcome's key is consumed.
  ScriptedConsole console(" ");  // no typed input left at all
  ASSERT_TRUE(run_script([&] { admin_login(console, session, admin); }));
  console.flush();
  EXPECT_EQ(console.transcript(),
            std::string(kHeadingChinese) + "管理员账户:pemu\n管理员密码:velthorn\n" + kAccountTrue +
                kPasswordTrue +
                "\n欢迎管理员pemu!\n管理员通道已经向你打开了!\n"
                "你可以直接输入't'进入管理员控制台\n\n请按任意键继续. . .\n\f");
  // 1000 for showing the remembered password, then 500 after the checks; no retry sleep.
  EXPECT_EQ(console.sleeps, (std::vector<int>{1000, 500}));
  EXPECT_TRUE(admin.logged_in);
}

// First visit: the account passes, "nope" fails as the password, and "n" declines the retry.
TEST_F(LoginTest, ALaterVisitAsksOnlyForWhatFailed) {
  {
    ScriptedConsole console("", "pemu nope n");
    ASSERT_TRUE(run_script([&] { admin_login(console, session, admin); }));
  }
  // Only the password is read now; the account is printed from AdminState, without the 1000 ms
  // pause that a shown password gets.
  ScriptedConsole console(" ", "velthorn");
  ASSERT_TRUE(run_script([&] { admin_login(console, session, admin); }));
  console.flush();
  EXPECT_EQ(console.transcript(),
            std::string(kHeadingChinese) + "管理员账户:pemu\n管理员密码:" + kAccountTrue +
                kPasswordTrue +
                "\n欢迎管理员pemu!\n管理员通道已经向你打开了!\n"
                "你可以直接输入't'进入管理员控制台\n\n请按任意键继续. . .\n\f");
  EXPECT_TRUE(admin.logged_in);
}

}  // namespace
}  // namespace ravelin
