#include "cli/character_info.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/entry_format.h"
#include "dictionary/character_details.h"
#include "dictionary/character_listing.h"
#include "dictionary/pinyin_spelling.h"
#include "dictionary/word_text.h"
#include "platform/encoding.h"
#include "platform/utf8.h"

namespace ravelin {
namespace {

// What the data files say of one character.
struct CharacterFacts {
  CharacterReadings readings;
  CharacterDetails details;
  WordMatches words;
  int level = 0;                 // the character's HSK level, from the list of characters
  std::vector<int> word_levels;  // each word's, from the list of words
};

void write_plain(std::string_view character, const CharacterFacts& facts,
                 const AnswerOptions& options, AnswerOutput& out) {
  const bool terminal = options.on_terminal;
  std::string first = painted(character, kHeadwordColor, options.colored);
  if (!facts.readings.readings.empty()) {
    first += "  " + painted(shown(joined(facts.readings.readings, " "), terminal), kReadingColor,
                            options.colored);
  }
  if (facts.level > 0) first += "  " + hsk_mark(facts.level);
  if (!facts.readings.gloss.empty()) first += "  " + shown(facts.readings.gloss, terminal);
  out.line(first);
  if (facts.details.found) {
    out.line("radical: " + shown(facts.details.radical, terminal) + " (" +
             std::to_string(facts.details.radical_number) + ")");
    out.line("strokes: " + std::to_string(facts.details.strokes));
    if (!facts.details.simplified.empty()) {
      out.line("simplified: " + shown(joined(facts.details.simplified, " "), terminal));
    }
    if (!facts.details.traditional.empty()) {
      out.line("traditional: " + shown(joined(facts.details.traditional, " "), terminal));
    }
  }
  const std::string gbk = gbk_code(character);
  out.line("code: " + code_point_name(character) + (gbk.empty() ? "" : ", GBK " + gbk));
  if (facts.words.total == 0) return;
  out.line("words:");
  for (std::size_t i = 0; i < facts.words.entries.size(); ++i) {
    out.line(entry_line(facts.words.entries[i], options.colored, terminal, facts.word_levels[i]));
  }
  const std::size_t more = facts.words.more();
  if (more > 0) out.line(more_line(more));
}

Json json_of(std::string_view character, const CharacterFacts& facts) {
  Json object;
  object["character"] = std::string(character);
  object["readings"] = facts.readings.readings;
  object["gloss"] = facts.readings.gloss;
  object["hsk"] = hsk_json(facts.level);
  if (facts.details.found) {
    object["radical"] = {{"number", facts.details.radical_number},
                         {"character", facts.details.radical}};
    object["strokes"] = facts.details.strokes;
  } else {
    object["radical"] = nullptr;
    object["strokes"] = nullptr;
  }
  object["simplified"] = facts.details.simplified;
  object["traditional"] = facts.details.traditional;
  object["code_point"] = code_point_name(character);
  const std::string gbk = gbk_code(character);
  object["gbk"] = gbk.empty() ? Json(nullptr) : Json(gbk);
  Json words = Json::array();
  for (std::size_t i = 0; i < facts.words.entries.size(); ++i) {
    Json word = entry_json(facts.words.entries[i]);
    word["hsk"] = hsk_json(facts.word_levels[i]);
    words.push_back(std::move(word));
  }
  object["words"] = std::move(words);
  object["more_words"] = facts.words.more();
  return object;
}

// Whether the definitions only point at another entry, as a variant's do.
bool only_a_variant(const WordEntry& entry) {
  return entry.definitions.starts_with("variant of ") ||
         entry.definitions.starts_with("old variant of ");
}

// The words once each, cut to `limit` (0: all): CC-CEDICT gives a word an entry per
// traditional form (发布 as 發布 and as 發佈), which the list of words would repeat. A word
// keeps its first place, with the entry that says what it means rather than which form it
// varies.
WordMatches words_once(WordMatches words, std::size_t limit) {
  std::vector<WordEntry> once;
  std::unordered_map<std::string, std::size_t> place;  // simplified, a tab, reading -> index
  for (WordEntry& entry : words.entries) {
    const auto [at, added] = place.try_emplace(entry.simplified + '\t' + entry.pinyin, once.size());
    if (added) {
      once.push_back(std::move(entry));
    } else if (only_a_variant(once[at->second]) && !only_a_variant(entry)) {
      once[at->second] = std::move(entry);
    }
  }
  words.total = once.size();
  if (limit != 0 && once.size() > limit) once.resize(limit);
  words.entries = std::move(once);
  return words;
}

// The HSK level of a character; one the lists lack takes the lowest level of its simplified
// forms (愛 is at the level of 爱), as its words do.
int character_level(WordSource& source, std::string_view character,
                    const CharacterDetails& details) {
  int level = source.hsk_character_level(character);
  if (level > 0) return level;
  for (const std::string& simplified : details.simplified) {
    const int of_simplified = source.hsk_character_level(simplified);
    if (level == 0 || (of_simplified > 0 && of_simplified < level)) level = of_simplified;
  }
  return level;
}

// One character's answer, with the words that contain it; the exit status.
int answer_one(WordSource& source, std::string_view character, WordMatches containing,
               const AnswerOptions& options, AnswerOutput& out) {
  CharacterFacts facts;
  facts.readings = readings_of_character(source.folders(), character);
  if (!facts.readings.outcome.file_opened) {
    out.missing_file(facts.readings.outcome);
    return kExitTrouble;
  }
  facts.details = details_of_character(source.folders(), character);
  if (!facts.details.outcome.file_opened) {
    out.missing_file(facts.details.outcome);
    return kExitTrouble;
  }
  // All of them were found, as the repeated words are counted out before the limit.
  facts.words = words_once(std::move(containing), options.limit);
  if (!facts.words.error.empty()) {
    out.message(facts.words.error);
    return kExitTrouble;
  }
  if (facts.readings.readings.empty() && !facts.details.found && facts.words.total == 0) {
    out.message("nothing found for " + std::string(character));
    return kExitNotFound;
  }
  facts.level = character_level(source, character, facts.details);
  for (const WordEntry& entry : facts.words.entries) {
    facts.word_levels.push_back(source.hsk_level(entry.simplified));
  }
  if (options.json) {
    out.line(json_line(json_of(character, facts), out.ascii_json()));
  } else {
    write_plain(character, facts, options, out);
  }
  return kExitFound;
}

}  // namespace

std::string code_point_name(std::string_view character) {
  std::size_t at = 0;
  const std::optional<char32_t> code_point = next_code_point(character, at);
  if (!code_point) return "";
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(*code_point));
  return name;
}

std::string gbk_code(std::string_view character) {
  const std::string bytes = utf8_to_gbk(character);
  // A character outside code page 936 comes back as its UTF-8 bytes.
  if (bytes.size() != 2 || bytes == character) return "";
  char code[8];
  std::snprintf(code, sizeof code, "%02X%02X", static_cast<unsigned char>(bytes[0]),
                static_cast<unsigned char>(bytes[1]));
  return code;
}

int answer_character_info(WordSource& source, std::string_view characters,
                          const AnswerOptions& options, AnswerOutput& out) {
  if (characters.empty()) {
    out.message("'' is not a Chinese character");
    return kExitNotFound;
  }
  // Each character once, in the order of the text: a text repeats its characters, and its
  // answer need not. Their words come from one pass over the word file.
  std::vector<std::string_view> distinct;
  std::unordered_set<std::string_view> seen;
  for (std::size_t at = 0; at < characters.size();) {
    const std::string_view character = characters.substr(at, character_length(characters, at));
    at += character.size();
    if (seen.insert(character).second) distinct.push_back(character);
  }
  std::vector<std::string_view> chinese;
  std::copy_if(distinct.begin(), distinct.end(), std::back_inserter(chinese), is_chinese_character);
  std::vector<WordMatches> words;
  if (!chinese.empty()) {
    const WordDictionary* dictionary = source.dictionary(out);
    if (dictionary == nullptr) return kExitTrouble;
    words = dictionary->find_containing_each(chinese, 0);
  }
  int status = kExitFound;
  std::size_t next_words = 0;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    // A blank line between the plain answers of several characters.
    if (i > 0 && !options.json) out.line("");
    int one = kExitNotFound;
    if (!is_chinese_character(distinct[i])) {
      out.message("'" + std::string(distinct[i]) + "' is not a Chinese character");
    } else {
      one = answer_one(source, distinct[i], std::move(words[next_words++]), options, out);
    }
    if (one == kExitTrouble) return one;
    status = std::max(status, one);
  }
  return status;
}

}  // namespace ravelin
