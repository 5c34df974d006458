#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/word_answers.h"

namespace ravelin {

// The answers' output recorded: each line, each message.
class RecordedOutput : public AnswerOutput {
 public:
  void line(std::string_view utf8) override {
    lines.push_back(partial + std::string(utf8));
    partial.clear();
  }
  void part_of_line(std::string_view utf8) override { partial += utf8; }
  void message(std::string_view utf8) override { messages.emplace_back(utf8); }
  void missing_file(const LookupOutcome& outcome) override {
    messages.push_back("missing " + std::string(outcome.file_name));
  }
  bool ascii_json() const override { return false; }

  std::vector<std::string> lines;
  std::vector<std::string> messages;
  std::string partial;  // a line begun and not yet ended
};

}  // namespace ravelin
