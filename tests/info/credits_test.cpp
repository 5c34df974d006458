#include "info/credits.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::ScriptedConsole;

const std::vector<std::string> kChineseLines{
    "Vantery制作人员:",
    "制作者:Corwen，Tamsin",
    "程序测试者:Halvard",
    "发行程序者:Corwen",
    "收录字典:Corwen （致谢：Pinyin data on Github）",
    "（中文）语法检查和编写:Corwen",
    "（英语）语法检查和编写:Corwen 和 Tamsin",
};

const std::vector<std::string> kEnglishLines{
    "Vantery Producers:",
    "Producer: Corwen and Tamsin",
    "tester: Halvard",
    "Publisher: Corwen",
    "Collection dictionary:Corwen",
    "(Chinese)Grammar checking and writing:Corwen",
    "(English)Grammar checking and writing:Tamsin&Corwen[Baidu / Microsoft Translation]",
};

struct RollCase {
  int language;
  const std::vector<std::string>* lines;
  std::string last_screen;  // the closing message, if any, and the pause
};

void PrintTo(const RollCase& c, std::ostream* os) {
  *os << "lan " << c.language;
}

// The screens of one showing: nothing before the first clear, the seven frames, the closing
// screen and the empty screen after the last clear.
std::vector<std::string> expected_screens(const RollCase& c) {
  std::vector<std::string> screens{""};
  for (std::size_t first = 0; first < 7; ++first) {
    std::string frame;
    for (std::size_t line = first; line < 7; ++line) frame += c.lines->at(line) + "\n\n";
    screens.push_back(frame);
  }
  screens.push_back(c.last_screen);
  screens.emplace_back();
  return screens;
}

class CreditsTest : public ::testing::TestWithParam<RollCase> {
 protected:
  Session session;
};

TEST_P(CreditsTest, RollsSevenFramesASecondEachThenClosesWithAPause) {
  session.language = Language{GetParam().language};
  ScriptedConsole console("xx");
  console.follow(session);
  credits(console, session);
  const std::vector<std::string> first_showing = console.screens();
  EXPECT_EQ(first_showing, expected_screens(GetParam()));
  EXPECT_EQ(console.sleeps, std::vector<int>(7, 1000));
  EXPECT_EQ(console.output_at_key.size(), 1U) << "no key before the closing pause";

  // A second showing starts again with every line.
  const std::string once = console.transcript();
  credits(console, session);
  EXPECT_EQ(console.transcript(), once + once);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CreditsTest,
    ::testing::Values(RollCase{1, &kChineseLines,
                               "您已经查看完我们工作室制作人员了！\n\n请按任意键继续. . .\n"},
                      RollCase{0, &kEnglishLines,
                               "You have finished viewing our Vantery' production team!\n\n"
                               "Press any key to continue . . .\n"},
                      // Traditional Chinese has the English lines and no closing message.
                      RollCase{2, &kEnglishLines, "Press any key to continue . . .\n"}));

// The lines are in the walk of every text table (tests/app); the closing message is the one row
// that leaves a language out.
TEST(CreditsText, OnlyTraditionalChineseHasNoClosingMessage) {
  EXPECT_FALSE(credits_text::kClosing.english.empty());
  EXPECT_FALSE(credits_text::kClosing.simplified.empty());
  EXPECT_TRUE(credits_text::kClosing.traditional.empty()) << "none for Traditional Chinese";
}

}  // namespace
}  // namespace ravelin
