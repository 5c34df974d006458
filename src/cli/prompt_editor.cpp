#include "cli/prompt_editor.h"

#include <dlfcn.h>
#include <histedit.h>
#include <langinfo.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/encoding.h"
#include "platform/text_width.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

// Set by Ctrl-C while a line is read.
volatile std::sig_atomic_t interrupted = 0;

void on_interrupt(int /*signal_number*/) {
  interrupted = 1;
}

std::size_t code_points(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); at += character_length(utf8, at)) ++count;
  return count;
}

// The length of the characters that `one` and `other` start with alike, whole characters only.
std::size_t common_start(std::string_view one, std::string_view other) {
  std::size_t same = 0;
  while (same < one.size()) {
    const std::size_t length = character_length(one, same);
    if (one.substr(same, length) != other.substr(same, length)) break;
    same += length;
  }
  return same;
}

// libedit is loaded by the first prompt instead of being linked: with the libraries it brings
// (terminfo, libbsd, libmd) it would add some 0.7 ms to the start of every run of the program,
// each one-shot look-up included, for the one use that needs it. Its functions are called
// through this table, with the types its header declares.
struct EditLineCalls {
  decltype(&::el_init) init = nullptr;
  decltype(&::el_end) end = nullptr;
  decltype(&::el_set) set = nullptr;
  decltype(&::el_wset) wset = nullptr;
  decltype(&::el_get) get = nullptr;
  decltype(&::el_gets) gets = nullptr;
  decltype(&::el_line) line = nullptr;
  decltype(&::el_insertstr) insertstr = nullptr;
  decltype(&::el_deletestr) deletestr = nullptr;
  decltype(&::el_source) source = nullptr;
  decltype(&::history_init) history_init = nullptr;
  decltype(&::history_end) history_end = nullptr;
  decltype(&::history) history = nullptr;
  std::string error;  // why the library could not be loaded; empty when it was
};

template <typename Function>
void find_call(void* library, const char* name, Function& call, std::string& error) {
  // POSIX lets a function's address pass through dlsym's void*.
  call = reinterpret_cast<Function>(dlsym(library, name));
  if (call == nullptr && error.empty()) error = std::string("libedit has no ") + name;
}

EditLineCalls load_edit_line() {
  EditLineCalls calls;
  // Its names on Debian and Ubuntu, on Fedora, Arch and Alpine, and on macOS; then the one this
  // program was built against.
  void* library = nullptr;
  for (const char* name :
       {"libedit.so.2", "libedit.so.0", "libedit.3.dylib", RAVELIN_LIBEDIT_FILE}) {
    library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
  }
  if (library == nullptr) {
    const char* why = dlerror();
    calls.error =
        std::string("cannot load libedit") + (why != nullptr ? std::string(": ") + why : "");
    return calls;
  }
  find_call(library, "el_init", calls.init, calls.error);
  find_call(library, "el_end", calls.end, calls.error);
  find_call(library, "el_set", calls.set, calls.error);
  find_call(library, "el_wset", calls.wset, calls.error);
  find_call(library, "el_get", calls.get, calls.error);
  find_call(library, "el_gets", calls.gets, calls.error);
  find_call(library, "el_line", calls.line, calls.error);
  find_call(library, "el_insertstr", calls.insertstr, calls.error);
  find_call(library, "el_deletestr", calls.deletestr, calls.error);
  find_call(library, "el_source", calls.source, calls.error);
  find_call(library, "history_init", calls.history_init, calls.error);
  find_call(library, "history_end", calls.history_end, calls.error);
  find_call(library, "history", calls.history, calls.error);
  return calls;
}

// Loaded once, at the first prompt; never unloaded.
const EditLineCalls& edit_line() {
  static const EditLineCalls calls = load_edit_line();
  return calls;
}

bool codeset_is(const char* codeset, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(),
                     [codeset](const char* name) { return strcasecmp(codeset, name) == 0; });
}

}  // namespace

struct LineEditor::State {
  EditLine* editor = nullptr;
  History* history = nullptr;
  bool gbk = false;
  Completer completer;
  std::string prompt;
  struct sigaction previous_interrupt {};

  // Tab pressed again on the line it left: the second lists the choices, the third and later
  // put each choice in turn in place of the word.
  std::string after_tab;  // the line up to the cursor as the last Tab left it
  int presses = 0;
  Completion completion;
  std::string placed;  // the word in place now (typed, or a choice put in)
  std::size_t next_choice = 0;

  std::string to_terminal(std::string_view utf8) const {
    return gbk ? utf8_to_gbk(utf8) : std::string(utf8);
  }
  std::string from_terminal(std::string_view bytes) const {
    return gbk ? gbk_to_utf8(bytes) : std::string(bytes);
  }

  std::string line_before_cursor() const {
    const LineInfo* info = edit_line().line(editor);
    return from_terminal(
        std::string_view(info->buffer, static_cast<std::size_t>(info->cursor - info->buffer)));
  }

  void replace_word(const std::string& with) {
    edit_line().deletestr(editor, static_cast<int>(code_points(placed)));
    edit_line().insertstr(editor, to_terminal(with).c_str());
    placed = with;
  }

  unsigned char tab() {
    const std::string before = line_before_cursor();
    if (presses == 0 || before != after_tab) {
      presses = 0;
      completion = completer(before);
      placed = before.substr(completion.start);
      next_choice = 0;
    }
    ++presses;
    unsigned char result = CC_REFRESH;
    const std::vector<std::string>& choices = completion.choices;
    if (choices.empty()) {
      result = CC_ERROR;
    } else if (presses == 1) {
      if (choices.size() == 1) {
        replace_word(choices.front());
      } else {
        // The letters that every choice goes on with, as a shell completes; a bell when none.
        std::string common = choices.front();
        for (const std::string& choice : choices) common.resize(common_start(common, choice));
        if (common.size() > placed.size() && common.starts_with(placed)) {
          replace_word(common);
        } else {
          result = CC_ERROR;
        }
      }
    } else if (presses == 2 && choices.size() > 1) {
      std::size_t columns = terminal_columns(STDOUT_FILENO);
      std::size_t rows = terminal_rows(STDOUT_FILENO);
      if (columns == 0) columns = 80;
      if (rows == 0) rows = 24;
      // The prompt's line stays on the screen under the list.
      const std::string shown = "\n" + choice_columns(choices, columns, rows > 2 ? rows - 2 : 1);
      const std::string bytes = to_terminal(shown);
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
      std::fflush(stdout);
      result = CC_REDISPLAY;
    } else {
      replace_word(choices[next_choice]);
      next_choice = (next_choice + 1) % choices.size();
    }
    after_tab = line_before_cursor();
    return result;
  }
};

namespace {

LineEditor::State* state_of(EditLine* editor) {
  void* data = nullptr;
  edit_line().get(editor, EL_CLIENTDATA, &data);
  return static_cast<LineEditor::State*>(data);
}

unsigned char complete_key(EditLine* editor, int /*key*/) {
  return state_of(editor)->tab();
}

char* prompt_text(EditLine* editor) {
  return state_of(editor)->prompt.data();
}

}  // namespace

bool use_terminal_locale(bool gbk) {
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    const bool locale_gbk = codeset_is(codeset, {"GBK", "GB2312", "GB18030", "CP936"});
    const bool locale_utf8 = codeset_is(codeset, {"UTF-8", "utf8"});
    if (gbk ? locale_gbk : locale_utf8) return true;
  }
  static constexpr const char* kGbkLocales[] = {"zh_CN.GBK", "zh_CN.gbk", "zh_CN.GB18030",
                                                "zh_CN.gb18030"};
  static constexpr const char* kUtf8Locales[] = {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"};
  const auto begin = gbk ? std::begin(kGbkLocales) : std::begin(kUtf8Locales);
  const auto end = gbk ? std::end(kGbkLocales) : std::end(kUtf8Locales);
  return std::any_of(begin, end,
                     [](const char* name) { return std::setlocale(LC_CTYPE, name) != nullptr; });
}

std::string choice_columns(const std::vector<std::string>& choices, std::size_t columns,
                           std::size_t rows) {
  std::size_t widest = 1;
  for (const std::string& choice : choices) widest = std::max(widest, display_width(choice));
  const std::size_t cell = widest + 2;
  const std::size_t per_line = std::max<std::size_t>(1, columns / cell);
  rows = std::max<std::size_t>(1, rows);
  std::size_t shown = choices.size();
  if ((shown + per_line - 1) / per_line > rows) shown = per_line * (rows - 1);
  // Down the columns, as ls lists.
  const std::size_t lines = (shown + per_line - 1) / per_line;
  std::string text;
  for (std::size_t line = 0; line < lines; ++line) {
    std::string row;
    for (std::size_t column = 0; column < per_line; ++column) {
      const std::size_t at = column * lines + line;
      if (at >= shown) break;
      row += choices[at];
      row.append(cell - display_width(choices[at]), ' ');
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    text += row + "\n";
  }
  if (shown < choices.size()) {
    text += "... " + std::to_string(choices.size() - shown) + " more\n";
  }
  return text;
}

LineEditor::LineEditor(const char* program, bool gbk, const std::vector<std::string>& earlier,
                       Completer completer)
    : state_(std::make_unique<State>()) {
  const EditLineCalls& calls = edit_line();
  State& state = *state_;
  state.gbk = gbk;
  state.completer = std::move(completer);
  state.editor = calls.init(program, stdin, stdout, stderr);
  state.history = calls.history_init();
  HistEvent event;
  calls.history(state.history, &event, H_SETSIZE, 1000);
  calls.history(state.history, &event, H_SETUNIQUE, 1);
  for (const std::string& line : earlier) {
    calls.history(state.history, &event, H_ENTER, state.to_terminal(line).c_str());
  }
  EditLine* editor = state.editor;
  calls.set(editor, EL_CLIENTDATA, &state);
  calls.set(editor, EL_EDITOR, "emacs");
  // libedit's own handlers put the terminal back before a signal goes on to ours, and redraw the
  // line after a resize or `fg`.
  calls.set(editor, EL_SIGNAL, 1);
  calls.set(editor, EL_HIST, calls.history, state.history);
  calls.set(editor, EL_PROMPT, prompt_text);
  // The wide call keeps these names as they are; the narrow one copies them and never frees
  // the copies.
  calls.wset(editor, EL_ADDFN, L"ravelin-complete", L"complete a word", complete_key);
  calls.set(editor, EL_BIND, "^I", "ravelin-complete", nullptr);
  // The keys a shell user expects, where libedit's emacs keys differ or a terminal sends
  // sequences it does not bind.
  calls.set(editor, EL_BIND, "^W", "ed-delete-prev-word", nullptr);
  calls.set(editor, EL_BIND, "^U", "vi-kill-line-prev", nullptr);
  calls.set(editor, EL_BIND, "^R", "em-inc-search-prev", nullptr);
  for (const char* home : {"\033[H", "\033OH", "\033[1~", "\033[7~"}) {
    calls.set(editor, EL_BIND, home, "ed-move-to-beg", nullptr);
  }
  for (const char* end : {"\033[F", "\033OF", "\033[4~", "\033[8~"}) {
    calls.set(editor, EL_BIND, end, "ed-move-to-end", nullptr);
  }
  calls.set(editor, EL_BIND, "\033[3~", "ed-delete-next-char", nullptr);
  calls.set(editor, EL_BIND, "\033[1;5D", "ed-prev-word", nullptr);
  calls.set(editor, EL_BIND, "\033[1;5C", "em-next-word", nullptr);
  // ~/.editrc, as every libedit program reads it.
  calls.source(editor, nullptr);
  // Ctrl-C gives up the line being typed, and never ends the session: one pressed while an
  // answer is written is forgotten at the next line.
  struct sigaction catch_interrupt {};
  catch_interrupt.sa_handler = on_interrupt;
  sigemptyset(&catch_interrupt.sa_mask);
  sigaction(SIGINT, &catch_interrupt, &state.previous_interrupt);
}

bool LineEditor::available(std::string& why) {
  why = edit_line().error;
  return why.empty();
}

LineEditor::~LineEditor() {
  sigaction(SIGINT, &state_->previous_interrupt, nullptr);
  edit_line().end(state_->editor);
  edit_line().history_end(state_->history);
}

LineEditor::Result LineEditor::read_line(std::string_view prompt, std::string& line) {
  State& state = *state_;
  state.prompt = std::string(prompt);
  state.presses = 0;
  interrupted = 0;
  int count = 0;
  const char* read = edit_line().gets(state.editor, &count);
  if (interrupted != 0) {
    interrupted = 0;
    return Result::interrupted;
  }
  if (read == nullptr || count <= 0) return Result::end;
  std::string_view bytes(read, static_cast<std::size_t>(count));
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.remove_suffix(1);
  line = state.from_terminal(bytes);
  return Result::line;
}

void LineEditor::remember(const std::string& line) {
  HistEvent event;
  edit_line().history(state_->history, &event, H_ENTER, state_->to_terminal(line).c_str());
}

}  // namespace ravelin
