#include "admin/key_rebinding.h"

namespace ravelin {

// Not built yet: the menu key comes straight back to the menu.
void geng_gai_an_jian_zu(Console& /*console*/) {}

}  // namespace ravelin
