#include "dictionary/character_details.h"

#include <charconv>
#include <fstream>

namespace ravelin {
namespace {

std::vector<std::string_view> fields_of(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

int number_of(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

std::vector<std::string> characters_of(std::string_view field) {
  std::vector<std::string> characters;
  for (std::string_view item : fields_of(field, ' ')) {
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
  std::ifstream file;
  details.outcome = open_data_file(file, kInfoFile, folders);
  if (!details.outcome.file_opened || character.empty()) return details;
  const std::string start = std::string(character) + '\t';
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(start) && read_details_line(line, character, details)) break;
  }
  return details;
}

}  // namespace ravelin
