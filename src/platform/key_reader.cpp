/*
 * Reads keys and raw input from one descriptor, keeping at most one byte that a key read looked at
 * but did not use. read_key takes a byte; after an ESC, finish_escape pulls the rest with a short
 * wait per byte. A leftover byte goes to unread_byte_, which next_byte, wait_key and read_input
 * all serve first.
 */
#include "platform/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/blocking_calls.h"
#include "platform/escape_sequence.h"
#include "platform/keys.h"
#include "platform/terminal_modes.h"

namespace ravelin::terminal {
namespace {

// How long the bytes after an ESC may trail it: a terminal sends a key's sequence at once, a
// person typing ESC and then a key is far slower.
constexpr int kSequenceGapMs = 25;

}  // namespace

int KeyReader::next_byte(int wait_ms) {
  // A kept byte is handed out before any wait, even when wait_ms is 0.
  if (unread_byte_ >= 0) {
    const int byte = unread_byte_;
    unread_byte_ = -1;
    return byte;
  }
  for (;;) {
    if (wait_ms >= 0) {
      pollfd watch{fd_, POLLIN, 0};
      const int ready = poll(&watch, 1, wait_ms);
      // A signal during poll restarts the wait with the full wait_ms.
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return kNoKey;
      if (ready < 0) return kEndOfInput;
    }
    unsigned char byte = 0;
    const ssize_t count = read(fd_, &byte, 1);
    if (count == 1) return byte;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor with nothing yet is waited on through wait_until_ready rather
      // than taken as the end.
      wait_until_ready(fd_, POLLIN);
      continue;
    }
    // A read that gives 0 or fails otherwise ends the input.
    return kEndOfInput;
  }
}

int KeyReader::read_key() {
  const int byte = next_byte(-1);
  // Negative results and the terminal's end-of-file key both become kEndOfInput.
  if (byte < 0 || is_end_of_file_key(byte)) return kEndOfInput;
  if (byte != kEscape) return byte;
  // Each byte after the ESC must come within the gap; otherwise finish_escape gets a negative
  // number and ends the key.
  const EscapeKey key = finish_escape([this] { return next_byte(kSequenceGapMs); });
  // A key.unread of -1 leaves nothing kept.
  unread_byte_ = key.unread;
  return key.key;
}

int KeyReader::wait_key(long long milliseconds) {
  // A kept byte is ready at once, so no poll is needed.
  if (unread_byte_ >= 0) return read_key();
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so a retry after EINTR waits only for the time left.
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return kNoKey;
    pollfd watch{fd_, POLLIN, 0};
    // The wait is capped at 2^30 ms, so it fits poll's int argument.
    const int ready = poll(&watch, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready == 0 ? kNoKey : kEndOfInput;
    // Once input is ready, read_key takes a whole key, which after an ESC may wait for the
    // sequence beyond the deadline.
    return read_key();
  }
}

ssize_t KeyReader::read_input(char* buffer, std::size_t size) {
  if (unread_byte_ >= 0 && size > 0) {
    // The kept byte is returned alone, even when more input is waiting.
    buffer[0] = static_cast<char>(unread_byte_);
    unread_byte_ = -1;
    return 1;
  }
  for (;;) {
    const ssize_t count = read(fd_, buffer, size);
    // Standard input left non-blocking by another program has not ended: it has nothing yet.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_ready(fd_, POLLIN);
      continue;
    }
    // A count of 0 and errors other than EAGAIN, EINTR included, reach the caller as read(2) gave
    // them.
    return count;
  }
}

}  // namespace ravelin::terminal
