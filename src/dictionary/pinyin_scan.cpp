#include "dictionary/pinyin_scan.h"

#include <algorithm>

#include "dictionary/record_blocks.h"

namespace ravelin {
namespace {

using record_blocks::Block;
using record_blocks::BlockReader;
using record_blocks::kNotFound;

constexpr std::string_view kRecordEnd = "/";

class Scanner {
 public:
  Scanner(std::string_view query, bool select_all, const CharacterSink& write)
      : query_(query), select_all_(select_all), write_(write) {
    output_.reserve(kScanOutputSize + kLongestCharacter + 1);
  }

  void scan(const Block& block) {
    if (select_all_) {
      // Every token matches, so every "/" ends a selected record.
      if (!result_.found) result_.found = block.has_token();
      block.each(block.begin(), kRecordEnd, [this, &block](std::size_t record_end) {
        write_character(block, record_end);
        return false;
      });
      return;
    }
    std::size_t at = block.begin();
    for (;;) {
      if (!selected_) {
        // Most records hold no match: the search runs over them without looking at tokens.
        at = block.find(at, query_);
        if (at == kNotFound) return;
        selected_ = true;
        result_.found = true;
      }
      // The query itself may be the "/" that ends its record.
      at = block.find(at, kRecordEnd);
      if (at == kNotFound) return;  // the record goes on in the next block
      write_character(block, at);
      selected_ = false;
      ++at;
    }
  }

  ScanResult finish(std::size_t reader_memory) {
    if (!output_.empty()) write_(output_);
    result_.memory = reader_memory + output_.capacity();
    return result_;
  }

 private:
  void write_character(const Block& block, std::size_t record_end) {
    const std::string_view character = block.token_before(record_end);
    if (character.size() > kLongestCharacter) return;
    output_.append(character);
    output_.push_back(' ');
    ++result_.records_written;
    if (output_.size() >= kScanOutputSize) {
      write_(output_);
      output_.clear();
    }
  }

  std::string_view query_;
  bool select_all_;
  const CharacterSink& write_;
  std::string output_;  // characters not yet written
  bool selected_ = false;
  ScanResult result_;
};

// Keeps the keys of the record being read (a record is short: a few keys and its character)
// until its "/" tells whether its character is the one asked for.
class KeyCollector {
 public:
  KeyCollector(std::string_view character, std::vector<std::string>& keys)
      : character_(character), keys_(keys) {}

  void scan(const Block& block) {
    block.each_token([this](std::string_view token) {
      if (token == kRecordEnd) {
        end_record();
        return;
      }
      // The token before this one was a key, unless this is not the last.
      if (has_last_) keep_key(last_);
      has_last_ = true;
      last_.assign(token.substr(0, kLongestCharacter + 1));
    });
  }

 private:
  void keep_key(const std::string& key) {
    if (key.size() > kLongestCharacter || record_.size() >= kKeysOfRecord) return;
    record_.push_back(key);
  }

  void end_record() {
    if (has_last_ && last_ == character_) {
      for (const std::string& key : record_) {
        if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
      }
    }
    record_.clear();
    has_last_ = false;
  }

  std::string_view character_;
  std::vector<std::string>& keys_;
  std::vector<std::string> record_;  // the record's keys so far, the last token apart
  std::string last_;                 // the record's last token so far: perhaps its character
  bool has_last_ = false;
};

bool can_match(std::string_view query) {
  return !query.empty() && std::none_of(query.begin(), query.end(), is_token_space);
}

std::size_t longest_token(std::string_view query) {
  return std::max(query.size(), kLongestCharacter);
}

}  // namespace

ScanResult scan_records(std::istream& data, std::string_view query, bool select_all,
                        const CharacterSink& write, std::size_t block_size) {
  // A query that is empty or holds white space equals no token.
  if (!select_all && !can_match(query)) return {};
  Scanner scanner(query, select_all, write);
  BlockReader reader(data, block_size, longest_token(query));
  reader.each_block([&scanner](const Block& block) { scanner.scan(block); });
  return scanner.finish(reader.capacity());
}

ScanResult scan_records(std::istream& data, std::string_view query, bool select_all,
                        std::string& characters, std::size_t block_size) {
  const CharacterSink append = [&characters](std::string_view piece) { characters.append(piece); };
  return scan_records(data, query, select_all, append, block_size);
}

void scan_keys(std::istream& data, std::string_view character, std::vector<std::string>& keys,
               std::size_t block_size) {
  if (!can_match(character)) return;
  KeyCollector collector(character, keys);
  BlockReader(data, block_size, longest_token(character))
      .each_block([&collector](const Block& block) { collector.scan(block); });
}

}  // namespace ravelin
