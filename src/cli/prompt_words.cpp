/*
 * Cuts a prompt line into shell-like words in one pass over its bytes. Each blank ends the current
 * word. Quoted runs and backslash escapes add to the word being built. An unclosed quotation
 * returns an error and no words.
 */
#include "cli/prompt_words.h"

namespace ravelin {
namespace {

// U+3000 is three bytes in UTF-8, so blank_at gives 3 for it and the loop steps over the whole
// character.
constexpr std::string_view kIdeographicSpace = "\u3000";

// The length of the blank at `at` (0 where there is none).
std::size_t blank_at(std::string_view line, std::size_t at) {
  if (line[at] == ' ' || line[at] == '\t') return 1;
  if (line.substr(at).starts_with(kIdeographicSpace)) return kIdeographicSpace.size();
  return 0;
}

}  // namespace

LineWords split_line(std::string_view line) {
  LineWords result;
  std::string word;
  bool in_word = false;  // a word has begun, even an empty quoted one ("")
  std::size_t at = 0;
  // Pushes only when a word has begun, so runs of blanks make no empty words while "" still makes
  // one.
  const auto end_word = [&] {
    if (in_word) result.words.push_back(std::move(word));
    word.clear();
    in_word = false;
  };
  while (at < line.size()) {
    const char c = line[at];
    if (const std::size_t blank = blank_at(line, at); blank > 0) {
      end_word();
      at += blank;
    } else if (c == '"' || (c == '\'' && word.empty() && !in_word)) {
      const std::size_t close = [&] {
        for (std::size_t i = at + 1; i < line.size(); ++i) {
          if (line[i] == c) return i;
          if (c == '"' && line[i] == '\\' && i + 1 < line.size() &&
              (line[i + 1] == '"' || line[i + 1] == '\\')) {
            word += line[++i];
            continue;
          }
          word += line[i];
        }
        return std::string_view::npos;
      }();
      if (close == std::string_view::npos) {
        // Words cut before the error are dropped, so callers see none.
        result.words.clear();
        result.error = std::string("the quotation opened by ") + c + " is not closed";
        return result;
      }
      in_word = true;
      at = close + 1;
    } else if (c == '\\' && at + 1 < line.size()) {
      word += line[at + 1];
      in_word = true;
      at += 2;
    } else {
      // A backslash that is the line's last byte also lands here and stays as it is.
      word += c;
      in_word = true;
      ++at;
    }
  }
  end_word();
  return result;
}

}  // namespace ravelin
