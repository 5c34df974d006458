#include "lookup/pinyin_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace ravelin {
namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// The white space that separates tokens: blank, tab, line feed, vertical tab, form feed,
// carriage return. Bytes 0x80 and above never are, so a GBK character stays in one token.
constexpr bool is_space(char byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// A block of the file with the bytes before it that a record's character may need: the
// scan searches [begin, end) of `bytes`; every token there is whole, and `bytes[0, begin)`
// holds the token before the block (or nothing at the start of the file).
class Block {
 public:
  Block(const char* bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), begin_(begin), end_(end) {}

  // The first whole token equal to `token` that starts at `from` or later.
  std::size_t find(std::size_t from, std::string_view token) const {
    while (from < end_) {
      const void* hit = token.size() == 1
                            ? std::memchr(bytes_ + from, token.front(), end_ - from)
                            : memmem(bytes_ + from, end_ - from, token.data(), token.size());
      if (hit == nullptr) return kNotFound;
      const auto start = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes_);
      const std::size_t after = start + token.size();
      if ((start == 0 || is_space(bytes_[start - 1])) && (after == end_ || is_space(bytes_[after]))) {
        return start;
      }
      from = start + 1;
    }
    return kNotFound;
  }

  // The token before position `at`; empty at the start of the file.
  std::string_view token_before(std::size_t at) const {
    std::size_t end = at;
    while (end > 0 && is_space(bytes_[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !is_space(bytes_[start - 1])) --start;
    return {bytes_ + start, end - start};
  }

  bool has_token() const {
    return std::any_of(bytes_ + begin_, bytes_ + end_, [](char byte) { return !is_space(byte); });
  }

  std::size_t begin() const { return begin_; }

 private:
  const char* bytes_;
  std::size_t begin_;
  std::size_t end_;
};

constexpr std::string_view kRecordEnd = "/";

class Scanner {
 public:
  Scanner(std::string_view query, bool select_all, std::string& characters)
      : query_(query), select_all_(select_all), characters_(characters) {}

  void scan(const Block& block) {
    if (select_all_) {
      // Every token matches, so every "/" ends a selected record.
      if (!result_.found) result_.found = block.has_token();
      for (std::size_t at = block.find(block.begin(), kRecordEnd); at != kNotFound;
           at = block.find(at + 1, kRecordEnd)) {
        write_character(block, at);
      }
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

  ScanResult result() const { return result_; }

 private:
  void write_character(const Block& block, std::size_t record_end) {
    characters_ += block.token_before(record_end);
    characters_ += ' ';
    ++result_.records_written;
  }

  std::string_view query_;
  bool select_all_;
  std::string& characters_;
  bool selected_ = false;
  ScanResult result_;
};

// Reads the stream in blocks that end after white space, so that no token is cut; the
// bytes after that white space, and the whole token before it, move to the front of the
// next block.
class BlockReader {
 public:
  BlockReader(std::istream& data, std::size_t block_size)
      : data_(data),
        block_size_(block_size),
        capacity_(block_size),
        bytes_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

  template <typename Visit>
  void each_block(Visit visit) {
    for (;;) {
      make_room();
      const std::size_t wanted = capacity_ - filled_;
      data_.read(bytes_.get() + filled_, static_cast<std::streamsize>(wanted));
      const auto got = static_cast<std::size_t>(data_.gcount());
      filled_ += got;
      // The last token of the file counts even when no white space follows it.
      const bool at_end = got < wanted;
      const std::size_t end = at_end ? filled_ : end_of_whole_tokens();
      if (end > begin_) visit(Block(bytes_.get(), begin_, end));
      if (at_end) return;
      if (end > begin_) keep_from(end);
    }
  }

 private:
  std::size_t end_of_whole_tokens() const {
    std::size_t end = filled_;
    while (end > begin_ && !is_space(bytes_[end - 1])) --end;
    return end;
  }

  // Moves the token before `end` and the unfinished bytes after it to the front.
  void keep_from(std::size_t end) {
    const std::string_view last = Block(bytes_.get(), begin_, end).token_before(end);
    char* front = bytes_.get();
    std::memmove(front, last.data(), last.size());
    std::size_t kept = last.size();
    if (kept > 0) front[kept++] = ' ';
    begin_ = kept;
    std::memmove(front + kept, bytes_.get() + end, filled_ - end);
    filled_ = kept + (filled_ - end);
  }

  // A token longer than a block grows the buffer; nothing else does.
  void make_room() {
    if (capacity_ - filled_ >= block_size_ / 2) return;
    const std::size_t larger = filled_ + block_size_;
    auto bytes = std::make_unique_for_overwrite<char[]>(larger);
    std::memcpy(bytes.get(), bytes_.get(), filled_);
    bytes_ = std::move(bytes);
    capacity_ = larger;
  }

  std::istream& data_;
  std::size_t block_size_;
  std::size_t capacity_;
  std::unique_ptr<char[]> bytes_;
  std::size_t filled_ = 0;
  std::size_t begin_ = 0;
};

bool can_match(std::string_view query) {
  return !query.empty() && std::none_of(query.begin(), query.end(), is_space);
}

}  // namespace

ScanResult scan_records(std::istream& data, std::string_view query, bool select_all,
                        std::string& characters, std::size_t block_size) {
  // A query that is empty or holds white space equals no token.
  if (!select_all && !can_match(query)) return {};
  Scanner scanner(query, select_all, characters);
  BlockReader(data, std::max<std::size_t>(block_size, 2)).each_block([&scanner](const Block& block) { scanner.scan(block); });
  return scanner.result();
}

}  // namespace ravelin
