#include "platform/encoding.h"

#include <langinfo.h>
#include <locale.h>
#if defined(__APPLE__)
#include <xlocale.h>  // nl_langinfo_l
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "platform/gbk_table.h"
#include "platform/iconv_converter.h"

namespace ravelin {
namespace {

std::string lower_case(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
  return result;
}

bool is_gb_codeset(std::string_view codeset) {
  const std::string name = lower_case(codeset);
  constexpr std::array<std::string_view, 6> kNames = {"gbk",   "gb2312", "gb18030",
                                                      "cp936", "ms936",  "euc-cn"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

bool all_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

EncodingChoice choose_encoding(const char* setting, const char* locale_codeset) {
  EncodingChoice choice;
  if (setting != nullptr && *setting != '\0') {
    const std::string value = lower_case(setting);
    if (value == "gbk") {
      choice.encoding = TerminalEncoding::gbk;
      return choice;
    }
    if (value == "utf-8" || value == "utf8") return choice;
    choice.unknown_setting = true;
  }
  if (locale_codeset != nullptr && is_gb_codeset(locale_codeset)) {
    choice.encoding = TerminalEncoding::gbk;
  }
  return choice;
}

bool locale_name_rules_out_gbk(std::string_view name) {
  if (name.empty() || name == "C" || name == "POSIX") return true;
  // language[_territory][.codeset][@modifier]
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string codeset = lower_case(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  return codeset == "utf-8" || codeset == "utf8";
}

EncodingChoice encoding_from_environment() {
  const char* setting = std::getenv("RAVELIN_ENCODING");
  // A setting that names an encoding decides alone; only then is the locale not asked, whose
  // data costs a process files to open and pages to map.
  if (const EncodingChoice chosen = choose_encoding(setting, nullptr);
      setting != nullptr && *setting != '\0' && !chosen.unknown_setting) {
    return chosen;
  }
  // A locale whose name says UTF-8, or the C locale, cannot be of the GB family: most users'
  // are, and loading one costs a run some 0.3 ms.
  const char* locale_name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale_name = std::getenv(variable);
    if (locale_name != nullptr && *locale_name != '\0') break;
  }
  if (locale_name_rules_out_gbk(locale_name != nullptr ? locale_name : "")) {
    return choose_encoding(setting, nullptr);
  }
  // Ask the user's locale without making it the process's own.
  std::string codeset;
  if (locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr); locale != nullptr) {
    codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
  }
  return choose_encoding(setting, codeset.c_str());
}

std::string utf8_to_gbk(std::string_view utf8) {
  // Opening the converter loads iconv's code page module: not for text that needs none.
  if (all_ascii(utf8)) return std::string(utf8);
  static IconvConverter converter("CP936", gbk_table::encode);
  return converter.convert(utf8);
}

std::string gbk_to_utf8(std::string_view gbk) {
  if (all_ascii(gbk)) return std::string(gbk);
  std::string utf8(gbk_table::decoded_size_bound(gbk.size()), '\0');
  utf8.resize(static_cast<std::size_t>(gbk_table::decode(gbk, utf8.data()) - utf8.data()));
  return utf8;
}

}  // namespace ravelin
