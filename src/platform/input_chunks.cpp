/*
 * Reads from one descriptor, standard input or an opened path, and keeps its failures as messages.
 * The constructor records why a path cannot be used. read appends what one read gives, retries
 * interrupted reads and waits out non-blocking ones.
 */
#include "platform/input_chunks.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ravelin {

ChunkReader::ChunkReader() : descriptor_(STDIN_FILENO), name_("standard input") {}

ChunkReader::ChunkReader(const std::string& path) : name_(path) {
  // O_CLOEXEC keeps the descriptor from passing to programs started later.
  descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ < 0) {
    error_ = "cannot open " + path + ": " + std::strerror(errno);
    return;
  }
  // Only a descriptor opened here is marked for closing; standard input never is.
  owned_ = true;
  struct stat status {};
  // open succeeds on a folder, so fstat is what refuses it; the descriptor is closed and set to
  // -1, so is_open reports false.
  if (fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
    error_ = "cannot read " + path + ": it is a folder";
    close(descriptor_);
    descriptor_ = -1;
    owned_ = false;
  }
}

ChunkReader::~ChunkReader() {
  if (owned_ && descriptor_ >= 0) close(descriptor_);
}

bool ChunkReader::read(std::string& bytes, std::size_t size) {
  if (descriptor_ < 0) return false;
  const std::size_t start = bytes.size();
  // Room for size bytes is made first and read into directly, then cut down to what came.
  bytes.resize(start + size);
  for (;;) {
    const ssize_t count = ::read(descriptor_, bytes.data() + start, size);
    if (count > 0) {
      bytes.resize(start + static_cast<std::size_t>(count));
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Input left non-blocking by another program: wait for it as a blocking read would.
      pollfd ready{descriptor_, POLLIN, 0};
      poll(&ready, 1, -1);
      continue;
    }
    // A count of 0 is the end of input and leaves error_ unchanged; a failure also records the
    // reason. In both cases the appended room is removed.
    bytes.resize(start);
    if (count < 0) error_ = "cannot read " + name_ + ": " + std::strerror(errno);
    return false;
  }
}

}  // namespace ravelin
