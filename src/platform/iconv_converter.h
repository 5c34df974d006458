#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace ravelin {

// UTF-8 to another encoding through the C library's iconv. A character that does not convert is
// copied as it is, a whole UTF-8 sequence at a time. Where iconv cannot convert to the encoding
// at all (its modules missing), the converter says so once on standard error, when it is made,
// and hands every text to `fallback` instead.
class IconvConverter {
 public:
  using Fallback = std::string (*)(std::string_view utf8);

  IconvConverter(const char* to, Fallback fallback);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  std::string convert(std::string_view utf8);

 private:
  bool usable() const;

  iconv_t descriptor_;
  Fallback fallback_;
};

}  // namespace ravelin
