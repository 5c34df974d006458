#include "dictionary/hsk_levels.h"

#include <algorithm>

namespace ravelin {
namespace {

// FNV-1a: the keys are a few characters long, where it is quicker than the library's hash.
std::uint32_t text_hash(std::string_view text) {
  std::uint32_t hash = 2166136261U;
  for (const char byte : text) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619U;
  }
  return hash;
}

}  // namespace

HskLevels HskLevels::load(const std::string& path) {
  HskLevels loaded;
  loaded.file_ = MappedFile(path);
  if (!loaded.file_.is_open()) return loaded;
  const std::string_view bytes = loaded.file_.bytes();
  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  loaded.entries_.reserve(lines);
  // At most half full, so that a search ends after a probe or two.
  std::size_t slots = 16;
  while (slots < 2 * lines) slots *= 2;
  loaded.slots_.assign(slots, 0);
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
    loaded.add(line.substr(0, tab), static_cast<std::uint8_t>(level[0] - '0'));
  }
  return loaded;
}

HskLevels HskLevels::find(std::string_view name, const DataFolders& folders) {
  const DataFilePath file = find_data_file(name, folders);
  return file.outcome.file_opened ? load(file.path) : HskLevels();
}

std::size_t HskLevels::slot_of(std::string_view text) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = text_hash(text) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t entry = slots_[slot];
    if (entry == 0 || entries_[entry - 1].text == text) return slot;
  }
}

void HskLevels::add(std::string_view text, std::uint8_t level) {
  const std::size_t slot = slot_of(text);
  if (slots_[slot] != 0) {
    // A text listed twice keeps its lowest level, where a learner meets it first.
    Entry& entry = entries_[slots_[slot] - 1];
    entry.level = std::min(entry.level, level);
    return;
  }
  entries_.push_back({text, level});
  slots_[slot] = static_cast<std::uint32_t>(entries_.size());
}

int HskLevels::level(std::string_view simplified) const {
  if (entries_.empty()) return 0;
  const std::uint32_t entry = slots_[slot_of(simplified)];
  return entry == 0 ? 0 : entries_[entry - 1].level;
}

}  // namespace ravelin
