#pragma once

#include <string>
#include <string_view>
#include <vector>

// A line typed at the prompt cut into the words that the command line would get from a shell,
// so that the same parser reads both.
namespace ravelin {

struct LineWords {
  std::vector<std::string> words;
  std::string error;  // why the line cannot be cut; the words are then of no use
};

// Blanks (spaces, tabs, the ideographic space U+3000) separate words. "..." and '...' quote
// blanks, as in a shell; inside "...", a backslash keeps the next " or \ as it is; outside quotes
// a backslash keeps the next character. An apostrophe inside a word is a letter, not a quote,
// so that xi'an and don't need no quoting: only one at the start of a word opens a quotation.
LineWords split_line(std::string_view line);

}  // namespace ravelin
