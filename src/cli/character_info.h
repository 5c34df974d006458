#pragma once

#include <string_view>

#include "cli/word_answers.h"

// `ravelin -i`: everything Ravelin knows of a character.
namespace ravelin {

// Each character of `characters`: its readings with tone marks, its HSK level, its gloss, radical
// and stroke count, its simplified and traditional forms, its code point and GBK code, and the
// most frequent words that contain it, each with its HSK level.
int answer_character_info(WordSource& source, std::string_view characters,
                          const AnswerOptions& options, AnswerOutput& out);

// "U+597D".
std::string code_point_name(std::string_view character);

// The character's two bytes in code page 936, in hex ("BAC3"); empty when it has none.
std::string gbk_code(std::string_view character);

}  // namespace ravelin
