#pragma once

#include <string>

#include "core/session.h"

namespace ravelin {

// What the administrator screens keep for the rest of a run. The menu loop owns it.
struct AdminState {
  bool logged_in = false;               // a login succeeded; lasts for the run
  bool key_rebinding_unlocked = false;  // the console put the key rebinding in the menu
  // The console's own lines speak Simplified Chinese or, once switched, English.
  Language console_language = Language::simplified;
  // A credential that passed is shown, not asked again, at the next login.
  bool account_passed = false;
  bool password_passed = false;
  std::string typed_account;
  std::string typed_password;
  int executed_commands = 0;  // on this visit to the console
};

}  // namespace ravelin
