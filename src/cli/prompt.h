#pragma once

#include <cstddef>
#include <string_view>

#include "cli/command_line.h"

// `ravelin --prompt`: a line typed is read as the command line reads its arguments and answered
// as the command line answers them, with the word data opened once for the whole session. On a
// terminal the line is edited with libedit, kept in the history file and completed with Tab, and
// an answer taller than the window goes through a pager; without a terminal lines are read
// plainly, so that scripts get the same answers.
namespace ravelin {

// Runs the prompt until :quit or the end of the input; returns the exit status (0). `startup`
// holds what was given with --prompt: --no-pager and --color.
int run_prompt(const CommandLine& startup);

// The rows that `utf8` takes on a terminal `columns` wide: each line at least one, a long one
// wrapped; colour sequences take no room and a tab goes to the next multiple of eight.
std::size_t rows_taken(std::string_view utf8, std::size_t columns);

}  // namespace ravelin
