#include "lookup/character_lookup.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "lookup/pinyin_scan.h"
#include "platform/encoding.h"

namespace ravelin {
namespace {

// The tokens of each record of `data` in turn, its character last and without its "/".
// Tokens after the last "/" belong to no record.
template <typename Visit>
void each_record(std::istream& data, Visit visit) {
  std::vector<std::string> record;
  std::string token;
  const auto end_token = [&] {
    if (token.empty()) return;
    if (token == "/") {
      visit(record);
      record.clear();
    } else {
      record.push_back(token);
    }
    token.clear();
  };
  for (auto byte = std::istreambuf_iterator<char>(data); byte != std::istreambuf_iterator<char>();
       ++byte) {
    if (is_token_space(*byte)) {
      end_token();
    } else {
      token += *byte;
    }
  }
  end_token();
}

}  // namespace

CharacterListing list_characters(std::string_view file_name, std::string_view query,
                                 bool select_all) {
  CharacterListing listing;
  std::ifstream data;
  listing.outcome = open_data_file(data, file_name);
  if (!listing.outcome.file_opened) return listing;
  // As the lookups do: the query is encoded once, the characters found decoded.
  std::string found;
  listing.found = scan_records(data, utf8_to_gbk(query), select_all, found).found;
  const std::string characters = gbk_to_utf8(found);
  // Every character the scan wrote is followed by one blank, and holds none.
  for (std::size_t start = 0; start < characters.size();) {
    const std::size_t blank = std::min(characters.find(' ', start), characters.size());
    listing.characters.push_back(characters.substr(start, blank - start));
    start = blank + 1;
  }
  return listing;
}

CharacterKeys keys_of_character(std::string_view file_name, std::string_view character) {
  CharacterKeys result;
  std::ifstream data;
  result.outcome = open_data_file(data, file_name);
  if (!result.outcome.file_opened) return result;
  const std::string wanted = utf8_to_gbk(character);
  each_record(data, [&](const std::vector<std::string>& record) {
    if (record.empty() || record.back() != wanted) return;
    for (auto key = record.begin(); key + 1 != record.end(); ++key) {
      if (std::find(result.keys.begin(), result.keys.end(), *key) == result.keys.end()) {
        result.keys.push_back(*key);
      }
    }
  });
  return result;
}

CharacterGloss gloss_of_character(std::string_view character) {
  CharacterGloss result;
  std::ifstream data;
  result.outcome = open_data_file(data, kGlossFile);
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
