#include "dictionary/hsk_levels.h"

#include <algorithm>

namespace ravelin {
namespace {

constexpr int kLevelBits = 3;
constexpr int kTagBits = 7;
constexpr int kOffsetShift = kLevelBits + kTagBits;
constexpr std::uint32_t kLevelMask = (1U << kLevelBits) - 1;
constexpr std::uint32_t kTagMask = ((1U << kTagBits) - 1) << kLevelBits;
// Where a text starts is kept above its tag and level, in 22 bits: a list of words is a small
// fraction of 4 MiB, and a line beyond is passed over as no word of a list.
constexpr std::size_t kLastOffset = (std::size_t{1} << (32 - kOffsetShift)) - 1;

// FNV-1a, whose multiplications carry each byte into the high bits; the last step folds them
// back into the low ones, which choose the slot, while the top bits make the tag.
constexpr std::uint64_t kHashStart = 14695981039346656037ULL;

std::uint64_t hash_step(std::uint64_t hash, char byte) {
  return (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
}

std::uint64_t hash_end(std::uint64_t hash) {
  return hash ^ (hash >> 29U);
}

// The hash's top bits, above the level.
std::uint32_t tag_of(std::uint64_t hash) {
  return static_cast<std::uint32_t>(hash >> (64 - kTagBits)) << kLevelBits;
}

// Whether the text at `offset` of the file is `text`, which holds no tab or line end: a text of
// the file ends at the first of them, and a text in the table at a tab.
bool holds(std::string_view bytes, std::size_t offset, std::string_view text) {
  return offset + text.size() < bytes.size() && bytes.compare(offset, text.size(), text) == 0 &&
         bytes[offset + text.size()] == '\t';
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
    if (tab == end || tab == line || data[line] == '#') continue;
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
  const std::uint32_t tag = tag_of(hash);
  const std::size_t mask = slots_.size() - 1;
  const std::string_view bytes = file_.bytes();
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint32_t slot = slots_[at];
    if ((slot & kLevelMask) == 0) return at;
    if ((slot & kTagMask) == tag && holds(bytes, slot >> kOffsetShift, text)) return at;
  }
}

void HskLevels::add(std::size_t offset, std::string_view text, int level, std::uint64_t hash) {
  std::uint32_t& slot = slots_[slot_of(text, hash)];
  const auto known = static_cast<int>(slot & kLevelMask);
  if (known != 0) {
    // A text listed twice keeps its lowest level, where a learner meets it first.
    if (level < known) slot = (slot & ~kLevelMask) | static_cast<std::uint32_t>(level);
    return;
  }
  slot = static_cast<std::uint32_t>(offset) << kOffsetShift | tag_of(hash) |
         static_cast<std::uint32_t>(level);
  ++size_;
}

int HskLevels::level(std::string_view simplified) const {
  if (size_ == 0) return 0;
  std::uint64_t hash = kHashStart;
  for (const char byte : simplified) {
    // No text of the file holds either (see holds()).
    if (byte == '\t' || byte == '\n') return 0;
    hash = hash_step(hash, byte);
  }
  return static_cast<int>(slots_[slot_of(simplified, hash_end(hash))] & kLevelMask);
}

}  // namespace ravelin
