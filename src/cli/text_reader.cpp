#include "cli/text_reader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "cli/command_line.h"
#include "cli/entry_format.h"
#include "dictionary/pinyin_syllables.h"
#include "dictionary/text_reading.h"
#include "dictionary/word_entry.h"
#include "platform/encoding.h"
#include "platform/input_chunks.h"
#include "platform/terminal_text.h"
#include "platform/text_width.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

constexpr std::size_t kChunk = std::size_t{64} * 1024;
// A long line is cut after a blank or a punctuation mark in its last this many bytes, if any.
constexpr std::size_t kCutSearch = 4096;

// The reading with its syllables joined, as under a word: "xǐhuan".
std::string joined_reading(std::string_view pinyin) {
  std::string marked = marked_reading(pinyin);
  marked.erase(std::remove(marked.begin(), marked.end(), ' '), marked.end());
  return marked;
}

// Readings with tone marks, made once for each reading met: a text repeats its words. For the
// joined readings that the text reading does not hand over (those the model changed), and for
// the readings with their blanks that JSON shows. A table of fixed size, each reading in the
// slot its hash names, the last one there kept: no search, no division, and memory bounded
// whatever the text.
class MarkedReadings {
 public:
  // `make` turns a numbered reading into its marked form.
  explicit MarkedReadings(std::string (*make)(std::string_view pinyin)) : make_(make) {}

  const std::string& of(const std::string& pinyin) {
    if (slots_.empty()) slots_.resize(kSlots);  // here, not at start: an empty input needs none
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : pinyin) {
      hash ^= static_cast<unsigned char>(byte);
      hash *= 0x100000001b3ULL;
    }
    Slot& slot = slots_[(hash ^ (hash >> 32)) & (kSlots - 1)];
    if (!slot.filled || slot.pinyin != pinyin) {
      slot.pinyin = pinyin;
      slot.marked = make_(pinyin);
      slot.filled = true;
    }
    return slot.marked;
  }

 private:
  static constexpr std::size_t kSlots = std::size_t{1} << 12;
  struct Slot {
    std::string pinyin;
    std::string marked;
    bool filled = false;
  };
  std::string (*make_)(std::string_view pinyin);
  std::vector<Slot> slots_;
};

// Where a word surely ends: after a blank or a punctuation mark.
bool is_break(char32_t c) {
  return c == ' ' || c == '\t' ||
         (c < 0x80 && c > 0x20 && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') &&
          !(c >= 'a' && c <= 'z')) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) ||
         (c >= 0xFF1A && c <= 0xFF20);
}

// Where to cut a line longer than `limit` bytes: after the last break in its last kCutSearch
// bytes before the limit, else at the last character boundary before it. `text` is longer than
// `limit`.
std::size_t cut_point(std::string_view text, std::size_t limit) {
  std::size_t boundary = 0;
  std::size_t last_break = 0;
  const std::size_t search_from = limit > kCutSearch ? limit - kCutSearch : 0;
  for (std::size_t at = search_from; at < limit;) {
    if (at != search_from && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
      ++at;
      continue;
    }
    // Decoded past the limit (the text is longer), so that a character across it is seen whole
    // and left for the next piece instead of taken for a stray byte and cut in two.
    const DecodedUtf8 decoded = decode_utf8(text.substr(at, 4));
    const std::size_t length = decoded.length == 0 ? 1 : decoded.length;
    if (at + length > limit) break;
    at += length;
    boundary = at;
    if (decoded.length != 0 && is_break(decoded.code_point)) last_break = at;
  }
  if (last_break > 0) return last_break;
  return boundary > 0 ? boundary : limit;
}

// The length of the longest start of GBK `bytes` that ends between two characters.
std::size_t complete_gbk(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const std::size_t length = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
    if (at + length > bytes.size()) break;
    at += length;
  }
  return at;
}

struct VocabularyWord {
  std::string text;
  std::size_t count = 0;
  std::size_t first = 0;  // order of first appearance
  std::string pinyin;
  std::uint32_t entry = 0;
};

class Reader {
 public:
  Reader(const ReaderOptions& options, WordSource& source, AnswerOutput& out)
      : options_(options), source_(source), out_(out) {}

  // Reads one input to its end; false when it failed (after its message).
  bool read(ChunkReader& input) {
    std::string raw;
    std::string text;
    while (input.read(raw, kChunk)) {
      if (options_.gbk_input) {
        const std::size_t complete = complete_gbk(raw);
        text += gbk_to_utf8(std::string_view(raw).substr(0, complete));
        raw.erase(0, complete);
      } else {
        text += raw;
        raw.clear();
      }
      if (!take_lines(text)) return false;
      out_.flush();
    }
    text += options_.gbk_input ? gbk_to_utf8(raw) : raw;
    if (!text.empty() && !line(text, true)) return false;
    out_.flush();
    if (!input.error().empty()) {
      out_.message(input.error());
      return false;
    }
    return true;
  }

  // Reads text handed over whole (a line pasted at the prompt).
  bool read_whole_text(std::string text) {
    if (!take_lines(text)) return false;
    if (!text.empty() && !line(text, true)) return false;
    out_.flush();
    return true;
  }

  void finish() {
    if (options_.layout == ReaderLayout::vocabulary) write_vocabulary();
  }

  bool dictionary_failed() const { return dictionary_failed_; }

 private:
  // Answers the whole lines of `text` and removes them; a line too long to hold is answered in
  // pieces.
  bool take_lines(std::string& text) {
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
      if (!line(std::string_view(text).substr(start, end - start), true)) return false;
      start = end + 1;
    }
    text.erase(0, start);
    while (text.size() > kLongestLinePiece) {
      const std::size_t cut = cut_point(text, kLongestLinePiece);
      if (!line(std::string_view(text).substr(0, cut), false)) return false;
      text.erase(0, cut);
    }
    return true;
  }

  // One line, or a piece of one (`ends_line` false: the line goes on in the next call).
  bool line(std::string_view text, bool ends_line) {
    if (ends_line && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    const WordIndex* index = text.empty() ? nullptr : source_.index(out_);
    if (!text.empty() && index == nullptr) {
      dictionary_failed_ = true;
      return false;
    }
    if (index != nullptr && !reading_) {
      reading_.emplace(*index, source_.model());
      // The layouts that show readings under or beside the words take them joined.
      if (options_.layout == ReaderLayout::interlinear ||
          options_.layout == ReaderLayout::inline_text) {
        reading_->join_marked_readings();
      }
    }
    std::vector<ReadWord>& words = words_;
    if (index == nullptr) {
      words.clear();
    } else {
      reading_->read(text, words);
    }
    switch (options_.layout) {
      case ReaderLayout::interlinear:
        write_interlinear(index, words, text);
        break;
      case ReaderLayout::inline_text:
        write_inline(words, text, ends_line);
        break;
      case ReaderLayout::json:
        write_json(index, words, text);
        break;
      case ReaderLayout::vocabulary:
        count_words(words, text);
        break;
    }
    if (ends_line) ++line_number_;
    return true;
  }

  std::string shown_text(std::string_view text) const { return shown(text, options_.on_terminal); }

  void write_inline(const std::vector<ReadWord>& words, std::string_view text, bool ends_line) {
    std::string& written = line_;
    written.clear();
    const auto append_text = [&](std::string_view piece) {
      if (options_.on_terminal) {
        written += printable_on_terminal(piece);
      } else {
        written += piece;
      }
    };
    for (const ReadWord& word : words) {
      const std::string_view piece =
          text.substr(word.piece.begin, word.piece.end - word.piece.begin);
      if (word.pinyin.empty() || word.piece.kind == PieceKind::blank) {
        append_text(piece);
        continue;
      }
      if (options_.colored) written += kHeadwordColor;
      append_text(piece);
      if (options_.colored) written += kNoColor;
      written += '(';
      if (options_.colored) written += kReadingColor;
      written += word.joined_marked.empty() ? std::string_view(joined_marks_.of(word.pinyin))
                                            : word.joined_marked;
      if (options_.colored) written += kNoColor;
      written += ')';
    }
    if (ends_line) {
      out_.line(written);
    } else {
      out_.part_of_line(written);
    }
  }

  // Each line of text with the readings under its words, wrapped at the width without cutting
  // a word.
  void write_interlinear(const WordIndex* /*index*/, const std::vector<ReadWord>& words,
                         std::string_view text) {
    struct Cell {
      std::string text;
      std::string reading;
      std::size_t width;
    };
    std::vector<Cell> cells;
    for (const ReadWord& word : words) {
      if (word.piece.kind == PieceKind::blank) continue;
      Cell cell{shown_text(text.substr(word.piece.begin, word.piece.end - word.piece.begin)),
                word.pinyin.empty()          ? std::string()
                : word.joined_marked.empty() ? joined_marks_.of(word.pinyin)
                                             : std::string(word.joined_marked),
                0};
      cell.width = std::max(display_width(cell.text), display_width(cell.reading));
      cells.push_back(std::move(cell));
    }
    if (cells.empty()) {
      out_.line("");
      return;
    }
    const std::size_t width = std::max<std::size_t>(options_.width, 1);
    for (std::size_t first = 0; first < cells.size();) {
      std::size_t last = first + 1;
      std::size_t used = cells[first].width;
      while (last < cells.size() && used + 1 + cells[last].width <= width) {
        used += 1 + cells[last].width;
        ++last;
      }
      std::string top;
      std::string bottom;
      bool any_reading = false;
      for (std::size_t at = first; at < last; ++at) {
        const Cell& cell = cells[at];
        const bool word = !cell.reading.empty();
        any_reading = any_reading || word;
        const bool end = at + 1 == last;
        top += painted(cell.text, kHeadwordColor, options_.colored && word);
        bottom += painted(cell.reading, kReadingColor, options_.colored && word);
        if (!end) {
          top += std::string(cell.width - display_width(cell.text) + 1, ' ');
          bottom += std::string(cell.width - display_width(cell.reading) + 1, ' ');
        }
      }
      out_.line(top);
      if (any_reading) {
        while (!bottom.empty() && bottom.back() == ' ') bottom.pop_back();
        out_.line(bottom);
      }
      first = last;
    }
  }

  // {"line":N,"words":[{"text":...,"pinyin":...,"pinyin_marked":...,"definition":...,"hsk":...},
  // ...]}, written as json_line would write the object, a piece at a time: a tree of values made
  // for every word cost five times the reading of the text.
  void write_json(const WordIndex* index, const std::vector<ReadWord>& words,
                  std::string_view text) {
    const bool ascii = out_.ascii_json();
    std::string& written = line_;
    written.clear();
    written += "{\"line\":";
    written += std::to_string(line_number_);
    written += ",\"words\":[";
    for (std::size_t i = 0; i < words.size(); ++i) {
      const ReadWord& word = words[i];
      written += i == 0 ? "{\"text\":" : ",{\"text\":";
      append_json_string(written, text.substr(word.piece.begin, word.piece.end - word.piece.begin),
                         ascii);
      if (word.pinyin.empty()) {
        written += ",\"pinyin\":null,\"pinyin_marked\":null";
      } else {
        written += ",\"pinyin\":";
        append_json_string(written, word.pinyin, ascii);
        written += ",\"pinyin_marked\":";
        append_json_string(written, spaced_marks_.of(word.pinyin), ascii);
      }
      std::optional<EntryView> entry;
      if (word.has_entry()) entry = parse_entry(index->line_at(word.chosen));
      written += ",\"definition\":";
      if (entry) {
        append_json_string(written, joined_definitions(entry->definitions), ascii);
      } else {
        written += "null";
      }
      const int level = entry ? source_.hsk_level(entry->simplified) : 0;
      written += ",\"hsk\":";
      written += level > 0 ? std::to_string(level) : "null";
      written += '}';
    }
    written += "]}";
    out_.line(written);
  }

  void count_words(const std::vector<ReadWord>& words, std::string_view text) {
    for (const ReadWord& word : words) {
      if (!word.has_entry()) continue;
      // A word read two ways is two words to learn: 还 hái in 还要 and huán in 还钱.
      const std::string_view piece =
          text.substr(word.piece.begin, word.piece.end - word.piece.begin);
      auto [found, added] = vocabulary_.try_emplace(std::string(piece) + '\t' + word.pinyin);
      if (added) {
        found->second.text = piece;
        found->second.first = vocabulary_.size();
        found->second.pinyin = word.pinyin;
        found->second.entry = word.chosen;
      }
      ++found->second.count;
    }
  }

  void write_vocabulary() {
    const WordIndex* index = vocabulary_.empty() ? nullptr : source_.index(out_);
    if (index == nullptr) return;
    std::vector<const std::pair<const std::string, VocabularyWord>*> listed;
    for (const auto& word : vocabulary_) listed.push_back(&word);
    std::sort(listed.begin(), listed.end(), [this](const auto* one, const auto* other) {
      if (options_.sort_by_count && one->second.count != other->second.count) {
        return one->second.count > other->second.count;
      }
      return one->second.first < other->second.first;
    });
    for (const auto* word : listed) {
      const std::optional<EntryView> entry = parse_entry(index->line_at(word->second.entry));
      const int level = entry ? source_.hsk_level(entry->simplified) : 0;
      if (options_.hsk_above > 0 && level > 0 && level <= options_.hsk_above) continue;
      const std::string definition = entry ? first_definition(entry->definitions) : std::string();
      if (options_.json) {
        Json object;
        object["word"] = word->second.text;
        object["count"] = word->second.count;
        object["pinyin"] = word->second.pinyin;
        object["pinyin_marked"] = marked_reading(word->second.pinyin);
        object["hsk"] = level > 0 ? Json(level) : Json(nullptr);
        object["definition"] = definition;
        out_.line(json_line(object, out_.ascii_json()));
        continue;
      }
      out_.line(std::to_string(word->second.count) + "\t" +
                painted(shown_text(word->second.text), kHeadwordColor, options_.colored) + "\t" +
                painted(shown_text(marked_reading(word->second.pinyin)), kReadingColor,
                        options_.colored) +
                "\t" + (level > 0 ? hsk_name(level) : "-") + "\t" + shown_text(definition));
    }
  }

  static std::string first_definition(std::string_view definitions) {
    const std::vector<std::string_view> all = split_definitions(definitions);
    return all.empty() ? std::string() : std::string(all.front());
  }

  const ReaderOptions& options_;
  WordSource& source_;
  AnswerOutput& out_;
  MarkedReadings joined_marks_{joined_reading};  // "xǐhuan", under or beside a word
  MarkedReadings spaced_marks_{marked_reading};  // "xǐ huan", in JSON
  std::string line_;                             // the line being written, kept for its memory
  std::optional<TextReading> reading_;  // kept from line to line: it remembers the words it met
  std::vector<ReadWord> words_;         // the words of the line, their memory kept for the next
  std::size_t line_number_ = 1;
  bool dictionary_failed_ = false;
  std::unordered_map<std::string, VocabularyWord> vocabulary_;  // by word, a tab and reading
};

}  // namespace

int read_texts(const std::vector<std::string>& files, const ReaderOptions& options,
               WordSource& source, AnswerOutput& out) {
  Reader reader(options, source, out);
  int status = kExitFound;
  const std::vector<std::string> inputs = files.empty() ? std::vector<std::string>{"-"} : files;
  for (const std::string& file : inputs) {
    std::optional<ChunkReader> opened;
    if (file == "-") {
      opened.emplace();
    } else {
      opened.emplace(file);
    }
    if (!opened->is_open()) {
      out.message(opened->error());
      status = kExitTrouble;
      continue;
    }
    if (!reader.read(*opened)) {
      status = kExitTrouble;
      if (reader.dictionary_failed()) return status;
    }
  }
  reader.finish();
  return status;
}

int read_text(std::string_view text, const ReaderOptions& options, WordSource& source,
              AnswerOutput& out) {
  Reader reader(options, source, out);
  if (!reader.read_whole_text(std::string(text))) return kExitTrouble;
  reader.finish();
  return kExitFound;
}

}  // namespace ravelin
