#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ravelin {

// When a file was last changed, to the nanosecond, as the system keeps it.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;

  bool operator==(const FileTime&) const = default;
};

// A regular file mapped into memory read-only, for the large read-only data that is queried at
// random (the word dictionary and its index): no read at open, pages come in as they are
// touched. A file that is not a regular file is refused, as every data file is.
class MappedFile {
 public:
  MappedFile() = default;
  // Maps `path`; error() says why when it could not.
  explicit MappedFile(const std::string& path);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  bool is_open() const { return opened_; }
  const std::string& error() const { return error_; }
  std::string_view bytes() const { return {static_cast<const char*>(address_), size_}; }
  FileTime modified() const { return modified_; }

 private:
  void release();

  void* address_ = nullptr;
  std::size_t size_ = 0;
  bool opened_ = false;
  FileTime modified_;
  std::string error_;
};

// The folder of the running program's executable ("/usr/bin"), or an empty string where the
// system does not say.
std::string executable_folder();

// Writes `bytes` to `path` through a file beside it that is renamed over it, so that a reader
// sees the old file or the new one, never half of one. Returns why it failed, or an empty string.
std::string write_file_atomically(const std::string& path, std::string_view bytes);

}  // namespace ravelin
