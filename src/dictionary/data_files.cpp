#include "dictionary/data_files.h"

#include <cstdlib>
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

// A directory or a device of the data file's name is not the data file.
bool is_data_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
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

LookupOutcome open_data_file(std::ifstream& file, std::string_view name,
                             const DataFolders& folders) {
  LookupOutcome outcome;
  outcome.file_name = name;
  if (file.is_open()) file.close();
  for (const std::string& folder : folders.folders) {
    const std::filesystem::path path = std::filesystem::path(folder) / std::string(name);
    if (is_data_file(path)) {
      file.clear();
      file.open(path, std::ios::in | std::ios::binary);
      if (file.is_open()) {
        outcome.file_opened = true;
        outcome.folders_tried.clear();
        return outcome;
      }
    }
    outcome.folders_tried.push_back(folder);
  }
  return outcome;
}

DataFilePath find_data_file(std::string_view name, const DataFolders& folders) {
  DataFilePath found;
  found.outcome.file_name = name;
  for (const std::string& folder : folders.folders) {
    const std::filesystem::path path = std::filesystem::path(folder) / std::string(name);
    if (is_data_file(path)) {
      found.outcome.file_opened = true;
      found.outcome.folders_tried.clear();
      found.path = path.string();
      return found;
    }
    found.outcome.folders_tried.push_back(folder);
  }
  return found;
}

}  // namespace ravelin
