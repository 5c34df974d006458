#pragma once

#include <string>
#include <string_view>

#include "dictionary/data_files.h"

// Whether a character file (kTonelessFile, kToneFile) is one at all. The word search takes a
// file that lists nothing as a word that is not there; the command line says what is wrong.
namespace ravelin {

// What is wrong with the data file `file_name`, the first in `folders`, as a sentence: it is
// empty, or it holds no record (a token, then "/"). Empty when it holds one, and when it does not
// open or fails to read, which the lookup itself reports. It is read only up to its first record,
// so a sound file costs a line.
std::string character_file_fault(const DataFolders& folders, std::string_view file_name);

}  // namespace ravelin
