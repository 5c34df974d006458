// Learns the reading model from sentences whose polyphonic characters were read by people, and
// measures how well the engine reads them.
//
//     reading_model learn SENTENCES LABELS DATA_DIR OUTPUT
//     reading_model measure SENTENCES LABELS DATA_DIR [FOLDS]
//
// SENTENCES has one sentence a line with one character marked on both sides by U+2581 ("▁");
// LABELS, on the same line, that character's reading as a numbered syllable ("le5", "lu:4").
// DATA_DIR holds the word file and the character files, whose tone file gives each character's
// readings, most frequent first. `learn` writes the model (data/README.md describes it); `measure`
// prints the accuracy of the dictionary's most frequent reading of each character, of the engine
// without a model and with the model in DATA_DIR (both on the sentences it may have learnt from),
// and of models learnt on all but one of FOLDS parts and measured on that part (10 by default):
// the honest figure for sentences the model has not seen.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/reading_model.h"
#include "dictionary/text_reading.h"
#include "dictionary/text_split.h"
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

struct Sentence {
  std::string text;  // without the marks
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
        first == std::string::npos ? ravelin::DecodedUtf8{}
                                   : ravelin::decode_utf8(std::string_view(marked).substr(
                                         first + kMark.size()));
    if (second == std::string::npos || decoded.length == 0 ||
        second != first + kMark.size() + decoded.length || labels[line].empty()) {
      std::cerr << "reading_model: line " << line + 1 << " has no marked character\n";
      return false;
    }
    Sentence sentence;
    sentence.text = marked.substr(0, first) +
                    marked.substr(first + kMark.size(), decoded.length) +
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

// What one sentence teaches: the features of its marked character and its label.
struct Example {
  char32_t character = 0;
  std::vector<std::string> features;
  std::string label;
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

  // The model file learnt from `examples`.
  std::string model(const std::vector<const Example*>& examples) const {
    struct Counts {
      std::map<std::string, std::size_t> labels;
      std::map<std::string, std::map<std::string, std::size_t>> features;
    };
    std::map<char32_t, Counts> counts;
    for (const Example* example : examples) {
      Counts& character = counts[example->character];
      ++character.labels[example->label];
      for (const std::string& feature : example->features) {
        ++character.features[feature][example->label];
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
        for (const std::string& reading : *order) readings += (readings.empty() ? "" : " ") + reading;
      }
      out << text << '\t' << majority(character_counts.labels, order).first << '\t' << readings
          << '\n';
      for (const auto& [feature, labels] : character_counts.features) {
        const auto [label, agree] = majority(labels, order);
        std::size_t total = 0;
        for (const auto& [unused, count] : labels) total += count;
        out << '\t' << feature << '\t' << label << '\t' << agree << '\t' << total - agree << '\n';
      }
    }
    return out.str();
  }

 private:
  // The most frequent label and its count; a tie goes to the reading the character has more
  // often, then to the first in ASCII order.
  static std::pair<std::string, std::size_t> majority(
      const std::map<std::string, std::size_t>& labels, const std::vector<std::string>* order) {
    const auto rank = [order](const std::string& label) -> std::size_t {
      if (order == nullptr) return 0;
      return static_cast<std::size_t>(std::find(order->begin(), order->end(), label) -
                                      order->begin());
    };
    std::pair<std::string, std::size_t> best;
    for (const auto& [label, count] : labels) {
      if (best.first.empty() || count > best.second ||
          (count == best.second && rank(label) < rank(best.first))) {
        best = {label, count};
      }
    }
    return best;
  }

  const WordIndex& index_;
  const std::map<char32_t, std::vector<std::string>>& readings_;
};

// The share of sentences whose marked character `read` reads as the label.
template <typename Read>
double accuracy(const std::vector<Sentence>& sentences, const std::vector<std::size_t>& which,
                Read read) {
  std::size_t right = 0;
  for (const std::size_t at : which) right += read(sentences[at]) == sentences[at].label ? 1 : 0;
  return which.empty() ? 0 : static_cast<double>(right) / static_cast<double>(which.size());
}

std::string engine_reading(const WordIndex& index, const ReadingModel* model,
                           const Sentence& sentence) {
  const std::vector<ravelin::ReadWord> words = ravelin::read_text(index, model, sentence.text);
  return ravelin::reading_at(words, sentence.text, sentence.at, model);
}

int usage() {
  std::cerr << "usage: reading_model learn SENTENCES LABELS DATA_DIR OUTPUT\n"
               "       reading_model measure SENTENCES LABELS DATA_DIR [FOLDS]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() < 4) return usage();
  const std::string& mode = arguments[0];
  const std::string& data_dir = arguments[3];
  if ((mode != "learn" || arguments.size() != 5) && (mode != "measure" || arguments.size() > 5)) {
    return usage();
  }
  std::vector<Sentence> sentences;
  if (!read_sentences(arguments[1], arguments[2], sentences)) return 1;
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
  const Learner learner(*index, readings);
  std::vector<Example> examples;
  examples.reserve(sentences.size());
  for (const Sentence& sentence : sentences) examples.push_back(learner.example(sentence));

  if (mode == "learn") {
    std::vector<const Example*> all;
    for (const Example& example : examples) all.push_back(&example);
    const std::string failure = ravelin::write_file_atomically(arguments[4], learner.model(all));
    if (!failure.empty()) {
      std::cerr << "reading_model: " << failure << "\n";
      return 1;
    }
    return 0;
  }

  std::size_t folds = 10;
  if (arguments.size() == 5) {
    const std::string& text = arguments[4];
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(text) < 2) {
      return usage();
    }
    folds = std::stoul(text);
  }
  std::vector<std::size_t> everyone(sentences.size());
  for (std::size_t at = 0; at < everyone.size(); ++at) everyone[at] = at;
  const double frequent = accuracy(sentences, everyone, [&](const Sentence& sentence) {
    const auto found = readings.find(sentence.character);
    return found == readings.end() || found->second.empty() ? std::string() : found->second[0];
  });
  const double plain = accuracy(sentences, everyone, [&](const Sentence& sentence) {
    return engine_reading(*index, nullptr, sentence);
  });
  std::string model_error;
  const std::unique_ptr<ReadingModel> shipped =
      ReadingModel::open(data_dir + "/" + std::string(ravelin::kReadingModelFile), model_error);
  const double learnt = shipped ? accuracy(sentences, everyone,
                                           [&](const Sentence& sentence) {
                                             return engine_reading(*index, shipped.get(),
                                                                   sentence);
                                           })
                                : 0;
  // Fold k holds every sentence whose number leaves k when divided by the number of folds.
  std::size_t right = 0;
  for (std::size_t fold = 0; fold < folds; ++fold) {
    std::vector<const Example*> learn_from;
    std::vector<std::size_t> held_out;
    for (std::size_t at = 0; at < sentences.size(); ++at) {
      if (at % folds == fold) {
        held_out.push_back(at);
      } else {
        learn_from.push_back(&examples[at]);
      }
    }
    const std::unique_ptr<ReadingModel> model = ReadingModel::of_text(learner.model(learn_from));
    right += static_cast<std::size_t>(
        accuracy(sentences, held_out,
                 [&](const Sentence& sentence) {
                   return engine_reading(*index, model.get(), sentence);
                 }) *
            static_cast<double>(held_out.size()) +
        0.5);
  }
  const double cross = static_cast<double>(right) / static_cast<double>(sentences.size());
  std::printf("sentences: %zu\n", sentences.size());
  std::printf("the most frequent reading of each character:   %6.2f%%\n", 100 * frequent);
  std::printf("words and their everyday entries, no model:    %6.2f%%\n", 100 * plain);
  if (shipped) {
    std::printf("the model in %s (learnt from these): %6.2f%%\n", data_dir.c_str(), 100 * learnt);
  } else {
    std::printf("no model in %s: %s\n", data_dir.c_str(), model_error.c_str());
  }
  std::printf("learnt on %zu parts of %zu, read on the other:  %6.2f%%\n", folds - 1, folds,
              100 * cross);
  return 0;
}
