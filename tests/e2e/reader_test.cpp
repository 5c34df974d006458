// `ravelin --read` as a reader of texts uses it: behind a pipe, on a FIFO that a writer feeds a
// line at a time, on a list of files, on a line longer than anything read at once, and laid out
// for a narrow terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_runner.h"

namespace ravelin::testing {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

const std::string kSourceData = RAVELIN_SOURCE_DATA;
const std::string kUtf8 = "RAVELIN_ENCODING=utf-8";

int exit_status(const PipeRun& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

PipeRun read_text(const std::vector<std::string>& options, const std::string& text,
                  const std::vector<std::string>& settings = {kUtf8}) {
  std::vector<std::string> arguments = {"--read"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return run_with_arguments(arguments, text, settings, kSourceData);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A folder of the test's own for files and FIFOs, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    char name[] = "/tmp/ravelin-reader-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string file(const std::string& name, const std::string& bytes) const {
    std::string path = path_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The example of the two 还: the words' texts give each line back, and the readings follow the
// context.
TEST(Reader, JsonReadsEachLineInContext) {
  const PipeRun run = read_text({"--json"}, "我们还要还钱。\n他说这个办法还行。\n");
  EXPECT_EQ(exit_status(run), 0);
  EXPECT_EQ(run.errors, "");
  const std::vector<std::string> lines = lines_of(run.output);
  ASSERT_EQ(lines.size(), 2U) << run.output;
  const std::vector<std::string> expected_text = {"我们还要还钱。", "他说这个办法还行。"};
  // The readings of the polyphones and their neighbours, in order of the line.
  const std::vector<std::map<std::string, std::vector<std::string>>> expected_readings = {
      {{"还", {"hái", "huán"}}, {"钱", {"qián"}}},
      {{"说", {"shuō"}}, {"还", {"hái"}}, {"行", {"xíng"}}}};
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const json object = json::parse(lines[at]);
    EXPECT_EQ(object.size(), 2U);
    EXPECT_EQ(object.at("line"), at + 1);
    std::string joined;
    std::map<std::string, std::vector<std::string>> readings;
    for (const json& word : object.at("words")) {
      EXPECT_EQ(word.size(), 5U) << word;
      const std::string text = word.at("text");
      joined += text;
      if (text == "。") {
        EXPECT_TRUE(word.at("pinyin").is_null());
        EXPECT_TRUE(word.at("pinyin_marked").is_null());
        EXPECT_TRUE(word.at("definition").is_null());
        EXPECT_TRUE(word.at("hsk").is_null());
        continue;
      }
      EXPECT_TRUE(word.at("pinyin").is_string()) << word;
      EXPECT_TRUE(word.at("definition").is_string()) << word;
      EXPECT_TRUE(word.at("hsk").is_null() || word.at("hsk").is_number_integer()) << word;
      if (expected_readings[at].contains(text)) readings[text].push_back(word.at("pinyin_marked"));
    }
    EXPECT_EQ(joined, expected_text[at]);
    EXPECT_EQ(readings, expected_readings[at]);
  }
  const json first = json::parse(lines[0]).at("words").at(0);
  EXPECT_EQ(first.at("text"), "我们");
  EXPECT_EQ(first.at("pinyin"), "wo3 men5");
  EXPECT_EQ(first.at("pinyin_marked"), "wǒ men");
}

struct InlineCase {
  const char* name;
  std::string input;
  std::string output;
  std::string encoding;
};

void PrintTo(const InlineCase& read, std::ostream* out) {
  *out << read.name;
}

class ReaderInline : public ::testing::TestWithParam<InlineCase> {};

TEST_P(ReaderInline, WritesALineForALine) {
  const InlineCase& read = GetParam();
  const PipeRun run = read_text({"--inline"}, read.input, {"RAVELIN_ENCODING=" + read.encoding});
  EXPECT_EQ(exit_status(run), 0);
  EXPECT_EQ(run.output, read.output);
  EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderInline,
    ::testing::Values(
        InlineCase{"words", "我喜欢学习。\n", "我(wǒ)喜欢(xǐhuan)学习(xuéxí)。\n", "utf-8"},
        InlineCase{"two_lines", "我们还要还钱。\n他说这个办法还行。\n",
                   "我们(wǒmen)还(hái)要(yào)还(huán)钱(qián)。\n"
                   "他(tā)说(shuō)这个(zhège)办法(bànfǎ)还(hái)行(xíng)。\n",
                   "utf-8"},
        // Blanks, empty lines and a last line without its line end; a CR LF line end is one.
        InlineCase{"blank_lines", "\n 你好  world\r\n\n再见",
                   "\n 你好(nǐhǎo)  world\n\n再见(zàijiàn)\n", "utf-8"},
        // Bytes that are not UTF-8 pass through as they came.
        InlineCase{"invalid_utf8",
                   "a\xff"
                   "b 中文\xfe\xc3\n",
                   "a\xff"
                   "b 中文(Zhōngwén)\xfe\xc3\n",
                   "utf-8"},
        InlineCase{"empty", "", "", "utf-8"},
        // 你好，世界 in code page 936 in, the same out with the readings in code page 936.
        InlineCase{"gbk", "\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7\n",
                   "\xC4\xE3\xBA\xC3(n\xA8\xAB"
                   "h\xA8\xA3o)\xA3\xAC\xCA\xC0\xBD\xE7(sh\xA8\xAC"
                   "ji\xA8\xA8)\n",
                   "gbk"}),
    [](const ::testing::TestParamInfo<InlineCase>& info) { return std::string(info.param.name); });

// The program reading a FIFO as `tail -f` feeds it: its answer to a line comes while the writer
// still holds the FIFO open, before the end of the input.
class FifoProgram {
 public:
  FifoProgram(const std::string& fifo, const std::vector<std::string>& arguments) {
    int output[2];
    if (pipe(output) != 0) return;
    const std::vector<std::string> environment = pinned_environment({kUtf8});
    pid_ = fork();
    if (pid_ == 0) {
      const int nothing = open("/dev/null", O_RDWR);
      dup2(nothing, STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      dup2(nothing, STDERR_FILENO);
      close(output[0]);
      close(output[1]);
      if (chdir(kSourceData.c_str()) != 0) _exit(126);
      std::vector<char*> argv = {const_cast<char*>(RAVELIN_BINARY)};
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(const_cast<char*>(fifo.c_str()));
      argv.push_back(nullptr);
      std::vector<char*> envp;
      envp.reserve(environment.size() + 1);
      for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
      envp.push_back(nullptr);
      execve(RAVELIN_BINARY, argv.data(), envp.data());
      _exit(127);
    }
    close(output[1]);
    output_ = output[0];
    // The writer's end opens once the program has opened the reader's: tried without blocking,
    // so that a program that never opens it fails the test instead of hanging it.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (writer_ < 0 && Clock::now() < deadline) {
      writer_ = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (writer_ >= 0) fcntl(writer_, F_SETFL, fcntl(writer_, F_GETFL) & ~O_NONBLOCK);
  }
  ~FifoProgram() {
    if (writer_ >= 0) close(writer_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  FifoProgram(const FifoProgram&) = delete;
  FifoProgram& operator=(const FifoProgram&) = delete;

  bool writing() const { return writer_ >= 0; }
  void write_text(std::string_view text) {
    while (!text.empty()) {
      const ssize_t count = write(writer_, text.data(), text.size());
      if (count <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(count));
    }
  }
  void close_writer() {
    close(writer_);
    writer_ = -1;
  }
  bool running() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }

  // The output up to its next line end, or what came before `timeout` ran out (a guard against a
  // hang, not a measure of speed); "" at the end of the output.
  std::string next_line(std::chrono::seconds timeout = std::chrono::seconds(30)) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      const std::size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end + 1);
        pending_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) break;
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t count = read(output_, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      pending_.append(buffer, static_cast<std::size_t>(count));
    }
    std::string rest = std::move(pending_);
    pending_.clear();
    return rest;
  }

  int wait_for_exit() {
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() >= deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int writer_ = -1;
  std::string pending_;
};

TEST(Reader, AnswersAFifoLineByLineAsItIsFed) {
  const ScratchFolder folder;
  const std::string fifo = folder.path() + "/subtitles";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoProgram program(fifo, {"--read", "--inline"});
  ASSERT_TRUE(program.writing());
  program.write_text("我们还要还钱。\n他说");
  EXPECT_EQ(program.next_line(), "我们(wǒmen)还(hái)要(yào)还(huán)钱(qián)。\n");
  EXPECT_TRUE(program.running()) << "the input has not ended";
  program.write_text("这个办法还行。\n");
  EXPECT_EQ(program.next_line(), "他(tā)说(shuō)这个(zhège)办法(bànfǎ)还(hái)行(xíng)。\n");
  EXPECT_TRUE(program.running());
  program.close_writer();
  EXPECT_EQ(program.next_line(), "");
  EXPECT_EQ(program.wait_for_exit(), 0);
}

TEST(Reader, FileThatCannotBeReadIsNamedAndTheOthersRead) {
  const ScratchFolder folder;
  const std::string first = folder.file("first.txt", "你好\n");
  const std::string last = folder.file("last.txt", "再见");
  const std::string missing = folder.path() + "/missing.txt";
  const PipeRun run =
      run_with_arguments({"--read", "--inline", first, missing, folder.path(), "-", last}, "学习\n",
                         {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(run), 2);
  EXPECT_EQ(run.output, "你好(nǐhǎo)\n学习(xuéxí)\n再见(zàijiàn)\n");
  EXPECT_EQ(run.errors, "ravelin: cannot open " + missing +
                            ": No such file or directory\n"
                            "ravelin: cannot read " +
                            folder.path() + ": it is a folder\n");
}

// Lines longer than the longest piece answered at once (256 KiB), read in chunks of 64 KiB. The
// first has punctuation, so each piece ends after a mark; the second has none, and its two-byte
// characters start at odd offsets, so the even limit falls inside one: the piece ends before it.
TEST(Reader, LinesLongerThanTheReadBufferComeBackWhole) {
  std::string punctuated;
  std::string punctuated_inline;
  while (punctuated.size() < 600000) {
    punctuated += "我们还要还钱。";
    punctuated_inline += "我们(wǒmen)还(hái)要(yào)还(huán)钱(qián)。";
  }
  std::string unbroken = "x";
  while (unbroken.size() < 1100000) unbroken += "é";
  const std::string input = punctuated + "\n" + unbroken + "\n你好\n";

  const PipeRun json_run = read_text({"--json"}, input);
  EXPECT_EQ(exit_status(json_run), 0);
  std::map<int, std::vector<std::string>> pieces;
  for (const std::string& output_line : lines_of(json_run.output)) {
    const json object = json::parse(output_line);
    std::string text;
    for (const json& word : object.at("words")) text += word.at("text").get<std::string>();
    pieces[object.at("line").get<int>()].push_back(text);
  }
  ASSERT_EQ(pieces.size(), 3U);
  const auto joined = [&pieces](int line) {
    std::string text;
    for (const std::string& piece : pieces[line]) text += piece;
    return text;
  };
  EXPECT_GE(pieces[1].size(), 3U) << "600 kB come in pieces";
  for (const std::string& piece : pieces[1]) {
    EXPECT_TRUE(piece.ends_with("。")) << "a piece ends after a mark";
  }
  EXPECT_TRUE(joined(1) == punctuated) << "the punctuated line's texts differ from it";
  EXPECT_GE(pieces[2].size(), 4U);
  // A piece is at most the longest piece and the chunk read with the line's end.
  for (const auto& [line, texts] : pieces) {
    for (const std::string& piece : texts) EXPECT_LE(piece.size(), 320U * 1024) << line;
  }
  EXPECT_TRUE(joined(2) == unbroken) << "the unbroken line's texts differ from it";
  EXPECT_EQ(pieces[3], std::vector<std::string>{"你好"});

  const PipeRun inline_run = read_text({"--inline"}, input);
  EXPECT_EQ(exit_status(inline_run), 0);
  EXPECT_TRUE(inline_run.output == punctuated_inline + "\n" + unbroken + "\n你好(nǐhǎo)\n")
      << "the inline lines differ, " << inline_run.output.size() << " bytes";
}

// The columns a line takes on a terminal: CJK characters and their punctuation two, the rest
// one (the tests' texts hold nothing else).
std::size_t columns_of(const std::string& line) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < line.size();) {
    const auto byte = static_cast<unsigned char>(line[at]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    columns += byte >= 0xE3 && byte < 0xF0 ? 2 : 1;  // U+3000 and after in three bytes
    at += length;
  }
  return columns;
}

bool has_cjk(const std::string& line) {
  return std::any_of(line.begin(), line.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) >= 0xE3; });
}

struct Token {
  std::size_t column;
  std::string text;
};

// The runs without blanks of `line`, each with the column where it starts.
std::vector<Token> tokens_of(const std::string& line) {
  std::vector<Token> tokens;
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size();) {
    const auto byte = static_cast<unsigned char>(line[at]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    const std::string character = line.substr(at, length);
    if (character != " ") {
      if (at == 0 || line[at - 1] == ' ') tokens.push_back({column, ""});
      tokens.back().text += character;
    }
    column += columns_of(character);
    at += length;
  }
  return tokens;
}

TEST(Reader, InterlinearAtANarrowWidth) {
  const PipeRun run = read_text({"--width", "20"}, "我们还要还钱。他说这个办法还行。\n");
  EXPECT_EQ(exit_status(run), 0);
  EXPECT_EQ(run.output,
            "我们  还  要  还\n"
            "wǒmen hái yào huán\n"
            "钱   。 他 说\n"
            "qián    tā shuō\n"
            "这个  办法  还  行\n"
            "zhège bànfǎ hái xíng\n"
            "。\n");
}

// A longer text at several widths: no row of words is wider than asked, every reading starts under
// its word, and the words, read along the rows, are the text without a word cut.
TEST(Reader, InterlinearKeepsReadingsUnderTheirWords) {
  const std::string text =
      "中华人民共和国成立于一九四九年，首都是北京。他每天早上都去公园里跑步，"
      "然后回家吃早饭、看报纸。图书馆的书，我们还要还回去。";
  for (const std::size_t width : {12U, 17U, 26U, 40U}) {
    SCOPED_TRACE(width);
    const PipeRun run = read_text({"--width", std::to_string(width)}, text + "\n");
    EXPECT_EQ(exit_status(run), 0);
    const std::vector<std::string> lines = lines_of(run.output);
    ASSERT_FALSE(lines.empty());
    std::string words;
    for (std::size_t at = 0; at < lines.size(); ++at) {
      const std::string& top = lines[at];
      // Only a word wider than the line stands alone beyond it.
      if (tokens_of(top).size() > 1) {
        EXPECT_LE(columns_of(top), width) << top;
      }
      for (const char byte : top) {
        if (byte != ' ') words += byte;
      }
      // A row with a reading has its line of readings (no CJK in it) below.
      if (at + 1 >= lines.size() || has_cjk(lines[at + 1])) continue;
      const std::string& bottom = lines[++at];
      if (tokens_of(bottom).size() > 1) {
        EXPECT_LE(columns_of(bottom), width) << bottom;
      }
      // Each reading starts where its word does, and every word but the punctuation has one.
      std::vector<std::size_t> word_columns;
      for (const Token& word : tokens_of(top)) {
        if (word.text != "，" && word.text != "。" && word.text != "、") {
          word_columns.push_back(word.column);
        }
      }
      std::vector<std::size_t> reading_columns;
      for (const Token& reading : tokens_of(bottom)) reading_columns.push_back(reading.column);
      EXPECT_EQ(reading_columns, word_columns) << top << "\n" << bottom;
    }
    EXPECT_EQ(words, text);
  }
}

// A word read two ways is listed once for each reading, counted apart.
TEST(Vocabulary, ListsAWordOncePerReading) {
  const PipeRun run =
      run_with_arguments({"--vocab"}, "我们还要还钱。还钱！\n", {kUtf8}, kSourceData);
  EXPECT_EQ(exit_status(run), 0) << run.errors;
  std::vector<std::string> readings;  // count and reading of each line of 还
  for (const std::string& line : lines_of(run.output)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    if (fields.size() == 5 && fields[1] == "还") readings.push_back(fields[0] + " " + fields[2]);
  }
  EXPECT_EQ(readings, (std::vector<std::string>{"1 hái", "2 huán"}));
}

}  // namespace
}  // namespace ravelin::testing
