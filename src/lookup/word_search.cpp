#include "lookup/word_search.h"

namespace ravelin {

// Not built yet: the menu key comes straight back to the menu.
void word_search_mode(Console& /*console*/, MainLoopState& /*state*/) {}

}  // namespace ravelin
