#pragma once

#include "admin/admin_state.h"
#include "core/session.h"
#include "lookup/word_search.h"

namespace ravelin {

// Everything a run of the main menu keeps: what the screens share, what the administrator
// screens and the word search keep between visits, and the loop's own count of stray keys.
struct MainMenuState {
  Session session;
  AdminState admin;
  WordSearchState word_search;
  int stray_keys = 0;  // menu keys that matched nothing and were not forgiven
  // Set after some screens: the next key that matches nothing is passed over without a report.
  bool forgive_next_stray_key = false;
};

}  // namespace ravelin
