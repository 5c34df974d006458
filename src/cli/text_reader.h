#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/word_answers.h"

// `ravelin --read` and `ravelin --vocab`: whole texts, from files or standard input, read a line
// at a time as they come, each word with its reading in context.
namespace ravelin {

enum class ReaderLayout {
  interlinear,  // each line of text with the readings aligned under its words, wrapped
  inline_text,  // 我(wǒ)喜欢(xǐhuan)学习(xuéxí)。, a line for a line
  json,         // {"line":N,"words":[...]} for a line
  vocabulary,   // the text's distinct words, each once, with how often it came
};

struct ReaderOptions {
  ReaderLayout layout = ReaderLayout::interlinear;
  std::size_t width = 80;  // columns of the interlinear layout
  bool colored = false;
  bool on_terminal = false;  // text is made printable
  bool gbk_input = false;    // the text comes in code page 936
  bool json = false;         // the vocabulary as JSON
  bool sort_by_count = false;
  int hsk_above = 0;  // the vocabulary keeps only words above this level, or none (0)
};

// The longest piece of a line read at once: a longer line is read in pieces cut between words.
// A piece's words and readings take about 80 bytes for each of its bytes while it is read, so
// this bounds the memory a line without line ends can take.
inline constexpr std::size_t kLongestLinePiece = std::size_t{256} * 1024;

// Reads each of `files` ("-" for standard input; none: standard input) and writes its lines or
// its vocabulary. A file that cannot be read is named in one message and the others are still
// read. Returns the exit status: 2 when a file or the dictionary could not be read.
int read_texts(const std::vector<std::string>& files, const ReaderOptions& options,
               WordSource& source, AnswerOutput& out);

// Reads `text` itself, already UTF-8, as read_texts reads a file.
int read_text(std::string_view text, const ReaderOptions& options, WordSource& source,
              AnswerOutput& out);

}  // namespace ravelin
