#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/word_answers.h"

// The learner's commands on the command line: the history of look-ups, saved words, the review
// session and the Anki export, kept in the learning database (src/learning).
namespace ravelin {

// Takes arguments[i] when it is one of the learner's options, moving `i` past a value it takes;
// a usage error goes to `error` (the first one only). False for any other argument.
bool read_learning_option(const std::vector<std::string>& arguments, std::size_t& i,
                          CommandLine& command, std::string& error);

// What is wrong with a learner's command line; empty when nothing is.
std::string learning_usage_error(const CommandLine& command);

// Runs the learner's command; returns the exit status.
int run_learning(const CommandLine& command, AnswerOutput& out, bool on_terminal);

// The look-ups of one command, recorded together at the end unless --no-history or
// RAVELIN_HISTORY=off says not to. A database that cannot be written costs one warning, never
// the answer.
class LookupHistory {
 public:
  explicit LookupHistory(const CommandLine& command);
  // The query as typed and the first line its answer wrote (empty when none).
  void add(std::string_view query, std::string_view first_line);
  void record(AnswerOutput& out);

 private:
  bool on_;
  std::string kind_;
  bool labelled_;
  std::vector<std::pair<std::string, std::string>> items_;
};

}  // namespace ravelin
