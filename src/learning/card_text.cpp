/*
 * Turns a saved word into the text that the review, the listing and the export show: the headword
 * with the traditional forms that differ, the readings with tone marks, and one line of senses for
 * each entry. Entries come either as SavedEntry lists or as columns with one line per entry. The
 * list forms are first joined into such lines, so both paths share one parser. ToneMarks caches
 * each syllable's marked form in an open-addressed table whose slots point into one growing
 * string, so a long listing works out each distinct syllable once.
 */
#include "learning/card_text.h"

#include <algorithm>

#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_entry.h"

namespace ravelin::learning {
namespace {

using namespace std::string_view_literals;

// A linear search keeps items in the order they were first seen.
void add_once(std::vector<std::string>& items, std::string item) {
  if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(std::move(item));
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text;
}

// Seven bytes of syllable leave the top byte of the 64-bit key free for its length.
constexpr std::size_t kLongestKnown = 7;
// grow() doubles from here, so the size stays a power of two and size - 1 serves as the mask.
constexpr std::size_t kFirstSlots = 256;
// A place keeps the offset of a marked form in 24 bits.
constexpr std::size_t kLongestMarks = std::size_t{1} << 24U;

// Fibonacci hashing: the multiplication spreads the key's bytes over the top bits.
std::size_t slot_of(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32U) & mask;
}

}  // namespace

std::string headword(const SavedWord& word) {
  std::string text;
  append_headword(text, word);
  return text;
}

void append_headword(std::string& text, const SavedWord& word) {
  std::string traditional;
  for (const SavedEntry& entry : word.entries) {
    if (!traditional.empty()) traditional += '\n';
    traditional += entry.traditional;
  }
  append_headword(text, word.simplified, traditional);
}

void append_headword(std::string& text, std::string_view simplified,
                     std::string_view traditional_lines) {
  text += simplified;
  // Where the forms in brackets start, once there are any; as joined() does, a separator
  // comes only after some text.
  std::size_t forms = std::string::npos;
  std::string_view rest = traditional_lines;
  // Using <= visits the last line as well, even when the text is empty or ends in a newline; start
  // = end + 1 then passes size and ends the loop.
  for (std::size_t start = 0; start <= rest.size();) {
    const std::size_t end = std::min(rest.find('\n', start), rest.size());
    const std::string_view traditional = rest.substr(start, end - start);
    // When it is not empty, earlier always ends in a newline, so the scan below always finds a
    // line end.
    const std::string_view earlier = rest.substr(0, start);
    start = end + 1;
    // A form is shown once, and only where it differs from the simplified one.
    bool seen = traditional == simplified;
    for (std::size_t at = 0; !seen && at < earlier.size();) {
      const std::size_t line_end = earlier.find('\n', at);
      seen = earlier.substr(at, line_end - at) == traditional;
      at = line_end + 1;
    }
    if (seen) continue;
    if (forms == std::string::npos) {
      text += " ("sv;
      forms = text.size();
    } else if (text.size() != forms) {
      text += " / "sv;
    }
    text += traditional;
  }
  if (forms != std::string::npos) text += ')';
}

std::string level_of(const SavedWord& word, const LevelName& level_name) {
  if (word.level) return *word.level;
  return level_name ? level_name(word.simplified) : std::string();
}

std::string ToneMarks::marked(std::string_view numbered) {
  std::string text;
  append(text, numbered);
  return text;
}

void ToneMarks::append(std::string& text, std::string_view numbered) {
  for (std::size_t start = 0;;) {
    // The syllable's bytes are gathered as its end is sought.
    std::size_t end = start;
    std::uint64_t bytes = 0;
    // For a syllable longer than eight bytes, bytes keeps only the last eight, but such syllables
    // never reach the table.
    for (; end < numbered.size() && numbered[end] != ' '; ++end) {
      bytes = bytes << 8U | static_cast<unsigned char>(numbered[end]);
    }
    append_syllable(text, numbered.substr(start, end - start), bytes);
    // An empty reading or a run of spaces yields empty syllables, which append_syllable marks
    // directly.
    if (end == numbered.size()) return;
    text += ' ';
    start = end + 1;
  }
}

void ToneMarks::append_syllable(std::string& text, std::string_view syllable, std::uint64_t bytes) {
  // Every syllable with its tone digit fits in seven bytes; anything longer is rare and marked
  // afresh.
  if (syllable.empty() || syllable.size() > kLongestKnown) {
    text += marked_reading(syllable);
    return;
  }
  // This keeps the table at most seven eighths full. The first call, with no slots yet, grows it
  // to 256.
  if (8 * (count_ + 1) > 7 * keys_.size()) grow();
  // The length above the bytes: no two syllables share a key, and no syllable has key 0.
  const std::uint64_t key = std::uint64_t{syllable.size()} << (8 * syllable.size()) | bytes;
  const std::size_t mask = keys_.size() - 1;
  std::size_t at = slot_of(key, mask);
  while (keys_[at] != key && keys_[at] != 0) at = (at + 1) & mask;
  if (keys_[at] == key) {
    const std::uint32_t place = places_[at];
    text.append(marks_, place >> 8U, place & 0xFFU);
    return;
  }
  const std::size_t offset = marks_.size();
  const std::string marked = marked_reading(syllable);
  text += marked;
  // A form that the place cannot hold is marked afresh each time it comes.
  if (marked.size() > 0xFFU || offset + marked.size() > kLongestMarks) return;
  marks_ += marked;
  keys_[at] = key;
  // Example: a 4-byte form at offset 10 gives a place of 10 << 8 | 4 = 2564.
  places_[at] = static_cast<std::uint32_t>(offset << 8U | marked.size());
  ++count_;
}

void ToneMarks::grow() {
  const std::size_t size = std::max<std::size_t>(keys_.size() * 2, kFirstSlots);
  std::vector<std::uint64_t> keys(size);
  std::vector<std::uint32_t> places(size);
  const std::size_t mask = size - 1;
  // Each key is placed anew under the wider mask. The offsets into marks_ stay valid because
  // marks_ is not touched.
  for (std::size_t old = 0; old < keys_.size(); ++old) {
    if (keys_[old] == 0) continue;
    std::size_t at = slot_of(keys_[old], mask);
    while (keys[at] != 0) at = (at + 1) & mask;
    keys[at] = keys_[old];
    places[at] = places_[old];
  }
  keys_ = std::move(keys);
  places_ = std::move(places);
}

void ToneMarks::append_readings(std::string& text, const SavedWord& word) {
  // With no entries nothing is added, whereas the line form would add one empty reading.
  if (word.entries.empty()) return;
  std::string pinyin;
  for (const SavedEntry& entry : word.entries) {
    // Even an empty reading gets its newline, so the lines stay one per entry.
    if (!pinyin.empty() || &entry != &word.entries.front()) pinyin += '\n';
    pinyin += entry.pinyin;
  }
  append_readings(text, std::string_view(pinyin));
}

void ToneMarks::append_readings(std::string& text, std::string_view pinyin_lines) {
  // Offsets are kept rather than views, because appending may move the text's buffer.
  readings_.clear();
  const std::size_t start = text.size();
  for (std::size_t at = 0; at <= pinyin_lines.size();) {
    const std::size_t end = std::min(pinyin_lines.find('\n', at), pinyin_lines.size());
    const std::string_view numbered = pinyin_lines.substr(at, end - at);
    at = end + 1;
    const std::size_t before = text.size();
    if (before != start) text += " / "sv;
    const std::size_t begin = text.size();
    append(text, numbered);
    const std::string_view reading = std::string_view(text).substr(begin);
    const auto same = [&](const std::pair<std::size_t, std::size_t>& earlier) {
      return std::string_view(text).substr(earlier.first, earlier.second - earlier.first) ==
             reading;
    };
    if (std::any_of(readings_.begin(), readings_.end(), same)) {
      // A reading already shown is dropped together with the " / " put before it.
      text.resize(before);
    } else {
      readings_.emplace_back(begin, text.size());
    }
  }
}

std::string shown_in_listing(const SavedWord& word, ToneMarks& marks) {
  std::string text;
  append_headword(text, word);
  text += "  "sv;
  marks.append_readings(text, word);
  return text;
}

void append_shown_in_listing(std::string& text, std::string_view simplified,
                             std::string_view traditional_lines, std::string_view pinyin_lines,
                             ToneMarks& marks) {
  append_headword(text, simplified, traditional_lines);
  text += "  "sv;
  marks.append_readings(text, pinyin_lines);
}

std::string marked_readings(const SavedWord& word, ToneMarks& marks) {
  std::string text;
  marks.append_readings(text, word);
  return text;
}

std::string marked_readings(const SavedWord& word) {
  std::vector<std::string> readings;
  // Without a cache each entry's reading is marked afresh, and duplicates are dropped only after
  // marking.
  for (const SavedEntry& entry : word.entries) add_once(readings, marked_reading(entry.pinyin));
  return joined(readings, " / ");
}

std::vector<std::string> meaning_lines(const SavedWord& word) {
  std::vector<std::string> readings;
  for (const SavedEntry& entry : word.entries) add_once(readings, entry.pinyin);
  std::vector<std::string> lines;
  for (const SavedEntry& entry : word.entries) {
    std::vector<std::string> senses;
    for (std::string_view sense : split_definitions(entry.definitions)) {
      senses.emplace_back(sense);
    }
    // Example: with entries read hao3 and hao4, each line starts with its own marked reading and
    // two spaces. With a single distinct reading, the lines hold only senses.
    std::string line = readings.size() > 1 ? marked_reading(entry.pinyin) + "  " : "";
    lines.push_back(line + joined(senses, "; "));
  }
  return lines;
}

}  // namespace ravelin::learning
