#pragma once

#include <array>
#include <string_view>

#include "platform/console.h"

namespace ravelin {

// One choice of the language dialog: its key, the confirmation worded in the language it
// chooses (with an optional note under it), and the display language it stands for.
struct LanguageChoice {
  unsigned char key;
  std::string_view confirmation;
  int confirmation_line_ends;
  std::string_view note;  // empty: none
  int language;
};

// The dialog speaks every language at once, whatever the display language is, so that anyone
// can find their own.
namespace language_mode_text {
inline constexpr std::string_view kTitle = "Your language/你的语言...";
inline constexpr std::string_view kRule = "---------------";
inline constexpr std::array<std::string_view, 3> kOptions{
    "  a.简体中文（中国大陆）(Simplified Chinese)",
    "  b.English(The United States and United Kingdom)",
    "  c.繁體中文（港澳臺地區）（Traditional Chinese）",
};
inline constexpr std::array<LanguageChoice, 3> kChoices{{
    {'a', "你的语言确定是 a.简体中文 ?(不是输入N,如果是按随意键继续)", 1, "", 1},
    {'b',
     "Are you sure your language is b.English(The United States and United Kingdom) ? (Not 'N', "
     "if you press Enter)",
     1, "", 0},
    {'c', "你的語言確定是 c.繁體中文（港澳臺地區）?(不是鍵入n,如果是按隨意鍵繼續)", 2,
     "繁體中文正在努力翻譯中！（字典程序[字典程式]"
     "的字典是簡體中文，可手動替換字典内容或直接學拼音）",
     2},
}};
}  // namespace language_mode_text

// The language dialog: asks until a choice is confirmed and returns its display language
// (0 English, 1 Simplified Chinese, 2 Traditional Chinese). Keys are taken exactly as read; at
// the confirmation 'N' or 'n' rejects and any other key confirms. Leaves `lan` alone.
int languagemode(Console& console);

}  // namespace ravelin
