#include "platform/gbk_table.h"

#include <array>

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

}  // namespace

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
