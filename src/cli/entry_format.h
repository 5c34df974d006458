#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/text_reading.h"
#include "dictionary/word_entry.h"
#include "dictionary/word_index.h"

// One dictionary entry as the command line writes it: a plain line, or a JSON object.
namespace ravelin {

using Json = nlohmann::ordered_json;

// The escape sequences of colour on a terminal: a bold headword and a cyan reading.
inline constexpr std::string_view kHeadwordColor = "\x1b[1m";
inline constexpr std::string_view kReadingColor = "\x1b[36m";
inline constexpr std::string_view kNoColor = "\x1b[0m";

// `text` between `color` and the reset when `colored`, else as it is.
std::string painted(std::string_view text, std::string_view color, bool colored);

// Text from the data as shown: on a terminal (`on_terminal`) its control characters are shown,
// not obeyed; elsewhere its bytes are kept.
std::string shown(std::string_view data, bool on_terminal);

// "中国 (中國)  Zhōng guó  China; Middle Kingdom": the simplified headword, the traditional one
// in brackets when it differs, the reading with tone marks and the definitions. With an HSK
// level, its mark stands between the reading and the definitions: "中国  Zhōng guó  HSK 1  China".
std::string entry_line(const WordEntry& entry, bool colored, bool on_terminal = false,
                       int hsk_level = 0);

// An HSK level as the lists write it: "1" to "6", and "7-9" for 7.
std::string hsk_name(int level);

// An HSK level in a plain answer: "HSK 3", "HSK 7-9"; empty for none (0).
std::string hsk_mark(int level);

// An HSK level in a JSON answer: the number, 7 for "7-9", or null for none (0).
Json hsk_json(int level);

// The definitions as one text, joined by "; ".
std::string joined_definitions(std::string_view definitions);

// The entry's fields: simplified, traditional, pinyin (numbered), pinyin_marked, definitions (an
// array) and frequency.
Json entry_json(const WordEntry& entry);

// A word of a read text: {"text", "pinyin" and "pinyin_marked" as the context reads it (null
// for a piece that is not Chinese), "entries": every entry of the word, the one that fits the
// context first with "chosen": true}.
Json read_word_json(const WordIndex& index, const ReadWord& word, std::string_view text);

// The items with `separator` between them.
std::string joined(const std::vector<std::string>& items, std::string_view separator);

// The line after a listing cut short by the limit.
std::string more_line(std::size_t more);

// One JSON value on one line. On a GBK terminal it is plain ASCII, with \u escapes, which reads
// the same in either encoding and stays valid JSON; bytes that are not UTF-8 (a word typed in
// another encoding) become U+FFFD rather than ending the program.
std::string json_line(const Json& value, bool ascii_only);

// `text` as a JSON string, quoted, added to `out` exactly as json_line writes a string value: for
// answers written a piece at a time, where a tree of values would cost more than the answer.
void append_json_string(std::string& out, std::string_view text, bool ascii_only);

}  // namespace ravelin
