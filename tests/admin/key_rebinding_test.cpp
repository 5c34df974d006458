/*
 * Tests the key-change screen that rebind_menu_keys draws. A scripted console types the keys one
 * at a time, and run_script reports whether the screen returned before the keys ran out. The test
 * then compares the whole transcript and the eight bindings that are left in the session. Each
 * parameterised case gives the language, the keys, the expected transcript and bindings, and
 * whether the script finished. Two further tests cover a multi-byte key such as an arrow, and
 * MenuKeys::is_free.
 */
#include "admin/key_rebinding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/session.h"
#include "support/case_names.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

// The whole screen with the eight bindings `keys`, from the clear to the last line.
std::string screen(const std::string& keys) {
  // The leading \f is how the transcript records the clear that starts every redraw, so
  // consecutive screens simply concatenate; the text is the same for languages 0, 1 and 2.
  return std::string("\f欢迎来到字典程序-更改按键模式!(By:Vantery)\n\n") +
         "请选择您要更改的按键(输入前面的序号)\n\n" +  //
         "  " + keys[0] + ".查字模式" + "  " + keys[1] + ".字典附件" + "  " + keys[2] +
         ".更新日志" + "  " + keys[3] + ".制作人员" + "  " + keys[4] + ".离开\n\n" +  //
         "  " + keys[5] + ".更改主UI按键（及此界面UI）" + "  " + keys[6] +
         ".字典程序设置(Settings)" + "  " + keys[7] + ".帮助(指令模式)\n\n" +
         "  x：结束更改，并且退出\n";
}

// Success is echoed with no trailing newline, so the next redraw's \f follows it directly in the
// transcript.
std::string changed(char old_key) {
  return std::string("这里原来为") + old_key + ",你要更改为：更改成功！";
}

// The refusal ends in a wait for any key, which takes the next scripted key: the ' ' in "aa x" or
// the 'Q' in "hbQx", before the screen is redrawn.
std::string conflict(char old_key) {
  return std::string("这里原来为") + old_key +
         ",你要更改为：\n更改按键与之前或者别的按键冲突！请按任意键继续. . .\n";
}

// Reads the bindings in kMenuEntries order, so the result lines up position for position with the
// strings passed to screen(); the char cast keeps raw bytes such as NUL or 0xE0 unchanged.
std::string keys_of(const Session& session) {
  std::string keys;
  for (const MenuEntry entry : kMenuEntries) keys += static_cast<char>(session.keys.key(entry));
  return keys;
}

// finished is false only for scripts whose keys end before the screen returns; language is cast to
// Language as in the other tests.
struct RebindingCase {
  const char* what;
  int language;
  std::string keys;
  std::string expected;
  std::string bindings_after;
  bool finished = true;
};

// gtest prints only the description, so a failing case is named by its `what`.
void PrintTo(const RebindingCase& c, std::ostream* os) {
  *os << c.what;
}

// Each case starts from a fresh Session, whose bindings read "abcdefgh".
class KeyRebinding : public ::testing::TestWithParam<RebindingCase> {
 protected:
  Session session;
};

TEST_P(KeyRebinding, ChangesAFreeKeyAndRefusesATakenOne) {
  const RebindingCase& c = GetParam();
  session.language = Language{c.language};
  ScriptedConsole console(c.keys);
  console.follow(session);
  // run_script is true only when rebind_menu_keys returned before the scripted keys were used up.
  EXPECT_EQ(run_script([&] { rebind_menu_keys(console, session); }), c.finished);
  console.flush();
  EXPECT_EQ(console.transcript(), c.expected);
  EXPECT_EQ(keys_of(session), c.bindings_after);
}

// Example "a|btcxxy": a takes '|', b takes 't' and c takes 'x' (the hidden and leave keys are
// free). The next 'x' then selects c and is offered; 'y' is stored, and that same 'x' then ends
// the screen without a redraw. In "bBbBa x", the lower-case 'b' no longer selects anything and
// only redraws, while 'B' does select.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyRebinding,
    ::testing::Values(
        RebindingCase{"x leaves", 1, "x", screen("abcdefgh"), "abcdefgh"},
        RebindingCase{"the same screen in English", 0, "x", screen("abcdefgh"), "abcdefgh"},
        RebindingCase{"a free key shows at once", 2, "azx",
                      screen("abcdefgh") + changed('a') + screen("zbcdefgh"), "zbcdefgh"},
        RebindingCase{"its own key is a conflict", 1, "aa x",
                      screen("abcdefgh") + conflict('a') + screen("abcdefgh"), "abcdefgh"},
        RebindingCase{"another entry's key is a conflict", 1, "hbQx",
                      screen("abcdefgh") + conflict('h') + screen("abcdefgh"), "abcdefgh"},
        RebindingCase{"an upper-case key is stored as typed", 1, "bBx",
                      screen("abcdefgh") + changed('b') + screen("aBcdefgh"), "aBcdefgh"},
        RebindingCase{"a selection is not folded", 1, "bBbBa x",
                      screen("abcdefgh") + changed('b') + screen("aBcdefgh") + screen("aBcdefgh") +
                          conflict('B') + screen("aBcdefgh"),
                      "aBcdefgh"},
        RebindingCase{"X and unbound keys only redraw", 1, "X?x",
                      screen("abcdefgh") + screen("abcdefgh") + screen("abcdefgh"), "abcdefgh"},
        RebindingCase{"the key-change entry itself", 1, "fqx",
                      screen("abcdefgh") + changed('f') + screen("abcdeqgh"), "abcdeqgh"},
        RebindingCase{"hidden keys and x are free; x bound is offered, then leaves", 1, "a|btcxxy",
                      screen("abcdefgh") + changed('a') + screen("|bcdefgh") + changed('b') +
                          screen("|tcdefgh") + changed('c') + screen("|txdefgh") + changed('x'),
                      "|tydefgh"},
        RebindingCase{"a high byte is stored raw", 1, "g\xe0x",
                      screen("abcdefgh") + changed('g') + screen("abcdef\xe0h"), "abcdef\xe0h"},
        RebindingCase{"keys end at the new key", 1, "a",
                      screen("abcdefgh") + "这里原来为a,你要更改为：", "abcdefgh", false}),
    testing::kCaseWhat);

// An arrow or a function key is no byte: refused as a new key, and no entry's selection, not
// even of an entry bound to the NUL byte.
TEST(KeyRebindingSequence, IsNeitherANewKeyNorASelection) {
  // First script: 'a' is selected, the sequence key is refused as its new key, ' ' answers the
  // wait, and 'x' leaves.
  Session session;
  ScriptedConsole refused("a");
  refused.queue_key(kSequenceKey);
  refused.queue_key(' ');
  refused.queue_key('x');
  EXPECT_TRUE(run_script([&] { rebind_menu_keys(refused, session); }));
  refused.flush();
  EXPECT_EQ(refused.transcript(), screen("abcdefgh") + conflict('a') + screen("abcdefgh"));
  EXPECT_EQ(keys_of(session), "abcdefgh");

  // With word search bound to NUL, the sequence key must still not select it; the transcript shows
  // only a redraw before 'x'.
  session.keys.rebind(MenuEntry::word_search, '\0');
  ScriptedConsole unmatched;
  unmatched.queue_key(kSequenceKey);
  unmatched.queue_key('x');
  EXPECT_TRUE(run_script([&] { rebind_menu_keys(unmatched, session); }));
  unmatched.flush();
  const std::string keys("\0bcdefgh", 8);
  EXPECT_EQ(unmatched.transcript(), screen(keys) + screen(keys));
}

// Only the exact byte counts: after credits moves to 'D', the lower-case 'd' is free while 'D' is
// held. The keys 'x', 't' and '|' are free because no entry holds them.
TEST(MenuKeys, AKeyIsFreeOnlyWhenNoEntryHoldsIt) {
  MenuKeys keys;
  keys.rebind(MenuEntry::credits, 'D');
  for (unsigned char key : {'a', 'b', 'c', 'D', 'e', 'f', 'g', 'h'})
    EXPECT_FALSE(keys.is_free(key)) << key;
  for (unsigned char key : {'d', 'x', 't', '|', 'A', '\0', '\xff'})
    EXPECT_TRUE(keys.is_free(key)) << key;
}

}  // namespace
}  // namespace ravelin
