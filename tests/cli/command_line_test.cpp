/*
 * Checks how argument lists are parsed into a CommandLine, and when colour is used. Each Arguments
 * case pairs a name and an argument list, which holds no program name because the first element is
 * read as a word, with the CommandLine expected from it. The builder helpers start from a default
 * CommandLine and set only the fields a case is about, so every other field must match the
 * parser's defaults. The parse test compares the error first and stops there when one is expected.
 * A separate table runs use_color over choice, terminal and no_color values.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ravelin {
namespace {

// One parse case; `name` becomes the gtest test name, so each must be unique and contain only
// letters, digits and underscores.
struct Arguments {
  const char* name;
  std::vector<std::string> arguments;
  // When `expected.error` is non-empty only the error is compared, so an error case's other fields
  // are left at their defaults.
  CommandLine expected;
};

// gtest finds this overload by argument-dependent lookup, so a failing case is reported by its
// name rather than as a dump of its bytes.
void PrintTo(const Arguments& arguments, std::ostream* out) {
  *out << arguments.name;
}

// A plain lookup: only the words and the json flag differ from a default CommandLine, so query,
// limit and color must keep their defaults when no option sets them.
CommandLine words(std::vector<std::string> words, bool json = false) {
  CommandLine command;
  command.words = std::move(words);
  command.json = json;
  return command;
}

// The option-only cases, with no words, such as --all or --version.
CommandLine flags(bool help, bool version, bool all, bool json) {
  CommandLine command;
  command.help = help;
  command.version = version;
  command.all = all;
  command.json = json;
  return command;
}

// limit and color default to kDefaultLimit and automatic, which are what the parser should leave
// when neither --limit nor --color is given.
CommandLine query(Query kind, std::vector<std::string> words, std::size_t limit = kDefaultLimit,
                  ColorChoice color = ColorChoice::automatic) {
  CommandLine command;
  command.query = kind;
  command.words = std::move(words);
  command.limit = limit;
  command.color = color;
  return command;
}

// Only the message matters, since the test returns as soon as it sees an expected error.
CommandLine error(std::string message) {
  CommandLine command;
  command.error = std::move(message);
  return command;
}

class ParsedArguments : public ::testing::TestWithParam<Arguments> {};

TEST_P(ParsedArguments, AreReadAsTheUserMeantThem) {
  const CommandLine parsed = parse_command_line(GetParam().arguments);
  const CommandLine& expected = GetParam().expected;
  EXPECT_EQ(parsed.error, expected.error);
  // A failed parse may leave its other fields in any state.
  if (!expected.error.empty()) return;  // the rest is of no use then
  EXPECT_EQ(parsed.help, expected.help);
  EXPECT_EQ(parsed.version, expected.version);
  EXPECT_EQ(parsed.all, expected.all);
  EXPECT_EQ(parsed.json, expected.json);
  EXPECT_EQ(parsed.words, expected.words);
  EXPECT_EQ(parsed.query, expected.query);
  EXPECT_EQ(parsed.limit, expected.limit);
  EXPECT_EQ(parsed.color, expected.color);
}

// The last argument turns each case's name into its test name. Worked numbers: the limit_too_large
// and limit_one_too_large messages can both pass only if kMostLimit is 18446744073709551615, so
// 18446744073709551616 is the first value rejected. Twenty-seven leading zeros before 12 still
// give 12, so the length of the digits alone does not trip the overflow check. In -hV the letters
// are not split into -h and -V, so it is an unknown option even beside -h. Among several --color
// options the last one wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsedArguments,
    ::testing::Values(
        Arguments{"one_word", {"ba"}, words({"ba"})},
        Arguments{"words_in_order", {"ba", "ma1", "好"}, words({"ba", "ma1", "好"})},
        Arguments{"json_anywhere", {"ba", "--json"}, words({"ba"}, true)},
        Arguments{"lone_dash_is_a_word", {"-"}, words({"-"})},
        Arguments{"words_after_double_dash", {"--", "--json", "-h"}, words({"--json", "-h"})},
        Arguments{"all", {"--all", "--json"}, flags(false, false, true, true)},
        Arguments{"short_help", {"-h"}, flags(true, false, false, false)},
        Arguments{"help_beside_words",
                  {"ba", "--help"},
                  [] {
                    // --help keeps the words beside it rather than dropping them or failing.
                    CommandLine command = flags(true, false, false, false);
                    command.words = {"ba"};
                    return command;
                  }()},
        Arguments{"version", {"-V"}, flags(false, true, false, false)},
        Arguments{"long_version", {"--version"}, flags(false, true, false, false)},
        Arguments{"unknown_option", {"ba", "--bogus", "-x"}, error("unknown option --bogus")},
        Arguments{"unknown_beats_help", {"-h", "-hV"}, error("unknown option -hV")},
        Arguments{"options_without_words", {"--json"}, error("no word to look up")},
        Arguments{"nothing_after_double_dash", {"--"}, error("no word to look up")},
        Arguments{"all_with_words",
                  {"--all", "ba"},
                  error("--all lists every character and takes no words")},
        Arguments{"define", {"-d", "好", "ba"}, query(Query::define, {"好", "ba"})},
        Arguments{"long_define", {"好", "--define"}, query(Query::define, {"好"})},
        Arguments{"info", {"-i", "好"}, query(Query::info, {"好"})},
        Arguments{"long_info", {"--info", "好人"}, query(Query::info, {"好人"})},
        Arguments{"english", {"-e", "to", "eat"}, query(Query::english, {"to", "eat"})},
        Arguments{"long_english", {"--english", "library"}, query(Query::english, {"library"})},
        Arguments{"same_query_twice", {"-e", "eat", "-e"}, query(Query::english, {"eat"})},
        Arguments{"limit", {"--limit", "5", "zhongguo"}, query(Query::look_up, {"zhongguo"}, 5)},
        Arguments{"limit_joined", {"--limit=0", "-e", "eat"}, query(Query::english, {"eat"}, 0)},
        Arguments{"color_always",
                  {"--color=always", "zhongguo"},
                  query(Query::look_up, {"zhongguo"}, kDefaultLimit, ColorChoice::always)},
        Arguments{"color_bare",
                  {"--color", "zhongguo"},
                  query(Query::look_up, {"zhongguo"}, kDefaultLimit, ColorChoice::always)},
        Arguments{"color_never",
                  {"--color=never", "--color=auto", "ba"},
                  query(Query::look_up, {"ba"}, kDefaultLimit, ColorChoice::automatic)},
        Arguments{"limit_without_number",
                  {"zhongguo", "--limit"},
                  error("--limit takes a number of entries (0 for all)")},
        Arguments{"limit_not_a_number",
                  {"--limit", "many", "zhongguo"},
                  error("--limit takes a number of entries (0 for all)")},
        Arguments{"limit_negative",
                  {"--limit=-1", "zhongguo"},
                  error("--limit takes a number of entries (0 for all)")},
        Arguments{"limit_billion",
                  {"--limit", "1000000000", "ba"},
                  query(Query::look_up, {"ba"}, 1000000000)},
        Arguments{"limit_largest",
                  {"--limit=" + std::to_string(kMostLimit), "ba"},
                  query(Query::look_up, {"ba"}, kMostLimit)},
        Arguments{"limit_leading_zeros",
                  {"--limit=000000000000000000000000012", "ba"},
                  query(Query::look_up, {"ba"}, 12)},
        Arguments{
            "limit_too_large",
            {"--limit", "99999999999999999999", "ba"},
            error("--limit takes at most " + std::to_string(kMostLimit) + " entries (0 for all)")},
        Arguments{"limit_one_too_large",
                  {"--limit", "18446744073709551616", "ba"},
                  error("--limit takes at most 18446744073709551615 entries (0 for all)")},
        Arguments{"limit_with_plus",
                  {"--limit=+5", "ba"},
                  error("--limit takes a number of entries (0 for all)")},
        Arguments{"limit_with_letters",
                  {"--limit=99999999999999999999x", "ba"},
                  error("--limit takes a number of entries (0 for all)")},
        Arguments{"limit_empty",
                  {"--limit=", "ba"},
                  error("--limit takes a number of entries (0 for all)")},
        Arguments{"color_unknown",
                  {"--color=sometimes", "ba"},
                  error("--color takes auto, always or never")},
        Arguments{"english_without_words",
                  {"-e", "--json"},
                  error("--english takes the English words to look for")},
        Arguments{"define_without_words", {"-d"}, error("no word to look up")},
        Arguments{
            "two_queries", {"-d", "-i", "好"}, error("--define and --info do not go together")},
        Arguments{
            "query_with_all", {"--all", "-e"}, error("--all and --english do not go together")},
        Arguments{"query_after_double_dash", {"--", "-e", "eat"}, words({"-e", "eat"})}),
    [](const ::testing::TestParamInfo<Arguments>& info) { return std::string(info.param.name); });

// A syllable's characters are bounded only by a --limit given, the default's value too.
TEST(ParsedLimit, IsKnownToBeGiven) {
  // Without --limit, the limit still holds kDefaultLimit, so only limit_given tells the two cases
  // apart.
  EXPECT_FALSE(parse_command_line({"ba"}).limit_given);
  EXPECT_TRUE(parse_command_line({"ba", "--limit", "20"}).limit_given);
  EXPECT_TRUE(parse_command_line({"--limit=0", "ba"}).limit_given);
}

// One use_color case: the user's choice, whether output goes to a terminal, the no_color value
// passed in (null when there is none), and whether colour is expected.
struct ColorCase {
  const char* name;
  ColorChoice choice;
  bool terminal;
  // In automatic mode, both null and "" leave colour on, and "1" turns it off.
  const char* no_color;
  bool colored;
};

void PrintTo(const ColorCase& color, std::ostream* out) {
  *out << color.name;
}

class ColorChoices : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorChoices, ColourOnlyATerminalUnlessAskedOtherwise) {
  const ColorCase& color = GetParam();
  EXPECT_EQ(use_color(color.choice, color.terminal, color.no_color), color.colored);
}

// always colours even into a pipe and despite no_color, and never stays plain on a terminal; only
// automatic looks at the terminal and no_color.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorChoices,
    ::testing::Values(ColorCase{"terminal", ColorChoice::automatic, true, nullptr, true},
                      ColorCase{"pipe", ColorChoice::automatic, false, nullptr, false},
                      ColorCase{"no_color", ColorChoice::automatic, true, "1", false},
                      ColorCase{"empty_no_color", ColorChoice::automatic, true, "", true},
                      ColorCase{"always_in_a_pipe", ColorChoice::always, false, "1", true},
                      ColorCase{"never_on_a_terminal", ColorChoice::never, true, nullptr, false}),
    [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelin
