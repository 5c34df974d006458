/*
 * Tests the main menu: draw_main_menu's text for each language and binding state, and
 * main_menu_loop's dispatch of each key to the screens in MenuScreens. The recorders replace every
 * screen with a marker. run() folds each drawn menu to "M" and each stray-key report to "<E n>",
 * so a whole session compares as a short string. The cases cover letter folding, the hidden '|'
 * and 't' keys and their priority against rebound entries, and the one stray key that some screens
 * let pass unreported and uncounted. Several screens can run in one pass of the loop.
 */
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>

#include "support/case_names.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::expected_timed_wait;
using testing::run_script;
using testing::ScriptedConsole;

// What a fresh state draws: language 1 and the key-change line left out because it is locked.
constexpr const char* kSimplifiedMenu =
    "欢迎来到（汉语）字典程序!(By:Vantery)\n"
    "\n"
    "请选择您的模式(输入前面的序号)\n"
    "\n"
    "  a.查字模式\n"
    "  b.字典附件\n"
    "  c.更新日志\n"
    "  d.制作人员\n"
    "  e.离开\n"
    "  g.字典程序设置(Settings)\n"
    "  h.帮助(指令模式)\n"
    "\n"
    "当前版本号/Now version:1.0.1.20240808_Release\n"
    "请您输入模式/Please enter the mode:";

// The key-change and settings lines and the version lines stay in Chinese even in the English
// menu.
constexpr const char* kEnglishMenuUnlocked =
    "Welcome to the Chinese dictionary! (By: Vantery)\n"
    "\n"
    "Please select your mode (enter the preceding serial number)\n"
    "\n"
    "  a.Word search mode\n"
    "  b.(Dictionaries)more\n"
    "  c.What News\n"
    "  d.Production personnel\n"
    "  e.Exit\n"
    "  f.更改主UI按键（及此界面UI）\n"
    "  g.字典程序设置(Settings)\n"
    "  h.Help(command mode)\n"
    "\n"
    "当前版本号/Now version:1.0.1.20240808_Release\n"
    "请您输入模式/Please enter the mode:";

constexpr const char* kTraditionalMenu =
    "歡迎來到（漢語）字典程序[字典程式]!(By:Vantery)\n"
    "\n"
    "請選擇您的模式(輸入前面的序號)\n"
    "\n"
    "  a.查字模式\n"
    "  b.字典附件\n"
    "  c.更新日志\n"
    "  d.製作人員\n"
    "  e.離開\n"
    "  g.字典程序[字典程式]設置(设置/Settings)\n"
    "  h.幫助(指令模式)\n"
    "\n"
    "當前版本號/Now version:1.0.1.20240808_Release\n"
    "請您輸入模式/Please enter the mode:";

class MainMenuTest : public ::testing::Test {
 protected:
  // Fixed seed, so any random penalty length is the same on every run.
  void SetUp() override { std::srand(1); }

  // Screens that only say they ran; the rebinding also does what the test asks of it.
  MenuScreens recorders() {
    // Each marker screen only writes its name, so the transcript shows which screens ran and in
    // which order.
    auto mark = [](const char* name) {
      return [name](Console& console, MainMenuState& /*state*/) { console.write(name); };
    };
    // The braced list follows MenuScreens' member order: word search, accessories, update log,
    // credits, login, settings, console, key rebinding, help.
    return {mark("[word search]"),
            mark("[accessories]"),
            mark("[update log]"),
            mark("[credits]"),
            mark("[login]"),
            mark("[settings]"),
            mark("[console]"),
            [this](Console& console, MainMenuState& /*state*/) {
              console.write("[rebinding]");
              if (rebinding) rebinding();
            },
            mark("[help]")};
  }

  // Runs the menu on the keys and returns the transcript with each menu drawn as "M" and each
  // report of an unmatched key as "<E" + its code + ">".
  std::string run(const std::string& keys) {
    ScriptedConsole console(keys);
    return run(console);
  }
  std::string run(ScriptedConsole& console) {
    finished = run_script([&] { main_menu_loop(console, state, recorders()); });
    console.flush();
    std::string text = console.transcript();
    // [^] matches any character, newlines included, and the lazy *? stops at each menu's own last
    // line; only the simplified menu is folded.
    static const std::regex kMenu(
        "欢迎来到（汉语）字典程序[^]*?请您输入模式/Please enter the mode:");
    text = std::regex_replace(text, kMenu, "M");
    // A report ends with ")\n\n", the Chinese timed wait and a clear, so the replacement below
    // swallows both of its clears.
    const std::string report_end = ")\n\n" + expected_timed_wait(true) + "\f";
    for (std::size_t at = text.find("\f警告!您的编号是错误的!(错误Code:"); at != std::string::npos;
         at = text.find("\f警告!您的编号是错误的!(错误Code:", at)) {
      // The 5 skips "Code:" itself, so number points at the digits.
      const std::size_t number = text.find("Code:", at) + 5;
      const std::size_t end = text.find(report_end, number);
      // A report cut short by the end of the keys is left as it is, and no later report is folded.
      if (end == std::string::npos) break;
      // Example: "\f...Code:3)\n\n" + wait + "\f" becomes "<E3>".
      text.replace(at, end + report_end.size() - at,
                   "<E" + text.substr(number, end - number) + ">");
    }
    return text;
  }

  MainMenuState state;
  // Set by run() from run_script: true only when the loop returned, that is, on the exit key.
  bool finished = false;
  // Empty unless a test sets it; the rebinding marker calls it only when it is set.
  std::function<void()> rebinding;
};

TEST_F(MainMenuTest, FreshStartShowsTheSimplifiedMenuAndTheExitKeyLeavesItStanding) {
  ScriptedConsole console("e");
  // Uses the default screens; exit returns straight away, so the transcript is the single menu.
  EXPECT_TRUE(run_script([&] { main_menu_loop(console, state); }));
  console.flush();
  EXPECT_EQ(console.transcript(), kSimplifiedMenu);
}

TEST_F(MainMenuTest, EachLanguageHasItsOwnMenu) {
  struct Case {
    int language;
    bool unlocked;
    const char* expected;
  };
  // Language 0 is English, 1 Simplified and 2 Traditional; only the unlocked case shows the
  // key-change line.
  for (const Case& c : {Case{1, false, kSimplifiedMenu}, Case{0, true, kEnglishMenuUnlocked},
                        Case{2, false, kTraditionalMenu}}) {
    state.session.language = Language{c.language};
    state.admin.key_rebinding_unlocked = c.unlocked;
    ScriptedConsole console;
    draw_main_menu(console, state);
    console.flush();
    EXPECT_EQ(console.transcript(), c.expected) << "lan " << c.language;
  }
}

// The menu prints each binding's raw byte, including '|' and 0xE0, in place of the default letter.
TEST_F(MainMenuTest, EntriesShowTheBindingsAsTheyAreNow) {
  state.session.keys.rebind(MenuEntry::word_search, 'Z');
  state.session.keys.rebind(MenuEntry::key_rebinding, '|');
  state.session.keys.rebind(MenuEntry::help, 0xE0);
  state.admin.key_rebinding_unlocked = true;
  ScriptedConsole console;
  draw_main_menu(console, state);
  console.flush();
  const std::string& text = console.transcript();
  EXPECT_NE(text.find("\n  Z.查字模式\n"), std::string::npos);
  EXPECT_NE(text.find("\n  |.更改主UI按键（及此界面UI）\n"), std::string::npos);
  EXPECT_NE(text.find("\n  \xe0.帮助(指令模式)\n"), std::string::npos) << "a key is its raw byte";
}

struct DispatchCase {
  const char* what;
  std::function<void(MainMenuState&)> setup;
  std::string keys;
  std::string expected;
  // Most scripts end while the menu still waits for a key, so finished defaults to false.
  bool finished = false;
};

void PrintTo(const DispatchCase& c, std::ostream* os) {
  *os << c.what;
}

void defaults(MainMenuState& /*state*/) {}
void unlocked(MainMenuState& state) {
  state.admin.key_rebinding_unlocked = true;
}

class MainMenuDispatch : public MainMenuTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(MainMenuDispatch, RunsTheScreensInTheFixedOrder) {
  GetParam().setup(state);
  EXPECT_EQ(run(GetParam().keys), GetParam().expected);
  EXPECT_EQ(finished, GetParam().finished);
}

// Example "azz": word search runs, the first 'z' only redraws (forgiven and not counted), and the
// second is reported as 1. "acdz" shows that the pass survives the update log and credits. "help
// then the console" shows that one key can run two screens in one pass, help first. "login wins
// over exit" and "exit wins over the console" fix the priorities on shared keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuDispatch,
    ::testing::Values(
        DispatchCase{"exit", defaults, "e", "M", true},
        DispatchCase{"exit folded", defaults, "E", "M", true},
        DispatchCase{"unmatched keys count", defaults, "zZ", "M<E1>M<E2>M"},
        DispatchCase{"word search then forgiveness", defaults, "azz", "M[word search]M\fM<E1>M"},
        DispatchCase{"accessories", defaults, "Bz", "M[accessories]\fM\fM"},
        DispatchCase{"update log forgives nothing", defaults, "cz", "M[update log]M<E1>M"},
        DispatchCase{"credits", defaults, "dz", "M[credits]\fM<E1>M"},
        DispatchCase{"login", defaults, "|z", "M[login]\fM\fM"},
        DispatchCase{"settings", defaults, "gz", "M[settings]\fM<E1>M"},
        DispatchCase{"console", defaults, "tTz", "M[console]\fM[console]\fM<E1>M"},
        DispatchCase{"forgiveness waits over passes", defaults, "acdz",
                     "M[word search]M[update log]M[credits]\fM\fM"},
        DispatchCase{"help consumes its own forgiveness", defaults, "hz", "M\f[help]\fM<E1>M"},
        DispatchCase{"help uses up a pending forgiveness", defaults, "ahz",
                     "M[word search]M\f[help]\fM<E1>M"},
        DispatchCase{"rebinding key while locked", defaults, "f", "M<E1>M"},
        DispatchCase{"rebinding key while unlocked", unlocked, "fz", "M\f[rebinding]\f\fM<E1>M"},
        DispatchCase{"two-code key", defaults, "\xe0H", "M<E1>M\f[help]\fM"},
        DispatchCase{
            "upper-case binding never matches",
            [](MainMenuState& state) { state.session.keys.rebind(MenuEntry::word_search, 'A'); },
            "aA", "M<E1>M<E2>M"},
        DispatchCase{
            "upper-case key selects the lower-case binding",
            [](MainMenuState& state) { state.session.keys.rebind(MenuEntry::accessories, 'A'); },
            "A", "M[word search]M"},
        DispatchCase{
            "high bytes are not folded",
            [](MainMenuState& state) { state.session.keys.rebind(MenuEntry::update_log, 0xC1); },
            "\xc1\xe1", "M[update log]M<E1>M"},
        DispatchCase{
            "bar bound to an entry hides the login",
            [](MainMenuState& state) { state.session.keys.rebind(MenuEntry::word_search, '|'); },
            "|", "M[word search]M"},
        DispatchCase{"login wins over exit on the bar",
                     [](MainMenuState& state) { state.session.keys.rebind(MenuEntry::exit, '|'); },
                     "|", "M[login]\fM"},
        DispatchCase{"exit wins over the console",
                     [](MainMenuState& state) { state.session.keys.rebind(MenuEntry::exit, 't'); },
                     "t", "M", true},
        DispatchCase{
            "settings win over the console",
            [](MainMenuState& state) { state.session.keys.rebind(MenuEntry::settings, 't'); }, "t",
            "M[settings]\fM"},
        DispatchCase{"help then the console in one pass",
                     [](MainMenuState& state) { state.session.keys.rebind(MenuEntry::help, 't'); },
                     "t", "M\f[help][console]\fM"},
        DispatchCase{"rebinding then the login in one pass",
                     [](MainMenuState& state) {
                       // Unlocked with '|' as its key, the rebinding runs and then the hidden
                       // login also takes '|' in the same pass.
                       state.admin.key_rebinding_unlocked = true;
                       state.session.keys.rebind(MenuEntry::key_rebinding, '|');
                     },
                     "|", "M\f[rebinding]\f[login]\fM"}),
    testing::kCaseWhat);

// An arrow key is one unmatched key, even where a binding holds the NUL byte or a folded
// letter would match.
TEST_F(MainMenuTest, AnEscapeSequenceIsOneUnmatchedKey) {
  // A NUL binding must not match the sequence key; it counts as a single stray key, and 'e' then
  // exits.
  state.session.keys.rebind(MenuEntry::word_search, '\0');
  ScriptedConsole console;
  console.queue_key(kSequenceKey);
  console.queue_key('e');
  EXPECT_EQ(run(console), "M<E1>M");
  EXPECT_TRUE(finished);
}

TEST_F(MainMenuTest, ARebindingCountsFromTheNextComparison) {
  state.admin.key_rebinding_unlocked = true;
  // The rebinding gives its own key to the word search: it runs in the same pass.
  rebinding = [this] {
    // The hook gives the pressed 'f' to the word search; the transcript shows it still runs after
    // the rebinding in the same pass.
    state.session.keys.rebind(MenuEntry::key_rebinding, 'z');
    state.session.keys.rebind(MenuEntry::word_search, 'f');
  };
  EXPECT_EQ(run("f"), "M\f[rebinding]\f[word search]M");
  // Cleared so that the second run only marks the rebinding.
  rebinding = nullptr;
  // From then on the menu opens the rebinding under its new key.
  EXPECT_EQ(run("z"), "M\f[rebinding]\f\fM");
}

}  // namespace
}  // namespace ravelin
