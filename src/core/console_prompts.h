#pragma once

#include "core/text.h"
#include "platform/console.h"

namespace ravelin {

// The words of the console's pause and timed wait. Chinese only for Simplified Chinese.
namespace console_prompts_text {
inline constexpr Text kPause =
    chinese_only("Press any key to continue . . .", "请按任意键继续. . .");
// Around the seconds left.
inline constexpr Text kCountdownBefore = chinese_only("Waiting for ", "等待 ");
inline constexpr Text kCountdownAfter =
    chinese_only(" seconds, press a key to continue ...", " 秒，按任意键继续 ...");
inline constexpr auto kTable = text_table(kPause, kCountdownBefore, kCountdownAfter);
}  // namespace console_prompts_text

// The prompts in `language`, for Console::set_prompts.
ConsolePrompts console_prompts(Language language);

}  // namespace ravelin
