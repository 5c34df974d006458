#include "dictionary/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#ifndef RAVELIN_INSTALLED_DATA_DIR
#define RAVELIN_INSTALLED_DATA_DIR "/usr/local/share/ravelin"
#endif

namespace ravelin {
namespace {

std::string working_directory() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string(".") : folder.string();
}

// Opens `path` if it is a regular file: the descriptor, or -1 with the reason it is not.
// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; a regular file ignores it.
int open_regular_file(const std::string& path, std::string& reason) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    reason = errno == ENOENT || errno == ENOTDIR ? std::string(kMissing) : std::strerror(errno);
    return -1;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    reason = S_ISDIR(status.st_mode) ? "is a folder" : "is not a regular file";
    ::close(descriptor);
    return -1;
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return descriptor;
}

}  // namespace

DataFolders DataFolders::standard() {
  return standard_data_folders(working_directory(), std::getenv("RAVELIN_DATA_DIR"));
}

DataFolders standard_data_folders(std::string working_directory, const char* data_dir_setting) {
  const bool set = data_dir_setting != nullptr && *data_dir_setting != '\0';
  return {{std::move(working_directory),
           set ? std::string(data_dir_setting) : installed_data_folder()}};
}

std::string installed_data_folder() {
  return RAVELIN_INSTALLED_DATA_DIR;
}

bool LookupOutcome::only_missing() const {
  return std::all_of(reasons.begin(), reasons.end(),
                     [](const std::string& reason) { return reason == kMissing; });
}

void LookupOutcome::fail_reading(int error) {
  file_opened = false;
  read_error = error;
  folders_tried = {folder};
  reasons = {std::strerror(error)};
}

LookupOutcome open_data_file(InputFile& file, std::string_view name, const DataFolders& folders) {
  LookupOutcome outcome;
  outcome.file_name = name;
  file.close();
  for (const std::string& folder : folders.folders) {
    const std::filesystem::path path = std::filesystem::path(folder) / std::string(name);
    std::string reason;
    const int descriptor = open_regular_file(path.string(), reason);
    if (descriptor >= 0) {
      file.adopt(descriptor);
      outcome.file_opened = true;
      outcome.folders_tried.clear();
      outcome.reasons.clear();
      outcome.folder = folder;
      return outcome;
    }
    outcome.folders_tried.push_back(folder);
    outcome.reasons.push_back(std::move(reason));
  }
  return outcome;
}

DataFilePath find_data_file(std::string_view name, const DataFolders& folders) {
  DataFilePath found;
  found.outcome.file_name = name;
  for (const std::string& folder : folders.folders) {
    const std::filesystem::path path = std::filesystem::path(folder) / std::string(name);
    std::string reason;
    const int descriptor = open_regular_file(path.string(), reason);
    if (descriptor >= 0) {
      ::close(descriptor);
      found.outcome.file_opened = true;
      found.outcome.folders_tried.clear();
      found.outcome.reasons.clear();
      found.outcome.folder = folder;
      found.path = path.string();
      return found;
    }
    found.outcome.folders_tried.push_back(folder);
    found.outcome.reasons.push_back(std::move(reason));
  }
  return found;
}

}  // namespace ravelin
