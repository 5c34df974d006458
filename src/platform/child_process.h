#pragma once

#include <string>
#include <string_view>

// Other programs run from here: the shell, a pager, the desktop's opener.
namespace ravelin::terminal {

// Runs an interactive shell ($SHELL, else /bin/sh) in this terminal and waits for it.
void run_shell();

// Runs `command` through /bin/sh in this terminal, with `bytes` on its standard input, and waits
// for it: a pager. False when it could not be started, so the caller writes the bytes itself.
bool run_pager(const std::string& command, std::string_view bytes);

// Whether an executable `name` is in a folder of $PATH.
bool on_path(const std::string& name);

// Hands the address to the desktop's opener in the background, output discarded; does
// nothing visible where there is no opener.
void open_in_browser(const std::string& url);

}  // namespace ravelin::terminal
