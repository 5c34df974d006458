#include "dictionary/character_listing.h"

#include <algorithm>

#include "dictionary/pinyin_scan.h"
#include "platform/encoding.h"

namespace ravelin {

std::vector<std::string> CharacterListing::characters() const {
  std::vector<std::string> result;
  result.reserve(count);
  // Every character listed is followed by one blank, and holds none.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    result.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return result;
}

CharacterListing list_characters(std::ifstream& file, const DataFolders& folders,
                                 std::string_view file_name, std::string_view query,
                                 bool select_all) {
  CharacterListing listing;
  listing.outcome = open_data_file(file, file_name, folders);
  if (!listing.outcome.file_opened) return listing;
  // The file holds code page 936: the query is encoded once, and only the characters found
  // are decoded.
  std::string characters;
  const ScanResult result = scan_records(file, utf8_to_gbk(query), select_all, characters);
  file.close();
  listing.found = result.found;
  listing.count = result.records_written;
  listing.text = gbk_to_utf8(characters);
  return listing;
}

CharacterListing list_characters(const DataFolders& folders, std::string_view file_name,
                                 std::string_view query, bool select_all) {
  std::ifstream file;
  return list_characters(file, folders, file_name, query, select_all);
}

CharacterKeys keys_of_character(const DataFolders& folders, std::string_view file_name,
                                std::string_view character) {
  CharacterKeys result;
  std::ifstream data;
  result.outcome = open_data_file(data, file_name, folders);
  if (!result.outcome.file_opened) return result;
  scan_keys(data, utf8_to_gbk(character), result.keys);
  for (std::string& key : result.keys) key = gbk_to_utf8(key);
  return result;
}

CharacterGloss gloss_of_character(const DataFolders& folders, std::string_view character) {
  CharacterGloss result;
  std::ifstream data;
  result.outcome = open_data_file(data, kGlossFile, folders);
  if (!result.outcome.file_opened) return result;
  for (std::string line; std::getline(data, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || std::string_view(line).substr(0, tab) != character) continue;
    result.found = true;
    result.gloss = line.substr(tab + 1);
    if (!result.gloss.empty() && result.gloss.back() == '\r') result.gloss.pop_back();
    break;
  }
  return result;
}

}  // namespace ravelin
