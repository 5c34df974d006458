// Writes the index of the word file, so that the program maps it instead of building it at
// every start (see src/dictionary/word_index.h).
//
//     make_word_index WORD_FILE INDEX_FILE
#include <iostream>
#include <string>

#include "dictionary/word_index.h"
#include "platform/mapped_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_word_index WORD_FILE INDEX_FILE\n";
    return 2;
  }
  const ravelin::MappedFile words(argv[1]);
  if (!words.is_open()) {
    std::cerr << "make_word_index: " << words.error() << "\n";
    return 1;
  }
  std::string problem;
  const std::string index =
      ravelin::WordIndex::build_file(words.bytes(), words.modified(), &problem);
  if (!problem.empty()) {
    std::cerr << "make_word_index: " << argv[1] << ": " << problem << "\n";
    return 1;
  }
  const std::string error = ravelin::write_file_atomically(argv[2], index);
  if (!error.empty()) {
    std::cerr << "make_word_index: " << error << "\n";
    return 1;
  }
  return 0;
}
