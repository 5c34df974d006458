#pragma once

#include <string>
#include <string_view>

namespace ravelin {

// The encoding of the terminal. Inside the program every text is UTF-8; only the console
// (and the data scan) meet code page 936.
enum class TerminalEncoding { utf8, gbk };

struct EncodingChoice {
  TerminalEncoding encoding = TerminalEncoding::utf8;
  // Set when RAVELIN_ENCODING held something we do not know; the locale decided instead.
  bool unknown_setting = false;
};

// RAVELIN_ENCODING ("gbk" or "utf-8", any letter case; null when unset) wins; otherwise the
// locale's codeset decides: the GB family means GBK, anything else UTF-8.
EncodingChoice choose_encoding(const char* setting, const char* locale_codeset);

// Whether a locale of this name (as LC_ALL, LC_CTYPE or LANG give it) is surely not of the GB
// family, without loading it: the C locale, or a name whose codeset is UTF-8.
bool locale_name_rules_out_gbk(std::string_view name);

// The choice for this process, from its environment and locale.
EncodingChoice encoding_from_environment();

// Conversions between UTF-8 and code page 936. A byte sequence that does not convert is
// copied unchanged (a whole UTF-8 sequence at a time where it is one), never dropped.
std::string utf8_to_gbk(std::string_view utf8);
std::string gbk_to_utf8(std::string_view gbk);

}  // namespace ravelin
