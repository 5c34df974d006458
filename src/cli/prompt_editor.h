#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/prompt_completion.h"

// The prompt's line editor on a terminal: libedit (BSD licence, loaded when first needed) with
// emacs keys, an in-memory history for Up and Ctrl-R, and Tab completion. Lines come and go in
// the terminal's encoding, as libedit reads them under the locale; the completer sees UTF-8.
namespace ravelin {

class LineEditor {
 public:
  using Completer = std::function<Completion(std::string_view line_before_cursor)>;

  // Whether libedit can be loaded (it is loaded at the first call); `why` says why not. No
  // LineEditor may be made without it.
  static bool available(std::string& why);

  // `gbk`: the terminal speaks code page 936. `history`: earlier lines, oldest first, UTF-8.
  LineEditor(const char* program, bool gbk, const std::vector<std::string>& history,
             Completer completer);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  enum class Result { line, interrupted, end };
  // Shows the prompt and reads a line (UTF-8, without its line end). Ctrl-C gives `interrupted`,
  // Ctrl-D on an empty line and a terminal that is gone give `end`.
  Result read_line(std::string_view prompt, std::string& line);
  // Adds a line (UTF-8) to the history that Up walks.
  void remember(const std::string& line);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Sets the character type of the C library's locale so that a line editor measures the
// terminal's characters right: the user's locale, or a UTF-8 or GBK one where the user's does not
// speak the terminal's encoding (the C locale on a UTF-8 terminal). False when none is there.
bool use_terminal_locale(bool gbk);

// The choices laid out in columns for a window of `columns` and `rows`: at most `rows` lines, the
// last saying how many more there are when they do not all fit.
std::string choice_columns(const std::vector<std::string>& choices, std::size_t columns,
                           std::size_t rows);

}  // namespace ravelin
