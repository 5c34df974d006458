#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/state.h"
#include "dictionary/data_files.h"
#include "lookup/cc_cedict.h"
#include "support/data_folder.h"

namespace ravelin {

inline constexpr const char* kToneless =
    "ba 八 /\n"
    "ba 把 /\n"
    "ma 妈 /\n"
    "lv 绿 /\n";
inline constexpr const char* kTone =
    "ba1 八 /\n"
    "ba3 把 /\n"
    "ma1 妈 /\n";

// The lookups search a folder of the test's own, with small data files written in code page
// 936, and then a second folder that does not exist.
class LookupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_settings();
    choose_data_folders(DataFolders{{folder_.string(), (folder_ / "elsewhere").string()}});
    write_data(kTonelessFile, kToneless);
    write_data(kToneFile, kTone);
  }
  void TearDown() override {
    choose_data_folders(std::nullopt);
    reset_settings();
  }

  void write_data(std::string_view name, std::string_view utf8,
                  const std::filesystem::path& where = {}) {
    data_.write_gbk(name, utf8, where);
  }

  testing::DataFolder data_;
  const std::filesystem::path folder_ = data_.path();
};

}  // namespace ravelin
