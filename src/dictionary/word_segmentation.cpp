#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "dictionary/word_dictionary.h"
#include "dictionary/word_scan.h"
#include "dictionary/word_text.h"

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

// A piece the dictionary does not know is a hundred times less likely than its rarest word.
constexpr double kUnknownFactor = 0.01;

class Segmenter {
 public:
  Segmenter(std::string_view text, bool all_entries, std::size_t whole_limit)
      : text_(text), all_entries_(all_entries), whole_(whole_limit) {
    for (std::size_t at = 0; at < text.size(); at += character_length(text, at)) {
      starts_.push_back(at);
    }
    starts_.push_back(text.size());
    for (const std::size_t start : starts_) {
      if (start + 1 < text.size()) {
        pair_starts_.set(static_cast<unsigned char>(text[start]) * 256U +
                         static_cast<unsigned char>(text[start + 1]));
      }
    }
  }

  // Every line counts towards the sum of frequencies; only those whose headword may be in the
  // text are read further.
  void take(std::string_view line, const LineTabs& tabs) {
    if (tabs.count < LineTabs::kMost || line.front() == '#') return;
    total_ +=
        static_cast<double>(frequency_of(line.substr(tabs.at[2] + 1, tabs.at[3] - tabs.at[2] - 1)));
    const std::string_view simplified = line.substr(0, tabs.at[0]);
    const std::string_view traditional = line.substr(tabs.at[0] + 1, tabs.at[1] - tabs.at[0] - 1);
    if (!may_be_inside(simplified) && !may_be_inside(traditional)) return;
    const std::optional<EntryView> entry = parse_entry(line);
    if (!entry) return;
    if (entry->simplified == text_ || entry->traditional == text_) whole_.add(*entry);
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
  // A headword of two bytes or more starts with two bytes that start a character of the text.
  bool may_be_inside(std::string_view headword) const {
    if (headword.size() < 2) return !headword.empty();
    return pair_starts_.test(static_cast<unsigned char>(headword[0]) * 256U +
                             static_cast<unsigned char>(headword[1]));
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
  std::vector<std::size_t> starts_;  // where each character starts, then the text's end
  std::bitset<65536> pair_starts_;   // the first two bytes of each character of the text
  std::unordered_map<std::string, Candidate> candidates_;
  MatchCollector whole_;
  double total_ = 0;
};

}  // namespace

Segmentation WordDictionary::segment(std::string_view chinese, bool all_entries,
                                     std::size_t whole_limit) const {
  if (chinese.empty()) return {{}, {}, file_.error()};
  Segmenter segmenter(chinese, all_entries, whole_limit);
  std::string error = file_.each_block([&segmenter](std::string_view block) {
    each_line(block, [&segmenter](std::string_view line, const LineTabs& tabs) {
      segmenter.take(line, tabs);
    });
  });
  return {segmenter.best_split(), segmenter.whole(), std::move(error)};
}

}  // namespace ravelin
