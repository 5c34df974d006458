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
  Scanner(std::string_view query, bool select_all, std::string& characters)
      : query_(query),
        select_all_(select_all),
        characters_(characters),
        written_(characters.size()) {}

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

  // Ends the output where the characters written end.
  ScanResult finish() {
    characters_.resize(written_);
    return result_;
  }

 private:
  void write_character(const Block& block, std::size_t record_end) {
    // The output grows in large steps and is cut to size at the end: a whole listing costs
    // a few allocations, not one append per character.
    const std::string_view character = block.token_before(record_end);
    if (characters_.size() - written_ <= character.size()) {
      characters_.resize(std::max(2 * characters_.size(), written_ + character.size() + 4096));
    }
    char* out = characters_.data() + written_;
    for (const char byte : character) *out++ = byte;
    *out = ' ';
    written_ += character.size() + 1;
    ++result_.records_written;
  }

  std::string_view query_;
  bool select_all_;
  std::string& characters_;
  std::size_t written_;
  bool selected_ = false;
  ScanResult result_;
};

// Keeps the tokens of the record being read (a record is short: a few keys and its
// character) until its "/" tells whether its character is the one asked for.
class KeyCollector {
 public:
  KeyCollector(std::string_view character, std::vector<std::string>& keys)
      : character_(character), keys_(keys) {}

  void scan(const Block& block) {
    block.each_token([this](std::string_view token) {
      if (token == kRecordEnd) {
        end_record();
      } else {
        record_.append(token);
        ends_.push_back(record_.size());
      }
    });
  }

 private:
  void end_record() {
    if (!ends_.empty() && token(ends_.size() - 1) == character_) {
      for (std::size_t i = 0; i + 1 < ends_.size(); ++i) {
        const std::string_view key = token(i);
        if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.emplace_back(key);
      }
    }
    record_.clear();
    ends_.clear();
  }

  std::string_view token(std::size_t index) const {
    const std::size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(record_).substr(start, ends_[index] - start);
  }

  std::string_view character_;
  std::vector<std::string>& keys_;
  std::string record_;             // the record's tokens, one after the other
  std::vector<std::size_t> ends_;  // where each of them ends in record_
};

bool can_match(std::string_view query) {
  return !query.empty() && std::none_of(query.begin(), query.end(), is_token_space);
}

}  // namespace

ScanResult scan_records(std::istream& data, std::string_view query, bool select_all,
                        std::string& characters, std::size_t block_size) {
  // A query that is empty or holds white space equals no token.
  if (!select_all && !can_match(query)) return {};
  Scanner scanner(query, select_all, characters);
  BlockReader(data, std::max<std::size_t>(block_size, 2))
      .each_block([&scanner](const Block& block) { scanner.scan(block); });
  return scanner.finish();
}

void scan_keys(std::istream& data, std::string_view character, std::vector<std::string>& keys,
               std::size_t block_size) {
  if (!can_match(character)) return;
  KeyCollector collector(character, keys);
  BlockReader(data, std::max<std::size_t>(block_size, 2))
      .each_block([&collector](const Block& block) { collector.scan(block); });
}

}  // namespace ravelin
