#include "lookup/cc_cedict.h"

#include <climits>
#include <utility>

#include "core/state.h"

namespace ravelin {
namespace {

std::optional<DataFolders>& chosen_folders() {
  static std::optional<DataFolders> folders;
  return folders;
}

LookupOutcome lookup(Console& console, std::string_view file_name, const std::string& query,
                     bool select_all) {
  HavePinyin = false;
  cnt = 0;
  const std::optional<DataFolders>& chosen = chosen_folders();
  CharacterListing listing = list_characters(Pinyin, chosen ? *chosen : DataFolders::standard(),
                                             file_name, query, select_all);
  if (!listing.outcome.file_opened) return listing.outcome;
  HavePinyin = listing.found;
  cnt = listing.count > INT_MAX ? INT_MAX : static_cast<int>(listing.count);
  console.write(listing.text);
  return std::move(listing.outcome);
}

}  // namespace

LookupOutcome cc_cedict(Console& console, const std::string& query) {
  return lookup(console, kTonelessFile, query, allin);
}

LookupOutcome cc_cedict_tone(Console& console, const std::string& query) {
  return lookup(console, kToneFile, query, false);
}

void choose_data_folders(std::optional<DataFolders> folders) {
  chosen_folders() = std::move(folders);
}

}  // namespace ravelin
