/*
 * Gives each menu entry its starting letter, checks whether a key is held by any entry, and
 * reports the program version.
 */
#include "core/session.h"

#include <algorithm>

#include "ravelin/version.h"

namespace ravelin {

MenuKeys::MenuKeys() {
  for (std::size_t i = 0; i < keys_.size(); ++i) keys_.at(i) = static_cast<unsigned char>('a' + i);
}

bool MenuKeys::is_free(unsigned char key) const {
  return std::find(keys_.begin(), keys_.end(), key) == keys_.end();
}

std::string_view program_version() {
  return kVersion;
}

}  // namespace ravelin
