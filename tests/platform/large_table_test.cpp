#include "platform/large_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace ravelin {
namespace {

bool all_zero(const LargeTable& table) {
  const auto* bytes = static_cast<const unsigned char*>(table.data());
  return std::all_of(bytes, bytes + table.size(), [](unsigned char byte) { return byte == 0; });
}

// Small tables and those of several huge pages alike: zeroed, as large as asked, aligned for
// the cache lines the tables put their entries on; clear() zeroes again what was written.
TEST(LargeTable, IsZeroedAndZeroedAgainWhenCleared) {
  for (const std::size_t bytes :
       {std::size_t{1}, std::size_t{4096 * 3 + 5}, std::size_t{5} << 20}) {
    LargeTable table(bytes);
    ASSERT_NE(table.data(), nullptr);
    EXPECT_GE(table.size(), bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table.data()) % 64, 0U);
    EXPECT_TRUE(all_zero(table)) << bytes;
    auto* bytes_of = static_cast<unsigned char*>(table.data());
    bytes_of[0] = 1;
    bytes_of[bytes - 1] = 2;
    bytes_of[bytes / 2] = 3;
    table.clear();
    EXPECT_TRUE(all_zero(table)) << bytes;
  }
}

TEST(LargeTable, MovesItsMemoryAndHasNoneWhenEmpty) {
  LargeTable empty(0);
  EXPECT_EQ(empty.data(), nullptr);
  empty.clear();
  LargeTable table(100);
  static_cast<char*>(table.data())[7] = 'x';
  LargeTable moved(std::move(table));
  EXPECT_EQ(table.data(), nullptr);  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_EQ(static_cast<char*>(moved.data())[7], 'x');
  empty = std::move(moved);
  EXPECT_EQ(static_cast<char*>(empty.data())[7], 'x');
}

}  // namespace
}  // namespace ravelin
