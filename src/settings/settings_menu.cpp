#include "settings/settings_menu.h"

namespace ravelin {

// Not built yet: the menu key comes straight back to the menu.
void settings_menu(Console& /*console*/) {}

}  // namespace ravelin
