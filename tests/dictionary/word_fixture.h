#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "dictionary/word_dictionary.h"

// The small word file of the tests, and scratch files for the broken ones.
namespace ravelin {

inline std::string fixture_path() {
  return std::string(RAVELIN_WORD_FIXTURES) + "/words.txt";
}

// Writes `bytes` to a file of its own in the test's scratch folder and returns its path.
inline std::string scratch_file(const std::string& name, const std::string& bytes) {
  std::string path = ::testing::TempDir() + "ravelin_words_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Entries as "SIMPLIFIED PINYIN", which tells them apart in the fixture.
inline std::vector<std::string> listed(const std::vector<WordEntry>& entries) {
  std::vector<std::string> lines;
  lines.reserve(entries.size());
  for (const WordEntry& entry : entries) {
    lines.push_back(entry.simplified + " " + entry.pinyin);
  }
  return lines;
}

}  // namespace ravelin
