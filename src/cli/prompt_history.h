#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The prompt's history file: the lines typed at the prompt, one per line, UTF-8, oldest first.
// Each line is added to the file as it is entered, under a lock, so that two prompts open at once
// keep both their lines; the file keeps the newest `kHistoryLines`.
namespace ravelin {

inline constexpr std::size_t kHistoryLines = 1000;

// $XDG_STATE_HOME/ravelin/prompt_history, else ~/.local/state/ravelin/prompt_history; empty
// (no file) when RAVELIN_HISTORY is "off" or neither folder is known. The arguments are the
// values of those variables, null when unset.
std::string history_path(const char* history_setting, const char* state_home, const char* home);

// The newest `most` lines of the file; none when it does not exist or cannot be read.
std::vector<std::string> load_history(const std::string& path, std::size_t most = kHistoryLines);

// Adds `line` at the end of the file, creating it and its folder on first use, and keeps the
// newest `most` lines. An empty path writes nothing. False when the file cannot be written.
bool append_history(const std::string& path, std::string_view line,
                    std::size_t most = kHistoryLines);

}  // namespace ravelin
