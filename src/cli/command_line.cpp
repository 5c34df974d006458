#include "cli/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "dictionary/character_listing.h"
#include "dictionary/pinyin_spelling.h"
#include "platform/encoding.h"
#include "platform/input_file.h"
#include "platform/terminal.h"
#include "platform/terminal_text.h"
#include "ravelin/version.h"

namespace ravelin {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kUsage =
    "Usage: ravelin [--json] WORD... | ravelin [--json] --all | ravelin --help | ravelin "
    "--version";

constexpr std::string_view kHelp =
    "Usage: ravelin                   the interactive dictionary\n"
    "       ravelin [--json] WORD...  look words up and exit\n"
    "       ravelin [--json] --all    list every character and exit\n"
    "\n"
    "A WORD is a syllable of pinyin, without a tone (ba), with the tone as a digit (ba1) or as a\n"
    "mark (bā); write ü as v, ü or u: (lv4, lǜ, lu:4). Ravelin prints the characters with that\n"
    "reading, the common ones first. A WORD that is one Chinese character (好) gets its readings\n"
    "and its English gloss instead. With several words, each line starts with the word and a\n"
    "tab.\n"
    "\n"
    "Options:\n"
    "  --all          every character of the dictionary, in its order\n"
    "  --json         one JSON object per word (per line) instead of the plain line\n"
    "  -h, --help     this help\n"
    "  -V, --version  the version\n"
    "  --             the arguments after it are words, even those starting with -\n"
    "\n"
    "Examples:\n"
    "  ravelin ba          the characters read ba: 把 罢 吧 八 爸 巴 拔 ...\n"
    "  ravelin lǜ nü3      two lines, \"lǜ<tab>律 率 绿 ...\" and \"nü3<tab>女 钕 ...\"\n"
    "  ravelin --json 好   "
    "{\"word\":\"好\",...,\"readings\":[\"hāo\",\"hǎo\",\"hào\"],\"gloss\":...}\n"
    "\n"
    "Exit status: 0 when every word found something, 1 when a word found nothing, 2 for a usage\n"
    "error or a data file that cannot be opened or read. See ravelin(1).\n";

// Standard output and standard error in the terminal's encoding. The answers go out in large
// writes, about kOutputSize bytes at a time, as they are made. Messages wait for the output
// written before them, so that the two keep their order on a terminal.
class Writer {
 public:
  explicit Writer(TerminalEncoding encoding)
      : encoding_(encoding), on_terminal_(terminal::is_terminal(STDOUT_FILENO)) {}

  bool gbk() const { return encoding_ == TerminalEncoding::gbk; }

  // Text of the program's own: words, separators, JSON punctuation.
  void text(std::string_view utf8) {
    if (gbk()) {
      output_ += utf8_to_gbk(utf8);
    } else {
      output_ += utf8;
    }
    if (output_.size() >= kOutputSize) send();
  }
  // Text from a data file: on a terminal, its control characters are shown, not obeyed.
  void data(std::string_view utf8) {
    if (on_terminal_) {
      text(printable_on_terminal(utf8));
    } else {
      text(utf8);
    }
  }
  void line(std::string_view utf8) {
    text(utf8);
    text("\n");
  }

  void message(std::string_view utf8) { error_line("ravelin: " + std::string(utf8)); }

  void error_line(std::string_view utf8) {
    send();
    std::fflush(stdout);
    const std::string bytes = gbk() ? utf8_to_gbk(utf8) : std::string(utf8);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fputc('\n', stderr);
  }

  // Whatever went to standard output reached it.
  bool finish() {
    send();
    if (std::fflush(stdout) != 0 && errno == EPIPE) pipe_closed_ = true;
    return !pipe_closed_ && std::ferror(stdout) == 0;
  }

  // The reader of standard output went away (when SIGPIPE is ignored; else it ends the
  // program): as for grep or head, no message says so.
  bool pipe_closed() const { return pipe_closed_; }

 private:
  static constexpr std::size_t kOutputSize = std::size_t{64} * 1024;

  void send() {
    if (output_.empty()) return;
    if (!pipe_closed_ && std::fwrite(output_.data(), 1, output_.size(), stdout) != output_.size() &&
        errno == EPIPE) {
      pipe_closed_ = true;
    }
    output_.clear();
  }

  TerminalEncoding encoding_;
  bool on_terminal_;
  bool pipe_closed_ = false;
  std::string output_;
};

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += separator;
    text += items[i];
  }
  return text;
}

// The folders looked in, each with what stood there when it was more than a missing file:
// "(looked in: ./ (is a folder), /usr/share/ravelin)".
std::string missing_file_message(const LookupOutcome& outcome) {
  if (outcome.read_error != 0) {
    return "cannot read the data file " + std::string(outcome.file_name) + " in " + outcome.folder +
           ": " + std::strerror(outcome.read_error);
  }
  std::vector<std::string> folders = outcome.folders_tried;
  for (std::size_t i = 0; i < folders.size() && i < outcome.reasons.size(); ++i) {
    if (outcome.reasons[i] != kMissing) folders[i] += " (" + outcome.reasons[i] + ")";
  }
  return "cannot open the data file " + std::string(outcome.file_name) +
         " (looked in: " + joined(folders, ", ") + ")";
}

// On a GBK terminal the JSON is plain ASCII, with \u escapes, which reads the same in either
// encoding and stays valid JSON. Bytes that are not UTF-8 (a word typed in another encoding)
// become U+FFFD rather than ending the program.
std::string json_text(const Json& value, bool ascii_only) {
  return value.dump(-1, ' ', ascii_only, Json::error_handler_t::replace);
}

// A listing written as it is read: the characters separated by blanks on the plain line, or
// the strings of a JSON array. The head of the line or object goes out before them, and the
// tail after them, so that the answer is the same as one made whole.
class ListingOutput {
 public:
  ListingOutput(Writer& writer, bool json, std::string head)
      : writer_(writer), json_(json), head_(std::move(head)) {}

  // Whole characters, each followed by one blank.
  void piece(std::string_view characters) {
    begin();
    if (!json_) {
      // The line separates the characters with one blank, and ends with none.
      if (!first_) writer_.text(" ");
      characters.remove_suffix(1);
      writer_.data(characters);
      first_ = false;
      return;
    }
    for (std::size_t start = 0; start < characters.size();) {
      const std::size_t blank = characters.find(' ', start);
      if (!first_) writer_.text(",");
      const std::string character(characters.substr(start, blank - start));
      writer_.data(json_text(Json(character), writer_.gbk()));
      first_ = false;
      start = blank + 1;
    }
  }

  // Ends the line or object after its tail: data (the readings, the gloss) and the program's
  // own separators, written by `write_tail`.
  template <typename WriteTail>
  void end(WriteTail write_tail) {
    begin();
    write_tail();
    writer_.text("\n");
  }

  // A listing that broke off in its file ends its line, so the message stands apart.
  void break_off() {
    if (begun_) writer_.text("\n");
  }

  ListingSink sink() {
    return [this](std::string_view characters) { piece(characters); };
  }

 private:
  void begin() {
    if (begun_) return;
    writer_.text(head_);
    begun_ = true;
  }

  Writer& writer_;
  bool json_;
  std::string head_;
  bool begun_ = false;
  bool first_ = true;
};

// The start of a JSON object of `fields` (name and value pairs) that a listing's array
// follows: {"word":"ba",...,"characters":[
std::string json_head(const Json& fields, bool ascii_only) {
  std::string head = json_text(fields, ascii_only);
  head.pop_back();
  head += head.size() > 1 ? ",\"characters\":[" : "\"characters\":[";
  return head;
}

// A character's readings and gloss, read before its listing so that every file it needs is
// known to open before anything is written.
struct CharacterDetails {
  std::vector<std::string> readings;
  std::string gloss;
};

const LookupOutcome* details_of(const DataFolders& folders, const std::string& word,
                                CharacterDetails& details, LookupOutcome& missing) {
  // The listing's file is named first when it is missing too.
  InputFile probe;
  missing = open_data_file(probe, kTonelessFile, folders);
  if (!missing.file_opened) return &missing;
  probe.close();
  const CharacterKeys keys = keys_of_character(folders, kToneFile, word);
  if (!keys.outcome.file_opened) {
    missing = keys.outcome;
    return &missing;
  }
  const CharacterGloss gloss = gloss_of_character(folders, word);
  if (!gloss.outcome.file_opened) {
    missing = gloss.outcome;
    return &missing;
  }
  for (const std::string& key : keys.keys) details.readings.push_back(reading_from_key(key));
  details.gloss = gloss.gloss;
  return nullptr;
}

// Answers one word, writing its line or object as its listing is read: kExitFound,
// kExitNotFound, or kExitTrouble after the message of a data file that failed.
int answer_word(const DataFolders& folders, const std::string& word, bool json, bool labelled,
                Writer& writer) {
  const bool is_character = is_chinese_character(word);
  std::string key = word;
  std::string_view file = kTonelessFile;
  CharacterDetails details;
  if (is_character) {
    LookupOutcome missing;
    if (details_of(folders, word, details, missing) != nullptr) {
      writer.message(missing_file_message(missing));
      return kExitTrouble;
    }
  } else {
    // A tone digit, typed or made from a tone mark, sends the word to the tone file.
    key = key_from_typed(word);
    const char last = key.empty() ? '\0' : key.back();
    if (last >= '1' && last <= '5') file = kToneFile;
  }

  std::string head;
  if (json) {
    Json fields;
    fields["word"] = word;
    fields["key"] = key;
    fields["file"] = file;
    head = json_head(fields, writer.gbk());
  } else if (labelled) {
    head = word + "\t";
  }
  // A character's plain line holds its readings and gloss, not the characters listed.
  const bool plain_character = !json && is_character;
  ListingOutput output(writer, json, head);
  const ListingSink sink = plain_character ? ListingSink([](std::string_view) {}) : output.sink();
  InputFile data;
  const CharacterListing listing = list_characters(data, folders, file, key, false, sink);
  if (!listing.outcome.file_opened) {
    output.break_off();
    writer.message(missing_file_message(listing.outcome));
    return kExitTrouble;
  }

  output.end([&] {
    if (json && is_character) {
      Json rest;
      rest["readings"] = details.readings;
      rest["gloss"] = details.gloss;
      std::string fields = json_text(rest, writer.gbk());
      fields.front() = ',';
      writer.text("]");
      writer.data(fields);
    } else if (json) {
      writer.text("]}");
    } else if (plain_character && listing.found) {
      writer.data(joined(details.readings, " "));
      writer.text("\t");
      writer.data(details.gloss);
    }
  });
  return listing.found ? kExitFound : kExitNotFound;
}

int list_all(const CommandLine& command, Writer& writer) {
  std::string head;
  if (command.json) {
    Json fields;
    fields["all"] = true;
    fields["file"] = kTonelessFile;
    head = json_head(fields, writer.gbk());
  }
  ListingOutput output(writer, command.json, head);
  InputFile data;
  const CharacterListing listing = list_characters(data, DataFolders::standard(), kTonelessFile,
                                                   kAllCharactersKey, true, output.sink());
  if (!listing.outcome.file_opened) {
    output.break_off();
    writer.message(missing_file_message(listing.outcome));
    return kExitTrouble;
  }
  output.end([&] {
    if (command.json) writer.text("]}");
  });
  return listing.found ? kExitFound : kExitNotFound;
}

int look_up_words(const CommandLine& command, Writer& writer) {
  int status = kExitFound;
  const bool labelled = command.words.size() > 1;
  const DataFolders folders = DataFolders::standard();
  for (const std::string& word : command.words) {
    const int answered = answer_word(folders, word, command.json, labelled, writer);
    if (answered == kExitTrouble) return kExitTrouble;
    if (answered == kExitNotFound) {
      writer.message("nothing found for " + word);
      status = kExitNotFound;
    }
  }
  return status;
}

int answer(const CommandLine& command, Writer& writer) {
  if (!command.error.empty()) {
    writer.message(command.error);
    writer.error_line(kUsage);
    return kExitTrouble;
  }
  if (command.help) {
    std::string_view help = kHelp;
    help.remove_suffix(1);
    writer.line(help);
    return kExitFound;
  }
  if (command.version) {
    writer.line("ravelin " + std::string(kVersion));
    return kExitFound;
  }
  return command.all ? list_all(command, writer) : look_up_words(command, writer);
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine command;
  bool options_end = false;
  for (const std::string& argument : arguments) {
    if (options_end || argument.size() < 2 || argument[0] != '-') {
      command.words.push_back(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "-h" || argument == "--help") {
      command.help = true;
    } else if (argument == "-V" || argument == "--version") {
      command.version = true;
    } else if (argument == "--all") {
      command.all = true;
    } else if (argument == "--json") {
      command.json = true;
    } else if (command.error.empty()) {
      command.error = "unknown option " + argument;
    }
  }
  if (!command.error.empty() || command.help || command.version) return command;
  if (command.all && !command.words.empty()) {
    command.error = "--all lists every character and takes no words";
  } else if (!command.all && command.words.empty()) {
    command.error = "no word to look up";
  }
  return command;
}

int run_command_line(const std::vector<std::string>& arguments) {
  const EncodingChoice encoding = encoding_from_environment();
  Writer writer(encoding.encoding);
  if (encoding.unknown_setting) {
    writer.message(std::string("RAVELIN_ENCODING=") + std::getenv("RAVELIN_ENCODING") +
                   " is neither gbk nor utf-8; using the locale's");
  }
  // Arguments come in the terminal's encoding, as typed words do.
  std::vector<std::string> words;
  words.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    words.push_back(encoding.encoding == TerminalEncoding::gbk ? gbk_to_utf8(argument) : argument);
  }
  const int status = answer(parse_command_line(words), writer);
  if (!writer.finish()) {
    if (!writer.pipe_closed()) writer.message("cannot write the output");
    return kExitTrouble;
  }
  return status;
}

}  // namespace ravelin
