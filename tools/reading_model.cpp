// Learns the reading model from sentences whose polyphonic characters were read by people, and
// measures how well the engine reads them.
//
//     reading_model learn DATA_DIR OUTPUT SENTENCES LABELS [SENTENCES LABELS...]
//     reading_model measure DATA_DIR SENTENCES LABELS [SENTENCES LABELS...]
//
// SENTENCES has one sentence a line with one character marked on both sides by U+2581 ("▁");
// LABELS, on the same line, that character's reading as a numbered syllable ("le5", "lu:4").
// DATA_DIR holds the word file and the character files, whose tone file gives each character's
// readings, most frequent first. `learn` writes the model (data/README.md describes it), from
// the sentences and from the dictionary's own words. `measure` prints, for each pair of files,
// the accuracy of the dictionary's most frequent reading of each character, of the engine
// without a model and with the model in DATA_DIR (which may have learnt from these sentences),
// and of models learnt on nine tenths of the sentences and read on the tenth left out, for each
// tenth in turn: the honest figure for sentences the model has not seen.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/reading_model.h"
#include "dictionary/text_reading.h"
#include "dictionary/text_split.h"
#include "dictionary/word_entry.h"
#include "dictionary/word_index.h"
#include "dictionary/word_text.h"
#include "platform/encoding.h"
#include "platform/mapped_file.h"
#include "platform/utf8.h"

namespace {

using ravelin::CharacterRules;
using ravelin::ReadingModel;
using ravelin::WordIndex;

constexpr std::string_view kMark = "\u2581";
// A word of the dictionary teaches as much as one read sentence: enough to settle 还钱 (a noun
// after 还) where the sentences say nothing, not enough to outvote them.
constexpr double kCompoundWeight = 1;
constexpr std::uint64_t kLeastCompoundFrequency = 10;
// A rule that says what the fallback says and rests on less than this many examples rarely
// decides anything; leaving those out keeps the model small.
constexpr double kLeastCount = 1.5;
constexpr double kLeastClassCount = 2.5;
constexpr std::size_t kFolds = 10;

struct Sentence {
  std::string text;    // without the marks
  std::size_t at = 0;  // byte offset of the marked character
  char32_t character = 0;
  std::string label;  // lower case, ü as v
};

bool read_lines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream file(path);
  if (!file) return false;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

std::string normal_label(std::string label) {
  for (std::size_t at = label.find("u:"); at != std::string::npos; at = label.find("u:")) {
    label.replace(at, 2, "v");
  }
  for (char& byte : label) byte = ravelin::ascii_lower(byte);
  return label;
}

bool read_sentences(const std::string& sentences_path, const std::string& labels_path,
                    std::vector<Sentence>& sentences) {
  std::vector<std::string> texts;
  std::vector<std::string> labels;
  if (!read_lines(sentences_path, texts) || !read_lines(labels_path, labels)) {
    std::cerr << "reading_model: cannot read " << sentences_path << " or " << labels_path << "\n";
    return false;
  }
  if (texts.size() != labels.size()) {
    std::cerr << "reading_model: " << texts.size() << " sentences but " << labels.size()
              << " labels\n";
    return false;
  }
  for (std::size_t line = 0; line < texts.size(); ++line) {
    const std::string& marked = texts[line];
    const std::size_t first = marked.find(kMark);
    const std::size_t second =
        first == std::string::npos ? first : marked.find(kMark, first + kMark.size());
    const ravelin::DecodedUtf8 decoded =
        first == std::string::npos
            ? ravelin::DecodedUtf8{}
            : ravelin::decode_utf8(std::string_view(marked).substr(first + kMark.size()));
    if (second == std::string::npos || decoded.length == 0 ||
        second != first + kMark.size() + decoded.length || labels[line].empty()) {
      std::cerr << "reading_model: line " << line + 1 << " has no marked character\n";
      return false;
    }
    Sentence sentence;
    sentence.text = marked.substr(0, first) + marked.substr(first + kMark.size(), decoded.length) +
                    marked.substr(second + kMark.size());
    sentence.at = first;
    sentence.character = decoded.code_point;
    sentence.label = normal_label(labels[line]);
    sentences.push_back(std::move(sentence));
  }
  return true;
}

// Each character's readings in the tone file, in the file's order (most frequent first).
std::map<char32_t, std::vector<std::string>> tone_file_readings(const std::string& data_dir) {
  std::map<char32_t, std::vector<std::string>> readings;
  std::ifstream file(data_dir + "/Pinyin-cc_cedict-tone.dat", std::ios::binary);
  std::vector<std::string> tokens;
  for (std::string token; file >> token;) {
    if (token != "/") {
      tokens.push_back(token);
      continue;
    }
    if (!tokens.empty()) {
      const std::string character = ravelin::gbk_to_utf8(tokens.back());
      const ravelin::DecodedUtf8 decoded = ravelin::decode_utf8(character);
      if (decoded.length != 0) {
        tokens.pop_back();
        readings[decoded.code_point] = tokens;
      }
    }
    tokens.clear();
  }
  return readings;
}

// What one sentence teaches: the features of its marked character and its label, counted
// `weight` times.
struct Example {
  char32_t character = 0;
  std::vector<std::string> features;
  std::string label;
  double weight = 1;
  bool from_sentence = true;  // else from the dictionary's own words
};

class Learner {
 public:
  Learner(const WordIndex& index, const std::map<char32_t, std::vector<std::string>>& readings)
      : index_(index), readings_(readings) {}

  // The example of a sentence, its citation convention from the character's readings alone.
  Example example(const Sentence& sentence) const {
    CharacterRules rules;
    const auto found = readings_.find(sentence.character);
    if (found != readings_.end()) rules.readings = found->second;
    const std::vector<ravelin::TextPiece> pieces = ravelin::split_text(index_, sentence.text);
    const auto context = ravelin::context_at(index_, sentence.text, pieces, sentence.at, &rules);
    Example example{sentence.character, {}, sentence.label};
    if (context) example.features = ravelin::reading_features(*context);
    return example;
  }

  // Examples from the dictionary's own words, for the characters that the sentences teach: in
  // 还款 (huan2 kuan3) 还 is read huan2 before 款, a noun, in 归还 after 归, in 睡不着 着 is
  // zhao2 after 不. Each weighs `weight` of a sentence.
  std::vector<Example> compound_examples(double weight) const {
    std::vector<Example> examples;
    std::set<std::string> seen;
    const std::string_view file = index_.word_file();
    for (std::size_t start = 0; start < file.size();) {
      const std::size_t end = std::min(file.find('\n', start), file.size());
      const auto entry = ravelin::parse_entry(file.substr(start, end - start));
      start = end + 1;
      // The first entry of a headword is its everyday one; names teach nothing of words, and
      // words hardly ever written (面的, a minibus taxi: 的 di1) teach readings no text has.
      if (!entry || !seen.insert(std::string(entry->simplified)).second ||
          !std::islower(static_cast<unsigned char>(entry->pinyin.front())) ||
          entry->frequency < kLeastCompoundFrequency) {
        continue;
      }
      std::vector<std::string> texts;
      std::vector<char32_t> characters;
      for (std::size_t at = 0; at < entry->simplified.size();) {
        const ravelin::DecodedUtf8 decoded = ravelin::decode_utf8(entry->simplified.substr(at));
        if (decoded.length == 0 || !ravelin::is_chinese_code_point(decoded.code_point)) break;
        texts.emplace_back(entry->simplified.substr(at, decoded.length));
        characters.push_back(decoded.code_point);
        at += decoded.length;
      }
      std::vector<std::string_view> syllables;
      for (std::string_view rest = entry->pinyin; !rest.empty();) {
        const std::size_t blank = rest.find(' ');
        syllables.push_back(rest.substr(0, blank));
        rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
      }
      const std::size_t length = characters.size();
      if (length < 2 || length > 4 || syllables.size() != length ||
          texts.size() * 3 < entry->simplified.size()) {
        continue;
      }
      for (std::size_t k = 0; k < length; ++k) {
        if (taught_.count(characters[k]) == 0) continue;
        CharacterRules rules;
        const auto readings = readings_.find(characters[k]);
        if (readings != readings_.end()) rules.readings = readings->second;
        Example example{
            characters[k], {}, ravelin::citation_reading(syllables[k], &rules), weight, false};
        if (k > 0) {
          example.features.push_back("L1\t" + texts[k - 1]);
          example.features.push_back("LP\t" + class_of(texts[k - 1]));
        }
        if (k + 1 < length) {
          example.features.push_back("R1\t" + texts[k + 1]);
          example.features.push_back("RP\t" + class_of(texts[k + 1]));
        }
        examples.push_back(std::move(example));
      }
    }
    return examples;
  }

  void teach(char32_t character) { taught_.insert(character); }

  // The model file learnt from `examples`.
  std::string model(const std::vector<const Example*>& examples) const {
    struct Counts {
      std::map<std::string, double> labels;
      std::map<std::string, std::map<std::string, double>> features;
    };
    std::map<char32_t, Counts> counts;
    for (const Example* example : examples) {
      Counts& character = counts[example->character];
      if (example->from_sentence) character.labels[example->label] += example->weight;
      for (const std::string& feature : example->features) {
        character.features[feature][example->label] += example->weight;
      }
    }
    std::ostringstream out;
    out << "# Ravelin's reading model: a decision list for each character, learnt by "
           "tools/reading_model.\n"
        << "# Lines: CHARACTER, FALLBACK READING, READINGS most frequent first; then rules, "
           "each a tab, KIND, VALUE, READING, AGREE, DISAGREE. data/README.md says more.\n";
    for (const auto& [character, character_counts] : counts) {
      const std::vector<std::string>* order = nullptr;
      const auto found = readings_.find(character);
      if (found != readings_.end()) order = &found->second;
      std::string text;
      ravelin::append_utf8(text, character);
      std::string readings;
      if (order != nullptr) {
        for (const std::string& reading : *order)
          readings += (readings.empty() ? "" : " ") + reading;
      }
      const std::string fallback = majority(character_counts.labels, order).first;
      out << text << '\t' << fallback << '\t' << readings << '\n';
      for (const auto& [feature, labels] : character_counts.features) {
        const auto [label, agree] = majority(labels, order);
        double total = 0;
        for (const auto& [unused, count] : labels) total += count;
        if (label == fallback && total < kLeastCount && !feature.starts_with("B\t")) continue;
        // A neighbour's word class is a coarse clue (jieba calls 东西 and 哥哥 place names):
        // only a class seen often enough decides.
        if ((feature.starts_with("LP\t") || feature.starts_with("RP\t")) &&
            total < kLeastClassCount) {
          continue;
        }
        out << '\t' << feature << '\t' << label << '\t' << count_text(agree) << '\t'
            << count_text(total - agree) << '\n';
      }
    }
    return out.str();
  }

 private:
  // The most frequent label and its count; a tie goes to the reading the character has more
  // often, then to the first in ASCII order.
  // A count as the model file writes it: at most two decimals, none when it is whole.
  static std::string count_text(double count) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", count);
    std::string written = text;
    while (written.back() == '0') written.pop_back();
    if (written.back() == '.') written.pop_back();
    return written;
  }

  static std::pair<std::string, double> majority(const std::map<std::string, double>& labels,
                                                 const std::vector<std::string>* order) {
    const auto rank = [order](const std::string& label) -> std::size_t {
      if (order == nullptr) return 0;
      return static_cast<std::size_t>(std::find(order->begin(), order->end(), label) -
                                      order->begin());
    };
    std::pair<std::string, double> best;
    for (const auto& [label, count] : labels) {
      if (best.first.empty() || count > best.second ||
          (count == best.second && rank(label) < rank(best.first))) {
        best = {label, count};
      }
    }
    return best;
  }

  std::string class_of(const std::string& word) const {
    const auto node = index_.find(word);
    if (!node) return "x";
    const auto entry = ravelin::parse_entry(index_.line_at(index_.entry_lines(*node).front()));
    return entry && !entry->word_class.empty() ? std::string(entry->word_class) : "x";
  }

  const WordIndex& index_;
  const std::map<char32_t, std::vector<std::string>>& readings_;
  std::set<char32_t> taught_;
};

std::string engine_reading(const WordIndex& index, const ReadingModel* model,
                           const Sentence& sentence) {
  const std::vector<ravelin::ReadWord> words = ravelin::read_text(index, model, sentence.text);
  return ravelin::reading_at(words, sentence.text, sentence.at, model);
}

int usage() {
  std::cerr << "usage: reading_model learn DATA_DIR OUTPUT SENTENCES LABELS [SENTENCES LABELS...]\n"
               "       reading_model measure DATA_DIR SENTENCES LABELS [SENTENCES LABELS...]\n";
  return 2;
}

// One file pair of read sentences, named by its sentence file.
struct Source {
  std::string name;
  std::vector<Sentence> sentences;
};

void print_accuracy(std::string_view what, const std::vector<Source>& sources,
                    const std::vector<std::vector<bool>>& right) {
  std::printf("%-56s", std::string(what).c_str());
  for (std::size_t source = 0; source < sources.size(); ++source) {
    std::size_t count = 0;
    for (const bool one : right[source]) count += one ? 1 : 0;
    std::printf("  %6.2f%%", right[source].empty() ? 0.0
                                                   : 100.0 * static_cast<double>(count) /
                                                         static_cast<double>(right[source].size()));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return usage();
  const std::string& mode = arguments[0];
  const bool learn = mode == "learn";
  const std::size_t first_source = learn ? 3 : 2;
  if ((!learn && mode != "measure") || arguments.size() < first_source + 2 ||
      (arguments.size() - first_source) % 2 != 0) {
    return usage();
  }
  const std::string& data_dir = arguments[1];
  std::vector<Source> sources;
  for (std::size_t at = first_source; at < arguments.size(); at += 2) {
    Source source{arguments[at], {}};
    if (!read_sentences(arguments[at], arguments[at + 1], source.sentences)) return 1;
    sources.push_back(std::move(source));
  }
  std::string error;
  const std::unique_ptr<WordIndex> index = WordIndex::open(data_dir + "/cedict-words.txt", error);
  if (!index) {
    std::cerr << "reading_model: " << error << "\n";
    return 1;
  }
  const auto readings = tone_file_readings(data_dir);
  if (readings.empty()) {
    std::cerr << "reading_model: no readings in " << data_dir << "/Pinyin-cc_cedict-tone.dat\n";
    return 1;
  }
  Learner learner(*index, readings);
  // examples[source][n]: what sentence n of the source teaches.
  std::vector<std::vector<Example>> examples(sources.size());
  for (std::size_t source = 0; source < sources.size(); ++source) {
    for (const Sentence& sentence : sources[source].sentences) {
      examples[source].push_back(learner.example(sentence));
      learner.teach(sentence.character);
    }
  }
  const std::vector<Example> compounds = learner.compound_examples(kCompoundWeight);

  if (learn) {
    std::vector<const Example*> all;
    for (const auto& source : examples) {
      for (const Example& example : source) all.push_back(&example);
    }
    for (const Example& example : compounds) all.push_back(&example);
    const std::string failure = ravelin::write_file_atomically(arguments[2], learner.model(all));
    if (!failure.empty()) {
      std::cerr << "reading_model: " << failure << "\n";
      return 1;
    }
    return 0;
  }

  const auto measure = [&](auto read) {
    std::vector<std::vector<bool>> right(sources.size());
    for (std::size_t source = 0; source < sources.size(); ++source) {
      for (const Sentence& sentence : sources[source].sentences) {
        right[source].push_back(read(sentence) == sentence.label);
      }
    }
    return right;
  };
  std::printf("%-56s", "sentences:");
  for (const Source& source : sources) std::printf("  %7zu", source.sentences.size());
  std::printf("   (%s", sources.front().name.c_str());
  for (std::size_t source = 1; source < sources.size(); ++source) {
    std::printf(", %s", sources[source].name.c_str());
  }
  std::printf(")\n");
  print_accuracy("the most frequent reading of each character:", sources,
                 measure([&](const Sentence& sentence) {
                   const auto found = readings.find(sentence.character);
                   return found == readings.end() || found->second.empty() ? std::string()
                                                                           : found->second[0];
                 }));
  print_accuracy(
      "words and their everyday entries, without the model:", sources,
      measure([&](const Sentence& sentence) { return engine_reading(*index, nullptr, sentence); }));
  std::string model_error;
  const std::unique_ptr<ReadingModel> shipped =
      ReadingModel::open(data_dir + "/" + std::string(ravelin::kReadingModelFile), model_error);
  if (shipped) {
    print_accuracy("the model in the data folder (learnt from these):", sources,
                   measure([&](const Sentence& sentence) {
                     return engine_reading(*index, shipped.get(), sentence);
                   }));
  } else {
    std::printf("no model in the data folder: %s\n", model_error.c_str());
  }
  // Learnt on all but one part of every source, read on that part: sentence n of a source is in
  // part n % kFolds.
  std::vector<std::vector<bool>> held_out(sources.size());
  for (std::size_t source = 0; source < sources.size(); ++source) {
    held_out[source].resize(sources[source].sentences.size());
  }
  for (std::size_t fold = 0; fold < kFolds; ++fold) {
    std::vector<const Example*> learn_from;
    learn_from.reserve(compounds.size());
    for (const Example& example : compounds) learn_from.push_back(&example);
    for (std::size_t source = 0; source < sources.size(); ++source) {
      for (std::size_t at = 0; at < examples[source].size(); ++at) {
        if (at % kFolds != fold) learn_from.push_back(&examples[source][at]);
      }
    }
    const std::unique_ptr<ReadingModel> model = ReadingModel::of_text(learner.model(learn_from));
    for (std::size_t source = 0; source < sources.size(); ++source) {
      for (std::size_t at = fold; at < sources[source].sentences.size(); at += kFolds) {
        const Sentence& sentence = sources[source].sentences[at];
        held_out[source][at] = engine_reading(*index, model.get(), sentence) == sentence.label;
      }
    }
  }
  print_accuracy("learnt on nine tenths, read on the other tenth:", sources, held_out);
  return 0;
}
