#include "dictionary/hsk_levels.h"

#include <algorithm>

namespace ravelin {

HskLevels HskLevels::load(const std::string& path) {
  HskLevels loaded;
  loaded.file_ = MappedFile(path);
  if (!loaded.file_.is_open()) return loaded;
  const std::string_view bytes = loaded.file_.bytes();
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (line.empty() || line.front() == '#' || tab == 0 || tab == std::string_view::npos) {
      continue;
    }
    const std::string_view level = line.substr(tab + 1);
    if (level.size() != 1 || level[0] < '1' || level[0] > '0' + kHskTopLevel) continue;
    const auto value = static_cast<std::uint8_t>(level[0] - '0');
    // A text listed twice keeps its lowest level, where a learner meets it first.
    const auto [at, added] = loaded.levels_.try_emplace(line.substr(0, tab), value);
    if (!added) at->second = std::min(at->second, value);
  }
  return loaded;
}

HskLevels HskLevels::find(std::string_view name, const DataFolders& folders) {
  const DataFilePath file = find_data_file(name, folders);
  return file.outcome.file_opened ? load(file.path) : HskLevels();
}

int HskLevels::level(std::string_view simplified) const {
  const auto found = levels_.find(simplified);
  return found == levels_.end() ? 0 : found->second;
}

}  // namespace ravelin
