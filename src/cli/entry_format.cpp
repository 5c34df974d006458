/*
 * Turns dictionary entries, HSK levels and read words into the command line's answers: plain lines
 * that may be coloured and made printable on a terminal, or ordered JSON objects. entry_line
 * assembles its line from painted, shown, hsk_mark and joined_definitions, and read_word_json
 * reuses entry_json for each entry of a read word. append_json_string writes a string exactly as
 * json_line would, handing any string that needs escaping to json_line, so answers written a piece
 * at a time and whole trees dump alike.
 */
#include "cli/entry_format.h"

#include "dictionary/pinyin_syllables.h"
#include "platform/terminal_text.h"
#include "platform/utf8.h"

namespace ravelin {

std::string painted(std::string_view text, std::string_view color, bool colored) {
  if (!colored) return std::string(text);
  return std::string(color) + std::string(text) + std::string(kNoColor);
}

std::string hsk_name(int level) {
  // Every level from 7 up names the one "7-9" band, so hsk_name(8) gives "7-9". Level 0 would give
  // "0", which is why hsk_mark checks for a level first.
  return level >= 7 ? "7-9" : std::to_string(level);
}

std::string hsk_mark(int level) {
  return level > 0 ? "HSK " + hsk_name(level) : std::string();
}

Json hsk_json(int level) {
  return level > 0 ? Json(level) : Json(nullptr);
}

std::string joined_definitions(std::string_view definitions) {
  std::string text;
  for (std::string_view definition : split_definitions(definitions)) {
    if (!text.empty()) text += "; ";
    text += definition;
  }
  return text;
}

std::string shown(std::string_view data, bool on_terminal) {
  return on_terminal ? printable_on_terminal(data) : std::string(data);
}

std::string entry_line(const WordEntry& entry, bool colored, bool on_terminal, int hsk_level) {
  std::string headword = entry.simplified;
  // The traditional form is added only when it differs: 中国 with 中國 gives "中国 (中國)", while a word
  // written alike in both stays bare.
  if (entry.traditional != entry.simplified) headword += " (" + entry.traditional + ")";
  const std::string level = hsk_mark(hsk_level);
  // Only the headword and the reading are painted; the level mark and the definitions stay
  // uncoloured. Each part taken from the data passes through shown, so its control characters
  // cannot act on the terminal.
  return painted(shown(headword, on_terminal), kHeadwordColor, colored) + "  " +
         painted(shown(marked_reading(entry.pinyin), on_terminal), kReadingColor, colored) + "  " +
         (level.empty() ? "" : level + "  ") +
         shown(joined_definitions(entry.definitions), on_terminal);
}

Json entry_json(const WordEntry& entry) {
  Json object;
  object["simplified"] = entry.simplified;
  object["traditional"] = entry.traditional;
  object["pinyin"] = entry.pinyin;
  object["pinyin_marked"] = marked_reading(entry.pinyin);
  Json definitions = Json::array();
  for (std::string_view definition : split_definitions(entry.definitions)) {
    definitions.push_back(std::string(definition));
  }
  object["definitions"] = std::move(definitions);
  object["frequency"] = entry.frequency;
  return object;
}

Json read_word_json(const WordIndex& index, const ReadWord& word, std::string_view text) {
  Json object;
  // The piece holds byte offsets into `text`, with begin included and end excluded.
  object["text"] = std::string(text.substr(word.piece.begin, word.piece.end - word.piece.begin));
  if (word.pinyin.empty()) {
    object["pinyin"] = nullptr;
    object["pinyin_marked"] = nullptr;
  } else {
    object["pinyin"] = word.pinyin;
    object["pinyin_marked"] = marked_reading(word.pinyin);
  }
  Json entries = Json::array();
  // The entry that fits the context comes first. An index line that does not parse is skipped, and
  // "chosen" goes on whichever entry is pushed first.
  for (const std::uint32_t line : word.entries_chosen_first()) {
    const std::optional<EntryView> entry = parse_entry(index.line_at(line));
    if (!entry) continue;
    Json one = entry_json(WordEntry::from(*entry));
    if (entries.empty()) one["chosen"] = true;
    entries.push_back(std::move(one));
  }
  object["entries"] = std::move(entries);
  return object;
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += separator;
    text += items[i];
  }
  return text;
}

std::string more_line(std::size_t more) {
  return "... " + std::to_string(more) + " more (--limit 0 shows all)";
}

std::string json_line(const Json& value, bool ascii_only) {
  return value.dump(-1, ' ', ascii_only, Json::error_handler_t::replace);
}

void append_json_string(std::string& out, std::string_view text, bool ascii_only) {
  // Most strings need no escape: copied as they are. The others (quotes, backslashes, control
  // characters, bytes that are not UTF-8, and anything beyond ASCII where only ASCII is written)
  // go through json_line itself, so that both always agree.
  bool plain = true;
  for (std::size_t at = 0; at < text.size() && plain;) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      // DEL counts as plain only when non-ASCII is allowed, so in ASCII-only mode it takes
      // json_line's path.
      plain = byte >= 0x20 && byte != '"' && byte != '\\' && !(ascii_only && byte == 0x7F);
      ++at;
      continue;
    }
    // With ascii_only, any byte from 0x80 up gives length 0 and forces the fallback. Otherwise
    // decode_utf8 reads at most four bytes; a valid sequence is stepped over whole, and length 0
    // (not UTF-8) ends the scan.
    const std::size_t length = ascii_only ? 0 : decode_utf8(text.substr(at, 4)).length;
    plain = length != 0;
    at += length;
  }
  // The whole string is dumped here, not just the part that needs escaping, so every escape comes
  // from one writer.
  if (!plain) {
    out += json_line(Json(std::string(text)), ascii_only);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

}  // namespace ravelin
