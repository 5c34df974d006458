#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ravelin {

// A data file mapped read-only into memory: its bytes are read in place, paged in by the
// system as a scan reaches them, so that nothing but the file's own pages is held whatever
// its size. Only regular files are data files.
class MappedFile {
 public:
  MappedFile() = default;
  explicit MappedFile(const std::string& path);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  bool is_open() const { return error_.empty() && opened_; }
  // Why the file did not open, naming it; empty when it did.
  const std::string& error() const { return error_; }
  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  void release();

  const void* data_ = nullptr;  // null for an empty file, which maps nothing
  std::size_t size_ = 0;
  bool opened_ = false;
  std::string error_;
};

}  // namespace ravelin
