#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "dictionary/word_dictionary.h"
#include "dictionary/word_scan.h"
#include "dictionary/word_text.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

// A headword found inside the text, with its entries in file order (most frequent first).
struct Candidate {
  std::uint64_t frequency = 0;
  std::vector<WordEntry> entries;
};

// A way to take the text's characters [begin, end) as one piece.
struct Edge {
  std::size_t begin;
  std::size_t end;
  double score;           // the log of the piece's probability
  const Candidate* word;  // null for a piece the dictionary does not know
};

// The sum of the frequencies of all the entries, as the header line "#! frequency_sum=N" at the
// top of the file gives it; nothing for a file without one.
std::optional<std::uint64_t> header_frequency_sum(std::string_view first_block) {
  constexpr std::string_view kKey = "#! frequency_sum=";
  for (std::size_t start = 0; start < first_block.size() && first_block[start] == '#';) {
    const std::size_t end = std::min(first_block.find('\n', start), first_block.size());
    const std::string_view line = first_block.substr(start, end - start);
    if (line.substr(0, kKey.size()) == kKey) {
      const std::string_view digits = line.substr(kKey.size());
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
      }
      return frequency_of(digits);
    }
    start = end + 1;
  }
  return std::nullopt;
}

// A piece the dictionary does not know is a hundred times less likely than its rarest word.
constexpr double kUnknownFactor = 0.01;

class Segmenter {
 public:
  Segmenter(std::string_view text, bool all_entries, std::size_t whole_limit)
      : text_(text), all_entries_(all_entries), whole_(whole_limit) {
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
      length = character_length(text, at);
      starts_.push_back(at);
      characters_.push_back(text.substr(at, length));
      // A headword found in the text starts with one of its characters and goes on with the
      // next byte of the text, or is that character alone, followed by its field's tab.
      if (at + 1 < text.size()) first_bytes_.add(text[at], text[at + 1]);
      if (length == 1) first_bytes_.add(text[at], '\t');
    }
    starts_.push_back(text.size());
    std::sort(characters_.begin(), characters_.end());
    characters_.erase(std::unique(characters_.begin(), characters_.end()), characters_.end());
  }

  // How the headwords that may be in the text start.
  const FieldStarts& first_bytes() const { return first_bytes_; }

  // Adds a line's frequency to the sum of all, for a file that does not give the sum.
  void count(std::string_view line) {
    if (const auto entry = parse_entry(line)) total_ += static_cast<double>(entry->frequency);
  }

  void set_total(double total) { total_ = total; }

  // Keeps the entry on `line` where its headword is in the text.
  void take(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || line.front() == '#') return;
    if (!starts_with_a_character(line.substr(0, tab)) &&
        !starts_with_a_character(line.substr(tab + 1))) {
      return;
    }
    const std::optional<EntryView> entry = parse_entry(line);
    if (!entry) return;
    if (has_headword(*entry, text_)) whole_.add(*entry);
    add_if_inside(entry->simplified, *entry);
    if (entry->traditional != entry->simplified) add_if_inside(entry->traditional, *entry);
  }

  WordMatches whole() { return whole_.take(); }

  std::vector<TextWord> best_split() const {
    const std::vector<Edge> edges = all_edges();
    const std::size_t count = starts_.size() - 1;
    // best[i]: the best score of characters [0, i), and the edge that ends it there.
    std::vector<double> best(count + 1, -std::numeric_limits<double>::infinity());
    std::vector<const Edge*> last(count + 1, nullptr);
    best[0] = 0;
    // The edges come sorted by their end, so every begin is settled before it is used.
    for (const Edge& edge : edges) {
      const double score = best[edge.begin] + edge.score;
      if (score > best[edge.end]) {
        best[edge.end] = score;
        last[edge.end] = &edge;
      }
    }
    std::vector<TextWord> words;
    for (std::size_t end = count; end > 0; end = last[end]->begin) {
      const Edge& edge = *last[end];
      TextWord word{
          std::string(text_.substr(starts_[edge.begin], starts_[edge.end] - starts_[edge.begin])),
          {}};
      if (edge.word != nullptr) word.entries = edge.word->entries;
      words.push_back(std::move(word));
    }
    return {words.rbegin(), words.rend()};
  }

 private:
  bool starts_with_a_character(std::string_view field) const {
    if (field.empty()) return false;
    return std::binary_search(characters_.begin(), characters_.end(),
                              field.substr(0, character_length(field, 0)));
  }

  void add_if_inside(std::string_view headword, const EntryView& entry) {
    if (headword.empty() || text_.find(headword) == std::string_view::npos) return;
    Candidate& candidate = candidates_[std::string(headword)];
    candidate.frequency = std::max(candidate.frequency, entry.frequency);
    if (candidate.entries.empty() || all_entries_) {
      candidate.entries.push_back(WordEntry::from(entry));
    }
  }

  // The character index at byte `at`, or nothing where no character starts.
  std::optional<std::size_t> character_at(std::size_t at) const {
    const auto found = std::lower_bound(starts_.begin(), starts_.end(), at);
    if (found == starts_.end() || *found != at) return std::nullopt;
    return static_cast<std::size_t>(found - starts_.begin());
  }

  std::vector<Edge> all_edges() const {
    const double log_total = std::log(std::max(total_, 1.0));
    const double unknown = std::log(kUnknownFactor) - log_total;
    std::vector<Edge> edges;
    for (const auto& [headword, candidate] : candidates_) {
      const double score = std::log(static_cast<double>(candidate.frequency) + 1) - log_total;
      for (std::size_t at = text_.find(headword); at != std::string_view::npos;
           at = text_.find(headword, at + 1)) {
        const auto begin = character_at(at);
        const auto end = character_at(at + headword.size());
        if (begin && end) edges.push_back({*begin, *end, score, &candidate});
      }
    }
    for (std::size_t i = 0; i + 1 < starts_.size(); ++i) {
      edges.push_back({i, i + 1, unknown, nullptr});
      // A run of Latin letters and digits the dictionary does not know stays one piece.
      if (is_latin(i) && (i == 0 || !is_latin(i - 1))) {
        std::size_t end = i + 1;
        while (end + 1 < starts_.size() && is_latin(end)) ++end;
        if (end > i + 1) edges.push_back({i, end, unknown, nullptr});
      }
    }
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& one, const Edge& other) { return one.end < other.end; });
    return edges;
  }

  bool is_latin(std::size_t index) const {
    const char byte = text_[starts_[index]];
    return is_ascii_letter(byte) || is_ascii_digit(byte);
  }

  std::string_view text_;
  bool all_entries_;
  std::vector<std::size_t> starts_;           // where each character starts, then the text's end
  std::vector<std::string_view> characters_;  // the text's characters, sorted, each once
  FieldStarts first_bytes_;
  std::unordered_map<std::string, Candidate> candidates_;
  MatchCollector whole_;
  double total_ = 0;
};

}  // namespace

Segmentation WordDictionary::segment(std::string_view chinese, bool all_entries,
                                     std::size_t whole_limit) const {
  if (chinese.empty()) return {{}, {}, file_.error()};
  Segmenter segmenter(chinese, all_entries, whole_limit);
  std::optional<std::uint64_t> sum;
  bool first = true;
  std::string error = file_.each_block([&](std::string_view block) {
    if (first) {
      sum = header_frequency_sum(block);
      if (sum) segmenter.set_total(static_cast<double>(*sum));
      first = false;
    }
    if (sum) {
      // Only the lines with a field that starts as a character of the text does are looked at.
      each_line_with_field_start(block, segmenter.first_bytes(),
                                 [&segmenter](std::string_view line) { segmenter.take(line); });
    } else {
      each_line(block, [&segmenter](std::string_view line) {
        segmenter.count(line);
        segmenter.take(line);
      });
    }
  });
  return {segmenter.best_split(), segmenter.whole(), std::move(error)};
}

}  // namespace ravelin
