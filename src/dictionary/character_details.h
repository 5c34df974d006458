#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/data_files.h"

// A character's radical, stroke count and variants, from the details file (kInfoFile): a line
// per character, CHARACTER RADICAL STROKES SIMPLIFIED TRADITIONAL separated by tabs, the radical
// written NUMBER:CHARACTER and the variants separated by blanks.
namespace ravelin {

struct CharacterDetails {
  LookupOutcome outcome;
  bool found = false;  // the file has a line for the character
  int radical_number = 0;
  std::string radical;  // the radical as a character: 女
  int strokes = 0;
  std::vector<std::string> simplified;   // its simplified forms, without itself
  std::vector<std::string> traditional;  // its traditional forms, without itself
};

CharacterDetails details_of_character(const DataFolders& folders, std::string_view character);

// One line of the details file read for `character`; false when it is another character's or
// not five fields. Fields that are not numbers read as 0.
bool read_details_line(std::string_view line, std::string_view character,
                       CharacterDetails& details);

}  // namespace ravelin
