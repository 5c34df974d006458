/*
 * Converts UTF-8 through an iconv descriptor opened once, or through the fallback function when it
 * could not be opened. Conversion loops over iconv, doubling the output on E2BIG and copying each
 * unconvertible character as it is before resuming.
 */
#include "platform/iconv_converter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/utf8.h"

namespace ravelin {

IconvConverter::IconvConverter(const char* to, Fallback fallback)
    : descriptor_(iconv_open(to, "UTF-8")), fallback_(fallback) {
  if (!usable()) {
    std::fprintf(stderr, "ravelin: iconv cannot convert to %s (%s); using the built-in table\n", to,
                 std::strerror(errno));
  }
}

IconvConverter::~IconvConverter() {
  if (usable()) iconv_close(descriptor_);
}

bool IconvConverter::usable() const {
  // iconv_open's failure value is (iconv_t)-1.
  return descriptor_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}

std::string IconvConverter::convert(std::string_view utf8) {
  if (!usable()) return fallback_(utf8);
  // Resets the descriptor's shift state, so a previous text cannot affect this one.
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  // Starting room is twice the input plus 16; for example, 10 input bytes get 36, and the room
  // grows by doubling.
  std::string output(utf8.size() * 2 + 16, '\0');
  // iconv's interface is not const-correct; it never writes through the input pointer.
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  std::size_t used = 0;
  while (in_left > 0) {
    char* out = output.data() + used;
    std::size_t out_left = output.size() - used;
    const std::size_t result = iconv(descriptor_, &in, &in_left, &out, &out_left);
    // used is recomputed after every call, because iconv advances the output even on a call that
    // fails partway.
    used = output.size() - out_left;
    // A result other than failure means all remaining input converted.
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      output.resize(output.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: keep the bytes that do not convert as they are.
    const std::size_t skip = character_length(std::string_view(in, in_left), 0);
    // Twice the size plus skip always leaves room for skip bytes after used.
    if (output.size() - used < skip) output.resize(output.size() * 2 + skip);
    std::copy(in, in + skip, output.data() + used);
    used += skip;
    in += skip;
    in_left -= skip;
    // The state is reset again, so conversion after the copied bytes starts from the initial
    // state.
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  }
  output.resize(used);
  return output;
}

}  // namespace ravelin
