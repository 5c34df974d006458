/*
 * Tests for how data files are located: the standard folder list, open_data_file, which opens a
 * data file as a stream, and find_data_file, which only returns its path. The lookups walk the
 * folders in order and take the first regular file of the name. When nothing opens, they report
 * each folder tried with its reason. Files that are not regular (folders, FIFOs, devices, dangling
 * links) are refused, and the next folder is tried. A read error after a successful open is kept
 * on the file and can be moved into the outcome with fail_reading. Each test works in a fresh
 * DataFolder holding the subfolders "first" and "second", which exist only once a test writes into
 * them.
 */
#include "dictionary/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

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

// One setting of the data folder variable, with the folder list it must give.
struct StandardCase {
  const char* name;
  const char* setting;  // RAVELIN_DATA_DIR; null when unset
  std::vector<std::string> folders;
};

// Lets gtest name a failing case by its readable name instead of dumping its bytes.
void PrintTo(const StandardCase& standard_case, std::ostream* out) {
  *out << standard_case.name;
}

class StandardOrder : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardOrder, IsTheWorkingDirectoryThenTheDataFolder) {
  // The working directory is passed in as "/work" and always comes first; only the second folder
  // depends on the setting.
  EXPECT_EQ(standard_data_folders("/work", GetParam().setting).folders, GetParam().folders);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StandardOrder,
    ::testing::Values(StandardCase{"unset", nullptr, {"/work", installed_data_folder()}},
                      StandardCase{"empty counts as unset", "", {"/work", installed_data_folder()}},
                      StandardCase{"set", "/opt/data", {"/work", "/opt/data"}}),
    [](const ::testing::TestParamInfo<StandardCase>& info) {
      // gtest takes only letters, digits and underscores in a test name, so the case's index is
      // used; the readable name reaches failure messages through PrintTo.
      return "Case" + std::to_string(info.index);
    });

// Reads from the stream's current position to its end, so it must be called once per open; a
// failed stream gives "".
std::string contents(InputFile& file) {
  return {std::istreambuf_iterator<char>(file.stream()), {}};
}

// folders() lists first before second, so the tests can check which folder wins.
class OpenDataFile : public ::testing::Test {
 protected:
  std::string first() const { return (data_.path() / "first").string(); }
  std::string second() const { return (data_.path() / "second").string(); }
  DataFolders folders() const { return DataFolders{{first(), second()}}; }

  DataFolder data_;
};

TEST_F(OpenDataFile, TakesTheFirstFolderThatHoldsTheFile) {
  data_.write_bytes(kToneFile, "second", second());
  InputFile file;
  LookupOutcome outcome = open_data_file(file, kToneFile, folders());
  EXPECT_TRUE(outcome.file_opened);
  // "first" did not exist and was passed over, yet a successful lookup reports no folders tried.
  EXPECT_TRUE(outcome.folders_tried.empty());
  EXPECT_EQ(outcome.folder, second());
  EXPECT_EQ(contents(file), "second");

  data_.write_bytes(kToneFile, "first", first());
  outcome = open_data_file(file, kToneFile, folders());
  EXPECT_TRUE(outcome.file_opened);
  // The same InputFile is reused while it is still open from the earlier lookup.
  EXPECT_EQ(contents(file), "first") << "a file still open is opened afresh";
}

TEST_F(OpenDataFile, SaysWhereItLookedWhenTheFileIsNowhere) {
  // "first" now exists but lacks the name, and "second" does not exist at all; both give the same
  // reason, "missing".
  data_.write_bytes(kTonelessFile, "another file", first());
  InputFile file;
  const LookupOutcome outcome = open_data_file(file, kToneFile, folders());
  EXPECT_FALSE(outcome.file_opened);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(outcome.file_name, kToneFile);
  EXPECT_EQ(outcome.folders_tried, (std::vector<std::string>{first(), second()}));
  EXPECT_EQ(outcome.reasons, (std::vector<std::string>{"missing", "missing"}));
  EXPECT_TRUE(outcome.only_missing());
}

// What may stand in a folder under a data file's name, and what the lookup makes of it.
struct StandIn {
  const char* name;
  void (*make)(const std::filesystem::path& path);
  const char* reason;  // why it is refused; null when it is a data file
};

void PrintTo(const StandIn& stand_in, std::ostream* out) {
  *out << stand_in.name;
}

const StandIn kStandIns[] = {
    {"folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
     "is a folder"},
    // Opening a FIFO for reading waits for a writer, unless it is refused first.
    {"fifo", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "is not a regular file"},
    // Endless: read whole, it would never end.
    {"link_to_dev_zero",
     [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); },
     "is not a regular file"},
    {"link_to_a_folder",
     [](const std::filesystem::path& path) { std::filesystem::create_symlink("/", path); },
     "is a folder"},
    {"dangling_link",
     [](const std::filesystem::path& path) {
       // The ".nowhere" target is never made, so the link dangles and counts as an absent file.
       std::filesystem::create_symlink(path.string() + ".nowhere", path);
     },
     "missing"},
    {"link_to_a_file",
     [](const std::filesystem::path& path) {
       // The link points at a real regular file, so it is accepted and "linked" is read through
       // it.
       std::ofstream(path.string() + ".real") << "linked";
       std::filesystem::create_symlink(path.string() + ".real", path);
     },
     nullptr},
};

// The two-folder fixture with one StandIn as its parameter.
class DataFileStandIn : public OpenDataFile, public ::testing::WithParamInterface<StandIn> {};

TEST_P(DataFileStandIn, IsRefusedWithItsReasonAndTheNextFolderTried) {
  std::filesystem::create_directories(first());
  GetParam().make(std::filesystem::path(first()) / std::string(kToneFile));
  data_.write_bytes(kToneFile, "second", second());
  InputFile file;
  const LookupOutcome outcome = open_data_file(file, kToneFile, folders());
  ASSERT_TRUE(outcome.file_opened);
  if (GetParam().reason == nullptr) {
    EXPECT_EQ(contents(file), "linked");
    return;
  }
  EXPECT_EQ(contents(file), "second");

  std::filesystem::remove_all(second());
  const LookupOutcome refused = open_data_file(file, kToneFile, folders());
  EXPECT_FALSE(refused.file_opened);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(refused.reasons, (std::vector<std::string>{GetParam().reason, "missing"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataFileStandIn, ::testing::ValuesIn(kStandIns),
                         [](const ::testing::TestParamInfo<StandIn>& info) {
                           return std::string(info.param.name);
                         });

// A regular file whose reading fails: the kernel refuses to read unmapped memory.
TEST_F(OpenDataFile, AReadErrorEndsTheStreamAndIsKept) {
  std::filesystem::create_directories(first());
  // stat sees this as a regular file and it opens, but reading from its start fails.
  std::filesystem::create_symlink("/proc/self/mem",
                                  std::filesystem::path(first()) / std::string(kToneFile));
  InputFile file;
  LookupOutcome outcome = open_data_file(file, kToneFile, folders());
  ASSERT_TRUE(outcome.file_opened);
  // The error ends the stream at once, so nothing is read.
  EXPECT_EQ(contents(file), "");
  EXPECT_EQ(file.read_error(), EIO);

  // Turns the opened outcome into a failed one, with the folder it was opened from as the only
  // folder tried.
  outcome.fail_reading(file.read_error());
  EXPECT_FALSE(outcome.file_opened);
  EXPECT_EQ(outcome.folders_tried, std::vector<std::string>{first()});
  EXPECT_EQ(outcome.read_error, EIO);
}

// The word file is opened by path: the path comes from the folders as the streams' files do.
TEST_F(OpenDataFile, FindsThePathOfTheFirstRegularFile) {
  // A folder under the file's name, which must be refused as "is a folder".
  std::filesystem::create_directories(data_.path() / "first" / std::string(kInfoFile));
  DataFilePath found = find_data_file(kInfoFile, folders());
  EXPECT_FALSE(found.outcome.file_opened);
  EXPECT_TRUE(found.path.empty());
  EXPECT_EQ(found.outcome.file_name, kInfoFile);
  EXPECT_EQ(found.outcome.folders_tried, (std::vector<std::string>{first(), second()}));
  EXPECT_EQ(found.outcome.reasons, (std::vector<std::string>{"is a folder", "missing"}));

  data_.write_bytes(kInfoFile, "second", second());
  found = find_data_file(kInfoFile, folders());
  EXPECT_TRUE(found.outcome.file_opened);
  EXPECT_TRUE(found.outcome.folders_tried.empty());
  // The path is the winning folder joined with the file name.
  EXPECT_EQ(found.path, (std::filesystem::path(second()) / std::string(kInfoFile)).string());
  EXPECT_EQ(found.outcome.folder, second());
}

}  // namespace
}  // namespace ravelin
