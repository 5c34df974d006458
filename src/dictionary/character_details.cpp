/*
 * Finds one character's line in the details file and parses its radical, stroke count and variant
 * lists. details_of_character opens the file through the data folders and reads it line by line
 * into a fixed buffer. It hands each line that begins with the character to read_details_line, and
 * the first line that parses ends the scan. A read error is folded into the outcome at the end.
 */
#include "dictionary/character_details.h"

#include <array>
#include <charconv>
#include <limits>

#include "platform/input_file.h"

namespace ravelin {
namespace {

std::vector<std::string_view> fields_of(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(separator, start);
    // Each separator ends a field, so "a\t\tb" gives three fields and an empty line gives one
    // empty field; at npos, end - start is huge and substr takes the rest.
    fields.push_back(line.substr(start, end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

int number_of(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Only text that is wholly a decimal int counts: "12x", an empty field and an out-of-range
  // number all give 0.
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

std::vector<std::string> characters_of(std::string_view field) {
  std::vector<std::string> characters;
  for (std::string_view item : fields_of(field, ' ')) {
    // Runs of blanks give empty items, which are dropped.
    if (!item.empty()) characters.emplace_back(item);
  }
  return characters;
}

}  // namespace

bool read_details_line(std::string_view line, std::string_view character,
                       CharacterDetails& details) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::vector<std::string_view> fields = fields_of(line, '\t');
  if (fields.size() != 5 || fields[0] != character) return false;
  const std::string_view radical = fields[1];
  const std::size_t colon = radical.find(':');
  details.radical_number = number_of(radical.substr(0, colon));
  details.radical = colon == std::string_view::npos ? "" : std::string(radical.substr(colon + 1));
  details.strokes = number_of(fields[2]);
  details.simplified = characters_of(fields[3]);
  details.traditional = characters_of(fields[4]);
  details.found = true;
  return true;
}

CharacterDetails details_of_character(const DataFolders& folders, std::string_view character) {
  CharacterDetails details;
  InputFile data;
  details.outcome = open_data_file(data, kInfoFile, folders);
  if (!details.outcome.file_opened || character.empty()) return details;
  // A line longer than any of the file's (five short fields) is skipped, never held whole.
  std::array<char, 1024> line{};
  std::istream& stream = data.stream();
  while (true) {
    stream.getline(line.data(), static_cast<std::streamsize>(line.size()));
    // A full buffer with no newline found marks an overlong line: the fail bit is cleared and the
    // rest of that line thrown away.
    if (stream.fail() && !stream.eof() &&
        stream.gcount() == static_cast<std::streamsize>(line.size()) - 1) {
      stream.clear();
      stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      continue;
    }
    // Stops once a read takes nothing, as at end of file.
    if (!stream && stream.gcount() == 0) break;
    const std::string_view text(line.data());
    if (text.starts_with(character) && read_details_line(text, character, details)) break;
    if (!stream) break;
  }
  if (data.read_error() != 0) details.outcome.fail_reading(data.read_error());
  return details;
}

}  // namespace ravelin
