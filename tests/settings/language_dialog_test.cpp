/*
 * Tests choose_language with a ScriptedConsole fed a string of keys. The dialog lists three
 * languages. A letter key asks for confirmation, N or n goes back to the dialog, and any other key
 * accepts. Each screen the console records between clears is reduced to a short code and compared,
 * together with the returned language. The session's own language must stay as it was, since
 * setting it is left to the caller.
 */
#include "settings/language_dialog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "support/case_names.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

// The dialog exactly as drawn, used as a prefix to recognise each screen that starts with it.
constexpr const char* kDialog =
    "Your language/你的语言...\n"
    "---------------\n"
    "  a.简体中文（中国大陆）(Simplified Chinese)\n"
    "\n"
    "  b.English(The United States and United Kingdom)\n"
    "\n"
    "  c.繁體中文（港澳臺地區）（Traditional Chinese）\n"
    "\n";

constexpr const char* kConfirmA = "你的语言确定是 a.简体中文 ?(不是输入N,如果是按随意键继续)\n";
constexpr const char* kConfirmB =
    "Are you sure your language is b.English(The United States and United Kingdom) ? "
    "(Not 'N', if you press Enter)\n";
constexpr const char* kConfirmC =
    "你的語言確定是 c.繁體中文（港澳臺地區）?(不是鍵入n,如果是按隨意鍵繼續)\n"
    "\n"
    "繁體中文正在努力翻譯中！（字典程序[字典程式]的字典是簡體中文，"
    "可手動替換字典内容或直接學拼音）\n";

// Each test gets a fresh Session, whose language the tests set or read.
class LanguageDialogTest : public ::testing::Test {
 protected:
  Session session;
};

// In every starting language, the dialog and the three confirmations show the same mixed-language
// text.
TEST_F(LanguageDialogTest, DialogAndConfirmationsReadTheSameWhateverTheLanguage) {
  // The tests treat 1 as Simplified Chinese (choice a), 0 as English (b) and 2 as Traditional
  // Chinese (c), as the expected results below show.
  for (int language : {1, 0, 2}) {
    session.language = Language{language};
    // "aNbNcy" means: choose a and reject it, choose b and reject it, choose c and accept with y,
    // which gives Language::traditional.
    ScriptedConsole console("aNbNcy");
    EXPECT_EQ(choose_language(console, session), Language::traditional);
    EXPECT_EQ(session.language, Language{language}) << "the caller sets the language";
    // The first screen is empty because the dialog clears before it draws. Each rejection clears
    // again, so every later screen holds the dialog and one confirmation.
    EXPECT_EQ(console.screens(), (std::vector<std::string>{"", kDialog + std::string(kConfirmA),
                                                           kDialog + std::string(kConfirmB),
                                                           kDialog + std::string(kConfirmC)}))
        << "lan " << language;
  }
}

// One key script for the dialog, named by what.
struct DialogCase {
  const char* what;
  std::string keys;
  // The screens in short: "D" the dialog, "a", "b" or "c" the confirmation of that choice,
  // "|" a clear.
  std::string expected;
  int result;  // -1: the keys ran out first
};

// Prints a case by its description instead of its keys, which may hold control bytes.
void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.what;
}

class LanguageDialogKeys : public LanguageDialogTest,
                           public ::testing::WithParamInterface<DialogCase> {};

TEST_P(LanguageDialogKeys, ConfirmsAnyAnswerButN) {
  ScriptedConsole console(GetParam().keys);
  int result = -1;
  // If the keys run out before choose_language returns, the assignment never runs and result keeps
  // -1.
  run_script([&] { result = static_cast<int>(choose_language(console, session)); });
  // Flushed before screens() is read, so that all output written so far is counted.
  console.flush();
  std::string shown;
  const std::vector<std::string> screens = console.screens();
  for (std::size_t at = 0; at < screens.size(); ++at) {
    if (at > 0) shown += '|';
    std::string rest = screens[at];
    // rfind with position 0 is a starts-with test; the dialog is then cut off so the rest can be
    // matched alone.
    if (rest.rfind(kDialog, 0) == 0) {
      shown += 'D';
      rest.erase(0, std::string(kDialog).size());
    }
    // A confirmation counts only if it makes up the whole rest of the screen.
    for (const auto& [letter, text] :
         {std::pair{'a', kConfirmA}, std::pair{'b', kConfirmB}, std::pair{'c', kConfirmC}}) {
      if (rest == text) {
        shown += letter;
        rest.clear();
      }
    }
    // Any text left over, such as stray output or a partial confirmation, fails the case.
    EXPECT_EQ(rest, "") << "unexpected output";
  }
  EXPECT_EQ(shown, GetParam().expected);
  EXPECT_EQ(result, GetParam().result);
}

// For example, "aNbx" yields "|Da|Db" and 0: a shows its confirmation, N clears and redraws, b
// shows its confirmation and x accepts English. In "ABCbx" each upper-case letter only redraws the
// dialog. "q" yields "|D|D" and -1: q redraws, then the keys run out.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageDialogKeys,
    ::testing::Values(
        DialogCase{"a then any key", "ax", "|Da", 1}, DialogCase{"b then Enter", "b\r", "|Db", 0},
        DialogCase{"b then line feed", "b\n", "|Db", 0}, DialogCase{"c then blank", "c ", "|Dc", 2},
        DialogCase{"another choice letter confirms the first", "ab", "|Da", 1},
        DialogCase{"y confirms", "cy", "|Dc", 2}, DialogCase{"N rejects a", "aNbx", "|Da|Db", 0},
        DialogCase{"n rejects a", "anbx", "|Da|Db", 0},
        DialogCase{"N rejects b", "bNax", "|Db|Da", 1},
        DialogCase{"n rejects b", "bnax", "|Db|Da", 1},
        DialogCase{"N rejects c", "cNax", "|Dc|Da", 1},
        DialogCase{"n rejects c", "cnax", "|Dc|Da", 1},
        DialogCase{"upper-case choices only redraw", "ABCbx", "|D|D|D|Db", 0},
        DialogCase{"other keys only redraw",
                   "d1 \r\x1b\xe0"
                   "ax",
                   "|D|D|D|D|D|D|Da", 1},
        DialogCase{"no key cancels it", "q", "|D|D", -1},
        DialogCase{"end of input at the confirmation", "a", "|Da", -1}),
    testing::kCaseWhat);

}  // namespace
}  // namespace ravelin
