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
#include "platform/encoding.h"

namespace ravelin::testing {
namespace {

// The folder the runs start in when they must find the data files. The same path is also given as
// RAVELIN_DATA_DIR when a run starts elsewhere.
const std::string kSourceData = RAVELIN_SOURCE_DATA;
// Fixes the program's encoding to UTF-8, so the expected strings, written in UTF-8 here, match
// byte for byte. The GBK cases set their own encoding.
const std::string kUtf8 = "RAVELIN_ENCODING=utf-8";
// A data folder that does not exist: a run started in an empty folder then has no fallback and
// must report the data file as missing.
const std::string kNoFallback = "RAVELIN_DATA_DIR=/nonexistent";
// Standard input that the interactive program would take for "leave": the command line must
// leave it alone.
const std::string kInput = "e";

// Gives the exit code of a normal exit and -1 for any other end, such as death by a signal. A
// crash therefore never matches an expected status of 0, 1 or 2.
int exit_status(const PipeRun& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// A folder without data files, for the runs that must not find any.
class EmptyFolder {
 public:
  // mkdtemp replaces the six X's in place with a unique suffix and creates the folder, so the name
  // must be a writable array and not a literal.
  EmptyFolder() {
    char name[] = "/tmp/ravelin-cli-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~EmptyFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is deleted because a copy's destructor would remove the folder while the original
  // still names it.
  EmptyFolder(const EmptyFolder&) = delete;
  EmptyFolder& operator=(const EmptyFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// One command-line run and what it must give. whole_output chooses between an exact and a prefix
// check of standard output. An errors value ending in '*' is compared only up to that star.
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

// Lets gtest print the case's name, rather than the struct's bytes, when a parameterised case
// fails.
void PrintTo(const Invocation& invocation, std::ostream* out) {
  *out << invocation.name;
}

// The empty folder is made for every run but used only when without_data is set. It lives until
// run_with_arguments has returned, so the program starts in a folder that still exists.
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
    // A prefix check suits listings that go on with many characters. The last byte must still be a
    // line end, so a cut-off answer fails.
    EXPECT_EQ(result.output.substr(0, invocation.output.size()), invocation.output);
    EXPECT_EQ(result.output.back(), '\n');
  }
  // A trailing '*' leaves the rest of standard error free, such as the usage text or a folder
  // path. For 'ravelin: unknown option --bogus\nUsage: ravelin *', only the message and the first
  // words of the usage are compared.
  if (!invocation.errors.empty() && invocation.errors.back() == '*') {
    const std::string start = invocation.errors.substr(0, invocation.errors.size() - 1);
    EXPECT_EQ(result.errors.substr(0, start.size()), start);
  } else {
    EXPECT_EQ(result.errors, invocation.errors);
  }
}

const std::string kLookedIn = " (looked in: ";
// The start of a syllable's listing, with each character followed by a blank. As a prefix of the
// output it pins the order without naming every character.
const std::string kBa = "把 罢 吧 八 爸 巴 拔 ";
const std::string kLv4 = "律 绿 率 虑 氯 滤 ";
// The whole answer for one character: its readings separated by blanks, a tab, then the gloss.
const std::string kHao = "hǎo hāo hào\tgood, excellent, fine; well\n";

// Status 0 means an answer. Status 1 means a word found nothing or was refused while the other
// words are still answered. Status 2 means a usage error or a missing data file, which prints
// nothing on standard output.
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
                   "ma1\t妈 麻 蚂 抹 摩 嬷 媽 孖 嬤\nqqq\t\n好\t" + kHao,
                   true,
                   "ravelin: nothing found for qqq\n"},
        Invocation{"character", {"好"}, {kUtf8}, false, 0, kHao, true, ""},
        Invocation{"character_in_gbk",
                   {"\xBA\xC3"},
                   {"RAVELIN_ENCODING=gbk"},
                   false,
                   0,
                   "h\xA8\xA3o h\xA8\xA1o h\xA8\xA4o\tgood, excellent, fine; well\n",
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
        Invocation{"all", {"--all"}, {kUtf8}, false, 0, "的 一 是 不 ", false, ""},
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

// The message names the working folder first and RAVELIN_DATA_DIR second, both in full. The prefix
// check of the missing_data case leaves these open.
TEST(CommandLine, MissingDataNamesTheFoldersLookedIn) {
  const EmptyFolder empty;
  const PipeRun result = run_with_arguments({"好"}, kInput, {kUtf8, kNoFallback}, empty.path());
  EXPECT_EQ(exit_status(result), 2);
  EXPECT_EQ(result.errors, "ravelin: cannot open the data file Pinyin-cc_cedict.dat (looked in: " +
                               empty.path() + ", /nonexistent)\n");
}

// The last listing of the word search given `words`, from the interactive program behind a pipe.
std::string word_search_listing(const std::string& words) {
  // Input for the menus: 'a' with the words, then 'back' and 'e' to get out and end the program,
  // whose whole screen output comes back.
  const PipeRun result =
      run_with_pipe("a" + words + " back e", {kUtf8, "RAVELIN_DATA_DIR=" + kSourceData});
  const std::string header = "数据库找到符合标准汉字有:\n\n";
  // The tone command shows the header too: the listing follows the last one.
  const std::size_t start = result.output.rfind(header);
  // Without the header the run never reached a listing. The marker string then makes the
  // comparison fail visibly.
  if (start == std::string::npos) return "(no listing)";
  const std::size_t begin = start + header.size();
  // Takes the one line after the last header, without its line end. If no line end follows, find
  // gives npos and substr takes the rest.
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
  // The listing's last blank becomes the line end, so '把 罢 ' is compared as '把 罢\n'.
  listing.back() = '\n';
  EXPECT_EQ(result.output, listing);
}

// Each case pairs a command-line argument with what is typed at the word search. lü is typed as
// lv, and a tone mark as tone mode plus a digit.
INSTANTIATE_TEST_SUITE_P(Words, WordSearchAgreement,
                         ::testing::Values(SameAsWordSearch{"ba", {"ba"}, "ba"},
                                           SameAsWordSearch{"lv", {"lü"}, "lv"},
                                           SameAsWordSearch{"xian", {"xian"}, "xian"},
                                           SameAsWordSearch{"all", {"--all"}, "all"},
                                           // Tone mode on; its message takes a key.
                                           SameAsWordSearch{"tone", {"bā"}, "tone  ba1"}),
                         [](const ::testing::TestParamInfo<SameAsWordSearch>& info) {
                           return std::string(info.param.name);
                         });

// Both spellings must give byte-identical output: a marked ǜ reaches the same key as lv4.
TEST(CommandLine, ToneMarksAndToneDigitsAgree) {
  const PipeRun marked = run_with_arguments({"lǜ"}, kInput, {kUtf8}, kSourceData);
  const PipeRun digit = run_with_arguments({"lv4"}, kInput, {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(marked), 0);
  EXPECT_EQ(marked.output, digit.output);
}

// The output has one JSON object per word, each on its own line and parsed alone. qqq finds
// nothing but still gets an object, with an empty characters array, and makes the status 1.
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
  EXPECT_FALSE(objects[0].contains("file"));  // where the answer came from is no part of it
  EXPECT_EQ(objects[0]["characters"], nlohmann::json::array({"好"}));
  // The readings keep their order, the same as in the plain answer for this character.
  EXPECT_EQ(objects[0]["readings"], nlohmann::json::array({"hǎo", "hāo", "hào"}));
  EXPECT_EQ(objects[0]["gloss"], "good, excellent, fine; well");
  EXPECT_EQ(objects[1]["word"], "lǜ");
  EXPECT_EQ(objects[1]["key"], "lv4");
  // The count is taken from the shipped data for lv4, and its first character matches the plain
  // listing's first.
  EXPECT_EQ(objects[1]["characters"].size(), 22U);
  EXPECT_EQ(objects[1]["characters"][0], "律");
  // A syllable's object carries the key it was read as but no gloss, unlike the character's object
  // above.
  EXPECT_FALSE(objects[1].contains("gloss"));
  EXPECT_EQ(objects[2]["characters"], nlohmann::json::array());
}

// A GBK terminal gets ASCII JSON; a word that is not text in the terminal's encoding is
// refused, and the output stays JSON.
TEST(CommandLine, JsonStaysValidInEitherEncoding) {
  // The word arrives as GBK bytes, yet the JSON must be all ASCII, so any non-ASCII text has to
  // come out escaped and still parse back to the gloss.
  const PipeRun gbk =
      run_with_arguments({"--json", "\xBA\xC3"}, kInput, {"RAVELIN_ENCODING=gbk"}, kSourceData);
  EXPECT_EQ(exit_status(gbk), 0);
  // The cast keeps bytes of 0x80 and above from turning negative where char is signed.
  EXPECT_TRUE(std::all_of(gbk.output.begin(), gbk.output.end(), [](char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
  })) << gbk.output;
  EXPECT_EQ(nlohmann::json::parse(gbk.output)["gloss"], "good, excellent, fine; well");

  // A 0xFF byte cannot be UTF-8. That word is refused on standard error, the next word is still
  // answered, and the status is 1.
  const PipeRun broken =
      run_with_arguments({"--json", "b\xFF", "ba1"}, kInput, {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(broken), 1);
  // The whole output parses as one document because the refused word adds no line.
  EXPECT_EQ(nlohmann::json::parse(broken.output)["word"], "ba1");
  EXPECT_EQ(broken.errors, "ravelin: 'b\xFF' is not UTF-8 text\n");
}

// The lines of a run's output, without their line ends.
std::vector<std::string> lines_of(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(output.substr(start, end - start));
  }
  return lines;
}

// Runs in the data folder with UTF-8 unless other settings are given, and with the same standard
// input as the other runs.
PipeRun run_words(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& settings = {kUtf8}) {
  return run_with_arguments(arguments, kInput, settings, kSourceData);
}

struct FirstEntry {
  const char* name;
  std::vector<std::string> arguments;
  std::string first_line;  // the first line starts with this
};

void PrintTo(const FirstEntry& entry, std::ostream* out) {
  *out << entry.name;
}

class WordQuery : public ::testing::TestWithParam<FirstEntry> {};

// Only the start of the first line is compared. The rest of the line and the lines after it hold
// definitions and further entries.
TEST_P(WordQuery, ListsTheWordFirst) {
  const PipeRun result = run_words(GetParam().arguments);
  EXPECT_EQ(exit_status(result), 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  const std::vector<std::string> lines = lines_of(result.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().substr(0, GetParam().first_line.size()), GetParam().first_line);
}

// The first line for China: the simplified form, the traditional form in brackets because it
// differs, the marked pinyin and the definition, set apart by two blanks. 西安 shows that the
// brackets are left out when both forms are the same.
const std::string kChina = "中国 (中國)  Zhōng guó  China";

// Every way of writing the word must reach the same first entry. This covers joined or
// blank-separated pinyin, digits or marks, capitals, and either character form. fangan must read
// as fang an, giving 方案.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordQuery,
    ::testing::Values(FirstEntry{"joined", {"zhongguo"}, kChina},
                      FirstEntry{"tone_digits", {"zhong1guo2"}, kChina},
                      FirstEntry{"tone_marks", {"zhōngguó"}, kChina},
                      FirstEntry{"blank_separated", {"zhong guo"}, kChina},
                      FirstEntry{"capitals", {"ZhongGuo"}, kChina},
                      FirstEntry{"chinese", {"中国"}, kChina},
                      FirstEntry{"traditional", {"中國"}, kChina},
                      FirstEntry{"apostrophe", {"xi'an"}, "西安  Xī ān  "},
                      FirstEntry{"ambiguous_split", {"fangan"}, "方案  fāng àn  "},
                      FirstEntry{
                          "english", {"-e", "library"}, "图书馆 (圖書館)  tú shū guǎn  library"},
                      FirstEntry{"english_phrase", {"-e", "to", "eat"}, "吃  chī  to eat"},
                      FirstEntry{"define_syllable", {"-d", "hao3"}, "好  hǎo  HSK 1  good"},
                      FirstEntry{"define_character", {"-d", "好"}, "好  hǎo  HSK 1  good"}),
    [](const ::testing::TestParamInfo<FirstEntry>& info) { return std::string(info.param.name); });

// Exactly one line per word of the sentence, in the sentence's order, each starting with the word
// and its marked pinyin.
TEST(WordQueries, ASentenceIsReadWordByWord) {
  const PipeRun result = run_words({"我喜欢学习中文"});
  EXPECT_EQ(exit_status(result), 0) << result.errors;
  const std::vector<std::string> lines = lines_of(result.output);
  const std::vector<std::string> starts = {"我  wǒ  ", "喜欢 (喜歡)  xǐ huan  to like",
                                           "学习 (學習)  xué xí  to learn",
                                           "中文  Zhōng wén  Chinese"};
  ASSERT_EQ(lines.size(), starts.size()) << result.output;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, starts[i].size()), starts[i]);
  }
}

// Where a line starting with `start` stands among the first `count` lines; -1 when nowhere.
int position_of(const std::vector<std::string>& lines, const std::string& start,
                std::size_t count) {
  // std::min keeps the loop inside the vector when it has fewer than count lines.
  for (std::size_t i = 0; i < std::min(count, lines.size()); ++i) {
    if (lines[i].starts_with(start)) return static_cast<int>(i);
  }
  return -1;
}

// Rank checks rather than exact positions: 图书馆 within the first three lines, and 吃 within the
// first two.
TEST(WordQueries, EnglishRanksTheCommonWordsFirst) {
  const std::vector<std::string> library = lines_of(run_words({"-e", "library"}).output);
  EXPECT_NE(position_of(library, "图书馆 ", 3), -1) << library.front();
  const std::vector<std::string> eat = lines_of(run_words({"-e", "eat"}).output);
  EXPECT_NE(position_of(eat, "吃  chī  ", 2), -1) << eat.front();
}

TEST(WordQueries, CharacterDetails) {
  const PipeRun result = run_words({"-i", "好"});
  EXPECT_EQ(exit_status(result), 0) << result.errors;
  const std::vector<std::string> lines = lines_of(result.output);
  ASSERT_GE(lines.size(), 5U);
  EXPECT_EQ(lines[0], "好  hǎo hāo hào  HSK 1  good, excellent, fine; well");
  EXPECT_EQ(lines[1], "radical: 女 (38)");
  EXPECT_EQ(lines[2], "strokes: 6");
  EXPECT_EQ(lines[3], "code: U+597D, GBK BAC3");
  EXPECT_EQ(lines[4], "words:");
  EXPECT_EQ(lines[5].substr(0, 21), "良好  liáng hǎo  ") << "the most frequent word with 好";
  // --limit 0 lifts the cap on the word list, so 你好 must show up somewhere in it.
  const std::vector<std::string> all = lines_of(run_words({"-i", "好", "--limit", "0"}).output);
  EXPECT_NE(position_of(all, "你好  nǐ hǎo  hello", all.size()), -1);

  const std::vector<std::string> country = lines_of(run_words({"-i", "國"}).output);
  // A traditional character shows its simplified form within its first five lines.
  EXPECT_NE(position_of(country, "simplified: 国", 5), -1);

  // Characters given apart are set apart as characters given together are: by a blank line.
  const std::string together = run_words({"-i", "好國", "--limit", "1"}).output;
  // With --limit 1 each character's block is short. The second block starts after a blank line,
  // and giving the characters as two arguments must print the same bytes.
  EXPECT_NE(together.find("\n\n國  guó"), std::string::npos) << together;
  EXPECT_EQ(run_words({"-i", "好", "國", "--limit", "1"}).output, together);
}

// The shipped HSK lists: the words of a text above level 3, each with its level.
TEST(WordQueries, VocabularyAboveAnHskLevel) {
  // The text comes on standard input. 我们, 的 and the full stop give no line. Each listed word shows
  // its marked pinyin, its level (7-9 for the top band) and its definition, separated by tabs.
  const PipeRun result = run_with_arguments({"--vocab", "--hsk-above", "3"},
                                            "我们研究宇宙的起源。\n", {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(result), 0) << result.errors;
  EXPECT_EQ(result.output,
            "1\t研究\tyán jiū\t4\tresearch\n"
            "1\t宇宙\tyǔ zhòu\t7-9\tuniverse; cosmos; space\n"
            "1\t起源\tqǐ yuán\t7-9\torigin\n");
}

// --limit takes its number either as the next argument or after '='. With 2, the first two entries
// are printed as with no limit, then a line counting the rest. For example, 10 entries in all give
// '... 8 more'.
TEST(WordQueries, TheLimitSaysHowManyMore) {
  const std::vector<std::string> all = lines_of(run_words({"--limit", "0", "-e", "eat"}).output);
  const std::vector<std::string> two = lines_of(run_words({"-e", "eat", "--limit=2"}).output);
  ASSERT_GT(all.size(), 3U);
  ASSERT_EQ(two.size(), 3U);
  EXPECT_EQ(two[0], all[0]);
  EXPECT_EQ(two[1], all[1]);
  EXPECT_EQ(two[2], "... " + std::to_string(all.size() - 2) + " more (--limit 0 shows all)");
  const std::vector<std::string> standard = lines_of(run_words({"-e", "eat"}).output);
  // Without --limit, eat gives 21 lines: the default number of entries plus the 'more' line.
  EXPECT_EQ(standard.size(), 21U);
}

// A syllable's line holds every character unless --limit is given; then, as for the entries,
// a last line says how many more there are.
TEST(WordQueries, TheLimitBoundsASyllablesCharacters) {
  const std::vector<std::string> all = lines_of(run_words({"ba"}).output);
  ASSERT_EQ(all.size(), 1U);
  EXPECT_EQ(lines_of(run_words({"ba", "--limit", "0"}).output), all);
  // Characters are separated by single blanks, so the count of blanks plus one is the count of
  // characters.
  const std::size_t count =
      static_cast<std::size_t>(std::count(all[0].begin(), all[0].end(), ' ')) + 1;
  ASSERT_GT(count, 25U) << "more than the entries' default limit";

  const std::vector<std::string> five = lines_of(run_words({"ba", "--limit", "5"}).output);
  ASSERT_EQ(five.size(), 2U);
  // kBa up to 巴 holds the first five characters, each with its blank. The printed line has no
  // trailing blank, hence the one added.
  EXPECT_EQ(five[0] + " ", kBa.substr(0, kBa.find("巴")));
  EXPECT_EQ(five[1], "... " + std::to_string(count - 5) + " more (--limit 0 shows all)");
  // A limit equal to the count shows everything, with no 'more' line.
  EXPECT_EQ(lines_of(run_words({"ba", "--limit", std::to_string(count)}).output), all);

  const PipeRun labelled = run_words({"ba", "nǚ", "--limit=2"});
  EXPECT_EQ(exit_status(labelled), 0);
  // With several words, every line, the 'more' line too, carries its word and a tab as a label.
  EXPECT_EQ(labelled.output, "ba\t把 罢\nba\t... " + std::to_string(count - 2) +
                                 " more (--limit 0 shows all)\nnǚ\t女 钕\nnǚ\t... 2 more (--limit "
                                 "0 shows all)\n");

  const nlohmann::json cut =
      nlohmann::json::parse(run_words({"--json", "ba", "--limit", "3"}).output);
  EXPECT_EQ(cut["characters"], nlohmann::json::array({"把", "罢", "吧"}));
  // JSON gives the cut count as a 'more' number instead of a line, and leaves the key out when
  // nothing is cut.
  EXPECT_EQ(cut["more"], count - 3);
  const nlohmann::json whole = nlohmann::json::parse(run_words({"--json", "ba"}).output);
  EXPECT_EQ(whole["characters"].size(), count);
  EXPECT_FALSE(whole.contains("more"));
  const nlohmann::json character =
      nlohmann::json::parse(run_words({"--json", "好", "--limit", "1"}).output);
  EXPECT_EQ(character["characters"], nlohmann::json::array({"好"}));
  EXPECT_EQ(character["gloss"], "good, excellent, fine; well");
  // One character with a limit of 1 cuts nothing, so no 'more' key appears.
  EXPECT_FALSE(character.contains("more"));
}

TEST(WordQueries, JsonParsesForEveryQueryKind) {
  // Covers each kind of query, including several words at once. Every line of output must be a
  // complete JSON document by itself.
  const std::vector<std::vector<std::string>> queries = {
      {"zhongguo"}, {"中国"},           {"我喜欢学习中文"}, {"-e", "library"},
      {"-d", "好"}, {"-i", "好", "國"}, {"ba", "好"},       {"zhongguo", "中国", "xi'an"}};
  for (const std::vector<std::string>& query : queries) {
    std::vector<std::string> arguments = query;
    arguments.emplace_back("--json");
    const PipeRun result = run_words(arguments);
    EXPECT_EQ(exit_status(result), 0) << query.front();
    const std::vector<std::string> lines = lines_of(result.output);
    ASSERT_FALSE(lines.empty()) << query.front();
    for (const std::string& line : lines) {
      EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
  }
  const nlohmann::json china =
      nlohmann::json::parse(lines_of(run_words({"--json", "中国"}).output)[0]);
  EXPECT_EQ(china["simplified"], "中国");
  EXPECT_EQ(china["traditional"], "中國");
  // The pinyin field keeps the dictionary's digits, and pinyin_marked holds the same reading with
  // marks.
  EXPECT_EQ(china["pinyin"], "Zhong1 guo2");
  EXPECT_EQ(china["pinyin_marked"], "Zhōng guó");
  EXPECT_EQ(china["definitions"][0], "China");
  EXPECT_GT(china["frequency"].get<int>(), 0);
  const nlohmann::json good = nlohmann::json::parse(run_words({"--json", "-i", "好"}).output);
  EXPECT_EQ(good["radical"]["character"], "女");
  EXPECT_EQ(good["strokes"], 6);
  EXPECT_EQ(good["code_point"], "U+597D");
  EXPECT_EQ(good["gbk"], "BAC3");
}

// Piped output carries no escape sequences unless --color=always is given. On a terminal, colour
// is on unless NO_COLOR is set.
TEST(WordQueries, ColourOnlyWhereAskedOrOnATerminal) {
  const std::string escape = "\x1b[";
  EXPECT_EQ(run_words({"zhongguo"}).output.find(escape), std::string::npos);
  EXPECT_EQ(run_words({"-i", "好"}).output.find(escape), std::string::npos);
  EXPECT_NE(run_words({"--color=always", "zhongguo"}).output.find(escape), std::string::npos);
  EXPECT_EQ(run_words({"--color=never", "zhongguo"}).output.find(escape), std::string::npos);

  const std::string data = "RAVELIN_DATA_DIR=" + kSourceData;
  // Runs on a terminal with the word as its argument, so colour is decided by the terminal rather
  // than by a flag.
  TerminalProgram colored({kUtf8, data}, Output::terminal, {"zhongguo"});
  EXPECT_TRUE(colored.wait_for("China"));
  EXPECT_NE(colored.wait_for_exit(), -1);
  EXPECT_NE(colored.output().find(escape), std::string::npos) << colored.output();
  TerminalProgram plain({kUtf8, data, "NO_COLOR=1"}, Output::terminal, {"zhongguo"});
  EXPECT_TRUE(plain.wait_for("China"));
  EXPECT_NE(plain.wait_for_exit(), -1);
  EXPECT_EQ(plain.output().find(escape), std::string::npos) << plain.output();
}

// A GBK terminal types and reads the word answers in code page 936, JSON in ASCII.
TEST(WordQueries, FollowTheTerminalsEncoding) {
  // utf8_to_gbk turns both the typed word and the expected first line into GBK bytes. The
  // comparison stops at the first line end.
  const std::vector<std::string> gbk = {"RAVELIN_ENCODING=gbk"};
  const PipeRun plain = run_words({utf8_to_gbk("中国")}, gbk);
  EXPECT_EQ(exit_status(plain), 0) << plain.errors;
  EXPECT_EQ(plain.output.substr(0, plain.output.find('\n')), utf8_to_gbk(kChina));
  const PipeRun json = run_words({"--json", utf8_to_gbk("中国")}, gbk);
  EXPECT_TRUE(std::all_of(json.output.begin(), json.output.end(), [](char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
  })) << json.output;
  // After parsing, the traditional field is the UTF-8 中國, even though the terminal uses GBK.
  EXPECT_EQ(nlohmann::json::parse(lines_of(json.output).front())["traditional"], "中國");
}

struct BadQuery {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string errors;  // standard error starts with this
};

void PrintTo(const BadQuery& query, std::ostream* out) {
  *out << query.name;
}

class BadQueries : public ::testing::TestWithParam<BadQuery> {};

// A refused query prints nothing on standard output. Only the start of the message is compared,
// which leaves the usage text after it free.
TEST_P(BadQueries, SayWhatIsWrong) {
  const PipeRun result = run_words(GetParam().arguments);
  EXPECT_EQ(exit_status(result), GetParam().status);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors.substr(0, GetParam().errors.size()), GetParam().errors);
}

// Status 1 is for input that cannot be answered. Status 2 is for a malformed command line, whose
// message is followed by the usage.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadQueries,
    ::testing::Values(
        BadQuery{"not_pinyin",
                 {"zhongguox"},
                 1,
                 "ravelin: 'zhongguox' is not pinyin: 'x' after 'zhongguo' is not a whole "
                 "syllable\n"},
        BadQuery{
            "nothing_found", {"-e", "qwertyuiop"}, 1, "ravelin: nothing found for qwertyuiop\n"},
        BadQuery{"not_a_character", {"-i", "a"}, 1, "ravelin: 'a' is not a Chinese character\n"},
        BadQuery{"limit_without_number",
                 {"--limit", "x", "ba"},
                 2,
                 "ravelin: --limit takes a number of entries (0 for all)\nUsage: ravelin "},
        BadQuery{"english_without_words",
                 {"-e"},
                 2,
                 "ravelin: --english takes the English words to look for\nUsage: ravelin "}),
    [](const ::testing::TestParamInfo<BadQuery>& info) { return std::string(info.param.name); });

// The word queries read a data file of their own, and a missing one is reported with both folders,
// in the same form as the character data.
TEST(WordQueries, AMissingWordFileNamesTheFoldersLookedIn) {
  const EmptyFolder empty;
  const PipeRun result =
      run_with_arguments({"zhongguo"}, kInput, {kUtf8, kNoFallback}, empty.path());
  EXPECT_EQ(exit_status(result), 2);
  EXPECT_EQ(result.errors, "ravelin: cannot open the data file cedict-words.txt (looked in: " +
                               empty.path() + ", /nonexistent)\n");
}

}  // namespace
}  // namespace ravelin::testing
