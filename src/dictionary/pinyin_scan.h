#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace ravelin {

// The white space that separates tokens: blank, tab, line feed, vertical tab, form feed,
// carriage return. Bytes 0x80 and above never are, so a GBK character stays in one token.
inline constexpr std::array<bool, 256> kTokenSpaceBytes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char byte : {' ', '\t', '\n', '\v', '\f', '\r'}) table.at(byte) = true;
  return table;
}();

constexpr bool is_token_space(char byte) {
  return kTokenSpaceBytes[static_cast<unsigned char>(byte)];
}

// What one pass over a data file found.
struct ScanResult {
  bool found = false;               // a token equalled the query (or everything was selected)
  std::size_t records_written = 0;  // records whose character went to the output
  std::size_t memory = 0;           // the most bytes the scan held: its block and its output
};

// No character takes more bytes than this; a longer "character" is no character, and its
// record is written as nothing (it still counts as found).
inline constexpr std::size_t kLongestCharacter = 64;

// Takes the characters a scan writes, in pieces of whole characters, each followed by one
// blank, in file order.
using CharacterSink = std::function<void(std::string_view)>;

// The records of a data file are runs of tokens separated by white space, each ended by a
// "/" token; a record's character is the token before its "/". Scans `data` from where it
// stands to its end and writes to `write`, for every record holding a token equal to `query`
// (every record when `select_all`), that character's bytes and one blank, in file order.
// Bytes are compared and copied as they are: no decoding happens here.
//
// The file is read in large blocks and searched in place, and the output goes out in pieces of
// about kScanOutputSize bytes, so the cost is about one pass over the bytes and the memory is
// one block, the output piece and two tokens of the query's length or kLongestCharacter bytes
// (see BlockReader), whatever the size of the file and of its tokens.
inline constexpr std::size_t kScanBlockSize = std::size_t{256} * 1024;
inline constexpr std::size_t kScanOutputSize = std::size_t{64} * 1024;
ScanResult scan_records(std::istream& data, std::string_view query, bool select_all,
                        const CharacterSink& write, std::size_t block_size = kScanBlockSize);
// The same, appending the whole output to `characters`.
ScanResult scan_records(std::istream& data, std::string_view query, bool select_all,
                        std::string& characters, std::size_t block_size = kScanBlockSize);

// Appends to `keys` the keys (every token but the character) of each record of `data` whose
// character is `character`, each key once, in the order first met. Reads the same blocks as
// scan_records. A key is at most kLongestCharacter bytes, like the character (longer tokens
// are no key), and a record gives at most kKeysOfRecord keys, so that a file without "/"
// costs no more memory than a well-formed one.
inline constexpr std::size_t kKeysOfRecord = 64;
void scan_keys(std::istream& data, std::string_view character, std::vector<std::string>& keys,
               std::size_t block_size = kScanBlockSize);

}  // namespace ravelin
