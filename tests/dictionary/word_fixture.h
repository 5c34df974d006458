#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "dictionary/word_dictionary.h"

// The small word file of the tests, and scratch files for the broken ones.
namespace ravelin {

inline std::string fixture_path() {
  return std::string(RAVELIN_WORD_FIXTURES) + "/words.txt";
}

// The scratch files written so far, removed when the test program ends.
struct ScratchFiles {
  std::vector<std::string> paths;
  ScratchFiles() = default;
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  ScratchFiles(ScratchFiles&&) = delete;
  ScratchFiles& operator=(ScratchFiles&&) = delete;
  ~ScratchFiles() {
    for (const std::string& path : paths) std::remove(path.c_str());
  }
};

inline ScratchFiles& scratch_files() {
  static ScratchFiles files;
  return files;
}

// Writes `bytes` to a file of its own in the test's scratch folder and returns its path. CTest
// runs the tests in processes of their own and in parallel, so the name carries the process id:
// no test rewrites a file another is reading.
inline std::string scratch_file(const std::string& name, const std::string& bytes) {
  std::string path =
      ::testing::TempDir() + "ravelin_words_" + std::to_string(::getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  scratch_files().paths.push_back(path);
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
