// Ravelin with arguments, as scripts run it: the answer on standard output, messages on standard
// error, the exit status, and never a menu, whatever is waiting on standard input.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/program_runner.h"

namespace ravelin::testing {
namespace {

const std::string kSourceData = RAVELIN_SOURCE_DATA;
const std::string kUtf8 = "RAVELIN_ENCODING=utf-8";
const std::string kNoFallback = "RAVELIN_DATA_DIR=/nonexistent";
// Standard input that the interactive program would take for "leave": the command line must
// leave it alone.
const std::string kInput = "e";

int exit_status(const PipeRun& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// A folder without data files, for the runs that must not find any.
class EmptyFolder {
 public:
  EmptyFolder() {
    char name[] = "/tmp/ravelin-cli-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~EmptyFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  EmptyFolder(const EmptyFolder&) = delete;
  EmptyFolder& operator=(const EmptyFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct Invocation {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> settings;
  bool without_data;  // started in an empty folder instead of the data folder
  int status;
  std::string output;  // standard output starts with this ...
  bool whole_output;   // ... or is exactly this
  std::string errors;  // standard error, exactly
};

void PrintTo(const Invocation& invocation, std::ostream* out) {
  *out << invocation.name;
}

PipeRun run(const Invocation& invocation) {
  const EmptyFolder empty;
  return run_with_arguments(invocation.arguments, kInput, invocation.settings,
                            invocation.without_data ? empty.path() : kSourceData);
}

class CommandLineRun : public ::testing::TestWithParam<Invocation> {};

TEST_P(CommandLineRun, AnswersAndExits) {
  const Invocation& invocation = GetParam();
  const PipeRun result = run(invocation);
  EXPECT_EQ(exit_status(result), invocation.status);
  if (invocation.whole_output) {
    EXPECT_EQ(result.output, invocation.output);
  } else {
    EXPECT_EQ(result.output.substr(0, invocation.output.size()), invocation.output);
    EXPECT_EQ(result.output.back(), '\n');
  }
  if (!invocation.errors.empty() && invocation.errors.back() == '*') {
    const std::string start = invocation.errors.substr(0, invocation.errors.size() - 1);
    EXPECT_EQ(result.errors.substr(0, start.size()), start);
  } else {
    EXPECT_EQ(result.errors, invocation.errors);
  }
}

const std::string kLookedIn = " (looked in: ";
const std::string kBa = "把 罢 吧 八 爸 巴 拔 ";
const std::string kLv4 = "律 率 绿 虑 氯 滤 ";
const std::string kHao = "hāo hǎo hào\tgood, excellent, fine; well\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRun,
    ::testing::Values(
        Invocation{"plain", {"ba"}, {kUtf8}, false, 0, kBa, false, ""},
        Invocation{"tone_digit", {"ba3"}, {kUtf8}, false, 0, "把 ", false, ""},
        Invocation{"tone_mark", {"lǜ"}, {kUtf8}, false, 0, kLv4, false, ""},
        Invocation{"u_colon", {"lu:4"}, {kUtf8}, false, 0, kLv4, false, ""},
        Invocation{"u_umlaut_and_mark", {"nǚ"}, {kUtf8}, false, 0, "女 ", false, ""},
        Invocation{"u_umlaut_syllable", {"lüè"}, {kUtf8}, false, 0, "略 掠 ", false, ""},
        Invocation{"several_words",
                   {"ma1", "qqq", "好"},
                   {kUtf8},
                   false,
                   1,
                   "ma1\t妈 麻 抹 蚂 摩 嬷 媽 孖 嬤\nqqq\t\n好\t" + kHao,
                   true,
                   "ravelin: nothing found for qqq\n"},
        Invocation{"character", {"好"}, {kUtf8}, false, 0, kHao, true, ""},
        Invocation{"character_in_gbk",
                   {"\xBA\xC3"},
                   {"RAVELIN_ENCODING=gbk"},
                   false,
                   0,
                   "h\xA8\xA1o h\xA8\xA3o h\xA8\xA4o\tgood, excellent, fine; well\n",
                   true,
                   ""},
        Invocation{"not_found",
                   {"qqq"},
                   {kUtf8},
                   false,
                   1,
                   "\n",
                   true,
                   "ravelin: nothing found for qqq\n"},
        Invocation{"all", {"--all"}, {kUtf8}, false, 0, "的 一 了 是 ", false, ""},
        Invocation{"help", {"--help"}, {kUtf8}, false, 0, "Usage: ravelin ", false, ""},
        Invocation{
            "version", {"-V"}, {kUtf8}, false, 0, "ravelin 1.0.1.20240808_Release\n", true, ""},
        Invocation{"unknown_option",
                   {"--bogus", "ba"},
                   {kUtf8},
                   false,
                   2,
                   "",
                   true,
                   "ravelin: unknown option --bogus\nUsage: ravelin *"},
        Invocation{"options_only",
                   {"--json"},
                   {kUtf8},
                   false,
                   2,
                   "",
                   true,
                   "ravelin: no word to look up\nUsage: ravelin *"},
        Invocation{"fallback_folder",
                   {"ba"},
                   {kUtf8, "RAVELIN_DATA_DIR=" + kSourceData},
                   true,
                   0,
                   kBa,
                   false,
                   ""},
        Invocation{"missing_data",
                   {"ba"},
                   {kUtf8, kNoFallback},
                   true,
                   2,
                   "",
                   true,
                   "ravelin: cannot open the data file Pinyin-cc_cedict.dat (looked in: /tmp/*"},
        Invocation{"missing_tone_data",
                   {"--json", "ba1"},
                   {kUtf8, kNoFallback},
                   true,
                   2,
                   "",
                   true,
                   "ravelin: cannot open the data file Pinyin-cc_cedict-tone.dat*"},
        Invocation{"missing_data_for_all",
                   {"--all"},
                   {kUtf8, kNoFallback},
                   true,
                   2,
                   "",
                   true,
                   "ravelin: cannot open the data file Pinyin-cc_cedict.dat*"}),
    [](const ::testing::TestParamInfo<Invocation>& info) { return std::string(info.param.name); });

TEST(CommandLine, MissingDataNamesTheFoldersLookedIn) {
  const EmptyFolder empty;
  const PipeRun result = run_with_arguments({"好"}, kInput, {kUtf8, kNoFallback}, empty.path());
  EXPECT_EQ(exit_status(result), 2);
  EXPECT_EQ(result.errors, "ravelin: cannot open the data file Pinyin-cc_cedict.dat (looked in: " +
                               empty.path() + ", /nonexistent)\n");
}

// The last listing of the word search given `words`, from the interactive program behind a pipe.
std::string word_search_listing(const std::string& words) {
  const PipeRun result =
      run_with_pipe("a" + words + " back e", {kUtf8, "RAVELIN_DATA_DIR=" + kSourceData});
  const std::string header = "数据库找到符合标准汉字有:\n\n";
  // The tone command shows the header too: the listing follows the last one.
  const std::size_t start = result.output.rfind(header);
  if (start == std::string::npos) return "(no listing)";
  const std::size_t begin = start + header.size();
  return result.output.substr(begin, result.output.find('\n', begin) - begin);
}

struct SameAsWordSearch {
  const char* name;
  std::vector<std::string> arguments;
  std::string words;  // what the word search is given
};

void PrintTo(const SameAsWordSearch& same, std::ostream* out) {
  *out << same.name;
}

class WordSearchAgreement : public ::testing::TestWithParam<SameAsWordSearch> {};

// The word search writes each character followed by a blank; the command line drops the last.
TEST_P(WordSearchAgreement, ListsWhatTheWordSearchLists) {
  const SameAsWordSearch& same = GetParam();
  const PipeRun result = run_with_arguments(same.arguments, kInput, {kUtf8}, kSourceData);
  ASSERT_EQ(exit_status(result), 0) << result.errors;
  std::string listing = word_search_listing(same.words);
  ASSERT_FALSE(listing.empty());
  listing.back() = '\n';
  EXPECT_EQ(result.output, listing);
}

INSTANTIATE_TEST_SUITE_P(Words, WordSearchAgreement,
                         ::testing::Values(SameAsWordSearch{"ba", {"ba"}, "ba"},
                                           SameAsWordSearch{"lv", {"lü"}, "lv"},
                                           SameAsWordSearch{"all", {"--all"}, "all"},
                                           // Tone mode on; its message takes a key.
                                           SameAsWordSearch{"tone", {"bā"}, "tone  ba1"}),
                         [](const ::testing::TestParamInfo<SameAsWordSearch>& info) {
                           return std::string(info.param.name);
                         });

TEST(CommandLine, ToneMarksAndToneDigitsAgree) {
  const PipeRun marked = run_with_arguments({"lǜ"}, kInput, {kUtf8}, kSourceData);
  const PipeRun digit = run_with_arguments({"lv4"}, kInput, {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(marked), 0);
  EXPECT_EQ(marked.output, digit.output);
}

TEST(CommandLine, JsonParsesBackWithOneObjectPerWord) {
  const PipeRun result =
      run_with_arguments({"--json", "好", "lǜ", "qqq"}, kInput, {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(result), 1);
  std::vector<nlohmann::json> objects;
  std::size_t start = 0;
  for (std::size_t end; (end = result.output.find('\n', start)) != std::string::npos;
       start = end + 1) {
    objects.push_back(nlohmann::json::parse(result.output.substr(start, end - start)));
  }
  ASSERT_EQ(objects.size(), 3U) << result.output;
  EXPECT_EQ(objects[0]["word"], "好");
  EXPECT_EQ(objects[0]["file"], "Pinyin-cc_cedict.dat");
  EXPECT_EQ(objects[0]["characters"], nlohmann::json::array({"好"}));
  EXPECT_EQ(objects[0]["readings"], nlohmann::json::array({"hāo", "hǎo", "hào"}));
  EXPECT_EQ(objects[0]["gloss"], "good, excellent, fine; well");
  EXPECT_EQ(objects[1]["word"], "lǜ");
  EXPECT_EQ(objects[1]["key"], "lv4");
  EXPECT_EQ(objects[1]["file"], "Pinyin-cc_cedict-tone.dat");
  EXPECT_EQ(objects[1]["characters"].size(), 22U);
  EXPECT_EQ(objects[1]["characters"][0], "律");
  EXPECT_FALSE(objects[1].contains("gloss"));
  EXPECT_EQ(objects[2]["characters"], nlohmann::json::array());
}

// A GBK terminal gets ASCII JSON; a word that is not text in the terminal's encoding is
// replaced, not fatal.
TEST(CommandLine, JsonStaysValidInEitherEncoding) {
  const PipeRun gbk =
      run_with_arguments({"--json", "\xBA\xC3"}, kInput, {"RAVELIN_ENCODING=gbk"}, kSourceData);
  EXPECT_EQ(exit_status(gbk), 0);
  EXPECT_TRUE(std::all_of(gbk.output.begin(), gbk.output.end(), [](char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
  })) << gbk.output;
  EXPECT_EQ(nlohmann::json::parse(gbk.output)["gloss"], "good, excellent, fine; well");

  const PipeRun broken = run_with_arguments({"--json", "b\xFF"}, kInput, {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(broken), 1);
  EXPECT_EQ(nlohmann::json::parse(broken.output)["word"], "b\uFFFD");
}

}  // namespace
}  // namespace ravelin::testing
