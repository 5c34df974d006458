#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/input_file.h"

// The core (src/core) is what every screen shares: this state, the text rows and how a
// language is picked (text.h), the menu keys (menu_keys.h) and the console's prompts. It stands
// on the platform only and includes no screen.
//
// The state of the whole run. The process-wide settings are globals that every screen reads and
// writes directly; the main-loop state is owned by the menu loop and handed to the screens that
// need it. Nothing is saved: each run starts from these values.
namespace ravelin {

// A display language, with the values that `lan` has always had.
enum class Language : std::int32_t { english = 0, simplified = 1, traditional = 2 };

// The display language; Simplified Chinese at start.
extern Language lan;

// The eight menu keys, compared byte for byte (so 'a' and 'A' are different keys).
extern signed char UI1;  // word search
extern signed char UI2;  // accessories
extern signed char UI3;  // update log
extern signed char UI4;  // credits
extern signed char UI5;  // exit
extern signed char UI6;  // key rebinding, while unlocked
extern signed char UI7;  // settings
extern signed char UI8;  // help

extern const std::string version;
extern const std::string database;

extern bool HavePinyin;     // a token matched in the last lookup
extern bool tone_mode_nff;  // the word search looks up keys with tone digits
extern bool allin;          // the toneless lookup selects every record
extern int cnt;             // shown to administrators after a lookup

// The one stream through which each lookup reads a data file; closed between lookups.
extern InputFile Pinyin;

// The calculator's operands and the operators read after each of them.
inline constexpr std::size_t kOperandCapacity = 10016;
inline constexpr std::size_t kOperatorCapacity = 60008;
extern std::array<std::int32_t, kOperandCapacity> ai;
extern std::array<char, kOperatorCapacity> s;

inline constexpr int kBindingCount = 8;
// UI1..UI8 by number, 1 to 8.
signed char& binding(int number);
// A binding as the byte that a key read returns.
inline unsigned char key_of(signed char binding) {
  return static_cast<unsigned char>(binding);
}

// Puts every process-wide setting back to its start value, as a new run has it.
void reset_settings();

struct MainLoopState {
  bool admin_mode = false;      // a login succeeded; lasts for the run
  bool ui_key_enabled = false;  // the console unlocked the key rebinding entry
  int menu_handled = 0;         // forgives the next unmatched menu key
  std::string query_word;       // the word search's last word
  int error_count = 0;          // unmatched menu keys so far
  std::string console_lang = "S_CHINESE";
  int account_ok = 0;
  int password_ok = 0;
  std::string admin_account = "tolvenra";
  std::string admin_password = "velthorn";
  std::string typed_account;
  std::string typed_password;
  int valid_command_count = 0;
};

}  // namespace ravelin
