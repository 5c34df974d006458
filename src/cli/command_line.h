#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

// Ravelin started with arguments: one-shot lookups that answer and exit, for scripts and quick
// questions. It never enters a menu and never reads standard input. The command line stands on
// src/dictionary and src/platform only, beside the screens and not on them: it shares no state
// with the interactive program, and takes the version from the header that the build generates.
namespace ravelin {

inline constexpr int kExitFound = 0;
inline constexpr int kExitNotFound = 1;  // some word found nothing
inline constexpr int kExitTrouble = 2;   // a usage error, or a data file that does not open

inline constexpr std::size_t kDefaultLimit = 20;  // entries shown per query
// The largest --limit: any count the program can hold. The help, the README and the manual page
// give it as 18446744073709551615, as it is where Ravelin runs.
inline constexpr std::size_t kMostLimit = std::numeric_limits<std::size_t>::max();

// What the words ask: each looked up by its kind (pinyin, Chinese, a syllable or a character),
// the entry view of each (-d), the details of each character (-i), or English (-e); or the words
// are files whose text is read (--read) or whose vocabulary is listed (--vocab).
enum class Query { look_up, define, info, english, read, vocabulary };

enum class ColorChoice { automatic, always, never };

// The learner's commands (cli/learning_commands.h); none for a look-up.
enum class Learning {
  none,
  history,
  clear_history,
  save,
  save_file,
  saved,
  unsave,
  review,
  export_anki
};

struct LearningOptions {
  Learning command = Learning::none;
  bool no_history = false;     // this command's look-ups are not recorded
  std::size_t new_cards = 20;  // --review: new cards a day
  bool new_given = false;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  bool all = false;
  bool json = false;
  Query query = Query::look_up;
  std::size_t limit = kDefaultLimit;  // entries per query; 0 for all
  bool limit_given = false;           // --limit also bounds a syllable's characters
  bool inline_text = false;           // --read: 我(wǒ)..., a line for a line
  std::size_t width = 0;              // --read: columns; 0: the terminal's, or 80
  bool sort_by_count = false;         // --vocab: the most frequent words first
  int hsk_above = 0;                  // --vocab: only words above this HSK level (0: all)
  ColorChoice color = ColorChoice::automatic;
  LearningOptions learning;
  std::vector<std::string> words;
  std::string error;  // a usage error; the rest is then of no use
};

// The arguments after the program's name. Options may stand anywhere before "--"; everything
// after it, and every argument not starting with "-" (a lone "-" too), is a word.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// Whether the entries are coloured: always, never, or when standard output is a terminal and
// NO_COLOR (`no_color`, null when unset) is unset or empty.
bool use_color(ColorChoice choice, bool output_is_terminal, const char* no_color);

// Answers the arguments on standard output, in the terminal's encoding, with messages on
// standard error; returns the exit status.
int run_command_line(const std::vector<std::string>& arguments);

}  // namespace ravelin
