#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

namespace ravelin {

// A path opened for reading only when it is a regular file, without blocking, so that a FIFO
// put in a data file's place is refused instead of waited on. `descriptor` is -1 when it was not
// opened: `error` is then the open's errno, or 0 for something other than a regular file.
struct RegularFile {
  int descriptor = -1;
  int error = 0;
  bool is_folder = false;
};
RegularFile open_regular_file(const std::string& path);

// A file opened for reading, owned by its descriptor and read through a std::istream. Reading
// never throws: a read that fails ends the stream as its end would, and read_error() keeps the
// reason, so that a caller tells a short file from a broken one.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile() { close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Takes ownership of `descriptor`, closing the file held before.
  void adopt(int descriptor);
  void close();
  bool is_open() const { return buffer_.descriptor() >= 0; }

  std::istream& stream() { return stream_; }
  // The errno of the read that failed; 0 while none has.
  int read_error() const { return buffer_.error(); }

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() override = default;

    void reset(int descriptor);
    int descriptor() const { return descriptor_; }
    int error() const { return error_; }

   protected:
    int_type underflow() override;
    // Large reads go straight into the caller's memory.
    std::streamsize xsgetn(char* bytes, std::streamsize count) override;

   private:
    std::streamsize read_into(char* bytes, std::streamsize count);

    static constexpr std::size_t kSize = 4096;
    int descriptor_ = -1;
    int error_ = 0;
    char bytes_[kSize] = {};
  };

  Buffer buffer_;
  std::istream stream_{&buffer_};
};

}  // namespace ravelin
