// Arguments as an attacker or a careless script passes them, through the real program: pinyin
// that splits countless ways or not at all, control bytes, bytes that are not text, numbers too
// large, and character files that are not what they should be. Each gets a clear message and
// its status; nothing from the user reaches a terminal raw.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/program_runner.h"
#include "support/data_folder.h"

namespace ravelin::testing {
namespace {

namespace fs = std::filesystem;

const std::string kSourceData = RAVELIN_SOURCE_DATA;
const std::string kUtf8 = "RAVELIN_ENCODING=utf-8";
const std::string kWithData = "RAVELIN_DATA_DIR=" + kSourceData;

// A signal death gives -1, so it never matches the statuses 1 and 2 these tests expect.
int exit_status(const PipeRun& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// Builds long inputs: repeated("ean", 26) is 78 letters and repeated("xian", 40) is 160.
std::string repeated(const std::string& text, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) result += text;
  return result;
}

// settings are environment entries for the run; output and errors are compared exactly, so an
// empty string means nothing may be written there.
struct Refusal {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> settings;
  std::string output;  // standard output, exactly
  std::string errors;  // standard error, exactly
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

class RefusedArgument : public ::testing::TestWithParam<Refusal> {};

// Every refusal runs in the shipped folder with only the case's settings, and must end with status
// 1.
TEST_P(RefusedArgument, GetsItsMessageAndStatusOne) {
  const PipeRun run =
      run_with_arguments(GetParam().arguments, "", GetParam().settings, kSourceData);
  EXPECT_EQ(exit_status(run), 1);
  EXPECT_EQ(run.output, GetParam().output);
  EXPECT_EQ(run.errors, GetParam().errors);
}

// Builds the exact pinyin refusal, e.g. not_pinyin("bx", "why") gives "ravelin: 'bx' is not
// pinyin: why\n".
std::string not_pinyin(const std::string& word, const std::string& why) {
  return "ravelin: '" + word + "' is not pinyin: " + why + "\n";
}

// At 78 and 160 letters both words stay under the 384-letter bound, so the program must reach the
// stray final 'x' and name the whole prefix before it.
const std::string kEan = repeated("ean", 26);
const std::string kXian = repeated("xian", 40);
// "zhongguo" is 8 letters, so 14000 and 12000 repeats give 112000 and 96000 letters, far past 384,
// and get this message instead of a syllable error.
const std::string kTooLong = "it has more than 384 letters, more than any word";

// -d and --json with the same word must refuse it with the same message as a plain lookup.
INSTANTIATE_TEST_SUITE_P(
    Pinyin, RefusedArgument,
    ::testing::Values(
        Refusal{"ean_then_x",
                {kEan + "x"},
                {kUtf8},
                "",
                not_pinyin(kEan + "x", "'x' after '" + kEan + "' is not a whole syllable")},
        Refusal{"xian_then_x",
                {kXian + "x"},
                {kUtf8},
                "",
                not_pinyin(kXian + "x", "'x' after '" + kXian + "' is not a whole syllable")},
        Refusal{"defined",
                {"-d", kEan + "x"},
                {kUtf8},
                "",
                not_pinyin(kEan + "x", "'x' after '" + kEan + "' is not a whole syllable")},
        Refusal{"json",
                {"--json", kXian + "x"},
                {kUtf8},
                "",
                not_pinyin(kXian + "x", "'x' after '" + kXian + "' is not a whole syllable")},
        Refusal{"zhongguo_14000",
                {repeated("zhongguo", 14000)},
                {kUtf8},
                "",
                not_pinyin(repeated("zhongguo", 14000), kTooLong)},
        Refusal{"zhongguo_12000",
                {"-d", repeated("zhongguo", 12000)},
                {kUtf8},
                "",
                not_pinyin(repeated("zhongguo", 12000), kTooLong)}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Bytes that are not text in the terminal's encoding are never looked up, whatever the query:
// GBK's 好 typed on a UTF-8 terminal finds nothing.
INSTANTIATE_TEST_SUITE_P(
    NotText, RefusedArgument,
    ::testing::Values(
        Refusal{"look_up", {"\xBA\xC3"}, {kUtf8}, "", "ravelin: '\xBA\xC3' is not UTF-8 text\n"},
        Refusal{"json", {"--json", "b\xFF"}, {kUtf8}, "", "ravelin: 'b\xFF' is not UTF-8 text\n"},
        Refusal{
            "define", {"-d", "\xBA\xC3"}, {kUtf8}, "", "ravelin: '\xBA\xC3' is not UTF-8 text\n"},
        Refusal{"info", {"-i", "\xBA\xC3"}, {kUtf8}, "", "ravelin: '\xBA\xC3' is not UTF-8 text\n"},
        Refusal{"english",
                {"-e", "to", "\xE9t\xE9", "\xFF"},
                {kUtf8},
                "",
                "ravelin: '\xE9t\xE9' is not UTF-8 text\nravelin: '\xFF' is not UTF-8 text\n"},
        Refusal{"beside_a_word",
                {"ba3", "\xBA\xC3"},
                {kUtf8},
                "ba3\t把 靶 钯 鈀\n",
                "ravelin: '\xBA\xC3' is not UTF-8 text\n"},
        Refusal{"gbk_terminal",
                {"\xFF"},
                {"RAVELIN_ENCODING=gbk"},
                "",
                "ravelin: '\xFF' is not GBK text\n"},
        Refusal{"info_of_nothing",
                {"-i", ""},
                {kUtf8},
                "",
                "ravelin: '' is not a Chinese character\n"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// What a terminal would obey, for the checks that it never gets it raw.
const std::vector<std::string> kObeyed = {"\x1b[2J", "\x1b]0;", "\x07", "\x1b[31m"};

// Searches the whole output, not just the awaited line, for any of the sequences in kObeyed.
void expect_nothing_obeyed(const TerminalProgram& program) {
  for (const std::string& control : kObeyed) {
    EXPECT_EQ(program.output().find(control), std::string::npos) << program.output();
  }
}

// status is the exit code the program must end with normally.
struct OnTerminal {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> settings;
  std::string shown;  // the terminal shows this
  int status;
};

void PrintTo(const OnTerminal& on_terminal, std::ostream* out) {
  *out << on_terminal.name;
}

class ControlsOnATerminal : public ::testing::TestWithParam<OnTerminal> {};

// kWithData goes after the case's own settings, so every case runs against the shipped data
// folder.
TEST_P(ControlsOnATerminal, AreShownInCaretForm) {
  std::vector<std::string> settings = GetParam().settings;
  settings.push_back(kWithData);
  TerminalProgram program(settings, GetParam().arguments);
  EXPECT_TRUE(program.wait_for(GetParam().shown)) << program.output();
  // Waits for exit only after the awaited text appears; a death by signal fails the WIFEXITED
  // check.
  const int status = program.wait_for_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == GetParam().status) << status;
  expect_nothing_obeyed(program);
}

// A bad RAVELIN_ENCODING only warns, so ba3 is still answered with status 0; an unknown option is
// a usage error with status 2; the two bytes that are not UTF-8 are each shown as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsOnATerminal,
    ::testing::Values(
        OnTerminal{"answer_label", {"ba3", "\x1b[2J"}, {kUtf8}, "\r\n^[[2J\t\r\n", 1},
        OnTerminal{"nothing_found", {"ba3", "\x1b[2J"}, {kUtf8}, "nothing found for ^[[2J\r\n", 1},
        OnTerminal{"english",
                   {"-e", "\x1b]0;PWNED\x07"},
                   {kUtf8},
                   "ravelin: nothing found for ^[]0;PWNED^G\r\n",
                   1},
        OnTerminal{"not_pinyin",
                   {"zhongguox\x1b[2J"},
                   {kUtf8},
                   "ravelin: 'zhongguox^[[2J' is not pinyin: '^[' is not a letter of pinyin\r\n",
                   1},
        OnTerminal{"info",
                   {"-i", "\x1b]0;PWNED\x07"},
                   {kUtf8},
                   "ravelin: '^[' is not a Chinese character\r\n",
                   1},
        OnTerminal{"chinese_label", {"ba3", "中国\x1b[2J"}, {kUtf8}, "^[[2J\t^[[2J", 0},
        OnTerminal{"encoding_warning",
                   {"ba3"},
                   {"RAVELIN_ENCODING=\x1b]0;PWNED\x07"},
                   "ravelin: RAVELIN_ENCODING=^[]0;PWNED^G is neither gbk nor utf-8",
                   0},
        OnTerminal{"not_text", {"\xBA\xC3"}, {kUtf8}, "'\uFFFD\uFFFD' is not UTF-8 text\r\n", 1},
        OnTerminal{
            "usage_error", {"--\x1b[2J"}, {kUtf8}, "ravelin: unknown option --^[[2J\r\n", 2}),
    [](const ::testing::TestParamInfo<OnTerminal>& info) { return std::string(info.param.name); });

// To a pipe or a file the words go as they are: a script gets back what it passed.
TEST(ControlsInAPipe, KeepTheirBytes) {
  // In a pipe the found word's line comes first, then the unfound word is echoed raw with its tab,
  // and standard error names it raw too; one unfound word makes the status 1.
  const PipeRun run = run_with_arguments({"ba3", "\x1b[2J"}, "", {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(run), 1);
  EXPECT_EQ(run.output, "ba3\t把 靶 钯 鈀\n\x1b[2J\t\n");
  EXPECT_EQ(run.errors, "ravelin: nothing found for \x1b[2J\n");
}

// Data holding DEL and C1 controls, which JSON allows raw in its strings.
class ControlsInJson : public ::testing::Test {
 protected:
  void SetUp() override {
    // DEL follows the key "ba" as the only character, so the JSON list holds exactly one string.
    data_.write_bytes("Pinyin-cc_cedict.dat", "ba \x7f /\nhao \xBA\xC3 /\n");
    data_.write_bytes("Pinyin-cc_cedict-tone.dat", "hao3 \xBA\xC3 /\n");
    // The literal is split before "2J" because a hex escape takes every hex digit after it:
    // "\x9B2J" would read "\x9B2" as one escape.
    data_.write_bytes("Pinyin-cc_cedict-gloss.txt",
                      "好\tgood\xC2\x9B"
                      "2J\n");
    data_.write_bytes("cedict-words.txt",
                      "中国\t中國\tZhong1 guo2\t5\tChina\xC2\x9B"
                      "2J\x7f\n");
  }

  DataFolder data_;
  // Declared after data_ so that data_'s path exists when this is initialised.
  const std::string data_dir_ = "RAVELIN_DATA_DIR=" + data_.path().string();
};

TEST_F(ControlsInJson, AreEscapedOnATerminal) {
  TerminalProgram listing({kUtf8, data_dir_}, {"--json", "ba"});
  EXPECT_TRUE(listing.wait_for("\"characters\":[\"\\u007f\"]}")) << listing.output();
  TerminalProgram gloss({kUtf8, data_dir_}, {"--json", "好"});
  EXPECT_TRUE(gloss.wait_for("\"gloss\":\"good\\u009b2J\"}")) << gloss.output();
  TerminalProgram word({kUtf8, data_dir_}, {"--json", "zhongguo"});
  EXPECT_TRUE(word.wait_for("\"definitions\":[\"China\\u009b2J\\u007f\"]")) << word.output();
  // The word as typed too, in the head of a listing's object and in a word's.
  TerminalProgram typed({kUtf8, data_dir_}, {"--json", "b\x7f\xC2\x9B", "中国\x7f\xC2\x9B"});
  EXPECT_TRUE(typed.wait_for("{\"word\":\"b\\u007f\\u009b\",")) << typed.output();
  EXPECT_TRUE(typed.wait_for("{\"word\":\"中国\\u007f\\u009b\",")) << typed.output();
  // The raw DEL byte and the two-byte C1 sequence must appear nowhere in any of the four outputs.
  for (const TerminalProgram* program : {&listing, &gloss, &word, &typed}) {
    EXPECT_EQ(program->output().find('\x7f'), std::string::npos) << program->output();
    EXPECT_EQ(program->output().find("\xC2\x9B"), std::string::npos) << program->output();
  }
}

TEST_F(ControlsInJson, ReachAPipeAsJsonHasThem) {
  const std::string folder = data_.path().string();
  // In a pipe the same bytes stay raw, as JSON allows.
  EXPECT_NE(run_with_arguments({"--json", "ba"}, "", {kUtf8}, folder).output.find("[\"\x7f\"]"),
            std::string::npos);
  EXPECT_NE(run_with_arguments({"--json", "zhongguo"}, "", {kUtf8}, folder)
                .output.find("China\xC2\x9B"
                             "2J\x7f"),
            std::string::npos);
}

// Character files that are no such file: the command line says what is wrong, with status 2,
// where the word search goes on finding nothing in them.
struct BrokenFile {
  const char* name;
  std::string toneless;  // the bytes of Pinyin-cc_cedict.dat
  std::string tone;      // of Pinyin-cc_cedict-tone.dat
  std::vector<std::string> arguments;
  std::string file;   // the file named ...
  std::string fault;  // ... and what is wrong with it
};

void PrintTo(const BrokenFile& broken, std::ostream* out) {
  *out << broken.name;
}

class BrokenCharacterFile : public ::testing::TestWithParam<BrokenFile> {};

// Well-formed files, one record per line as key, character, then "/", paired with a broken file of
// the other kind in the cases below.
const std::string kSound = "ba \xB0\xCB /\nhao \xBA\xC3 /\n";
const std::string kSoundTone = "ba1 \xB0\xCB /\nhao3 \xBA\xC3 /\n";
const std::string kToneless = "Pinyin-cc_cedict.dat";
const std::string kTone = "Pinyin-cc_cedict-tone.dat";
const std::string kNoRecord = "holds no record (a line of keys, then the character, then \"/\")";

// Each case gets a fresh DataFolder as working folder and sets no RAVELIN_DATA_DIR here, so the
// message names only that folder.
TEST_P(BrokenCharacterFile, IsNamedWithWhatIsWrong) {
  const BrokenFile& broken = GetParam();
  const DataFolder data;
  data.write_bytes(kToneless, broken.toneless);
  data.write_bytes(kTone, broken.tone);
  data.write_bytes("Pinyin-cc_cedict-gloss.txt", "好\tgood\n八\teight\n");
  // A single command line that reads the broken file must write nothing to standard output and
  // exactly one message to standard error.
  const PipeRun run = run_with_arguments(broken.arguments, "", {kUtf8}, data.path().string());
  EXPECT_EQ(exit_status(run), 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "ravelin: the data file " + broken.file + " in " + data.path().string() +
                            " " + broken.fault + "\n");

  // The word search reads the same files as it always has: nothing found, and on it goes.
  const PipeRun search =
      run_with_arguments({}, "aba back e", {kUtf8, "RAVELIN_SLEEP_SCALE=0"}, data.path().string());
  // The search must end with status 0 and write nothing to standard error.
  EXPECT_EQ(exit_status(search), 0);
  EXPECT_EQ(search.errors, "");
}

// A tone file holding only a newline counts as empty, and a lookup of a character reads it; a
// damaged record is named by its key, ma, though the records before it are whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCharacterFile,
    ::testing::Values(
        BrokenFile{"without_slash",
                   "ba \xB0\xCB\nhao \xBA\xC3\n",
                   kSoundTone,
                   {"ba"},
                   kToneless,
                   kNoRecord},
        BrokenFile{
            "without_slash_for_all", "ba \xB0\xCB\n", kSoundTone, {"--all"}, kToneless, kNoRecord},
        BrokenFile{"empty", "", kSoundTone, {"ba"}, kToneless, "is empty"},
        BrokenFile{"empty_for_all", "", kSoundTone, {"--json", "--all"}, kToneless, "is empty"},
        BrokenFile{"tone_file_without_slash", kSound, "ba1 \xB0\xCB\n", {"ba1"}, kTone, kNoRecord},
        BrokenFile{"tone_file_for_a_character", kSound, "\n", {"好"}, kTone, "is empty"},
        BrokenFile{"record_without_end",
                   kSound + "ma \xC2\xE8\n",
                   kSoundTone,
                   {"ma"},
                   kToneless,
                   "is damaged: the record of ma does not end with a character and \"/\""}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// A sound file that does not hold the word is no fault: nothing found, status 1.
TEST(SoundCharacterFile, NotHoldingTheWordIsNothingFound) {
  const DataFolder data;
  // Only the toneless file is written, and it holds "ba" and "hao" but not "ma".
  data.write_bytes("Pinyin-cc_cedict.dat", kSound);
  const PipeRun run = run_with_arguments({"ma"}, "", {kUtf8}, data.path().string());
  EXPECT_EQ(exit_status(run), 1);
  // The answer is an empty line, the refusal goes to standard error, and the status is 1, not 2.
  EXPECT_EQ(run.output, "\n");
  EXPECT_EQ(run.errors, "ravelin: nothing found for ma\n");
}

TEST(Limit, TakesAnyCountAndNamesTheLargest) {
  // A limit of a billion is larger than the answer for "library", so its output must match 0,
  // which means no limit.
  const PipeRun billion =
      run_with_arguments({"--limit", "1000000000", "-e", "library"}, "", {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(billion), 0) << billion.errors;
  const PipeRun all =
      run_with_arguments({"--limit", "0", "-e", "library"}, "", {kUtf8}, kSourceData);
  EXPECT_EQ(billion.output, all.output);

  // One more than the largest 64-bit unsigned value must be refused with status 2, the bound
  // stated, then the usage text.
  const PipeRun too_large = run_with_arguments({"--limit=18446744073709551616", "-e", "library"},
                                               "", {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(too_large), 2);
  EXPECT_EQ(too_large.output, "");
  EXPECT_TRUE(too_large.errors.starts_with(
      "ravelin: --limit takes at most 18446744073709551615 entries (0 for all)\nUsage: "))
      << too_large.errors;

  // The help text must state the same largest count, wrapped onto its next line.
  const PipeRun help = run_with_arguments({"--help"}, "", {kUtf8}, kSourceData);
  EXPECT_NE(help.output.find("N up to\n                 18446744073709551615"), std::string::npos)
      << help.output;
}

}  // namespace
}  // namespace ravelin::testing
