/*
 * Maps a regular file read-only and privately, and keeps its size and last-change time. The
 * descriptor is closed before the constructor returns, so a MappedFile owns only the mapping.
 * Moving hands the mapping over and leaves the source closed and empty, and release() is the one
 * place it is unmapped. The file also finds the executable's folder and replaces files by writing
 * a temporary beside them and renaming it.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

#include "platform/input_file.h"

namespace ravelin {

MappedFile::MappedFile(const std::string& path) {
  const RegularFile file = open_regular_file(path);
  if (file.descriptor < 0) {
    error_ = "cannot open " + path + ": " +
             (file.error != 0 ? std::strerror(file.error) : "not a regular file");
    return;
  }
  struct stat status {};
  if (fstat(file.descriptor, &status) != 0) {
    error_ = "cannot read " + path + ": " + std::strerror(errno);
    close(file.descriptor);
    return;
  }
#ifdef __APPLE__
  modified_ = {status.st_mtimespec.tv_sec, status.st_mtimespec.tv_nsec};
#else
  modified_ = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
#endif
  size_ = static_cast<std::size_t>(status.st_size);
  // mmap rejects a length of zero, so an empty file stays unmapped: opened_ is set, and bytes() is
  // an empty view over a null address.
  if (size_ > 0) {
    address_ = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.descriptor, 0);
    if (address_ == MAP_FAILED) {
      // Cleared so that release() never passes MAP_FAILED to munmap.
      address_ = nullptr;
      size_ = 0;
      error_ = "cannot map " + path + ": " + std::strerror(errno);
      close(file.descriptor);
      return;
    }
  }
  // The mapping stays valid without the descriptor.
  close(file.descriptor);
  opened_ = true;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : address_(std::exchange(other.address_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      opened_(std::exchange(other.opened_, false)),
      modified_(other.modified_),
      error_(std::move(other.error_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // Drops this object's own mapping first; otherwise it would be leaked when overwritten.
    release();
    address_ = std::exchange(other.address_, nullptr);
    size_ = std::exchange(other.size_, 0);
    opened_ = std::exchange(other.opened_, false);
    modified_ = other.modified_;
    error_ = std::move(other.error_);
  }
  return *this;
}

MappedFile::~MappedFile() {
  release();
}

void MappedFile::release() {
  if (address_ != nullptr) munmap(address_, size_);
  address_ = nullptr;
  size_ = 0;
  opened_ = false;
}

std::string executable_folder() {
  std::string path;
#ifdef __APPLE__
  std::uint32_t size = 0;
  // With a size of zero, the first call only reports the buffer length it needs.
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buffer(size + 1, '\0');
  if (_NSGetExecutablePath(buffer.data(), &size) != 0) return "";
  path = buffer.data();
#else
  std::vector<char> buffer(PATH_MAX + 1, '\0');
  // readlink writes no terminating NUL, so the returned length bounds the copy.
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
  if (length <= 0) return "";
  path.assign(buffer.data(), static_cast<std::size_t>(length));
#endif
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // For example, "/usr/bin/ravelin" gives "/usr/bin", and "/ravelin" gives "/" rather than an
  // empty string.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string write_file_atomically(const std::string& path, std::string_view bytes) {
  // The process id keeps the temporaries of concurrent writers apart, as in "words.idx.tmp4242".
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return "cannot create " + temporary + ": " + std::strerror(errno);
  std::string error;
  for (std::size_t written = 0; written < bytes.size() && error.empty();) {
    const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      error = "cannot write " + temporary + ": " + std::strerror(errno);
    } else {
      written += static_cast<std::size_t>(count);
    }
  }
  // close can report a write that failed late; an earlier error is kept instead.
  if (close(descriptor) != 0 && error.empty()) {
    error = "cannot write " + temporary + ": " + std::strerror(errno);
  }
  if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
  }
  // On any failure, the temporary is removed and the file at path is left untouched.
  if (!error.empty()) unlink(temporary.c_str());
  return error;
}

}  // namespace ravelin
