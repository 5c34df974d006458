/*
 * Wraps poll, nanosleep and write so that a signal (EINTR) restarts the call rather than ending
 * it, and a non-blocking descriptor is polled until ready.
 */
#include "platform/blocking_calls.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <ctime>

namespace ravelin::terminal {

void wait_until_ready(int fd, short events) {
  pollfd watch{fd, events, 0};
  // A timeout of -1 waits with no limit; any error other than EINTR returns quietly.
  while (poll(&watch, 1, -1) < 0 && errno == EINTR) {
  }
}

void sleep_for(long long milliseconds) {
  if (milliseconds <= 0) return;
  // For example, 2500 ms becomes 2 s and 500000000 ns; nanosleep writes the time left back into
  // `remaining`, so a retry sleeps only the rest.
  timespec remaining{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_ready(fd, POLLOUT);
      continue;
    }
    if (count < 0) return errno;
    // A write of zero bytes is reported as EIO instead of being retried forever.
    if (count == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace ravelin::terminal
