// Data files of every odd shape through the real program, on the command line and in the word
// search: what stands under a data file's name is used only when it is a regular file, a read
// that fails is a clear message, control characters in the data never reach a terminal raw,
// and a closed output pipe ends the command line quietly.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/program_runner.h"

namespace ravelin::testing {
namespace {

namespace fs = std::filesystem;

const std::string kSourceData = RAVELIN_SOURCE_DATA;
const std::string kUtf8 = "RAVELIN_ENCODING=utf-8";
const std::string kWithData = "RAVELIN_DATA_DIR=" + kSourceData;
const std::string kNoFallback = "RAVELIN_DATA_DIR=/nonexistent";
const char* const kToneless = "Pinyin-cc_cedict.dat";
const char* const kTone = "Pinyin-cc_cedict-tone.dat";
const char* const kGloss = "Pinyin-cc_cedict-gloss.txt";

// Gives the exit code of a normal exit and -1 when the child ended by a signal, so a killed
// program never matches an expected status such as 0 or 2.
int exit_status(const PipeRun& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// A working folder of the test's own.
class Folder {
 public:
  // mkdtemp fills in the six X characters of the buffer in place; if it fails, path_ stays empty
  // and every path built from it is relative to the current folder.
  Folder() {
    char name[] = "/tmp/ravelin-data-e2e-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  // remove_all with an error_code does not throw from the destructor, and it removes symbolic
  // links themselves rather than what they point at, so the links to devices and /proc are all
  // that goes.
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Copying is deleted because each copy's destructor would remove the same folder.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return fs::path(path_) / name; }
  // Binary mode keeps the bytes exactly, with no newline translation; the temporary stream is
  // flushed and closed at the end of the statement, before any program is run on the file.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(*this / name, std::ios::binary) << bytes;
  }

 private:
  std::string path_;
};

// name goes into the test's name, make builds the object at the given path, and reason is the text
// the command line is expected to give in parentheses after the working folder.
struct StandIn {
  const char* name;
  void (*make)(const fs::path& path);
  const char* reason;
};

// The fifo's ASSERT_EQ returns only from its lambda on failure, so SetUp carries on after gtest
// records it; the two links reach devices, so they share the fifo's reason rather than the
// folder's.
const StandIn kStandIns[] = {
    {"folder", [](const fs::path& path) { fs::create_directory(path); }, "is a folder"},
    {"fifo", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     "is not a regular file"},
    {"link_to_dev_zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
     "is not a regular file"},
    {"link_to_dev_null", [](const fs::path& path) { fs::create_symlink("/dev/null", path); },
     "is not a regular file"},
};

struct NeededFile {
  const char* label;
  const char* file;
  const char* word;   // a command-line word that reads it
  const char* typed;  // what the word search is given to read it; null when it never does
};

// The gloss entry has a null typed, so the word-search list leaves it out: 4 kinds by 3 files
// gives 12 command-line cases, and 4 by 2 gives 8 word-search cases.
const NeededFile kNeededFiles[] = {
    {"toneless", kToneless, "ba", "aba back e"},
    {"tone", kTone, "ba1", "atone ba1 back e"},
    {"gloss", kGloss, "好", nullptr},
};

struct StandInCase {
  StandIn stand_in;
  NeededFile needed;
};

// Lets gtest print a case as, for example, "fifo as Pinyin-cc_cedict-tone.dat" instead of the raw
// bytes of the struct.
void PrintTo(const StandInCase& stand_in_case, std::ostream* out) {
  *out << stand_in_case.stand_in.name << " as " << stand_in_case.needed.file;
}

class StandInRun : public ::testing::TestWithParam<StandInCase> {
 protected:
  // The working folder holds the shipped data files but the one under test, which is the
  // stand-in.
  void SetUp() override {
    // Compares pointers, not text; this holds because needed.file is one of these same three
    // constants taken from kNeededFiles.
    for (const char* file : {kToneless, kTone, kGloss}) {
      // copy_file throws when a shipped file is missing, which fails SetUp before the test runs.
      if (file != GetParam().needed.file) fs::copy_file(fs::path(kSourceData) / file, work_ / file);
    }
    // Made last, so the file under test is the only one in the folder that is not a shipped copy.
    GetParam().stand_in.make(work_ / GetParam().needed.file);
  }

  Folder work_;
};

TEST_P(StandInRun, IsRefusedOnTheCommandLineWithItsReason) {
  const NeededFile& needed = GetParam().needed;
  // The same word run with the shipped folder as working folder gives the answer a good copy
  // produces.
  const PipeRun answer = run_with_arguments({needed.word}, "", {kUtf8, kWithData}, kSourceData);
  // Both runs name kSourceData in RAVELIN_DATA_DIR and differ only in working folder, so equal
  // output with status 0 shows the refused file was passed over and the data folder's copy read.
  const PipeRun fallback = run_with_arguments({needed.word}, "", {kUtf8, kWithData}, work_.path());
  EXPECT_EQ(exit_status(fallback), 0) << fallback.errors;
  EXPECT_EQ(fallback.output, answer.output) << "the data folder's copy is read instead";

  // With no second folder the refusal must surface: status 2, nothing on standard output, and each
  // place looked listed with its reason, e.g. "/tmp/ravelin-data-e2e-Ab12Cd (is a folder),
  // /nonexistent".
  const PipeRun missing = run_with_arguments({needed.word}, "", {kUtf8, kNoFallback}, work_.path());
  EXPECT_EQ(exit_status(missing), 2);
  EXPECT_EQ(missing.output, "");
  EXPECT_EQ(missing.errors, "ravelin: cannot open the data file " + std::string(needed.file) +
                                " (looked in: " + work_.path() + " (" + GetParam().stand_in.reason +
                                "), /nonexistent)\n");
}

// A class of its own so the word search can be instantiated with the narrower case list while
// sharing StandInRun's SetUp.
class StandInSearch : public StandInRun {};

TEST_P(StandInSearch, IsAMissingFileInTheWordSearch) {
  const NeededFile& needed = GetParam().needed;
  // No arguments starts the word search, with the typed text on standard input; the failure shows
  // in its output, without the reason, and the program still ends with status 0.
  const PipeRun run = run_with_arguments({}, needed.typed, {kUtf8, kNoFallback}, work_.path());
  EXPECT_EQ(exit_status(run), 0);
  EXPECT_NE(run.output.find("无法打开数据文件 " + std::string(needed.file) + "（查找过：" +
                            work_.path() + "、/nonexistent）\n"),
            std::string::npos)
      << run.output;
}

// Every stand-in as every file that `for_word_search` reads, or the command line.
std::vector<StandInCase> stand_in_cases(bool for_word_search) {
  std::vector<StandInCase> cases;
  for (const StandIn& stand_in : kStandIns) {
    for (const NeededFile& needed : kNeededFiles) {
      // For the word search only entries with a non-null typed are kept.
      if (!for_word_search || needed.typed != nullptr) cases.push_back({stand_in, needed});
    }
  }
  return cases;
}

std::string case_name(const ::testing::TestParamInfo<StandInCase>& info) {
  // Gives names such as "fifo_as_tone"; they stay unique because each name in kStandIns and each
  // label in kNeededFiles is unique.
  return std::string(info.param.stand_in.name) + "_as_" + info.param.needed.label;
}

INSTANTIATE_TEST_SUITE_P(Kinds, StandInRun, ::testing::ValuesIn(stand_in_cases(false)), case_name);
INSTANTIATE_TEST_SUITE_P(Kinds, StandInSearch, ::testing::ValuesIn(stand_in_cases(true)),
                         case_name);

// A regular file that fails when read: the kernel refuses to read unmapped memory.
TEST(DataFile, AReadErrorIsAMessageAndStatusTwo) {
  const Folder work;
  // Only the toneless file sits under the link; the command-line runs can still reach the other
  // files through kWithData.
  fs::create_symlink("/proc/self/mem", work / kToneless);
  const std::string message = "ravelin: cannot read the data file Pinyin-cc_cedict.dat in " +
                              work.path() + ": Input/output error\n";
  // A single word, the whole listing and a JSON lookup of a character each must report the same
  // failed read with status 2, the folder named and the system's error text appended.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"ba"}, std::vector<std::string>{"--all"},
        std::vector<std::string>{"--json", "好"}}) {
    const PipeRun run = run_with_arguments(arguments, "", {kUtf8, kWithData}, work.path());
    EXPECT_EQ(exit_status(run), 2) << arguments.back();
    EXPECT_EQ(run.errors, message) << arguments.back();
  }
  // Unlike a refused file, the failed read is not passed over for the data folder's copy: the
  // message lists only the working folder though kWithData is set.
  const PipeRun search = run_with_arguments({}, "aba back e", {kUtf8, kWithData}, work.path());
  EXPECT_EQ(exit_status(search), 0);
  EXPECT_NE(
      search.output.find("无法打开数据文件 Pinyin-cc_cedict.dat（查找过：" + work.path() + "）\n"),
      std::string::npos)
      << search.output;
}

// Data that would set the window title and clear the screen: a record's character and a gloss.
class HostileData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first "ba" record's character is a string of control sequences, followed by a plain
    // record "B", so the answer joins both with a space.
    work_.write(kToneless, "ba \x1b]0;PWNED\x07\x1b[2J /\nba B /\nhao \xBA\xC3 /\n");
    work_.write(kTone, "hao3 \xBA\xC3 /\n");
    work_.write(kGloss, "\xE5\xA5\xBD\tgood \x1b[31mred\x9b\n");
    // The definition column carries the controls, so the word answer and the -d answer both have
    // to handle them.
    work_.write("cedict-words.txt", "中国\t中國\tZhong1 guo2\t5\tChina \x1b[31mred\x07\n");
  }

  Folder work_;
  // Members are initialised in declaration order, so work_ already has its path here; declaring
  // this before work_ would read an empty string.
  const std::string data_dir_ = "RAVELIN_DATA_DIR=" + work_.path();
};

TEST_F(HostileData, ReachesAPipeByteForByte) {
  // In a pipe the data comes out unchanged: the characters joined by spaces, the gloss after a
  // tab, and numbered pinyin given tone marks, "Zhong1 guo2" becoming "Zhōng guó".
  PipeRun run = run_with_arguments({"ba"}, "", {kUtf8}, work_.path());
  EXPECT_EQ(run.output, "\x1b]0;PWNED\x07\x1b[2J B\n");
  run = run_with_arguments({"好"}, "", {kUtf8}, work_.path());
  EXPECT_EQ(run.output, "hǎo\tgood \x1b[31mred\x9b\n");
  run = run_with_arguments({"zhongguo"}, "", {kUtf8}, work_.path());
  EXPECT_EQ(run.output, "中国 (中國)  Zhōng guó  China \x1b[31mred\x07\n");
  run = run_with_arguments({"--json", "ba"}, "", {kUtf8}, work_.path());
  EXPECT_EQ(run.output,
            "{\"word\":\"ba\",\"key\":\"ba\",\"characters\":"
            "[\"\\u001b]0;PWNED\\u0007\\u001b[2J\",\"B\"]}\n");
}

TEST_F(HostileData, IsShownInCaretFormOnATerminal) {
  // Under a terminal, line ends come back as \r\n, ESC is shown as "^[" and BEL as "^G", while the
  // gloss's last byte, not valid UTF-8 on its own, is shown as U+FFFD.
  TerminalProgram line({kUtf8, data_dir_}, {"ba"});
  EXPECT_TRUE(line.wait_for("^[]0;PWNED^G^[[2J B\r\n")) << line.output();
  TerminalProgram gloss({kUtf8, data_dir_}, {"好"});
  EXPECT_TRUE(gloss.wait_for("hǎo\tgood ^[[31mred\uFFFD\r\n")) << gloss.output();

  // The word answers too, between their own colours.
  TerminalProgram word({kUtf8, data_dir_}, {"zhongguo"});
  EXPECT_TRUE(word.wait_for("China ^[[31mred^G\r\n")) << word.output();
  TerminalProgram defined({kUtf8, data_dir_}, {"-d", "中国"});
  EXPECT_TRUE(defined.wait_for("China ^[[31mred^G\r\n")) << defined.output();

  TerminalProgram search({kUtf8, data_dir_, "RAVELIN_SLEEP_SCALE=0"});
  search.type("a");
  // The prompt is awaited before the syllable is typed, so the input is not sent before the
  // program asks for it.
  ASSERT_TRUE(search.wait_for("请输入拼音:"));
  search.type("ba\r");
  EXPECT_TRUE(search.wait_for("^[]0;PWNED^G^[[2J B ")) << search.output();
  // Checks the whole output of all five programs, not just the matched lines, for a raw sequence
  // of either kind.
  for (const TerminalProgram* program : {&line, &gloss, &word, &defined, &search}) {
    EXPECT_EQ(program->output().find("\x1b]0;"), std::string::npos);
    EXPECT_EQ(program->output().find("\x1b[31m"), std::string::npos);
  }
}

// `ravelin --all` into a reader that takes a few bytes and goes away, as `| head -c 10` does:
// the wait status, and what went to standard error.
PipeRun run_into_closed_pipe(bool ignore_sigpipe) {
  PipeRun run;
  int output[2];
  if (pipe(output) != 0) return run;
  char errors_path[] = "/tmp/ravelin-errors-XXXXXX";
  // Standard error goes to a file rather than a pipe, so the parent need not drain it while it
  // waits, and all of it remains after the child ends.
  const int errors_fd = mkstemp(errors_path);
  if (errors_fd < 0) return run;
  // The environment array is built before fork so the child does no allocation between fork and
  // execve.
  const std::vector<std::string> environment = pinned_environment({kUtf8});
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Set in the child so it survives execve: an ignored SIGPIPE stays ignored in the new program,
    // a default one stays default.
    signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    dup2(output[1], STDOUT_FILENO);
    dup2(errors_fd, STDERR_FILENO);
    // The child closes both pipe ends once dup2 has copied the write end; a read end left open in
    // the child would keep a reader alive and its writes would never fail.
    close(output[0]);
    close(output[1]);
    // Codes 126 and 127 tell a failed chdir or execve apart from the program's own status of 2.
    if (chdir(kSourceData.c_str()) != 0) _exit(126);
    char all[] = "--all";
    char* argv[] = {const_cast<char*>(RAVELIN_BINARY), all, nullptr};
    execve(RAVELIN_BINARY, argv, envp.data());
    _exit(127);
  }
  // Closing the parent's write end leaves the child as the only writer.
  close(output[1]);
  char first[10];
  // At most ten bytes are read, then the read end closes; with no reader left, the program's next
  // write fails with EPIPE or raises SIGPIPE.
  if (read(output[0], first, sizeof first) <= 0) run.output = "(nothing)";
  close(output[0]);
  // Waiting comes after the read end is closed, or a child blocked on a full pipe would never end;
  // the error file is read only once the child has gone.
  waitpid(pid, &run.status, 0);
  std::ifstream errors(errors_path);
  run.errors.assign(std::istreambuf_iterator<char>(errors), {});
  close(errors_fd);
  unlink(errors_path);
  return run;
}

TEST(ClosedPipe, EndsTheCommandLineQuietly) {
  const PipeRun ignored = run_into_closed_pipe(true);
  // Ignored SIGPIPE turns the closed pipe into a write error, which must end the program with
  // status 2 and no message; under the default it must die by SIGPIPE, again silent.
  EXPECT_EQ(exit_status(ignored), 2) << "with SIGPIPE ignored, the write error ends it";
  EXPECT_EQ(ignored.errors, "");
  const PipeRun signalled = run_into_closed_pipe(false);
  EXPECT_TRUE(WIFSIGNALED(signalled.status) && WTERMSIG(signalled.status) == SIGPIPE);
  EXPECT_EQ(signalled.errors, "");
}

}  // namespace
}  // namespace ravelin::testing
