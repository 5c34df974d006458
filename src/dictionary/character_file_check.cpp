/*
 * Checks that a character file holds at least one record. The file is read in 64 KiB blocks of
 * whitespace-separated tokens, and a lone "/" that follows a token other than "/" counts as a
 * record and ends the reading at once. character_file_fault turns an empty file, or one with no
 * record, into a sentence naming the file and its folder.
 */
#include "dictionary/character_file_check.h"

#include <cstddef>
#include <vector>

#include "dictionary/pinyin_scan.h"
#include "platform/input_file.h"

namespace ravelin {
namespace {

enum class Contents { empty, no_record, record };

// Follows the tokens of `data` until a "/" ends a record: after a token of its own, its
// character.
Contents contents_of(std::istream& data) {
  constexpr std::size_t kBlock = std::size_t{64} * 1024;
  std::vector<char> block(kBlock);
  bool any_token = false;
  bool character_before = false;  // the last token ended was not "/"
  std::size_t length = 0;         // of the token being read
  bool slash = false;             // it is "/" so far
  const auto end_token = [&] {
    if (length == 0) return false;
    const bool record_end = slash && length == 1;
    // Trace "/ a /": the first "/" follows nothing and arms nothing, "a" arms the next "/", and
    // the second "/" returns a record.
    if (record_end && character_before) return true;
    character_before = !record_end;
    length = 0;
    return false;
  };
  for (;;) {
    data.read(block.data(), static_cast<std::streamsize>(kBlock));
    const auto got = static_cast<std::size_t>(data.gcount());
    for (std::size_t at = 0; at < got; ++at) {
      const char byte = block[at];
      if (is_token_space(byte)) {
        if (end_token()) return Contents::record;
        continue;
      }
      any_token = true;
      // The token's first byte sets slash, and the flag holds after that: "/x" keeps slash true
      // but has length 2, so it ends no record.
      slash = length == 0 ? byte == '/' : slash;
      ++length;
    }
    // A short read means end of file or a failure; read_error is checked by the caller.
    if (got < kBlock) break;
  }
  // The last token may end at end of file with no blank after it.
  if (end_token()) return Contents::record;
  return any_token ? Contents::no_record : Contents::empty;
}

}  // namespace

std::string character_file_fault(const DataFolders& folders, std::string_view file_name) {
  InputFile file;
  const LookupOutcome outcome = open_data_file(file, file_name, folders);
  if (!outcome.file_opened) return "";
  const Contents contents = contents_of(file.stream());
  if (file.read_error() != 0) return "";
  const std::string file_in =
      "the data file " + std::string(file_name) + " in " + outcome.folder + " ";
  switch (contents) {
    case Contents::empty:
      return file_in + "is empty";
    case Contents::no_record:
      return file_in + "holds no record (a line of keys, then the character, then \"/\")";
    case Contents::record:
      break;
  }
  return "";
}

}  // namespace ravelin
