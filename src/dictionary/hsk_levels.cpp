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
constexpr std::uint64_t kHashStart = 14695981039346656037ULL;

std::uint64_t hash_step(std::uint64_t hash, char byte) {
  return (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
}

std::uint64_t hash_end(std::uint64_t hash) {
  return hash ^ (hash >> 29U);
}

std::uint64_t text_hash(std::string_view text) {
  std::uint64_t hash = kHashStart;
  for (const char byte : text) hash = hash_step(hash, byte);
  return hash_end(hash);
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
  // One pass: the text is hashed as its tab is sought, and the level is the one byte between
  // the tab and the line's end ("\r\n" too).
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  for (std::size_t start = 0; start < size && start <= kLastOffset;) {
    const std::size_t line = start;
    std::uint64_t hash = kHashStart;
    std::size_t tab = line;
    for (; tab < size && data[tab] != '\t' && data[tab] != '\n'; ++tab) {
      hash = hash_step(hash, data[tab]);
    }
    const std::size_t end =
        tab < size && data[tab] == '\t'
            ? static_cast<std::size_t>(std::find(data + tab, data + size, '\n') - data)
            : tab;
    start = end + 1;
    if (tab == end || tab == line || data[line] == '#' || tab - line > kLongestText) continue;
    const std::size_t level_end = data[end - 1] == '\r' ? end - 1 : end;
    if (level_end != tab + 2 || data[tab + 1] < '1' || data[tab + 1] > '0' + kHskTopLevel) {
      continue;
    }
    loaded.add(line, std::string_view(data + line, tab - line), data[tab + 1] - '0',
               hash_end(hash));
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

void HskLevels::add(std::size_t offset, std::string_view text, int level, std::uint64_t hash) {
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
