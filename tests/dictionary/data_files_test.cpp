#include "dictionary/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/data_folder.h"

namespace ravelin {
namespace {

using testing::DataFolder;

struct StandardCase {
  const char* name;
  const char* setting;  // RAVELIN_DATA_DIR; null when unset
  std::vector<std::string> folders;
};

void PrintTo(const StandardCase& standard_case, std::ostream* out) {
  *out << standard_case.name;
}

class StandardOrder : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardOrder, IsTheWorkingDirectoryThenTheDataFolder) {
  EXPECT_EQ(standard_data_folders("/work", GetParam().setting).folders, GetParam().folders);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StandardOrder,
    ::testing::Values(StandardCase{"unset", nullptr, {"/work", installed_data_folder()}},
                      StandardCase{"empty counts as unset", "", {"/work", installed_data_folder()}},
                      StandardCase{"set", "/opt/data", {"/work", "/opt/data"}}),
    [](const ::testing::TestParamInfo<StandardCase>& info) {
      return "Case" + std::to_string(info.index);
    });

std::string contents(std::ifstream& file) {
  return {std::istreambuf_iterator<char>(file), {}};
}

class OpenDataFile : public ::testing::Test {
 protected:
  std::string first() const { return (data_.path() / "first").string(); }
  std::string second() const { return (data_.path() / "second").string(); }
  DataFolders folders() const { return DataFolders{{first(), second()}}; }

  DataFolder data_;
};

TEST_F(OpenDataFile, TakesTheFirstFolderThatHoldsTheFile) {
  data_.write_bytes(kToneFile, "second", second());
  std::ifstream file;
  LookupOutcome outcome = open_data_file(file, kToneFile, folders());
  EXPECT_TRUE(outcome.file_opened);
  EXPECT_TRUE(outcome.folders_tried.empty());
  EXPECT_EQ(contents(file), "second");

  data_.write_bytes(kToneFile, "first", first());
  outcome = open_data_file(file, kToneFile, folders());
  EXPECT_TRUE(outcome.file_opened);
  EXPECT_EQ(contents(file), "first") << "a stream still open is opened afresh";
}

TEST_F(OpenDataFile, SaysWhereItLookedWhenTheFileIsNowhere) {
  data_.write_bytes(kTonelessFile, "another file", first());
  std::ifstream file;
  const LookupOutcome outcome = open_data_file(file, kToneFile, folders());
  EXPECT_FALSE(outcome.file_opened);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(outcome.file_name, kToneFile);
  EXPECT_EQ(outcome.folders_tried, (std::vector<std::string>{first(), second()}));
}

TEST_F(OpenDataFile, OnlyARegularFileIsADataFile) {
  std::filesystem::create_directories(data_.path() / "first" / std::string(kToneFile));
  std::ifstream file;
  LookupOutcome outcome = open_data_file(file, kToneFile, folders());
  EXPECT_FALSE(outcome.file_opened);
  EXPECT_EQ(outcome.folders_tried.size(), 2U);

  data_.write_bytes(kToneFile, "second", second());
  outcome = open_data_file(file, kToneFile, folders());
  EXPECT_TRUE(outcome.file_opened);
  EXPECT_EQ(contents(file), "second");
}

// The word file is opened by path: the path comes from the folders as the streams' files do.
TEST_F(OpenDataFile, FindsThePathOfTheFirstRegularFile) {
  std::filesystem::create_directories(data_.path() / "first" / std::string(kInfoFile));
  DataFilePath found = find_data_file(kInfoFile, folders());
  EXPECT_FALSE(found.outcome.file_opened);
  EXPECT_TRUE(found.path.empty());
  EXPECT_EQ(found.outcome.file_name, kInfoFile);
  EXPECT_EQ(found.outcome.folders_tried, (std::vector<std::string>{first(), second()}));

  data_.write_bytes(kInfoFile, "second", second());
  found = find_data_file(kInfoFile, folders());
  EXPECT_TRUE(found.outcome.file_opened);
  EXPECT_TRUE(found.outcome.folders_tried.empty());
  EXPECT_EQ(found.path, (std::filesystem::path(second()) / std::string(kInfoFile)).string());
}

}  // namespace
}  // namespace ravelin
