#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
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
#include "info/terms_of_service.h"
#include "info/update_log.h"
#include "lookup/help.h"
#include "lookup/word_search.h"
#include "settings/language_dialog.h"
#include "settings/settings_menu.h"

namespace ravelin {
namespace {

constexpr std::pair<Language, const char*> kLanguages[] = {
    {Language::english, "English"},
    {Language::simplified, "Simplified Chinese"},
    {Language::traditional, "Traditional Chinese"}};

// The language dialog's texts as its choices hold them: a choice that lost its confirmation or
// the Traditional Chinese note would not show in its table.
std::vector<Text> language_choice_texts() {
  std::vector<Text> texts;
  for (const LanguageChoice& choice : language_dialog_text::kChoices) {
    texts.push_back(choice.confirmation);
    texts.push_back(choice.note);
  }
  return texts;
}

// Every screen's table, by the screen's name.
const std::vector<std::pair<const char*, std::vector<Text>>>& all_tables() {
  const auto rows = [](std::span<const Text> table) {
    return std::vector<Text>(table.begin(), table.end());
  };
  static const std::vector<std::pair<const char*, std::vector<Text>>> kTables = {
      {"main menu", rows(main_menu_text::kTable)},
      {"penalty", rows(penalty_text::kTable)},
      {"console prompts", rows(console_prompts_text::kTable)},
      {"word search", rows(word_search_text::kTable)},
      {"help", rows(help_text::kTable)},
      {"accessories", rows(accessories_text::kTable)},
      {"calculator", rows(calculator_text::kTable)},
      {"practice", rows(practice_text::kTable)},
      {"credits", rows(credits_text::kTable)},
      {"language dialog", rows(language_dialog_text::kTable)},
      {"language choices", language_choice_texts()},
      {"settings", rows(settings_menu_text::kTable)},
      {"login", rows(login_text::kTable)},
      {"administrator console", rows(admin_console_text::kTable)},
      {"key rebinding", rows(key_rebinding_text::kTable)},
  };
  return kTables;
}

// One text that the program shows: where, in which language, and whether its row leaves it
// empty on purpose.
struct RegisteredText {
  std::string where;
  const char* language;
  std::string_view text;
  bool blank_by_design = false;
};

void add_terms(std::vector<RegisteredText>& texts, const char* language,
               std::span<const TermsLine> terms) {
  for (std::size_t line = 0; line < terms.size(); ++line) {
    texts.push_back({"terms of service, line " + std::to_string(line), language, terms[line].text});
  }
}

void add_update_log(std::vector<RegisteredText>& texts, const char* language,
                    const UpdateLog& log) {
  texts.push_back({"update log, heading", language, log.heading});
  texts.push_back({"update log, latest heading", language, log.latest_heading});
  texts.push_back({"update log, latest date", language, log.latest_date});
  texts.push_back({"update log, latest text", language, log.latest_text});
  for (std::size_t entry = 0; entry < log.entries.size(); ++entry) {
    const std::string where = "update log, entry " + std::to_string(entry);
    texts.push_back({where + " date", language, log.entries[entry].date});
    texts.push_back({where + " text", language, log.entries[entry].text});
  }
}

// The registry of every text: each screen's table in the three languages, and both versions of
// the fixed texts, the terms of service and the update log.
std::vector<RegisteredText> all_texts() {
  std::vector<RegisteredText> texts;
  for (const auto& [screen, table] : all_tables()) {
    for (std::size_t row = 0; row < table.size(); ++row) {
      for (const auto& [language, name] : kLanguages) {
        texts.push_back({std::string(screen) + ", row " + std::to_string(row), name,
                         in_language(table[row], language), table[row].blank_by_design});
      }
    }
  }
  add_terms(texts, "Simplified Chinese", terms_text::kChinese);
  add_terms(texts, "English", terms_text::kEnglish);
  add_update_log(texts, "Simplified Chinese", update_log_text::kChinese);
  add_update_log(texts, "English", update_log_text::kEnglish);
  return texts;
}

TEST(TextTables, NoLanguageIsLeftEmptyByMistake) {
  for (const RegisteredText& text : all_texts()) {
    if (text.blank_by_design) continue;
    EXPECT_FALSE(text.text.empty()) << text.where << ": no " << text.language << " text";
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
