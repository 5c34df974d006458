// The administrator screens behind the real main menu: logging in, unlocking the key change in
// the console, and new bindings that the menu shows and dispatches at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/admin_console.h"
#include "admin/key_rebinding.h"
#include "admin/login.h"
#include "app/main_menu.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

// The Simplified Chinese main menu with the bindings `keys`; the key-change line only if
// `unlocked`.
std::string menu(const std::string& keys, bool unlocked) {
  std::string text = "欢迎来到（汉语）字典程序!(By:Vantery)\n\n请选择您的模式(输入前面的序号)\n\n";
  text += std::string("  ") + keys[0] + ".查字模式\n  " + keys[1] + ".字典附件\n  " + keys[2] +
          ".更新日志\n  " + keys[3] + ".制作人员\n  " + keys[4] + ".离开\n";
  if (unlocked) text += std::string("  ") + keys[5] + ".更改主UI按键（及此界面UI）\n";
  text += std::string("  ") + keys[6] + ".字典程序设置(Settings)\n  " + keys[7] +
          ".帮助(指令模式)\n\n当前版本号/Now version:1.0.1.20240808_Release\n"
          "请您输入模式/Please enter the mode:";
  return text;
}

std::string rebinding_screen(const std::string& keys) {
  return std::string("欢迎来到字典程序-更改按键模式!(By:Vantery)\n\n") +
         "请选择您要更改的按键(输入前面的序号)\n\n  " + keys[0] + ".查字模式  " + keys[1] +
         ".字典附件  " + keys[2] + ".更新日志  " + keys[3] + ".制作人员  " + keys[4] +
         ".离开\n\n  " + keys[5] + ".更改主UI按键（及此界面UI）  " + keys[6] +
         ".字典程序设置(Settings)  " + keys[7] + ".帮助(指令模式)\n\n  x：结束更改，并且退出\n";
}

class AdminFlowTest : public ::testing::Test {
 protected:
  // The real administrator screens; the others only say that they ran.
  static MenuScreens screens() {
    MenuScreens screens = program_screens();
    screens.word_search = [](Console& console, MainMenuState& /*state*/) {
      console.write("[word search]");
      console.clear_screen();
    };
    screens.accessories = [](Console& console, MainMenuState& /*state*/) {
      console.write("[accessories]");
    };
    screens.update_log = [](Console& console, MainMenuState& /*state*/) {
      console.write("[update log]");
    };
    screens.credits = [](Console& console, MainMenuState& /*state*/) {
      console.write("[credits]");
    };
    screens.settings = [](Console& console, MainMenuState& /*state*/) {
      console.write("[settings]");
    };
    screens.help = [](Console& console, MainMenuState& /*state*/) { console.write("[help]"); };
    return screens;
  }

  std::vector<std::string> run(const std::string& keys, const std::string& input) {
    ScriptedConsole console(keys, input);
    EXPECT_FALSE(run_script([&] { main_menu_loop(console, state, screens()); }))
        << "the script ends before the exit key";
    return console.screens();
  }

  MainMenuState state;
};

TEST_F(AdminFlowTest, LoginConsoleAndRebindingChangeTheMenuAtOnce) {
  const std::string chinese_count =
      "欢迎进入管理员控制台\n先输入在这里的一条指令吧![输入back 或 "
      "return 退出&你已经输入了";
  const std::string english_count =
      "Welcome To The Administrator Console\nEnter A Command First![Enter back or return To "
      "EXIT & You Have Entered ";
  const std::string login =
      "请输入管理员账户和密码\n管理员账户:管理员密码:中文:账号认证...通过\nEnglish:Account "
      "authentication...true\n\n中文:密码认证...通过\nEnglish:Password authentication...true\n\n"
      "欢迎管理员tolvenra!\n管理员通道已经向你打开了!\n你可以直接输入't'进入管理员控制台\n\n"
      "请按任意键继续. . .\n";
  const std::vector<std::string> expected{
      menu("abcdefgh", false),
      login,
      "",
      menu("abcdefgh", false),
      "欢迎进入管理员控制台!\n\n请按任意键继续. . .\n",
      // The console's first line is the empty rest of the password's line.
      chinese_count + "0次有效命令]\n\n\n[无效命令......]\n请按任意键继续. . .\n",
      chinese_count + "0次有效命令]\n\n\nInstruction executed......\n请按任意键继续. . .\n",
      english_count + "1 Times Already]\n\n\nInstruction executed......\n请按任意键继续. . .\n",
      english_count + "2 Times Already]\n\n\n",
      menu("abcdefgh", true),
      "",
      rebinding_screen("abcdefgh") + "这里原来为a,你要更改为：更改成功！",
      rebinding_screen("zbcdefgh"),
      "",
      menu("zbcdefgh", true) + "[word search]",
      menu("zbcdefgh", true),
  };
  EXPECT_EQ(run("| t    fazxz", "tolvenra velthorn\nenglish\nui\nback\n"), expected);
  EXPECT_TRUE(state.admin.logged_in);
  EXPECT_TRUE(state.admin.key_rebinding_unlocked);
  EXPECT_EQ(state.admin.console_language, Language::english);
}

TEST_F(AdminFlowTest, ANewBindingForTheOpeningKeyRunsInTheSamePass) {
  state.admin.key_rebinding_unlocked = true;
  // The key change moves to 'q' and the word search takes 'f', the key that opened the screen.
  const std::vector<std::string> screens = run("ffqafxqx", "");
  const std::vector<std::string> expected{
      menu("abcdefgh", true),
      "",
      rebinding_screen("abcdefgh") + "这里原来为f,你要更改为：更改成功！",
      rebinding_screen("abcdeqgh") + "这里原来为a,你要更改为：更改成功！",
      rebinding_screen("fbcdeqgh"),
      "[word search]",
      menu("fbcdeqgh", true),
      "",
      rebinding_screen("fbcdeqgh"),
      "",
      // The rebinding's own forgiveness was used up in its pass: nothing pending.
      menu("fbcdeqgh", true),
  };
  EXPECT_EQ(screens, expected);
}

TEST_F(AdminFlowTest, AnAdministratorSitsOutNoPenalty) {
  // The first stray key after the login is forgiven; the next twenty are reported.
  const std::vector<std::string> screens = run("| " + std::string(21, 'z'), "pemu velthorn\n");
  std::string all;
  for (const std::string& screen : screens) all += screen + "\f";
  EXPECT_EQ(all.find("警告!您的编号输入超过20次!"), std::string::npos);
  EXPECT_NE(all.find("\f警告!您的编号是错误的!(错误Code:20)\n\n"
                     "亲爱的管理员,你的行动不会受到限制.请放心测试!\n"),
            std::string::npos);
  EXPECT_EQ(state.stray_keys, 20);
}

}  // namespace
}  // namespace ravelin
