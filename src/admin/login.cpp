#include "admin/login.h"

namespace ravelin {
namespace {

// The administrator's credentials. The second account name shares the password.
inline constexpr std::string_view kAdminAccount = "tolvenra";
inline constexpr std::string_view kSecondAdminAccount = "pemu";
inline constexpr std::string_view kAdminPassword = "velthorn";

// A remembered credential is only shown; otherwise the next typed word is taken.
void ask(Console& console, bool remembered, std::string& typed) {
  if (remembered) {
    console.write_line(typed);
  } else {
    typed = console.read_word();
  }
}

void welcome(Console& console, const Session& session, const AdminState& admin) {
  console.write_line("");
  console.write(in_language(login_text::kWelcome, session));
  console.write(admin.typed_account);
  console.write_line("!");
  console.write_line(in_language(login_text::kChannel, session));
  console.write_line(in_language(login_text::kHint, session), 2);
}

// One attempt, from the cleared screen to the verdicts; true when both credentials passed.
bool attempt(Console& console, const Session& session, AdminState& admin) {
  console.clear_screen();
  console.write_line(in_language(login_text::kHeading, session));

  console.write(in_language(login_text::kAccountPrompt, session));
  ask(console, admin.account_passed, admin.typed_account);
  console.write(in_language(login_text::kPasswordPrompt, session));
  const bool password_remembered = admin.password_passed;
  ask(console, admin.password_passed, admin.typed_password);
  if (password_remembered) console.sleep_ms(1000);

  // Both checks run and both verdicts show, whichever fails.
  const bool account_passed =
      admin.typed_account == kAdminAccount || admin.typed_account == kSecondAdminAccount;
  admin.account_passed = account_passed;
  console.write_line(in_language(
      account_passed ? login_text::kAccountPassed : login_text::kAccountFailed, session));
  console.sleep_ms(500);
  console.write_line("");
  const bool password_passed = admin.typed_password == kAdminPassword;
  admin.password_passed = password_passed;
  console.write_line(in_language(
      password_passed ? login_text::kPasswordPassed : login_text::kPasswordFailed, session));
  return account_passed && password_passed;
}

}  // namespace

void admin_login(Console& console, const Session& session, AdminState& admin) {
  // Every pass reads at least the retry answer, so an ended input ends the attempts too.
  for (;;) {
    if (attempt(console, session, admin)) {
      welcome(console, session, admin);
      admin.logged_in = true;
      console.wait_key();
      console.clear_screen();
      break;
    }
    console.write_line("");
    console.write_line(in_language(login_text::kRetryQuestion, session));
    // One byte only: the rest of the line is left for the next read.
    const unsigned char answer = console.read_char();
    if (answer == 'N' || answer == 'n') {
      console.clear_screen();
      break;
    }
    // 'Y' clears here and the attempt clears again; any other answer retries like it.
    if (answer == 'Y' || answer == 'y') console.clear_screen();
  }
}

}  // namespace ravelin
