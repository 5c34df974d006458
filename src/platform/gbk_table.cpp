#include "platform/gbk_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/utf8.h"

namespace ravelin::gbk_table {
namespace {

#include "gbk_table.inc"

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kLastTrail = 0xFE;
constexpr unsigned kTrails = kLastTrail - kFirstTrail + 1;

static_assert(std::size(kGeneratedPairs) == std::size_t{kLastLead - kFirstLead + 1} * kTrails);
static_assert(std::size(kGeneratedHighBytes) == 0x80);

// The code point of the pair at the start of `gbk` (which holds two bytes or more), or 0.
char32_t pair_at(std::string_view gbk) {
  const auto lead = static_cast<unsigned char>(gbk[0]);
  const auto trail = static_cast<unsigned char>(gbk[1]);
  if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail || trail > kLastTrail) {
    return 0;
  }
  return kGeneratedPairs[std::size_t{lead - kFirstLead} * kTrails + (trail - kFirstTrail)];
}

// Every code point of the table with its bytes (a pair as lead * 256 + trail, a single byte as
// itself), in code point order. Where two codes decode to one code point, the lower code
// stands for it.
using Encodings = std::vector<std::pair<char32_t, std::uint16_t>>;

Encodings make_encodings() {
  Encodings encodings;
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const char32_t code =
          kGeneratedPairs[std::size_t{lead - kFirstLead} * kTrails + (trail - kFirstTrail)];
      if (code != 0) encodings.emplace_back(code, static_cast<std::uint16_t>(lead << 8 | trail));
    }
  }
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    const char32_t code = kGeneratedHighBytes[byte - 0x80];
    if (code != 0) encodings.emplace_back(code, static_cast<std::uint16_t>(byte));
  }
  std::stable_sort(encodings.begin(), encodings.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return encodings;
}

// The bytes of `code`, or 0 where the table has none.
std::uint16_t encoding_of(char32_t code) {
  static const Encodings encodings = make_encodings();
  const auto found =
      std::lower_bound(encodings.begin(), encodings.end(), code,
                       [](const auto& entry, char32_t c) { return entry.first < c; });
  return found != encodings.end() && found->first == code ? found->second : 0;
}

}  // namespace

std::string encode(std::string_view utf8) {
  std::string gbk;
  gbk.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const DecodedUtf8 decoded = decode_utf8(utf8.substr(at));
    const std::uint16_t bytes = decoded.code_point < 0x80 ? 0 : encoding_of(decoded.code_point);
    if (bytes > 0xFF) {
      gbk += static_cast<char>(bytes >> 8);
      gbk += static_cast<char>(bytes & 0xFF);
    } else if (bytes != 0) {
      gbk += static_cast<char>(bytes);
    } else {
      const std::size_t length = decoded.length == 0 ? 1 : decoded.length;
      gbk.append(utf8.substr(at, length));
    }
    at += decoded.length == 0 ? 1 : decoded.length;
  }
  return gbk;
}

char* decode(std::string_view gbk, char* out) {
  for (std::size_t at = 0; at < gbk.size();) {
    const auto lead = static_cast<unsigned char>(gbk[at]);
    if (lead < 0x80) {
      *out++ = static_cast<char>(lead);
      ++at;
      continue;
    }
    char32_t code = at + 1 < gbk.size() ? pair_at(gbk.substr(at)) : 0;
    if (code != 0) {
      at += 2;
    } else {
      code = kGeneratedHighBytes[lead - 0x80];
      ++at;
    }
    if (code == 0) {
      *out++ = static_cast<char>(lead);
    } else {
      out = write_utf8(code, out);
    }
  }
  return out;
}

}  // namespace ravelin::gbk_table
