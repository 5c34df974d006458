#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "dictionary/data_files.h"
#include "lookup/character_lookup.h"
#include "lookup/word_search.h"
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
    write_data(kTonelessFile, kToneless);
    write_data(kToneFile, kTone);
  }

  void write_data(std::string_view name, std::string_view utf8,
                  const std::filesystem::path& where = {}) {
    data_.write_gbk(name, utf8, where);
  }

  testing::DataFolder data_;
  const std::filesystem::path folder_ = data_.path();
  const DataFolders folders_{{folder_.string(), (folder_ / "elsewhere").string()}};
  Session session_;
  WordSearchState search_{.data_folders = folders_};
};

}  // namespace ravelin
