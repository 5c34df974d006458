/*
 * Checks that terms_of_service, run on a ScriptedConsole, shows the terms one page per screen,
 * ends each page with the pause prompt and a clear, and reads exactly one key per page. TermsCase
 * pairs a language number with the expected page texts and the pause prompt. The parameterised
 * test builds the expected screens from those three fields and compares them with what the console
 * recorded. A second test checks the terms_text tables directly: each has exactly seven lines that
 * end a page, and its last line is one of them.
 */
#include "info/terms_of_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/scripted_console.h"

namespace ravelin {
namespace {

using testing::ScriptedConsole;

// Seven strings, one per page, each holding exactly the text expected between two clears, without
// the pause prompt that the test appends. The last page ends on the closing question with no
// newline, so the prompt must follow on that same line.
const std::vector<std::string> kChinesePages{
    // Page 1
    ("导言\n"
     "-------\n\n"
     "欢迎你使用Vantery“Ravelin”软件及服务！\n\n"
     "为使用“Ravelin”软件及相关服务，你应当阅读并遵守本服务协议。请你仔细阅读每一条款，"
     "尤其是免除或者限制责任的条款，以及为某项服务另行订立的协议，并自主选择接受或者不接受。\n\n"
     "除非你已阅读并接受本协议的全部条款，否则你无权下载、安装或使用本软件及相关服务。你下载、"
     "安装、使用本软件、反馈问题（Bug）以及复制和使用本软件代码的行为，均视为你已接受本协议。\n\n"
     "如果你未满七周岁，请在法定监护人的陪同下阅读本协议。\n\n"),
    // Page 2
    ("一、协议的范围\n\n"
     "1.1 协议适用主体范围\n\n"
     "本协议是你与Vantery之间就下载、安装、使用、复制本软件以及使用相关服务所订立的协议。\n\n"),
    // Page 3
    ("二、关于本服务\n\n"
     "2.1 本服务的内容\n\n"
     "本服务是Vantery推出的多平台字典查询工具，除查字以外，还提供字典附件、"
     "指令功能和多种语言模式。\n\n"
     "2.2 本服务的形式\n\n"
     "2.2.1 你使用本服务需要下载“Ravelin”软件。\n\n"
     "2.2.2 本软件可能有Windows、Mac、Linux等多个版本，你应当选择与自己设备相匹配的版本。\n\n"),
    // Page 4
    ("三、软件的获取\n\n"
     "3.1 你可以从Vantery的官方网站或者经Vantery授权的第三方获取本软件。\n\n"
     "3.2 如果你从未经Vantery授权的第三方获取本软件的副本或与本软件名称相同的安装程序，"
     "Vantery无法保证其能够正常使用，对由此给你造成的损失也不承担责任。\n\n"),
    // Page 5
    ("四、软件的更新\n\n"
     "4.1 Vantery会不断开发新的服务，并不时以替换、修改、功能强化、"
     "版本升级等方式为你提供软件更新。\n\n"),
    // Page 6
    ("五、知识产权声明\n\n"
     "5.1 Vantery依法享有本软件及与本软件相关的一切信息内容的知识产权，"
     "这些权利受中华人民共和国法律和相关国际条约的保护；其他权利人依照法律规定享有的权利除外。\n\n"
     "5.2 未经Vantery或相关权利人书面同意，你不得为任何目的自行实施、利用、转让上述知识产权，"
     "也不得许可任何第三方这样做。\n\n"),
    // Page 7
    ("六、其他\n\n"
     "6.1 你使用本软件即视为你已接受本协议。Vantery有权在必要时修改本协议条款，"
     "现行条款可在本软件的最新版本中查阅；条款变更后你继续使用本软件的，视为接受变更后的条款；"
     "不接受的，应当停止使用本软件。\n\n"
     "6.2 本协议的签订地为中华人民共和国浙江省杭州市西湖区。\n\n"
     "6.3 本协议适用中华人民共和国大陆地区法律，但不包括其冲突法规则。\n\n"
     "6.4 你与Vantery之间发生的任何纠纷，应首先友好协商解决；协商不成的，"
     "你同意将纠纷提交本协议签订地有管辖权的人民法院管辖。\n\n"
     "6.5 本协议各条款的标题仅为方便阅读而设，不作为解释本协议的依据。\n\n"
     "6.6 本协议及本软件有中文、英文等多种语言版本，各版本之间有冲突的，以中文版本为准。\n\n"
     "6.7 本协议的任何条款无论因何种原因部分无效或者不可执行，其余条款仍然有效，"
     "对双方均具有约束力。\n\n\n"
     "Vantery 至上\n\n"
     "是否同意以上条款?\n"
     "同意的话")};

// The English pages, expected for both language 0 and language 2. Like the Chinese version, the
// last page ends without a newline, so the pause prompt continues the line that ends with "If
// agreed,".
const std::vector<std::string> kEnglishPages{
    // Page 1
    ("introduction\n"
     "-------\n\n"
     "Welcome to use the \"Ravelin\" software and services of Vantery!\n\n"
     "To use the \"Ravelin\" software and services, you should read and abide by this service "
     "agreement. Please read every clause carefully, in particular the clauses that exempt or "
     "limit liability and any separate agreement for a particular service, and then choose "
     "whether or not to accept it.\n\n"
     "Unless you have read and accepted all of these terms, you have no right to download, "
     "install or use the software and its related services. Downloading, installing or using the "
     "software, or reporting its bugs to us, counts as your acceptance of this agreement.\n\n"
     "If you are under the age of seven, please read this agreement together with your legal "
     "guardian.\n\n"),
    // Page 2
    ("1、 Scope of agreement\n\n"
     "1.1 Scope of applicable subjects of the agreement\n\n"
     "This agreement is made between you and Vantery on the download, installation, use and "
     "copying of the software and on the use of its related services.\n\n"),
    // Page 3
    ("2、 About this service\n\n"
     "2.1 Content of this service\n\n"
     "This service is Vantery's multi-platform dictionary tool: besides looking characters up, it "
     "offers dictionary accessories, command functions and several language modes.\n\n"
     "2.2 Form of this service\n\n"
     "2.2.1 To use this service, you need to download the \"Ravelin\" software.\n\n"
     "2.2.2 The software may come in versions for Windows, Mac, Linux and other systems; you must "
     "choose the version that matches your device.\n\n"),
    // Page 4
    ("3、 Acquisition of software\n\n"
     "3.1 You may obtain the software from Vantery's website or from a third party authorized by "
     "Vantery.\n\n"
     "3.2 If you obtain a copy of the software, or an installer of the same name, from a third "
     "party that Vantery has not authorized, Vantery cannot guarantee that it works properly and "
     "takes no responsibility for any loss it causes you.\n\n"),
    // Page 5
    ("4、 Software update\n\n"
     "4.1 Vantery keeps developing new services and updates the software from time to time, by "
     "replacing or modifying it, enhancing its functions or upgrading its version.\n\n"),
    // Page 6
    ("5、 Intellectual Property Statement\n\n"
     "5.1 Vantery holds the intellectual property rights in the software and in all information "
     "related to it, protected by the laws of the People's Republic of China and by international "
     "treaties, except for the rights that other obligees hold by law.\n\n"
     "5.2 Without the written consent of Vantery or the relevant obligee, you may not exploit, "
     "use or transfer these rights for any purpose, nor license any third party to do so.\n\n"),
    // Page 7
    ("6、 Others\n\n"
     "6.1 Using the software means that you accept this agreement. Vantery may modify its terms "
     "when necessary, and the current terms are found in the latest version of the software. If "
     "you go on using the software after a change, you accept the changed terms; if you do not "
     "accept them, you must stop using the software.\n\n"
     "6.2 This agreement is signed in Xihu District, Hangzhou, Zhejiang Province, People's "
     "Republic of China.\n\n"
     "6.3 This agreement is governed by the laws of the mainland of the People's Republic of "
     "China, excluding their rules on conflict of laws.\n\n"
     "6.4 Any dispute between you and Vantery shall first be settled by friendly negotiation; if "
     "that fails, you agree to submit it to the competent people's court at the place where this "
     "agreement was signed.\n\n"
     "6.5 The headings of the clauses serve only to make reading easier and have no bearing on "
     "the interpretation of this agreement.\n\n"
     "6.6 This agreement and the software exist in several languages, including Chinese and "
     "English; where the versions conflict, the Chinese version prevails.\n\n\n"
     "Vantery\n\n"
     "Do you agree to the above terms?\n"
     "If agreed,")};

// One parameter of the suite, read through GetParam and never changed.
struct TermsCase {
  int language;
  // Points at one of the static page tables above, so the case can be copied without copying the
  // page texts.
  const std::vector<std::string>* pages;
  // Written straight after each page's text; the test adds the newline that follows it.
  std::string pause_prompt;
};

// Lets googletest name a failing case by its language alone, e.g. "lan 1", instead of printing
// every page.
void PrintTo(const TermsCase& c, std::ostream* os) {
  *os << "lan " << c.language;
}

class TermsOfServiceTest : public ::testing::TestWithParam<TermsCase> {
 protected:
  // A fresh Session for each case, so no language set by an earlier case carries over.
  Session session;
};

TEST_P(TermsOfServiceTest, ShowsSevenPagesEachEndedByAPauseAndAClear) {
  // The case's number is converted straight to Language, so the three cases cover languages 1, 0
  // and 2.
  session.language = Language{GetParam().language};
  // The last key would answer the closing question if anything read it; nothing does.
  ScriptedConsole console("1234567N");
  console.follow(session);
  terms_of_service(console, session);

  // The first screen is empty because nothing is printed before the first clear. Seven pages
  // follow, then an empty screen after the last clear: nine screens in all.
  std::vector<std::string> expected{""};
  for (const std::string& page : *GetParam().pages) {
    expected.push_back(page + GetParam().pause_prompt + "\n");
  }
  // The closing empty screen shows that nothing, such as a reply to the question, is printed after
  // the last clear.
  expected.emplace_back();
  EXPECT_EQ(console.screens(), expected);
  // Clears appear as '\f' in the transcript: one before page 1 plus one after each of the seven
  // pages gives 8.
  EXPECT_EQ(std::count(console.transcript().begin(), console.transcript().end(), '\f'), 8)
      << "one clear before the first page and one after each";
  // One entry is recorded per key read. The script holds eight keys, so exactly seven reads leave
  // the final N untouched.
  EXPECT_EQ(console.output_at_key.size(), 7U) << "one key per page, none for the question";
  // The closing question is never answered, so the session's language must be the same after the
  // call.
  EXPECT_EQ(session.language, Language{GetParam().language});
}

// Language 1 is paired with the Chinese pages and prompt, and languages 0 and 2 with the English
// ones.
INSTANTIATE_TEST_SUITE_P(
    Languages, TermsOfServiceTest,
    ::testing::Values(TermsCase{1, &kChinesePages, "请按任意键继续. . ."},
                      TermsCase{0, &kEnglishPages, "Press any key to continue . . ."},
                      TermsCase{2, &kEnglishPages, "Press any key to continue . . ."}));

// That no line is empty is checked with every other text (tests/app/text_tables_test.cpp).
TEST(TermsOfServiceText, BothVersionsHaveSevenPages) {
  // Viewing both tables as spans of TermsLine lets one loop check them; each span is copied by
  // value, which is cheap.
  for (const auto terms : {std::span<const TermsLine>(terms_text::kChinese),
                           std::span<const TermsLine>(terms_text::kEnglish)}) {
    // Seven page ends in each table match the seven pages expected by the screen test above.
    EXPECT_EQ(std::count_if(terms.begin(), terms.end(),
                            [](const TermsLine& line) { return line.ends_page; }),
              7);
    // If the last line did not end a page, text would follow the final pause and the screen test
    // would show an extra screen.
    EXPECT_TRUE(terms.back().ends_page) << "nothing after the last pause";
  }
}

}  // namespace
}  // namespace ravelin
