#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace ravelin {

// A console that drops what it is given, so only the work before the terminal is measured.
class NullConsole : public Console {
 public:
  NullConsole() : Console(std::make_unique<StringSource>("")) {}
  std::size_t bytes = 0;

 protected:
  void emit(std::string_view utf8) override { bytes += utf8.size(); }
  void emit_clear() override {}
  int next_key() override { return kEndOfInput; }
  void pause(int /*milliseconds*/) override {}
  int key_within(int /*milliseconds*/) override { return kNoKey; }
  void shell() override {}
  void browse(const std::string& /*url*/) override {}
};

}  // namespace ravelin
