/*
 * Opens only regular files and reads them through a streambuf over the raw descriptor.
 * open_regular_file opens without blocking, checks the file type, and returns the descriptor for
 * InputFile::adopt. Buffer refills through read and records the first errno, then behaves as at
 * end of file, so the istream never meets an exception.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ravelin {

RegularFile open_regular_file(const std::string& path) {
  RegularFile file;
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    file.error = errno;
    return file;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    // If fstat fails, status stays zeroed and is_folder is false; error stays 0 because the open
    // itself succeeded.
    file.is_folder = S_ISDIR(status.st_mode);
    ::close(descriptor);
    return file;
  }
  // A regular file ignores O_NONBLOCK; it is cleared all the same for the reads to come.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  file.descriptor = descriptor;
  return file;
}

void InputFile::adopt(int descriptor) {
  // The held file is closed first, so adopt does not leave a descriptor open.
  close();
  buffer_.reset(descriptor);
}

void InputFile::close() {
  if (buffer_.descriptor() >= 0) ::close(buffer_.descriptor());
  buffer_.reset(-1);
  // Clears the eof and fail bits left from the last file, so the stream can read the next one.
  stream_.clear();
}

void InputFile::Buffer::reset(int descriptor) {
  descriptor_ = descriptor;
  error_ = 0;
  // An empty get area sends the first read to underflow.
  setg(bytes_, bytes_, bytes_);
}

std::streamsize InputFile::Buffer::read_into(char* bytes, std::streamsize count) {
  // After an error every read gives 0, so the stream sees end of file from then on.
  if (descriptor_ < 0 || error_ != 0) return 0;
  for (;;) {
    const ssize_t got = ::read(descriptor_, bytes, static_cast<std::size_t>(count));
    if (got >= 0) return got;
    if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

InputFile::Buffer::int_type InputFile::Buffer::underflow() {
  // Buffered bytes are served without a read.
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::streamsize got = read_into(bytes_, kSize);
  setg(bytes_, bytes_, bytes_ + got);
  return got > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize InputFile::Buffer::xsgetn(char* bytes, std::streamsize count) {
  // Buffered bytes are drained first, then the rest is read straight into the caller's memory. For
  // example, with 10 bytes buffered and 10000 asked for, 10 are copied, then reads ask for 9990.
  std::streamsize done = std::min<std::streamsize>(egptr() - gptr(), count);
  std::memcpy(bytes, gptr(), static_cast<std::size_t>(done));
  gbump(static_cast<int>(done));
  while (done < count) {
    const std::streamsize got = read_into(bytes + done, count - done);
    // Stops at end of file or on an error, returning the short count.
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace ravelin
