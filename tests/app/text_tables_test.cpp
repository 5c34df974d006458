#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "accessories/accessories_menu.h"
#include "accessories/calculator.h"
#include "accessories/practice.h"
#include "admin/admin_console.h"
#include "admin/key_rebinding.h"
#include "admin/login.h"
#include "app/main_menu.h"
#include "app/penalty.h"
#include "core/console_prompts.h"
#include "info/credits.h"
#include "lookup/help.h"
#include "lookup/word_search.h"
#include "settings/language_dialog.h"
#include "settings/settings_menu.h"

namespace ravelin {
namespace {

// Every screen's table, by the screen's name.
const std::vector<std::pair<const char*, std::span<const Text>>>& all_tables() {
  static const std::vector<std::pair<const char*, std::span<const Text>>> kTables = {
      {"main menu", main_menu_text::kTable},
      {"penalty", penalty_text::kTable},
      {"console prompts", console_prompts_text::kTable},
      {"word search", word_search_text::kTable},
      {"help", help_text::kTable},
      {"accessories", accessories_text::kTable},
      {"calculator", calculator_text::kTable},
      {"practice", practice_text::kTable},
      {"credits", credits_text::kTable},
      {"language dialog", language_dialog_text::kTable},
      {"settings", settings_menu_text::kTable},
      {"login", login_text::kTable},
      {"administrator console", admin_console_text::kTable},
      {"key rebinding", key_rebinding_text::kTable},
  };
  return kTables;
}

TEST(TextTables, NoLanguageIsLeftEmptyByMistake) {
  constexpr std::pair<Language, const char*> kLanguages[] = {
      {Language::english, "English"},
      {Language::simplified, "Simplified Chinese"},
      {Language::traditional, "Traditional Chinese"}};
  for (const auto& [screen, table] : all_tables()) {
    for (std::size_t row = 0; row < table.size(); ++row) {
      if (table[row].blank_by_design) continue;
      for (const auto& [language, name] : kLanguages) {
        EXPECT_FALSE(in_language(table[row], language).empty())
            << screen << ", row " << row << ": no " << name << " text";
      }
    }
  }
}

// A row marked as empty on purpose must really leave a language out; otherwise the mark would
// hide a later mistake in it.
TEST(TextTables, RowsMarkedEmptyAreEmptySomewhere) {
  for (const auto& [screen, table] : all_tables()) {
    for (std::size_t row = 0; row < table.size(); ++row) {
      const Text& text = table[row];
      if (!text.blank_by_design) continue;
      EXPECT_TRUE(text.english.empty() || text.simplified.empty() || text.traditional.empty())
          << screen << ", row " << row;
    }
  }
}

}  // namespace
}  // namespace ravelin
