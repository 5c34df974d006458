#include "info/update_log.h"

namespace ravelin {

// Not built yet: the menu key comes straight back to the menu.
void update_log(Console& /*console*/) {}

}  // namespace ravelin
