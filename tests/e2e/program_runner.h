#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// Runs the real program, built beside the tests, with a pinned environment (LANG=C, TERM=xterm
// and the given RAVELIN_* settings), so no setting of the machine leaks in.
namespace ravelin::testing {

std::vector<std::string> pinned_environment(const std::vector<std::string>& settings);

// Where the program on a terminal writes: the terminal, or a pipe whose reader has gone (as
// `ravelin | reader` when the reader has closed its end). `terminal_under_a_shell` is the
// terminal with a small job-control shell between: the program runs as its foreground job, so
// that Ctrl-Z stops it. When it stops, the shell takes the terminal back and writes
// kStoppedLine; a line typed then (any line, as `fg`) continues the program in the foreground.
// The shell ends with the program's exit status (128 + the signal for one that killed it).
enum class Output { terminal, closed_pipe, terminal_under_a_shell };

inline constexpr const char* kStoppedLine = "[ravelin stopped]";

// The program on a pseudo-terminal, as a user at a terminal has it, with `arguments` after its
// name; it starts with `ignored_signals` ignored, as under nohup or `trap '' TSTP`.
class TerminalProgram {
 public:
  explicit TerminalProgram(const std::vector<std::string>& settings,
                           Output output = Output::terminal,
                           const std::vector<std::string>& arguments = {},
                           const std::vector<int>& ignored_signals = {});
  TerminalProgram(const std::vector<std::string>& settings,
                  const std::vector<std::string>& arguments)
      : TerminalProgram(settings, Output::terminal, arguments) {}
  ~TerminalProgram();
  TerminalProgram(const TerminalProgram&) = delete;
  TerminalProgram& operator=(const TerminalProgram&) = delete;

  void type(std::string_view keys);
  void send_signal(int signal_number);
  // Reads output until `text` has appeared since the last match; false after `timeout_ms`.
  bool wait_for(std::string_view text, int timeout_ms = 10000);
  // Everything the program wrote.
  const std::string& output() const { return output_; }
  // Whether the terminal echoes and buffers lines as a shell expects.
  bool terminal_is_cooked() const;
  // Waits for the program to end and returns its wait status, or -1 after `timeout_ms`.
  int wait_for_exit(int timeout_ms = 10000);

 private:
  void read_available(int timeout_ms);

  pid_t pid_ = -1;
  int controller_ = -1;
  int terminal_ = -1;
  std::string output_;
  std::size_t matched_ = 0;
};

struct PipeRun {
  std::string output;
  std::string errors;  // standard error
  int status = -1;     // wait status
};

// The program with `input` on a pipe that then ends, its output captured.
PipeRun run_with_pipe(const std::string& input, const std::vector<std::string>& settings);

// The same with `arguments` after the program's name, started in `working_directory` (the
// test's own when empty).
PipeRun run_with_arguments(const std::vector<std::string>& arguments, const std::string& input,
                           const std::vector<std::string>& settings,
                           const std::string& working_directory = "");

// The interactive program on the files `input_fd` and `output_fd` (errors captured, output
// not): for inputs and outputs that fail.
PipeRun run_with_files(int input_fd, int output_fd, const std::vector<std::string>& settings);

}  // namespace ravelin::testing
