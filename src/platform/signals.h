#pragma once

// The signal handlers that keep the terminal from being left as the program set it.
namespace ravelin::terminal {

// Installs, once, the handlers that put the terminal back as it was before the process dies of
// any signal it can catch (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT, SIGSEGV, ...) or
// is suspended (SIGTSTP), and an exit hook doing the same. A signal whose handling the process
// inherited (ignored, or taken by a sanitizer) is left alone. The process then dies of the
// signal itself: a closed output pipe ends it quietly, with status 141 (128 + SIGPIPE) in the
// shell, as it ends grep.
void install_restore_handlers();

// For a child between fork and exec, with signals blocked: every signal the handlers above may
// take goes back to its default, and one ignored stays ignored, as exec alone would leave them.
// Async-signal-safe.
void reset_signals_for_child();

}  // namespace ravelin::terminal
