/*
 * Finds a named data file in an ordered list of folders, opening it in the first folder where it
 * opens as a regular file and recording, for each folder tried before, why it gave nothing.
 * open_first does the search for both public lookups: open_data_file hands the open descriptor to
 * an InputFile, while find_data_file closes it and returns only the path. The folder list is the
 * working directory, then RAVELIN_DATA_DIR or the installed folder.
 */
#include "dictionary/data_files.h"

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
  // When the working directory cannot be read, "." still gives the search a first folder.
  return error ? std::string(".") : folder.string();
}

// Why a data file did not open, as the missing-file message names it.
std::string reason_not_opened(const RegularFile& file) {
  // Both errors mean nothing stands at the path (ENOTDIR: some part of it is not a folder), so
  // both read as kMissing, which only_missing() counts on.
  if (file.error == ENOENT || file.error == ENOTDIR) return std::string(kMissing);
  if (file.error != 0) return std::strerror(file.error);
  return file.is_folder ? "is a folder" : "is not a regular file";
}

// `name` in the first folder where it opens as a regular file, and what the others held.
struct FirstOpened {
  LookupOutcome outcome;
  int descriptor = -1;
  std::string path;
};

FirstOpened open_first(std::string_view name, const DataFolders& folders) {
  FirstOpened found;
  found.outcome.file_name = name;
  for (const std::string& folder : folders.folders) {
    const std::filesystem::path path = std::filesystem::path(folder) / std::string(name);
    const RegularFile file = open_regular_file(path.string());
    if (file.descriptor >= 0) {
      found.outcome.file_opened = true;
      // An opened outcome keeps no reasons, so the failures in earlier folders are dropped once
      // one succeeds.
      found.outcome.folders_tried.clear();
      found.outcome.reasons.clear();
      found.outcome.folder = folder;
      found.descriptor = file.descriptor;
      found.path = path.string();
      return found;
    }
    found.outcome.folders_tried.push_back(folder);
    found.outcome.reasons.push_back(reason_not_opened(file));
  }
  return found;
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
  // True on no reasons at all: an opened outcome, or an empty folder list.
  return std::all_of(reasons.begin(), reasons.end(),
                     [](const std::string& reason) { return reason == kMissing; });
}

void LookupOutcome::fail_reading(int error) {
  file_opened = false;
  read_error = error;
  // The message then names the single folder read in, with the system's text for the errno.
  folders_tried = {folder};
  reasons = {std::strerror(error)};
}

LookupOutcome open_data_file(InputFile& file, std::string_view name, const DataFolders& folders) {
  // Closed first, so a lookup that opens nothing leaves `file` closed.
  file.close();
  FirstOpened found = open_first(name, folders);
  if (found.descriptor >= 0) file.adopt(found.descriptor);
  return std::move(found.outcome);
}

DataFilePath find_data_file(std::string_view name, const DataFolders& folders) {
  FirstOpened found = open_first(name, folders);
  // Opening still applies the regular-file check; only the path is wanted, so the descriptor goes.
  if (found.descriptor >= 0) ::close(found.descriptor);
  return {std::move(found.outcome), std::move(found.path)};
}

}  // namespace ravelin
