#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ravelin {
namespace {

struct Arguments {
  const char* name;
  std::vector<std::string> arguments;
  CommandLine expected;
};

void PrintTo(const Arguments& arguments, std::ostream* out) {
  *out << arguments.name;
}

CommandLine words(std::vector<std::string> words, bool json = false) {
  CommandLine command;
  command.words = std::move(words);
  command.json = json;
  return command;
}

CommandLine flags(bool help, bool version, bool all, bool json) {
  CommandLine command;
  command.help = help;
  command.version = version;
  command.all = all;
  command.json = json;
  return command;
}

CommandLine error(const char* message) {
  CommandLine command;
  command.error = message;
  return command;
}

class ParsedArguments : public ::testing::TestWithParam<Arguments> {};

TEST_P(ParsedArguments, AreReadAsTheUserMeantThem) {
  const CommandLine parsed = parse_command_line(GetParam().arguments);
  const CommandLine& expected = GetParam().expected;
  EXPECT_EQ(parsed.error, expected.error);
  if (!expected.error.empty()) return;  // the rest is of no use then
  EXPECT_EQ(parsed.help, expected.help);
  EXPECT_EQ(parsed.version, expected.version);
  EXPECT_EQ(parsed.all, expected.all);
  EXPECT_EQ(parsed.json, expected.json);
  EXPECT_EQ(parsed.words, expected.words);
}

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
                  error("--all lists every character and takes no words")}),
    [](const ::testing::TestParamInfo<Arguments>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelin
