#include "info/credits.h"

namespace ravelin {

// Not built yet: the menu key comes straight back to the menu.
void credits(Console& /*console*/) {}

}  // namespace ravelin
