#include "cli/safe_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace ravelin {
namespace {

TEST(SafeText, OnlyWellFormedUtf8IsText) {
  for (const char* text : {"", "ba", "好", "lǜ", "\x1b[2J", "\xF0\x9F\x98\x80"}) {
    EXPECT_TRUE(is_utf8_text(text)) << text;
  }
  // GBK's 好, a cut character, a lone continuation byte, an overlong form, a surrogate.
  for (const char* text : {"\xBA\xC3", "ba\xE5\xA5", "\x80", "\xC0\xAF", "\xED\xA0\x80", "b\xFF"}) {
    EXPECT_FALSE(is_utf8_text(text)) << text;
  }
}

TEST(SafeText, JsonOnATerminalEscapesWhatJsonLeavesRaw) {
  const nlohmann::json value = {{"word", "a\x7f\xC2\x9B[2J\xC2\x80\xC2\x9F\xC2\xA0好\x1b"}};
  const std::string raw = value.dump();
  const std::string safe = json_for_terminal(raw);
  EXPECT_EQ(safe, "{\"word\":\"a\\u007f\\u009b[2J\\u0080\\u009f\xC2\xA0好\\u001b\"}");
  // The same value, with none of the bytes a terminal obeys.
  EXPECT_EQ(nlohmann::json::parse(safe), value);
  for (const char byte : safe) {
    const auto code = static_cast<unsigned char>(byte);
    EXPECT_TRUE(code >= 0x20 && code != 0x7F) << static_cast<int>(code);
  }
  EXPECT_EQ(safe.find("\xC2\x9B"), std::string::npos);
  EXPECT_EQ(json_for_terminal("{\"a\":[1,2.5,null,true]}"), "{\"a\":[1,2.5,null,true]}");
}

}  // namespace
}  // namespace ravelin
