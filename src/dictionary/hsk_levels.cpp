#include "dictionary/hsk_levels.h"

#include <algorithm>
#include <limits>

namespace ravelin {
namespace {

constexpr int kLevelBits = 3;
constexpr std::uint16_t kLevelMask = (1U << kLevelBits) - 1;
// A slot keeps where a text starts and how long it is in 32 and 16 bits: a list of words comes
// nowhere near either limit, and a line beyond them is passed over as no word of a list.
constexpr std::size_t kLastOffset = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kLongestText = std::numeric_limits<std::uint16_t>::max();

// FNV-1a, whose multiplications carry each byte into the high bits; the last step folds them
// back into the low ones, which choose the slot, while the top bits make the tag.
std::uint64_t text_hash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : text) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ULL;
  }
  return hash ^ (hash >> 29);
}

// The hash's top bits, above the level.
std::uint16_t tag_of(std::uint64_t hash) {
  return static_cast<std::uint16_t>((hash >> (64 - (16 - kLevelBits))) << kLevelBits);
}

}  // namespace

HskLevels HskLevels::load(const std::string& path) {
  HskLevels loaded;
  loaded.file_ = MappedFile(path);
  if (!loaded.file_.is_open()) return loaded;
  const std::string_view bytes = loaded.file_.bytes();
  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  // At most three quarters full: the tags make a probe cheap, so a search that passes over a
  // few slots costs less than a table twice the size, whose pages would all be touched.
  std::size_t slots = 16;
  while (slots / 4 * 3 < lines) slots *= 2;
  loaded.slots_.resize(slots);
  for (std::size_t start = 0; start < bytes.size() && start <= kLastOffset;) {
    const std::size_t line_start = start;
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (line.empty() || line.front() == '#' || tab == 0 || tab == std::string_view::npos ||
        tab > kLongestText) {
      continue;
    }
    const std::string_view level = line.substr(tab + 1);
    if (level.size() != 1 || level[0] < '1' || level[0] > '0' + kHskTopLevel) continue;
    loaded.add(line_start, line.substr(0, tab), level[0] - '0');
  }
  return loaded;
}

HskLevels HskLevels::find(std::string_view name, const DataFolders& folders) {
  const DataFilePath file = find_data_file(name, folders);
  return file.outcome.file_opened ? load(file.path) : HskLevels();
}

std::size_t HskLevels::slot_of(std::string_view text, std::uint64_t hash) const {
  const std::uint16_t tag = tag_of(hash);
  const std::size_t mask = slots_.size() - 1;
  const char* bytes = file_.bytes().data();
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if ((slot.tag_and_level & kLevelMask) == 0) return at;
    if ((slot.tag_and_level & ~kLevelMask) == tag && slot.length == text.size() &&
        std::string_view(bytes + slot.offset, slot.length) == text) {
      return at;
    }
  }
}

void HskLevels::add(std::size_t offset, std::string_view text, int level) {
  const std::uint64_t hash = text_hash(text);
  Slot& slot = slots_[slot_of(text, hash)];
  const int known = slot.tag_and_level & kLevelMask;
  if (known != 0) {
    // A text listed twice keeps its lowest level, where a learner meets it first.
    if (level < known) {
      slot.tag_and_level = static_cast<std::uint16_t>((slot.tag_and_level & ~kLevelMask) | level);
    }
    return;
  }
  slot.offset = static_cast<std::uint32_t>(offset);
  slot.length = static_cast<std::uint16_t>(text.size());
  slot.tag_and_level = static_cast<std::uint16_t>(tag_of(hash) | level);
  ++size_;
}

int HskLevels::level(std::string_view simplified) const {
  if (size_ == 0 || simplified.size() > kLongestText) return 0;
  return slots_[slot_of(simplified, text_hash(simplified))].tag_and_level & kLevelMask;
}

}  // namespace ravelin
