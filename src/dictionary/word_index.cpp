/*
 * Builds and opens a flat index of the word file: a trie of headwords by code point whose nodes
 * carry a log probability, the file offsets of their entries and, at the end, a bit filter of the
 * first two characters of words. build_file walks the word file's lines. TrieBuilder collects
 * nodes, edges and entries, and layout writes the header, node records, edge records, line offsets
 * and the pair filter one after another. attach checks that header against the word file and
 * points the arrays into those bytes. open maps the word file, tries a prebuilt index beside it
 * and then beside the executable, and builds one in memory when none fits; of_text builds one from
 * a string.
 */
#include "dictionary/word_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

#include "dictionary/word_entry.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

constexpr char kMagic[8] = {'R', 'V', 'L', 'N', 'W', 'I', 'D', 'X'};
// Written as a native number, this value reads back differently on a machine of the other byte
// order, so attach refuses such an index.
constexpr std::uint32_t kByteOrder = 0x01020304;
// 2: each node's children in a sorted run of their own instead of one hash table of all edges,
// and a filter of the pairs of characters that begin a word of two or more.
constexpr std::uint32_t kVersion = 2;
// Also the starting last_line of a builder node, which no line offset equals, since the word file
// is cut below this many bytes.
constexpr std::uint32_t kNoNode = std::numeric_limits<std::uint32_t>::max();
// How much of the word file's start the index's checksum covers: its header lines (the date of
// the dictionary, the sum of the frequencies) and the most frequent words.
constexpr std::size_t kCheckedHead = std::size_t{64} * 1024;
// A piece the dictionary does not know is a hundred times less likely than its rarest word.
constexpr double kUnknownFactor = 0.01;

// The struct is copied to and from the index bytes with memcpy, so its layout is the file format;
// the counts give the length of each part after it.
struct Header {
  char magic[8];
  std::uint32_t byte_order;
  std::uint32_t version;
  std::uint32_t node_count;
  std::uint32_t edge_count;
  std::uint32_t entry_count;
  std::uint32_t reserved;
  std::uint64_t word_file_size;
  std::int64_t modified_seconds;
  std::int64_t modified_nanoseconds;
  std::uint64_t head_checksum;
  double log_total;
};

using NodeRecord = WordIndex::NodeRecord;
using EdgeRecord = WordIndex::EdgeRecord;

// FNV-1a: a checksum to tell one word file from another, not a defence.
std::uint64_t checksum(std::string_view bytes) {
  // The standard 64-bit FNV offset basis and prime; each byte is XORed in before the multiply.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::uint64_t head_checksum(std::string_view word_file) {
  // Only the first 64 KiB is covered, or the whole of a shorter file; the file's size, checked
  // alongside, catches changes beyond it.
  return checksum(word_file.substr(0, kCheckedHead));
}

std::uint64_t edge_key(std::uint32_t parent, char32_t code_point) {
  // The code point fills the low 21 bits and the parent the bits above, so the keys sort by
  // parent, then code point: node 5 and U+4E2D give (5 << 21) | 0x4E2D.
  return (static_cast<std::uint64_t>(parent) << 21) | code_point;
}

// The sum of the frequencies, as the header line "#! frequency_sum=N" gives it; nothing for a file
// without a well-formed one.
std::optional<std::uint64_t> header_frequency_sum(std::string_view file) {
  constexpr std::string_view kKey = "#! frequency_sum=";
  // Only the header lines at the file's start are searched: the loop stops at the first line not
  // starting with "#".
  for (std::size_t start = 0; start < file.size() && file[start] == '#';) {
    const std::size_t end = std::min(file.find('\n', start), file.size());
    const std::string_view line = file.substr(start, end - start);
    if (line.starts_with(kKey)) {
      const std::string_view digits = line.substr(kKey.size());
      // Anything but digits after the key, or nothing at all, makes the sum unknown rather than
      // partly read.
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
      }
      return frequency_of(digits);
    }
    start = end + 1;
  }
  return std::nullopt;
}

// The trie as it grows, before it is laid out.
class TrieBuilder {
 public:
  // Node 0 is the root, the empty prefix.
  TrieBuilder() { nodes_.push_back({}); }

  void add(std::string_view headword, std::uint32_t line, std::uint64_t frequency) {
    std::uint32_t node = 0;
    for (std::size_t at = 0; at < headword.size();) {
      const DecodedUtf8 decoded = decode_utf8(headword.substr(at));
      // A headword that stops decoding part way gets no entry, though the nodes already made for
      // its prefix stay.
      if (decoded.length == 0) return;  // not UTF-8: no headword a text could hold
      at += decoded.length;
      // The child's number is assigned only when the edge is new, as the position it takes at the
      // end of nodes_.
      const auto [found, added] =
          edges_.try_emplace(edge_key(node, decoded.code_point), static_cast<std::uint32_t>(0));
      if (added) {
        found->second = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({});
      }
      node = found->second;
    }
    // An empty headword ends at the root and gets no entry.
    if (node == 0) return;
    Node& end = nodes_[node];
    // Both headwords of one entry may be the same node (a word written alike in both scripts).
    if (end.last_line != line) entries_.emplace_back(node, line);
    end.last_line = line;
    // A node reached by several entries keeps the highest of their frequencies, not their sum.
    end.frequency = std::max(end.frequency, frequency);
  }

  std::string layout(std::string_view word_file, FileTime modified, double log_total) {
    // Stable, so each node's entries keep the file order in which build_file added them.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& one, const auto& other) { return one.first < other.first; });
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.byte_order = kByteOrder;
    header.version = kVersion;
    header.node_count = static_cast<std::uint32_t>(nodes_.size());
    header.edge_count = static_cast<std::uint32_t>(edges_.size());
    header.entry_count = static_cast<std::uint32_t>(entries_.size());
    header.word_file_size = word_file.size();
    header.modified_seconds = modified.seconds;
    header.modified_nanoseconds = modified.nanoseconds;
    header.head_checksum = head_checksum(word_file);
    header.log_total = log_total;

    std::vector<NodeRecord> nodes(nodes_.size(), NodeRecord{0, 0, 0, 0, 0});
    std::vector<std::uint32_t> lines;
    lines.reserve(entries_.size());
    for (std::size_t at = 0; at < entries_.size(); ++at) {
      NodeRecord& record = nodes[entries_[at].first];
      // With entries sorted by node, each node's lines form one contiguous run, and first_entry
      // marks where it starts.
      if (record.entry_count == 0) record.first_entry = static_cast<std::uint32_t>(at);
      ++record.entry_count;
      lines.push_back(entries_[at].second);
    }
    for (std::size_t node = 0; node < nodes.size(); ++node) {
      // log(frequency + 1) - log_total: a node no entry ends at gets -log_total; with log_total 10
      // and frequency 99, log 100 - 10 is about -5.4.
      nodes[node].log_probability =
          static_cast<float>(std::log(static_cast<double>(nodes_[node].frequency) + 1) - log_total);
    }
    // The keys sort by parent, then code point: each node's children are one sorted run.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted(edges_.begin(), edges_.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<EdgeRecord> edges;
    edges.reserve(sorted.size());
    for (const auto& [key, child] : sorted) {
      // key >> 21 gives back the parent and key & 0x1FFFFF the code point; the edges of one parent
      // arrive together, so first_edge is set at the first of them.
      NodeRecord& parent = nodes[key >> 21];
      if (parent.edge_count == 0) parent.first_edge = static_cast<std::uint32_t>(edges.size());
      ++parent.edge_count;
      edges.push_back({static_cast<std::uint32_t>(key & 0x1FFFFF), child});
    }

    std::string bytes;
    const auto append = [&bytes](const void* data, std::size_t size) {
      bytes.append(static_cast<const char*>(data), size);
    };
    // attach reads the parts back in this order, taking each length from the header's counts.
    append(&header, sizeof header);
    append(nodes.data(), nodes.size() * sizeof(NodeRecord));
    append(edges.data(), edges.size() * sizeof(EdgeRecord));
    append(lines.data(), lines.size() * sizeof(std::uint32_t));
    // The second characters of each first one: most pairs of a text begin no longer word, and
    // the filter says so without a look at the trie.
    std::vector<std::uint32_t> pairs(WordIndex::kPairFilterWords, 0);
    // For each first character (a child of the root) and each of its children, the bit pair_bit
    // gives for the two code points is set.
    const NodeRecord& root = nodes[0];
    for (std::uint32_t first = root.first_edge; first < root.first_edge + root.edge_count;
         ++first) {
      const NodeRecord& node = nodes[edges[first].child];
      for (std::uint32_t second = node.first_edge; second < node.first_edge + node.edge_count;
           ++second) {
        const std::uint32_t bit =
            WordIndex::pair_bit(edges[first].code_point, edges[second].code_point);
        // bit / 32 picks the word and bit % 32 the bit within it: bit 70 is bit 6 of word 2.
        pairs[bit / 32] |= std::uint32_t{1} << (bit % 32);
      }
    }
    append(pairs.data(), pairs.size() * sizeof(std::uint32_t));
    return bytes;
  }

 private:
  struct Node {
    std::uint64_t frequency = 0;
    std::uint32_t last_line = kNoNode;
  };
  std::vector<Node> nodes_;
  std::unordered_map<std::uint64_t, std::uint32_t> edges_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries_;  // node, line offset
};

}  // namespace

// Points at the header inside the attached bytes; open reads the index's file time through it, and
// unknown_log_probability reads log_total.
struct WordIndex::Layout {
  const Header* header = nullptr;
};

WordIndex::~WordIndex() = default;

std::string WordIndex::build_file(std::string_view word_file, FileTime modified,
                                  std::string* problem) {
  // Offsets are 32 bits: a word file of 4 GiB or more gets an index of its first 4 GiB.
  word_file = word_file.substr(0, std::numeric_limits<std::uint32_t>::max());
  // The stated sum is read before the pass; the pass's own sum is the fallback.
  const std::optional<std::uint64_t> stated_sum = header_frequency_sum(word_file);
  std::uint64_t sum = 0;
  TrieBuilder trie;
  for (std::size_t start = 0; start < word_file.size();) {
    const std::size_t end = std::min(word_file.find('\n', start), word_file.size());
    if (const auto entry = parse_entry(word_file.substr(start, end - start))) {
      // The offset of the line's first byte is what the trie stores and what line_at reads back;
      // it fits 32 bits because the file was cut to fewer bytes.
      const auto line = static_cast<std::uint32_t>(start);
      trie.add(entry->simplified, line, entry->frequency);
      // A headword written alike in both scripts is added once.
      if (entry->traditional != entry->simplified) {
        trie.add(entry->traditional, line, entry->frequency);
      }
      sum += entry->frequency;
    }
    start = end + 1;
  }
  // A stated sum below the sum of the frequencies would make every word likelier than its
  // characters alone, and a text would be split into characters.
  std::uint64_t total_frequency = stated_sum.value_or(sum);
  // Example: a stated 1000 against frequencies adding to 1500 uses 1500 and reports the difference
  // through `problem`.
  if (total_frequency < sum) {
    if (problem != nullptr) {
      *problem = "its frequency_sum=" + std::to_string(total_frequency) +
                 " is less than the sum of its frequencies, " + std::to_string(sum) +
                 ", which is used instead";
    }
    total_frequency = sum;
  }
  const double total = static_cast<double>(total_frequency);
  // The max with 1 keeps the log at 0 or above for an empty file or one whose frequencies are all
  // zero.
  return trie.layout(word_file, modified, std::log(std::max(total, 1.0)));
}

bool WordIndex::attach(std::string_view bytes) {
  Header header{};
  // Every check comes before any pointer is set: short, foreign, other-order or other-version
  // bytes, or a size that disagrees with the counts, are refused, so the arrays never run past the
  // bytes.
  if (bytes.size() < sizeof header) return false;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.byte_order != kByteOrder ||
      header.version != kVersion || header.node_count == 0) {
    return false;
  }
  // Summed in 64 bits, so counts near 2^32 cannot wrap the expected size.
  const std::uint64_t expected = sizeof(Header) +
                                 std::uint64_t{header.node_count} * sizeof(NodeRecord) +
                                 std::uint64_t{header.edge_count} * sizeof(EdgeRecord) +
                                 std::uint64_t{header.entry_count} * sizeof(std::uint32_t) +
                                 std::uint64_t{kPairFilterWords} * sizeof(std::uint32_t);
  if (bytes.size() != expected) return false;
  // The size and the checksum of the head tie the index to this word file; open compares the file
  // time separately.
  if (header.word_file_size != word_file_.size() ||
      header.head_checksum != head_checksum(word_file_)) {
    return false;
  }
  auto layout = std::make_unique<Layout>();
  const char* at = bytes.data();
  layout->header = reinterpret_cast<const Header*>(at);
  at += sizeof(Header);
  nodes_ = reinterpret_cast<const NodeRecord*>(at);
  node_count_ = header.node_count;
  at += std::size_t{header.node_count} * sizeof(NodeRecord);
  edges_ = reinterpret_cast<const EdgeRecord*>(at);
  edge_count_ = header.edge_count;
  at += std::size_t{header.edge_count} * sizeof(EdgeRecord);
  lines_ = reinterpret_cast<const std::uint32_t*>(at);
  entry_count_ = header.entry_count;
  at += std::size_t{header.entry_count} * sizeof(std::uint32_t);
  pairs_ = reinterpret_cast<const std::uint32_t*>(at);
  // The first character of every word is looked up at every character of a text: a table by
  // code point, made here from the root's children, saves a search for it.
  root_children_.assign(kDirectChildren, 0);
  const NodeRecord& root = nodes_[kRoot];
  for (std::uint32_t at_edge = 0; at_edge < root.edge_count; ++at_edge) {
    // A root run reaching past the edges ends the table early, and an edge to a node out of range
    // or back to the root is left out.
    if (std::uint64_t{root.first_edge} + at_edge >= edge_count_) break;
    const EdgeRecord& edge = edges_[root.first_edge + at_edge];
    // Code points at or above kDirectChildren stay out of the table; 0 marks no child, a value no
    // real child can have because the root is node 0.
    if (edge.code_point < kDirectChildren && edge.child < node_count_ && edge.child != kRoot) {
      root_children_[edge.code_point] = edge.child;
    }
  }
  // Set only once every check has passed; a refused attach leaves the index as it was.
  layout_ = std::move(layout);
  return true;
}

std::unique_ptr<WordIndex> WordIndex::open(const std::string& path, std::string& error) {
  std::unique_ptr<WordIndex> index(new WordIndex());
  index->word_mapping_ = MappedFile(path);
  if (!index->word_mapping_.is_open()) {
    error = index->word_mapping_.error();
    return nullptr;
  }
  index->word_file_ = index->word_mapping_.bytes();
  const FileTime modified = index->word_mapping_.modified();
  const std::size_t slash = path.rfind('/');
  // A path without a slash means the current folder.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  // The word file's folder is tried first, then the executable's; an empty folder name is skipped.
  for (const std::string& candidate : {folder, executable_folder()}) {
    if (candidate.empty()) continue;
    MappedFile mapped(candidate + "/" + std::string(kWordIndexFile));
    // A missing file, or one that fails attach's checks, moves the search on to the next place.
    if (!mapped.is_open() || !index->attach(mapped.bytes())) continue;
    const Header& header = *index->layout_->header;
    // Same size and head but another modification time: the index is dropped with detach and the
    // next place is tried.
    if (header.modified_seconds != modified.seconds ||
        header.modified_nanoseconds != modified.nanoseconds) {
      index->detach();
      continue;
    }
    // The mapping is kept, because the pointers attach set point into it.
    index->index_mapping_ = std::move(mapped);
    index->prebuilt_ = true;
    return index;
  }
  // No prebuilt index fits, so one is built here; trouble with the frequency sum goes to problem_.
  const std::string bytes = build_file(index->word_file_, modified, &index->problem_);
  // Sized in elements of eight bytes, rounding up: 100 bytes take 13.
  index->built_.resize((bytes.size() + 7) / 8);
  std::memcpy(index->built_.data(), bytes.data(), bytes.size());
  index->attach({reinterpret_cast<const char*>(index->built_.data()), bytes.size()});
  return index;
}

std::unique_ptr<WordIndex> WordIndex::of_text(std::string text) {
  std::unique_ptr<WordIndex> index(new WordIndex());
  index->word_text_ = std::move(text);
  index->word_file_ = index->word_text_;
  // A default file time and no problem report: an index of a text is never compared with a file.
  const std::string bytes = build_file(index->word_file_, {});
  index->built_.resize((bytes.size() + 7) / 8);
  std::memcpy(index->built_.data(), bytes.data(), bytes.size());
  index->attach({reinterpret_cast<const char*>(index->built_.data()), bytes.size()});
  return index;
}

void WordIndex::detach() {
  // Every pointer into the old bytes is cleared, so nothing reads them once the mapping is dropped
  // or replaced.
  layout_.reset();
  nodes_ = nullptr;
  edges_ = nullptr;
  lines_ = nullptr;
  pairs_ = nullptr;
  node_count_ = edge_count_ = entry_count_ = 0;
  root_children_.clear();
}

std::optional<WordIndex::Node> WordIndex::child_in_run(Node node, char32_t code_point) const {
  if (node >= node_count_) return std::nullopt;
  const NodeRecord& record = nodes_[node];
  // A run outside the edge array yields no child; comparing edge_count with edge_count_ -
  // first_edge avoids the sum overflowing.
  if (record.edge_count == 0 || record.first_edge > edge_count_ ||
      record.edge_count > edge_count_ - record.first_edge) {
    return std::nullopt;
  }
  const EdgeRecord* first = edges_ + record.first_edge;
  const EdgeRecord* last = first + record.edge_count;
  // Up to eight edges are scanned in order for the first code point not below the wanted one; a
  // longer run is binary-searched. Both rely on the run being sorted by code point.
  const EdgeRecord* found =
      record.edge_count <= 8
          ? std::find_if(
                first, last,
                [code_point](const EdgeRecord& edge) { return edge.code_point >= code_point; })
          : std::lower_bound(first, last, code_point, [](const EdgeRecord& edge, char32_t wanted) {
              return edge.code_point < wanted;
            });
  // The child must also be in range and not the root, as attach requires of the root's table.
  if (found == last || found->code_point != code_point || found->child >= node_count_ ||
      found->child == kRoot) {
    return std::nullopt;
  }
  return found->child;
}

std::optional<WordIndex::Node> WordIndex::find(std::string_view headword) const {
  Node node = kRoot;
  for (std::size_t at = 0; at < headword.size();) {
    const DecodedUtf8 decoded = decode_utf8(headword.substr(at));
    if (decoded.length == 0) return std::nullopt;
    at += decoded.length;
    const std::optional<Node> next = child(node, decoded.code_point);
    if (!next) return std::nullopt;
    node = *next;
  }
  // The empty string, and a prefix that is no word, yield nothing.
  if (node == kRoot || !is_word(node)) return std::nullopt;
  return node;
}

std::size_t WordIndex::node_count() const {
  return node_count_;
}

double WordIndex::unknown_log_probability() const {
  // log(0.01) - log_total is a hundredth of the probability a word of frequency 0 gets
  // (-log_total); it needs an attached index.
  return std::log(kUnknownFactor) - layout_->header->log_total;
}

std::string_view WordIndex::line_at(std::uint32_t offset) const {
  // An offset past the file gives an empty line; a last line without a line end runs to the end of
  // the file.
  if (offset >= word_file_.size()) return {};
  const std::size_t end = std::min(word_file_.find('\n', offset), word_file_.size());
  return word_file_.substr(offset, end - offset);
}

}  // namespace ravelin
