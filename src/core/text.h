#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "core/session.h"

namespace ravelin {

// One value for each display language: what a long text (the terms, the update log) is made of.
template <typename T>
struct ByLanguage {
  T english;
  T simplified;
  T traditional;
};

// One text of a screen in the three display languages. Rows that show one language's text in
// another say so through the functions below rather than by a copied string.
struct Text {
  std::string_view english;
  std::string_view simplified;
  std::string_view traditional;
  // The empty columns of this row show nothing on purpose.
  bool blank_by_design = false;
};

// The one way a text's language is picked: the column of `language`, for Text rows and
// ByLanguage tables alike.
template <typename Row>
constexpr const auto& in_language(const Row& row, Language language) {
  switch (language) {
    case Language::english:
      return row.english;
    case Language::traditional:
      return row.traditional;
    case Language::simplified:
      break;
  }
  return row.simplified;
}

// The column of the session's display language.
template <typename Row>
constexpr const auto& in_language(const Row& row, const Session& session) {
  return in_language(row, session.language);
}

// Chinese only for Simplified Chinese: Traditional Chinese reads the English text.
template <typename Row = Text>
constexpr Row chinese_only(std::type_identity_t<decltype(Row::english)> english,
                           std::type_identity_t<decltype(Row::english)> chinese) {
  return Row{english, chinese, english};
}

// One Chinese text for both Chinese languages: Traditional Chinese reads the Simplified text.
constexpr Text one_chinese(std::string_view english, std::string_view chinese) {
  return {english, chinese, chinese};
}

// A line in Chinese and English at once: English reads the Simplified line.
constexpr Text bilingual(std::string_view simplified, std::string_view traditional) {
  return {simplified, simplified, traditional};
}

// The same text whatever the display language.
constexpr Text every_language(std::string_view text) {
  return {text, text, text};
}

// Nothing at all for Traditional Chinese.
constexpr Text none_for_traditional(std::string_view english, std::string_view chinese) {
  return {english, chinese, {}, true};
}

// No text in any language, where a row is optional.
inline constexpr Text kNoText{{}, {}, {}, true};

namespace text_table_detail {
template <typename Part>
struct RowCount;
template <>
struct RowCount<Text> : std::integral_constant<std::size_t, 1> {};
template <std::size_t N>
struct RowCount<std::array<Text, N>> : std::integral_constant<std::size_t, N> {};

template <std::size_t N>
constexpr void append(std::array<Text, N>& table, std::size_t& next, const Text& row) {
  table.at(next++) = row;
}
template <std::size_t N, std::size_t M>
constexpr void append(std::array<Text, N>& table, std::size_t& next,
                      const std::array<Text, M>& rows) {
  for (const Text& row : rows) table.at(next++) = row;
}
}  // namespace text_table_detail

// The rows and row arrays of a screen as one table, which the test of the tables walks.
template <typename... Parts>
constexpr auto text_table(const Parts&... parts) {
  std::array<Text, (text_table_detail::RowCount<Parts>::value + ...)> table{};
  std::size_t next = 0;
  (text_table_detail::append(table, next, parts), ...);
  return table;
}

}  // namespace ravelin
