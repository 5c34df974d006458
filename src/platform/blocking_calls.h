#pragma once

#include <string_view>

// System calls carried through to the end: not cut short by a signal, and waiting where a
// descriptor that another program left non-blocking would refuse.
namespace ravelin::terminal {

// Waits until `fd` can be read or written (poll's `events`), or has failed or hung up.
void wait_until_ready(int fd, short events);

// Blocks for the given time; a signal does not cut it short.
void sleep_for(long long milliseconds);

// Writes every byte, retrying after interruptions and waiting where the output would block.
// Returns 0, or the error number of the write that failed.
int write_all(int fd, std::string_view bytes);

}  // namespace ravelin::terminal
