#pragma once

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

struct CommandLine {
  bool help = false;
  bool version = false;
  bool all = false;
  bool json = false;
  std::vector<std::string> words;
  std::string error;  // a usage error; the rest is then of no use
};

// The arguments after the program's name. Options may stand anywhere before "--"; everything
// after it, and every argument not starting with "-" (a lone "-" too), is a word.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// Answers the arguments on standard output, in the terminal's encoding, with messages on
// standard error; returns the exit status.
int run_command_line(const std::vector<std::string>& arguments);

}  // namespace ravelin
