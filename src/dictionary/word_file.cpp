#include "dictionary/word_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ravelin {
namespace {

// Closes the descriptor however the opening ends; the mapping outlives it.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string failure(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

}  // namespace

MappedFile::MappedFile(const std::string& path) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    error_ = failure("cannot open", path, errno);
    return;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    error_ = failure("cannot read", path, errno);
    return;
  }
  if (!S_ISREG(status.st_mode)) {
    error_ = "cannot open " + path + ": not a regular file";
    return;
  }
  opened_ = true;
  if (status.st_size == 0) return;
  const auto size = static_cast<std::size_t>(status.st_size);
  // Every query reads the whole file from its start: ask for the pages in one go.
  int flags = MAP_PRIVATE;
#if defined(MAP_POPULATE)
  flags |= MAP_POPULATE;
#endif
  void* data = ::mmap(nullptr, size, PROT_READ, flags, file.get(), 0);
  if (data == MAP_FAILED) {
    opened_ = false;
    error_ = failure("cannot read", path, errno);
    return;
  }
  data_ = data;
  size_ = size;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      opened_(std::exchange(other.opened_, false)),
      error_(std::move(other.error_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    opened_ = std::exchange(other.opened_, false);
    error_ = std::move(other.error_);
  }
  return *this;
}

MappedFile::~MappedFile() { release(); }

void MappedFile::release() {
  if (data_ != nullptr) ::munmap(const_cast<void*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace ravelin
