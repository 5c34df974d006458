#include "admin/login.h"

namespace ravelin {

// Not built yet: the menu key comes straight back to the menu.
void admin_login(Console& /*console*/, MainLoopState& /*state*/) {}

}  // namespace ravelin
