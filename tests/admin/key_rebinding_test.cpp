#include "admin/key_rebinding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/state.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::run_script;
using testing::ScriptedConsole;

// The whole screen with the eight bindings `keys`, from the clear to the last line.
std::string screen(const std::string& keys) {
  return std::string("\f欢迎来到字典程序-更改按键模式!(By:Vantery)\n\n") +
         "请选择您要更改的按键(输入前面的序号)\n\n" +  //
         "  " + keys[0] + ".查字模式" + "  " + keys[1] + ".字典附件" + "  " + keys[2] +
         ".更新日志" + "  " + keys[3] + ".制作人员" + "  " + keys[4] + ".离开\n\n" +  //
         "  " + keys[5] + ".更改主UI按键（及此界面UI）" + "  " + keys[6] +
         ".字典程序设置(Settings)" + "  " + keys[7] + ".帮助(指令模式)\n\n" +
         "  x：结束更改，并且退出\n";
}

std::string changed(char old_key) {
  return std::string("这里原来为") + old_key + ",你要更改为：更改成功！";
}

std::string conflict(char old_key) {
  return std::string("这里原来为") + old_key +
         ",你要更改为：\n更改按键与之前或者别的按键冲突！请按任意键继续. . .\n";
}

std::string current_bindings() {
  std::string keys;
  for (int number = 1; number <= kBindingCount; ++number)
    keys += static_cast<char>(binding(number));
  return keys;
}

struct RebindingCase {
  const char* what;
  int language;
  std::string keys;
  std::string expected;
  std::string bindings_after;
  bool finished = true;
};

void PrintTo(const RebindingCase& c, std::ostream* os) {
  *os << c.what;
}

class KeyRebinding : public ::testing::TestWithParam<RebindingCase> {
 protected:
  void SetUp() override { reset_settings(); }
  void TearDown() override { reset_settings(); }
};

TEST_P(KeyRebinding, ChangesAFreeKeyAndRefusesATakenOne) {
  const RebindingCase& c = GetParam();
  lan = Language{c.language};
  ScriptedConsole console(c.keys);
  EXPECT_EQ(run_script([&] { geng_gai_an_jian_zu(console); }), c.finished);
  console.flush();
  EXPECT_EQ(console.transcript(), c.expected);
  EXPECT_EQ(current_bindings(), c.bindings_after);
}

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
    [](const ::testing::TestParamInfo<RebindingCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// An arrow or a function key is no byte: refused as a new key, and no entry's selection, not
// even of an entry bound to the NUL byte.
TEST(KeyRebindingSequence, IsNeitherANewKeyNorASelection) {
  reset_settings();
  ScriptedConsole refused("a");
  refused.queue_key(kSequenceKey);
  refused.queue_key(' ');
  refused.queue_key('x');
  EXPECT_TRUE(run_script([&] { geng_gai_an_jian_zu(refused); }));
  refused.flush();
  EXPECT_EQ(refused.transcript(), screen("abcdefgh") + conflict('a') + screen("abcdefgh"));
  EXPECT_EQ(current_bindings(), "abcdefgh");

  UI1 = '\0';
  ScriptedConsole unmatched;
  unmatched.queue_key(kSequenceKey);
  unmatched.queue_key('x');
  EXPECT_TRUE(run_script([&] { geng_gai_an_jian_zu(unmatched); }));
  unmatched.flush();
  const std::string keys("\0bcdefgh", 8);
  EXPECT_EQ(unmatched.transcript(), screen(keys) + screen(keys));
  reset_settings();
}

TEST(Chongtu, AKeyIsFreeOnlyWhenNoBindingHoldsIt) {
  reset_settings();
  UI4 = 'D';
  for (unsigned char key : {'a', 'b', 'c', 'D', 'e', 'f', 'g', 'h'})
    EXPECT_FALSE(chongtu(key)) << key;
  for (unsigned char key : {'d', 'x', 't', '|', 'A', '\0', '\xff'})
    EXPECT_TRUE(chongtu(key)) << key;
  reset_settings();
}

}  // namespace
}  // namespace ravelin
