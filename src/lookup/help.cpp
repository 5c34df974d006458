#include "lookup/help.h"

namespace ravelin {

// Not built yet: the menu key comes straight back to the menu.
void help(Console& /*console*/) {}

}  // namespace ravelin
