/*
 * Defines the process-wide settings and calculator buffers with their start values. binding()
 * reaches the eight key globals by number through a fixed table. reset_settings() writes the same
 * start values back, closes the shared data stream and zeroes both calculator buffers.
 */
#include "core/state.h"

#include "ravelin/version.h"

namespace ravelin {

Language lan = Language::simplified;

signed char UI1 = 'a';
signed char UI2 = 'b';
signed char UI3 = 'c';
signed char UI4 = 'd';
signed char UI5 = 'e';
signed char UI6 = 'f';
signed char UI7 = 'g';
signed char UI8 = 'h';

const std::string version{kVersion};
const std::string database = "cc_cedict [Pinyin Data]";

bool HavePinyin = false;
bool tone_mode_nff = false;
bool allin = false;
int cnt = 0;

InputFile Pinyin;

std::array<std::int32_t, kOperandCapacity> ai{};
std::array<char, kOperatorCapacity> s{};

signed char& binding(int number) {
  static const std::array<signed char*, kBindingCount> kBindings = {&UI1, &UI2, &UI3, &UI4,
                                                                    &UI5, &UI6, &UI7, &UI8};
  // Number 1 maps to slot 0; a number outside 1 to 8 makes at() throw std::out_of_range.
  return *kBindings.at(static_cast<std::size_t>(number - 1));
}

void reset_settings() {
  lan = Language::simplified;
  for (int number = 1; number <= kBindingCount; ++number) {
    binding(number) = static_cast<signed char>('a' + number - 1);
  }
  HavePinyin = false;
  tone_mode_nff = false;
  allin = false;
  cnt = 0;
  Pinyin.close();
  ai.fill(0);
  s.fill(0);
}

}  // namespace ravelin
