/*
 * Tests settings_menu on its own and inside main_menu_loop with scripted keys. Keys are folded to
 * lower case. a shows the terms of service, b runs the language dialog and then leaves the menu, c
 * visits the language's web site behind a pause, e leaves, and any other key redraws. Transcripts
 * are shortened to one letter per known block of text, so each case reads as a short string. The
 * session's final language is checked too.
 */
#include "settings/settings_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/main_menu.h"
#include "core/session.h"
#include "info/terms_of_service.h"
#include "support/case_names.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

constexpr const char* kChineseMenu =
    "字典程序设置[官方]......\n"
    "--------------\n"
    "\n"
    "  a.字典程序服务条款(中文版本)\n"
    "\n"
    "  b.切换字典程序语言[language]\n"
    "\n"
    "  c.前往汉语（简体中文）官方网站\n"
    "\n"
    "  e.退出设置\n"
    "\n";

constexpr const char* kEnglishMenu =
    "Program Settings...\n"
    "-------------------\n"
    "  a. Chinese Dictionary Terms of Service (English Version)\n"
    "\n"
    "  b. Switch Chinese dictionary language[语言]\n"
    "\n"
    "  c. Go to the New English official website\n"
    "\n"
    "  e. Exit The Settings\n"
    "\n";

// The visit message followed by the console's own pause prompt, both in Simplified Chinese.
constexpr const char* kChineseVisit =
    "正在访问汉语（简体中文）官方网站......\n请按任意键继续. . .\n";

class SettingsMenuTest : public ::testing::Test {
 protected:
  Session session;
};

// Per-language expectations: the menu, the visit message with its pause, and the one URL the visit
// must open.
struct LanguageCase {
  int language;
  const char* menu;
  const char* visit;  // the message and the pause
  const char* url;
};

// Prints a case by its language number only.
void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << "lan " << c.language;
}

class SettingsMenuLanguage : public SettingsMenuTest,
                             public ::testing::WithParamInterface<LanguageCase> {};

// "cxe" means: c visits the site, x ends the pause, e leaves the menu.
TEST_P(SettingsMenuLanguage, ShowsTheMenuAndVisitsTheWebSiteOfTheLanguage) {
  session.language = Language{GetParam().language};
  ScriptedConsole console("cxe");
  // Makes the pause use the session's language, so that English and Traditional Chinese show the
  // English pause prompt rather than the default Chinese one.
  console.follow(session);
  EXPECT_TRUE(run_script([&] { settings_menu(console, session); }));
  console.flush();
  // Returning from the visit writes two clears, so an empty screen falls between the visit and the
  // redrawn menu.
  EXPECT_EQ(console.screens(),
            (std::vector<std::string>{"", GetParam().menu + std::string(GetParam().visit), "",
                                      GetParam().menu}));
  // Exactly one URL must be opened per run.
  EXPECT_EQ(console.urls, std::vector<std::string>{GetParam().url});
  // Visiting the site must not change the language.
  EXPECT_EQ(session.language, Language{GetParam().language});
}

// Language 2 gets the English menu and the English site here, just as language 0 does.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsMenuLanguage,
                         ::testing::Values(LanguageCase{1, kChineseMenu, kChineseVisit,
                                                        "https://vantery.example/index"},
                                           LanguageCase{0, kEnglishMenu,
                                                        "Visiting the official English website...\n"
                                                        "Press any key to continue . . .\n",
                                                        "https://vantery.example/en/index"},
                                           LanguageCase{2, kEnglishMenu,
                                                        "Visiting the official English website...\n"
                                                        "Press any key to continue . . .\n",
                                                        "https://vantery.example/en/index"}));

// One key script for the menu, named by what.
struct KeyCase {
  const char* what;
  std::string keys;
  // The transcript in short: "S" the menu, "T" the whole terms of service, "V" the visit to
  // the web site, "D" the language dialog, "a"/"b"/"c" a confirmation, "|" a clear.
  std::string expected;
  // finished is run_script's result, which is false when the keys run out before the menu returns.
  bool finished;
  // The session's language once the script ends; 1 is the language the tests start from.
  int language_after;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.what;
}

class SettingsMenuKeys : public SettingsMenuTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // The terms of service as they show, seven keys and all.
  static std::string terms_transcript() {
    // The terms of service read seven keys before they return, so this transcript holds all of
    // their text.
    ScriptedConsole console("1234567");
    terms_of_service(console, Session{});
    return console.transcript();
  }

  static std::string shorten(std::string text) {
    // Order matters: the terms transcript is replaced first, while its own form feeds are still in
    // it, and "\f" is turned into "|" only last. The dialog's list of choices becomes nothing, so
    // "D" alone stands for the whole dialog.
    const std::pair<std::string, std::string> marks[] = {
        {terms_transcript(), "T"},
        {kChineseMenu, "S"},
        {kChineseVisit, "V"},
        {"Your language/你的语言...\n---------------\n", "D"},
        {"  a.简体中文（中国大陆）(Simplified Chinese)\n\n"
         "  b.English(The United States and United Kingdom)\n\n"
         "  c.繁體中文（港澳臺地區）（Traditional Chinese）\n\n",
         ""},
        {"你的语言确定是 a.简体中文 ?(不是输入N,如果是按随意键继续)\n", "a"},
        {"Are you sure your language is b.English(The United States and United Kingdom) ? "
         "(Not 'N', if you press Enter)\n",
         "b"},
        {"你的語言確定是 c.繁體中文（港澳臺地區）?(不是鍵入n,如果是按隨意鍵繼續)\n\n"
         "繁體中文正在努力翻譯中！（字典程序[字典程式]的字典是簡體中文，"
         "可手動替換字典内容或直接學拼音）\n",
         "c"},
        {"\f", "|"},
    };
    for (const auto& [long_form, mark] : marks) {
      // Searching again from at + mark.size() starts just past the inserted mark, so text that has
      // already been shortened is not searched again.
      for (std::size_t at = text.find(long_form); at != std::string::npos;
           at = text.find(long_form, at + mark.size())) {
        text.replace(at, long_form.size(), mark);
      }
    }
    return text;
  }
};

TEST_P(SettingsMenuKeys, ActsOnTheFoldedKey) {
  ScriptedConsole console(GetParam().keys);
  // "no key leaves by itself" runs out of keys while still in the menu, so run_script reports
  // false.
  EXPECT_EQ(run_script([&] { settings_menu(console, session); }), GetParam().finished);
  console.flush();
  // For example, "a1234567e" gives "|ST||S": clear and menu, the terms, two clears, the menu
  // again, then e leaves without clearing.
  EXPECT_EQ(shorten(console.transcript()), GetParam().expected);
  EXPECT_EQ(session.language, Language{GetParam().language_after});
}

// In "other keys only redraw", each of the six ignored keys adds "||S", two clears and the menu.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsMenuKeys,
    ::testing::Values(KeyCase{"e leaves without clearing", "e", "|S", true, 1},
                      KeyCase{"E leaves", "E", "|S", true, 1},
                      KeyCase{"terms come back to the menu", "a1234567e", "|ST||S", true, 1},
                      KeyCase{"A shows the terms", "A1234567e", "|ST||S", true, 1},
                      KeyCase{"web visit comes back to the menu", "cxe", "|SV||S", true, 1},
                      KeyCase{"C visits the web site", "Cxe", "|SV||S", true, 1},
                      KeyCase{"b switches to English and leaves", "bb\r", "|S|Db", true, 0},
                      KeyCase{"B switches to Traditional Chinese", "Bcx", "|S|Dc", true, 2},
                      KeyCase{"the same language still leaves", "bax", "|S|Da", true, 1},
                      KeyCase{"a rejected choice stays in the dialog", "baNbx", "|S|Da|Db", true,
                              0},
                      KeyCase{"other keys only redraw",
                              "d1 \r\n\x1b"
                              "e",
                              "|S||S||S||S||S||S||S", true, 1},
                      KeyCase{"no key leaves by itself", "z", "|S||S", false, 1}),
    testing::kCaseWhat);

// The main menu around it: the language chosen shows at once, and the settings' own keys are
// no unmatched keys of the main menu.
TEST_F(SettingsMenuTest, TheMainMenuFollowsInTheLanguageChosen) {
  struct Case {
    std::string keys;
    int language;
  };
  // g opens the settings from the main menu. The dialog keys then pick English, Traditional
  // Chinese, or Simplified Chinese again, and the final e leaves the main menu.
  for (const Case& c : {Case{"gbb\re", 0}, Case{"gbcxe", 2}, Case{"gBaye", 1}}) {
    MainMenuState state;
    ScriptedConsole console(c.keys);
    EXPECT_TRUE(run_script([&] { main_menu_loop(console, state); }));
    EXPECT_EQ(state.session.language, Language{c.language});
    // A fresh console with no keys draws the main menu for the final state, which gives the text
    // the last screen must match.
    ScriptedConsole expected;
    draw_main_menu(expected, state);
    expected.flush();
    // Only the last screen is compared, and it must already be in the chosen language.
    EXPECT_EQ(console.screens().back(), expected.transcript()) << c.keys;
  }
}

TEST_F(SettingsMenuTest, KeysTheMenuIgnoresAreNotCountedByTheMainMenu) {
  MainMenuState state;
  // Inside the settings, d, z and 1 are ignored and e leaves. Back at the main menu, z is
  // unmatched and e leaves.
  ScriptedConsole console("gdz1eze");
  EXPECT_TRUE(run_script([&] { main_menu_loop(console, state); }));
  // Keys handled or ignored inside the settings must not reach the main menu's stray_keys count.
  EXPECT_EQ(state.stray_keys, 1) << "only the z typed at the main menu";
}

}  // namespace
}  // namespace ravelin
