#include "platform/encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#if defined(__APPLE__)
#include <xlocale.h>  // nl_langinfo_l
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/utf8.h"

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

// Length of the well-formed UTF-8 sequence at the start of `text`, or 1 where there is none.
std::size_t utf8_sequence_length(std::string_view text) {
  return std::max<std::size_t>(decode_utf8(text).length, 1);
}

class Converter {
 public:
  Converter(const char* to, const char* from, bool from_utf8)
      : descriptor_(iconv_open(to, from)), from_utf8_(from_utf8) {}
  ~Converter() {
    if (usable()) iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string convert(std::string_view input) {
    if (all_ascii(input) || !usable()) return std::string(input);
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    std::string output(input.size() * 2 + 16, '\0');
    // iconv's interface is not const-correct; it never writes through the input pointer.
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    std::size_t used = 0;
    while (in_left > 0) {
      char* out = output.data() + used;
      std::size_t out_left = output.size() - used;
      const std::size_t result = iconv(descriptor_, &in, &in_left, &out, &out_left);
      used = output.size() - out_left;
      if (result != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        output.resize(output.size() * 2);
        continue;
      }
      // EILSEQ or EINVAL: keep the bytes that do not convert as they are.
      const std::size_t skip = from_utf8_ ? utf8_sequence_length(std::string_view(in, in_left)) : 1;
      if (output.size() - used < skip) output.resize(output.size() * 2 + skip);
      std::copy(in, in + skip, output.data() + used);
      used += skip;
      in += skip;
      in_left -= skip;
      iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(used);
    return output;
  }

 private:
  bool usable() const {
    // iconv_open's failure value is (iconv_t)-1.
    return descriptor_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }

  iconv_t descriptor_;
  bool from_utf8_;
};

// Code page 936 decoded once, through iconv, into tables; decoding a text then costs one lookup
// per character. A byte that starts no character is kept as it is, as the converter keeps it.
class GbkDecoder {
 public:
  GbkDecoder() {
    // Every pair and every high byte alone, each on a line of its own, in one conversion.
    std::string batch;
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
      for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
        batch += static_cast<char>(lead);
        batch += static_cast<char>(trail);
        batch += '\n';
      }
    }
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
      batch += static_cast<char>(byte);
      batch += '\n';
    }
    for (unsigned byte = 0; byte < 0x80; ++byte) {
      singles_.at(byte).bytes[0] = static_cast<char>(byte);
      singles_.at(byte).size = 1;
    }
    Converter converter("UTF-8", "CP936", false);
    const std::string decoded = converter.convert(batch);
    std::size_t line_start = 0;
    std::size_t index = 0;
    while (line_start < decoded.size() && index < pairs_.size() + 0x80) {
      const std::size_t line_end = decoded.find('\n', line_start);
      if (line_end == std::string::npos) break;
      const std::string_view character(decoded.data() + line_start, line_end - line_start);
      Utf8& entry =
          index < pairs_.size() ? pairs_.at(index) : singles_.at(0x80 + index - pairs_.size());
      // One whole character, or the bytes kept because they are none.
      if (character.size() >= 2 && character.size() <= 4 &&
          utf8_sequence_length(character) == character.size()) {
        std::copy(character.begin(), character.end(), entry.bytes.begin());
        entry.size = static_cast<unsigned char>(character.size());
      }
      line_start = line_end + 1;
      ++index;
    }
  }

  std::string decode(std::string_view gbk) const {
    // No byte grows to more than three: a pair to at most four, a single high byte to three.
    std::string utf8(gbk.size() * 3, '\0');
    char* out = utf8.data();
    for (std::size_t at = 0; at < gbk.size();) {
      const auto lead = static_cast<unsigned char>(gbk[at]);
      const Utf8* entry = &singles_[lead];
      std::size_t used = 1;
      if (lead >= kFirstLead && lead <= kLastLead && at + 1 < gbk.size()) {
        const auto trail = static_cast<unsigned char>(gbk[at + 1]);
        if (trail >= kFirstTrail && trail <= kLastTrail) {
          const Utf8& pair =
              pairs_[std::size_t{lead - kFirstLead} * kTrails + (trail - kFirstTrail)];
          if (pair.size != 0) {
            entry = &pair;
            used = 2;
          }
        }
      }
      if (entry->size == 0) {
        *out++ = static_cast<char>(lead);
      } else {
        std::memcpy(out, entry->bytes.data(), entry->bytes.size());
        out += entry->size;
      }
      at += used;
    }
    utf8.resize(static_cast<std::size_t>(out - utf8.data()));
    return utf8;
  }

 private:
  static constexpr unsigned kFirstLead = 0x81;
  static constexpr unsigned kLastLead = 0xFE;
  static constexpr unsigned kFirstTrail = 0x40;
  static constexpr unsigned kLastTrail = 0xFE;
  static constexpr unsigned kTrails = kLastTrail - kFirstTrail + 1;

  struct Utf8 {
    std::array<char, 4> bytes{};
    unsigned char size = 0;  // 0: no character
  };
  std::array<Utf8, std::size_t{kLastLead - kFirstLead + 1} * kTrails> pairs_{};
  std::array<Utf8, 0x100> singles_{};  // ASCII as itself
};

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

EncodingChoice encoding_from_environment() {
  // Ask the user's locale without making it the process's own.
  std::string codeset;
  if (locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr); locale != nullptr) {
    codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
  }
  return choose_encoding(std::getenv("RAVELIN_ENCODING"), codeset.c_str());
}

std::string utf8_to_gbk(std::string_view utf8) {
  static Converter converter("CP936", "UTF-8", true);
  return converter.convert(utf8);
}

std::string gbk_to_utf8(std::string_view gbk) {
  if (all_ascii(gbk)) return std::string(gbk);
  static const GbkDecoder decoder;
  return decoder.decode(gbk);
}

}  // namespace ravelin
