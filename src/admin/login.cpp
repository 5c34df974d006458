#include "admin/login.h"

namespace ravelin {
namespace {

// A remembered credential is only shown; otherwise the next typed word is taken.
void ask(Console& console, int remembered, std::string& typed) {
  if (remembered == 1) {
    console.write_line(typed);
  } else {
    typed = console.read_word();
  }
}

void welcome(Console& console, const MainLoopState& state) {
  console.write_line("");
  console.write(in_display_language(login_text::kWelcome));
  console.write(state.typed_account);
  console.write_line("!");
  console.write_line(in_display_language(login_text::kChannel));
  console.write_line(in_display_language(login_text::kHint), 2);
}

// One attempt, from the cleared screen to the verdicts; true when both credentials passed.
bool attempt(Console& console, MainLoopState& state) {
  console.clear_screen();
  console.write_line(in_display_language(login_text::kHeading));

  console.write(in_display_language(login_text::kAccountPrompt));
  ask(console, state.account_ok, state.typed_account);
  console.write(in_display_language(login_text::kPasswordPrompt));
  const bool password_remembered = state.password_ok == 1;
  ask(console, state.password_ok, state.typed_password);
  if (password_remembered) console.sleep_ms(1000);

  // Both checks run and both verdicts show, whichever fails.
  const bool account_passed =
      state.typed_account == state.admin_account || state.typed_account == kSecondAdminAccount;
  state.account_ok = account_passed ? 1 : 0;
  console.write_line(in_display_language(account_passed ? login_text::kAccountPassed
                                                        : login_text::kAccountFailed));
  console.sleep_ms(500);
  console.write_line("");
  const bool password_passed = state.typed_password == state.admin_password;
  state.password_ok = password_passed ? 1 : 0;
  console.write_line(in_display_language(password_passed ? login_text::kPasswordPassed
                                                         : login_text::kPasswordFailed));
  return account_passed && password_passed;
}

}  // namespace

void admin_login(Console& console, MainLoopState& state) {
  // Every pass reads at least the retry answer, so an ended input ends the attempts too.
  for (;;) {
    if (attempt(console, state)) {
      welcome(console, state);
      state.admin_mode = true;
      console.wait_key();
      console.clear_screen();
      break;
    }
    console.write_line("");
    console.write_line(in_display_language(login_text::kRetryQuestion));
    // One byte only: the rest of the line is left for the next read.
    const unsigned char answer = console.read_char();
    if (answer == 'N' || answer == 'n') {
      console.clear_screen();
      break;
    }
    // 'Y' clears here and the attempt clears again; any other answer retries like it.
    if (answer == 'Y' || answer == 'y') console.clear_screen();
  }
  state.menu_handled = 1;
}

}  // namespace ravelin
