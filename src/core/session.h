#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The core (src/core) is what every screen shares: the session below, the text rows and how a
// language is picked (text.h), the menu entries' labels (menu_keys.h) and the console's prompts.
// It stands on the platform only and includes no screen.
namespace ravelin {

// A display language.
enum class Language : std::int32_t { english = 0, simplified = 1, traditional = 2 };

// The main menu's entries that carry a key of their own, in the order the menu lists them.
enum class MenuEntry : std::int32_t {
  word_search,
  accessories,
  update_log,
  credits,
  exit,
  key_rebinding,  // offered once the administrator console has unlocked it
  settings,
  help,
};
inline constexpr int kMenuEntryCount = 8;
inline constexpr std::array<MenuEntry, kMenuEntryCount> kMenuEntries{
    MenuEntry::word_search, MenuEntry::accessories,   MenuEntry::update_log, MenuEntry::credits,
    MenuEntry::exit,        MenuEntry::key_rebinding, MenuEntry::settings,   MenuEntry::help};

// The key of each main-menu entry. A key is a byte compared exactly, so 'a' and 'A' differ; the
// rebinding keeps the eight keys pairwise different.
class MenuKeys {
 public:
  // Entry n (from 0) starts on the letter 'a' + n.
  MenuKeys();
  unsigned char key(MenuEntry entry) const { return keys_.at(index(entry)); }
  void rebind(MenuEntry entry, unsigned char key) { keys_.at(index(entry)) = key; }
  // Whether `key` selects `entry`; a read key may be no byte at all (an escape sequence).
  bool selects(MenuEntry entry, int key) const { return key == this->key(entry); }
  // True when no entry holds `key`, the one about to be rebound included.
  bool is_free(unsigned char key) const;

 private:
  static std::size_t index(MenuEntry entry) { return static_cast<std::size_t>(entry); }
  std::array<unsigned char, kMenuEntryCount> keys_;
};

// What every screen of one run shares: the display language and the menu keys. The menu loop
// owns it and hands it to the screens; each run starts from these values, and nothing is saved.
struct Session {
  Language language = Language::simplified;
  MenuKeys keys;
};

// The program's version and the name of the character data, as the screens show them.
std::string_view program_version();
inline constexpr std::string_view kCharacterDataName = "cc_cedict [Pinyin Data]";

}  // namespace ravelin
