#include "admin/admin_console.h"

namespace ravelin {

// Not built yet: the menu key comes straight back to the menu.
void admin_console(Console& /*console*/, MainLoopState& /*state*/) {}

}  // namespace ravelin
