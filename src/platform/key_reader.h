#pragma once

#include <sys/types.h>

#include <cstddef>

namespace ravelin::terminal {

// Keys and typed input from one descriptor (the terminal). A key read may look at a byte that
// belongs to the next key (what follows a lone ESC); the reader keeps it, and the next read of
// either kind takes it first. Key and input reads of one descriptor must share one reader.
class KeyReader {
 public:
  explicit KeyReader(int fd) : fd_(fd) {}

  // One key: a byte, kSequenceKey, or kEndOfInput (keys.h). Made inside a KeyMode on a
  // terminal, where the terminal's end-of-file key counts as the end.
  int read_key();
  // Waits up to `milliseconds` for a key; a key that comes is consumed. kNoKey when none came.
  int wait_key(long long milliseconds);
  // Reads typed input as read(2) does; a byte kept from a key read comes first.
  ssize_t read_input(char* buffer, std::size_t size);

 private:
  // The next byte, the one kept first: a byte, kNoKey once `wait_ms` have passed without one (a
  // negative wait waits as long as it takes), or kEndOfInput.
  int next_byte(int wait_ms);

  int fd_;
  int unread_byte_ = -1;
};

}  // namespace ravelin::terminal
