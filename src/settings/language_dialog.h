#pragma once

#include <array>
#include <string_view>

#include "core/session.h"
#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// One choice of the language dialog: its key, the confirmation worded in the language it
// chooses (with an optional note under it), and the display language it stands for.
struct LanguageChoice {
  unsigned char key;
  Text confirmation;
  int confirmation_line_ends;
  Text note;
  Language language;
};

// The dialog speaks every language at once, whatever the display language is, so that anyone
// can find their own.
namespace language_dialog_text {
inline constexpr Text kTitle = every_language("Your language/你的语言...");
inline constexpr Text kRule = every_language("---------------");
inline constexpr std::array<Text, 3> kOptions{{
    every_language("  a.简体中文（中国大陆）(Simplified Chinese)"),
    every_language("  b.English(The United States and United Kingdom)"),
    every_language("  c.繁體中文（港澳臺地區）（Traditional Chinese）"),
}};
inline constexpr Text kSimplifiedConfirmation =
    every_language("你的语言确定是 a.简体中文 ?(不是输入N,如果是按随意键继续)");
inline constexpr Text kEnglishConfirmation = every_language(
    "Are you sure your language is b.English(The United States and United Kingdom) ? (Not 'N', "
    "if you press Enter)");
inline constexpr Text kTraditionalConfirmation =
    every_language("你的語言確定是 c.繁體中文（港澳臺地區）?(不是鍵入n,如果是按隨意鍵繼續)");
inline constexpr Text kTraditionalNote = every_language(
    "繁體中文正在努力翻譯中！（字典程序[字典程式]"
    "的字典是簡體中文，可手動替換字典内容或直接學拼音）");
inline constexpr std::array<LanguageChoice, 3> kChoices{{
    {'a', kSimplifiedConfirmation, 1, kNoText, Language::simplified},
    {'b', kEnglishConfirmation, 1, kNoText, Language::english},
    {'c', kTraditionalConfirmation, 2, kTraditionalNote, Language::traditional},
}};
inline constexpr auto kTable =
    text_table(kTitle, kRule, kOptions, kSimplifiedConfirmation, kEnglishConfirmation,
               kTraditionalConfirmation, kTraditionalNote, kNoText);
}  // namespace language_dialog_text

// The language dialog: asks until a choice is confirmed and returns its display language. Keys
// are taken exactly as read; at the confirmation 'N' or 'n' rejects and any other key confirms.
// Leaves the session's language alone.
Language choose_language(Console& console, const Session& session);

}  // namespace ravelin
