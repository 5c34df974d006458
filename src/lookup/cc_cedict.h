#pragma once

#include <optional>
#include <string>

#include "dictionary/character_listing.h"
#include "dictionary/data_files.h"
#include "platform/console.h"

namespace ravelin {

// The two lookups of the word search: the dictionary's character listing, written to the
// console and kept in step with the program's settings. Each reads its whole data file afresh,
// writes the character of every record that holds `query` as a token, each followed by a blank
// and with no line end, and leaves HavePinyin saying whether any token matched and cnt the
// number of characters written. cc_cedict selects every record while allin is set;
// cc_cedict_tone never does. The listing goes to the console as it is read, in large pieces;
// on a terminal its control characters are shown, not obeyed (printable_on_terminal). A file
// that fails while it is read counts as missing, after what was read of it.
LookupOutcome cc_cedict(Console& console, const std::string& query);
LookupOutcome cc_cedict_tone(Console& console, const std::string& query);

// The folders the two lookups search: DataFolders::standard() unless other folders were chosen
// (as tests choose a folder of small files). A choice lasts until it is replaced or cleared
// with std::nullopt.
void choose_data_folders(std::optional<DataFolders> folders);

}  // namespace ravelin
