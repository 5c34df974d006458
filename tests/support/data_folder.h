#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/encoding.h"

namespace ravelin::testing {

// A folder of one test's own, removed at its end, for small data files. The pinyin files are
// written in code page 936, as the shipped ones are; the gloss file in UTF-8.
class DataFolder {
 public:
  DataFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("ravelin-data-" + std::to_string(::getpid()) + "-" + std::to_string(next()))) {
    std::filesystem::create_directories(path_);
  }
  ~DataFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes the file `name` into this folder, or into `where` (made when missing).
  void write_gbk(std::string_view name, std::string_view utf8,
                 const std::filesystem::path& where = {}) const {
    write_bytes(name, utf8_to_gbk(utf8), where);
  }
  void write_bytes(std::string_view name, std::string_view bytes,
                   const std::filesystem::path& where = {}) const {
    const std::filesystem::path place = where.empty() ? path_ : where;
    std::filesystem::create_directories(place);
    std::ofstream(place / std::string(name), std::ios::binary) << bytes;
  }

 private:
  static int next() {
    static int count = 0;
    return ++count;
  }

  std::filesystem::path path_;
};

}  // namespace ravelin::testing
