#pragma once

#include <string_view>

#include "dictionary/character_listing.h"
#include "dictionary/data_files.h"
#include "platform/console.h"

namespace ravelin {

// The word search's lookups: the dictionary's character listing, written to the console. Each
// reads its whole data file afresh and writes the character of every record that holds `query`
// as a token, each followed by a blank and with no line end; the result says whether any token
// matched and how many characters were written. The toneless lookup selects every record when
// `select_all` is set; the toned lookup never does. The listing goes to the console as it is
// read, in large pieces; on a terminal its control characters are shown, not obeyed
// (printable_on_terminal). A file that fails while it is read counts as missing, after what was
// read of it.
CharacterListing look_up_toneless(Console& console, const DataFolders& folders,
                                  std::string_view query, bool select_all);
CharacterListing look_up_toned(Console& console, const DataFolders& folders,
                               std::string_view query);

}  // namespace ravelin
