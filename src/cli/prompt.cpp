#include "cli/prompt.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/prompt_completion.h"
#include "cli/prompt_editor.h"
#include "cli/prompt_history.h"
#include "cli/prompt_words.h"
#include "cli/word_answers.h"
#include "platform/encoding.h"
#include "platform/input_file.h"
#include "platform/terminal.h"
#include "platform/terminal_text.h"
#include "platform/text_width.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

constexpr std::string_view kPrompt = "ravelin> ";

constexpr std::string_view kPromptHelp =
    "Type what you would give ravelin after its name, and Enter:\n"
    "  zhongguo   中国   好   ba   lv4   the words, characters and syllables, as ravelin WORD...\n"
    "  -d WORD    -i CHARACTER    -e ENGLISH...   as the options of ravelin -h say\n"
    "  --read TEXT       the text, each word with its reading in context\n"
    "  --limit N   --json   --color=WHEN   --no-pager     for that line\n"
    "Quote blanks as in a shell (\"zhong guo\"); an apostrophe inside a word is a letter (xi'an).\n"
    "Tab completes pinyin to the words it spells (zhongg: 中国 中共 ...) and English after -e;\n"
    "a second Tab lists the choices, further Tabs put them in place one by one.\n"
    "Up and Down walk the history, Ctrl-R searches it, Ctrl-C clears the line.\n"
    "  :save [WORD] save the word, or the first word of the last answer, for review\n"
    "  :help        this help\n"
    "  :quit, :q    leave (Ctrl-D on an empty line too)";

// An answer held back until it is whole, to see whether it fits the window: its bytes for
// standard output and standard error, in the order they came.
class HeldAnswer : public AnswerStreams {
 public:
  void output(std::string_view bytes) override { add(false, bytes); }
  void error(std::string_view bytes) override { add(true, bytes); }

  std::string all() const {
    std::string text;
    for (const Piece& piece : pieces_) text += piece.bytes;
    return text;
  }
  // What went to standard output, without what went to standard error.
  std::string output_only() const {
    std::string text;
    for (const Piece& piece : pieces_) {
      if (!piece.error) text += piece.bytes;
    }
    return text;
  }
  void write_out() const {
    for (const Piece& piece : pieces_) {
      terminal::write_all(piece.error ? STDERR_FILENO : STDOUT_FILENO, piece.bytes);
    }
  }

 private:
  struct Piece {
    bool error;
    std::string bytes;
  };
  void add(bool error, std::string_view bytes) {
    if (pieces_.empty() || pieces_.back().error != error) pieces_.push_back({error, ""});
    pieces_.back().bytes += bytes;
  }
  std::vector<Piece> pieces_;
};

class Prompt {
 public:
  explicit Prompt(const CommandLine& startup)
      : startup_(startup),
        gbk_(encoding_from_environment().encoding == TerminalEncoding::gbk),
        on_terminal_(terminal::is_terminal(STDIN_FILENO) && terminal::is_terminal(STDOUT_FILENO)),
        source_(DataFolders::standard()) {}

  int run() {
    if (on_terminal_) {
      start_editor();
    }
    std::string line;
    for (;;) {
      const LineEditor::Result read = read_line(line);
      if (read == LineEditor::Result::end) break;
      if (read == LineEditor::Result::interrupted) {
        // The line is given up where it stands, as a shell does, and a fresh prompt follows.
        terminal::write_all(STDOUT_FILENO, "^C\n");
        continue;
      }
      if (!take(line)) break;
    }
    if (on_terminal_ && !quit_) terminal::write_all(STDOUT_FILENO, "\n");
    return kExitFound;
  }

 private:
  void start_editor() {
    // Without libedit the lines are read as from a pipe, after one word on why.
    if (std::string why; !LineEditor::available(why)) {
      message("no line editing: " + why);
      return;
    }
    // The editor is made while the terminal is as found: it keeps those settings to go back to.
    use_terminal_locale(gbk_);
    history_path_ = history_path(std::getenv("RAVELIN_HISTORY"), std::getenv("XDG_STATE_HOME"),
                                 std::getenv("HOME"));
    editor_.emplace("ravelin", gbk_, load_history(history_path_),
                    [this](std::string_view line) { return completions().complete(line, 500); });
    terminal::install_restore_handlers();
    // Between lines the terminal stays quiet: keys typed while an answer is made wait unseen.
    terminal::take_over(STDIN_FILENO);
  }

  LineEditor::Result read_line(std::string& line) {
    if (editor_) {
      const terminal::LentMode lent;
      return editor_->read_line(kPrompt, line);
    }
    std::string bytes;
    // Through a buffer of the program's own rather than std::cin, whose standard streams every
    // run of the program would otherwise set up at its start.
    if (!plain_input_.is_open()) plain_input_.adopt(dup(STDIN_FILENO));
    if (!std::getline(plain_input_.stream(), bytes)) return LineEditor::Result::end;
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    line = gbk_ ? gbk_to_utf8(bytes) : bytes;
    return LineEditor::Result::line;
  }

  Completions& completions() {
    if (!completions_) {
      // Without the word file there is nothing to complete but the options.
      SilentOutput quiet;
      completions_.emplace(source_.dictionary(quiet));
    }
    return *completions_;
  }

  // Answers one line; false when it asks to leave.
  bool take(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return true;
    if (editor_) {
      editor_->remember(line);
      // Said once: the session goes on without keeping its lines.
      if (!history_path_.empty() && !append_history(history_path_, line) && !history_failed_) {
        history_failed_ = true;
        message("cannot write the history file " + history_path_);
      }
    }
    const std::string_view typed = std::string_view(line).substr(first);
    if (typed.front() == ':') return command(typed);
    LineWords split = split_line(line);
    if (!split.error.empty()) {
      message(split.error);
      return true;
    }
    std::vector<std::string> arguments;
    if (startup_.color == ColorChoice::always) arguments.emplace_back("--color=always");
    if (startup_.color == ColorChoice::never) arguments.emplace_back("--color=never");
    arguments.insert(arguments.end(), split.words.begin(), split.words.end());
    CommandLine command = parse_command_line(arguments);
    if (command.prompt) {
      message("this is the prompt already");
      return true;
    }
    const bool reads = command.query == Query::read || command.query == Query::vocabulary;
    if (command.error.empty() && reads && command.words.empty()) {
      message("at the prompt, --read and --vocab take the text itself");
      return true;
    }
    command.text_given = reads;
    HeldAnswer answer;
    answer_command(command, source_, answer);
    show(answer, command.no_pager);
    last_word_ = first_word(answer);
    return true;
  }

  // The answer's first word, for :save: the first field of its first line, when it is Chinese
  // (中国 of "中国 (中國)  Zhōng guó  China"); empty otherwise.
  std::string first_word(const HeldAnswer& answer) const {
    std::string text = answer.output_only();
    if (gbk_) text = gbk_to_utf8(text);
    std::string plain;  // without colour
    for (std::size_t at = 0; at < text.size() && text[at] != '\n'; ++at) {
      if (text[at] == '\033') {
        while (at < text.size() && text[at] != 'm') ++at;
        continue;
      }
      plain += text[at];
    }
    const std::string word = plain.substr(0, plain.find_first_of(" \t"));
    return holds_chinese(word) ? word : std::string();
  }

  // :save WORD saves the word; :save alone the first word of the last answer.
  void save(std::string_view rest) {
    const LineWords split = split_line(std::string(rest));
    std::vector<std::string> arguments = {"--save"};
    if (!split.error.empty()) {
      message(split.error);
      return;
    }
    if (split.words.empty()) {
      if (last_word_.empty()) {
        message("no word to save: type :save WORD, or look one up first");
        return;
      }
      arguments.push_back(last_word_);
    } else {
      arguments.insert(arguments.end(), split.words.begin(), split.words.end());
    }
    const CommandLine command = parse_command_line(arguments);
    HeldAnswer answer;
    answer_command(command, source_, answer);
    show(answer, true);
  }

  bool command(std::string_view typed) {
    const std::size_t end = typed.find_first_of(" \t");
    const std::string_view name = typed.substr(0, end);
    if (name == ":quit" || name == ":q") {
      quit_ = true;
      return false;
    }
    if (name == ":help") {
      write_text(std::string(kPromptHelp) + "\n");
    } else if (name == ":save") {
      save(end == std::string_view::npos ? std::string_view() : typed.substr(end));
    } else {
      message("unknown command " + std::string(name) + " (:help lists the commands)");
    }
    return true;
  }

  // The answer straight out, or through the pager when it is taller than the window.
  void show(const HeldAnswer& answer, bool no_pager) {
    if (on_terminal_ && !startup_.no_pager && !no_pager) {
      const std::size_t rows = terminal_rows(STDOUT_FILENO);
      const std::size_t columns = terminal_columns(STDOUT_FILENO);
      const std::string text = answer.all();
      // The prompt's line stays on the screen below the answer.
      if (rows > 1 && columns > 0 &&
          rows_taken(gbk_ ? gbk_to_utf8(text) : text, columns) > rows - 1) {
        const std::string pager = pager_command();
        if (!pager.empty() && terminal::run_pager(pager, text)) return;
      }
    }
    answer.write_out();
  }

  static std::string pager_command() {
    const char* pager = std::getenv("PAGER");
    if (pager != nullptr && *pager != '\0') return pager;
    return terminal::on_path("less") ? "less -R" : "";
  }

  void write_text(const std::string& utf8) {
    terminal::write_all(STDOUT_FILENO, gbk_ ? utf8_to_gbk(utf8) : utf8);
  }

  void message(const std::string& utf8) {
    std::string text = "ravelin: " + utf8;
    if (terminal::is_terminal(STDERR_FILENO)) text = printable_on_terminal(text);
    text += "\n";
    terminal::write_all(STDERR_FILENO, gbk_ ? utf8_to_gbk(text) : text);
  }

  // Messages of the word source met while completing are not shown: Tab only finds nothing.
  class SilentOutput : public AnswerOutput {
   public:
    void line(std::string_view) override {}
    void part_of_line(std::string_view) override {}
    void message(std::string_view) override {}
    void missing_file(const LookupOutcome&) override {}
    bool ascii_json() const override { return false; }
  };

  const CommandLine& startup_;
  bool gbk_;
  bool on_terminal_;
  bool quit_ = false;
  bool history_failed_ = false;
  std::string last_word_;  // the first word of the last answer, for :save
  WordSource source_;
  std::string history_path_;
  InputFile plain_input_;  // the lines when there is no line editor
  std::optional<LineEditor> editor_;
  std::optional<Completions> completions_;
};

}  // namespace

std::size_t rows_taken(std::string_view utf8, std::size_t columns) {
  if (columns == 0) columns = 80;
  std::size_t rows = 0;
  std::size_t column = 0;
  bool line_open = false;
  for (std::size_t at = 0; at < utf8.size();) {
    const char c = utf8[at];
    if (c == '\n') {
      ++rows;
      column = 0;
      line_open = false;
      ++at;
      continue;
    }
    line_open = true;
    if (c == '\033' && at + 1 < utf8.size() && utf8[at + 1] == '[') {
      at += 2;
      while (at < utf8.size() && !(utf8[at] >= '@' && utf8[at] <= '~')) ++at;
      ++at;
      continue;
    }
    std::size_t width = 1;
    std::size_t length = 1;
    if (c == '\t') {
      width = 8 - column % 8;
    } else {
      length = character_length(utf8, at);
      width = display_width(utf8.substr(at, length));
    }
    if (column + width > columns) {
      ++rows;
      column = 0;
    }
    column += width;
    at += length;
  }
  return rows + (line_open ? 1 : 0);
}

int run_prompt(const CommandLine& startup) {
  Prompt prompt(startup);
  return prompt.run();
}

}  // namespace ravelin
