/*
 * Reads the character files and the gloss file. The character files are matched in code page 936
 * and their answers are decoded to UTF-8. list_characters streams matching records' characters to
 * a sink or collects them; keys_of_character gathers a character's keys. The gloss functions read
 * the gloss file in blocks with each line capped in length, and readings_of_character joins the
 * tone file's keys with the gloss. Each function opens its file through the data folders and marks
 * the outcome failed when reading broke.
 */
#include "dictionary/character_listing.h"

#include <algorithm>
#include <utility>

#include "dictionary/pinyin_scan.h"
#include "dictionary/pinyin_spelling.h"
#include "platform/encoding.h"

namespace ravelin {

std::vector<std::string> CharacterListing::characters() const {
  std::vector<std::string> result;
  result.reserve(count);
  // Every character listed is followed by one blank, and holds none.
  for (std::size_t start = 0; start < text.size();) {
    // min caps npos at the text's end, so a last character without its blank is still taken; start
    // then passes the end and the loop stops.
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    result.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return result;
}

namespace {

// Ends the outcome of an opened file as its reading did.
void check_reading(const InputFile& file, LookupOutcome& outcome) {
  if (file.read_error() != 0) outcome.fail_reading(file.read_error());
}

// A line of the gloss file: a character, a tab and its gloss.
constexpr std::size_t kLongestGlossLine = kLongestCharacter + 1 + kLongestGloss;

// Reads `data` line by line, each cut after kLongestGlossLine bytes, until `take` returns true for
// one. The file is read in blocks, so a line without end costs no more than one.
template <typename Take>
void each_gloss_line(std::istream& data, Take take) {
  constexpr std::size_t kBlock = std::size_t{64} * 1024;
  std::string block(kBlock, '\0');
  std::string line;
  bool cut = false;
  for (;;) {
    data.read(block.data(), static_cast<std::streamsize>(kBlock));
    const auto got = static_cast<std::size_t>(data.gcount());
    for (std::size_t at = 0; at < got;) {
      // end is the newline's position, or got when this block holds none, so a line spanning
      // blocks is appended piece by piece.
      const std::size_t end = std::min(block.find('\n', at), got);
      if (!cut) {
        // At most kLongestGlossLine + 1 bytes are kept; the extra byte lets cut_text see whether
        // the byte past the limit continues a character. Once cut, the rest of the line is skipped
        // up to its newline.
        line.append(block, at, std::min(end - at, kLongestGlossLine + 1 - line.size()));
        cut = line.size() > kLongestGlossLine;
      }
      if (end == got) break;
      // take returning true ends the reading with the rest of the file unread.
      if (take(line)) return;
      line.clear();
      cut = false;
      at = end + 1;
    }
    if (got < kBlock) break;
  }
  // A last line without a newline is still handed over; its return value no longer matters.
  if (!line.empty()) take(line);
}

// `text` cut to at most `size` bytes, at the start of a UTF-8 character.
std::string cut_text(std::string text, std::size_t size) {
  if (text.size() <= size) return text;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0U) == 0x80U) --size;
  text.resize(size);
  return text;
}

}  // namespace

CharacterListing list_characters(InputFile& file, const DataFolders& folders,
                                 std::string_view file_name, std::string_view query,
                                 bool select_all, const ListingSink& sink) {
  CharacterListing listing;
  listing.outcome = open_data_file(file, file_name, folders);
  if (!listing.outcome.file_opened) return listing;
  // The file holds code page 936: the query is encoded once, and only the characters found
  // are decoded, a piece at a time.
  const CharacterSink decode = [&sink](std::string_view characters) {
    sink(gbk_to_utf8(characters));
  };
  const ScanResult result = scan_records(file.stream(), utf8_to_gbk(query), select_all, decode);
  check_reading(file, listing.outcome);
  file.close();
  listing.found = result.found;
  listing.count = result.records_written;
  return listing;
}

CharacterListing list_characters(const DataFolders& folders, std::string_view file_name,
                                 std::string_view query, bool select_all) {
  InputFile file;
  std::string text;
  CharacterListing listing =
      list_characters(file, folders, file_name, query, select_all,
                      [&text](std::string_view piece) { text.append(piece); });
  listing.text = std::move(text);
  return listing;
}

CharacterKeys keys_of_character(const DataFolders& folders, std::string_view file_name,
                                std::string_view character) {
  CharacterKeys result;
  InputFile data;
  result.outcome = open_data_file(data, file_name, folders);
  if (!result.outcome.file_opened) return result;
  scan_keys(data.stream(), utf8_to_gbk(character), result.keys);
  check_reading(data, result.outcome);
  // Keys are matched in code page 936 and decoded to UTF-8 only after the scan.
  for (std::string& key : result.keys) key = gbk_to_utf8(key);
  return result;
}

CharacterGloss gloss_of_character(const DataFolders& folders, std::string_view character) {
  CharacterGloss result;
  InputFile data;
  result.outcome = open_data_file(data, kGlossFile, folders);
  if (!result.outcome.file_opened) return result;
  each_gloss_line(data.stream(), [&](std::string_view line) {
    const std::size_t tab = line.find('\t');
    // Lines without a tab, or for another character, are skipped; the first matching line ends the
    // read.
    if (tab == std::string_view::npos || line.substr(0, tab) != character) return false;
    result.found = true;
    std::string_view gloss = line.substr(tab + 1);
    // A CRLF line end leaves '\r' at the gloss's end, which is dropped.
    if (!gloss.empty() && gloss.back() == '\r') gloss.remove_suffix(1);
    result.gloss = cut_text(std::string(gloss), kLongestGloss);
    return true;
  });
  check_reading(data, result.outcome);
  return result;
}

LookupOutcome each_gloss(const DataFolders& folders,
                         const std::function<void(std::string_view, std::string_view)>& visit) {
  InputFile data;
  LookupOutcome outcome = open_data_file(data, kGlossFile, folders);
  if (!outcome.file_opened) return outcome;
  each_gloss_line(data.stream(), [&](std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    std::string_view gloss = line.substr(tab + 1);
    if (!gloss.empty() && gloss.back() == '\r') gloss.remove_suffix(1);
    visit(line.substr(0, tab), gloss);
    return false;
  });
  check_reading(data, outcome);
  return outcome;
}

CharacterReadings readings_of_character(const DataFolders& folders, std::string_view character) {
  CharacterReadings readings;
  CharacterKeys keys = keys_of_character(folders, kToneFile, character);
  // A tone file that does not open stops here, so the gloss file is never opened.
  if (!keys.outcome.file_opened) {
    readings.outcome = std::move(keys.outcome);
    return readings;
  }
  CharacterGloss gloss = gloss_of_character(folders, character);
  readings.outcome = std::move(gloss.outcome);
  // A character missing from the gloss file still gets its readings, with an empty gloss.
  if (!readings.outcome.file_opened) return readings;
  for (const std::string& key : keys.keys) readings.readings.push_back(reading_from_key(key));
  readings.gloss = std::move(gloss.gloss);
  return readings;
}

}  // namespace ravelin
