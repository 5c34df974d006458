#include "accessories/accessories_menu.h"

namespace ravelin {

// Not built yet: the menu key comes straight back to the menu.
void accessories_menu(Console& /*console*/, MainLoopState& /*state*/) {}

}  // namespace ravelin
