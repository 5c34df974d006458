#include "lookup/character_lookup.h"

#include "platform/input_file.h"
#include "platform/terminal_text.h"

namespace ravelin {
namespace {

CharacterListing look_up(Console& console, const DataFolders& folders, std::string_view file_name,
                         std::string_view query, bool select_all) {
  // The listing goes out as it is read, a large piece at a time, so that a data file of any
  // size costs a few blocks of memory.
  const bool on_terminal = console.writes_to_terminal();
  InputFile file;
  CharacterListing listing = list_characters(file, folders, file_name, query, select_all,
                                             [&console, on_terminal](std::string_view piece) {
                                               if (on_terminal) {
                                                 console.write(printable_on_terminal(piece));
                                               } else {
                                                 console.write(piece);
                                               }
                                               console.flush();
                                             });
  if (!listing.outcome.file_opened) {
    listing.found = false;
    listing.count = 0;
  }
  return listing;
}

}  // namespace

CharacterListing look_up_toneless(Console& console, const DataFolders& folders,
                                  std::string_view query, bool select_all) {
  return look_up(console, folders, kTonelessFile, query, select_all);
}

CharacterListing look_up_toned(Console& console, const DataFolders& folders,
                               std::string_view query) {
  return look_up(console, folders, kToneFile, query, false);
}

}  // namespace ravelin
