#pragma once

#include <cstddef>
#include <string>

namespace ravelin {

// A file, a pipe or standard input read in chunks as they come, for the reader of texts: a chunk
// is what one read gives, so that text fed line by line (`tail -f`) is answered line by line,
// and a file costs one read per chunk whatever its lines.
class ChunkReader {
 public:
  // Standard input (not closed at the end).
  ChunkReader();
  // The file at `path`: a regular file, a FIFO or a device; a folder is refused.
  explicit ChunkReader(const std::string& path);
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;
  ~ChunkReader();

  bool is_open() const { return descriptor_ >= 0; }
  // Why the file could not be opened or read, naming it; empty while nothing failed.
  const std::string& error() const { return error_; }

  // Appends up to `size` bytes, what one read gives, to `bytes`, waiting for them when there
  // are none yet; false at the end of the input or after an error.
  bool read(std::string& bytes, std::size_t size);

 private:
  int descriptor_ = -1;
  bool owned_ = false;
  std::string name_;
  std::string error_;
};

}  // namespace ravelin
