#include "cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/character_info.h"
#include "cli/entry_format.h"
#include "cli/learning_commands.h"
#include "cli/prompt.h"
#include "cli/safe_text.h"
#include "cli/text_reader.h"
#include "cli/word_answers.h"
#include "dictionary/character_file_check.h"
#include "dictionary/character_listing.h"
#include "dictionary/pinyin_spelling.h"
#include "dictionary/word_text.h"
#include "platform/encoding.h"
#include "platform/input_file.h"
#include "platform/terminal.h"
#include "platform/terminal_text.h"
#include "platform/text_width.h"
#include "ravelin/version.h"

namespace ravelin {
namespace {

// The columns of the interlinear layout when the output is no terminal.
constexpr std::size_t kPipeWidth = 80;

constexpr std::string_view kUsage =
    "Usage: ravelin [OPTION...] WORD... | ravelin [OPTION...] -e ENGLISH... | ravelin [--json] "
    "--all | ravelin --help | ravelin --version";

constexpr std::string_view kHelp =
    "Usage: ravelin                        the interactive dictionary\n"
    "       ravelin [OPTION...] WORD...    look words up and exit\n"
    "       ravelin [OPTION...] -d WORD... every entry of each word, and words that contain it\n"
    "       ravelin [OPTION...] -i CHARACTER...  everything about each character\n"
    "       ravelin [OPTION...] -e ENGLISH...    Chinese words for the English words\n"
    "       ravelin [--json] --all         list every character and exit\n"
    "       ravelin -r [--inline|--json] [--width N] [FILE...]  read texts, each word with\n"
    "                                      its reading in context\n"
    "       ravelin --vocab [--sort count] [--hsk-above N] [--json] [FILE...]\n"
    "                                      the distinct words of texts\n"
    "       ravelin -p [--no-pager]        a prompt that answers each line typed as these\n"
    "                                      arguments, with line editing, history and Tab\n"
    "                                      completion\n"
    "\n"
    "A WORD is looked up by its kind:\n"
    "- one syllable of pinyin, without a tone (ba), with the tone as a digit (ba1) or as a mark\n"
    "  (bā); write ü as v, ü or u: (lv4, lǜ, lu:4): the characters with that reading, those\n"
    "  most often read so first, on one line;\n"
    "- one Chinese character (好): its readings, the most frequent first, and its English\n"
    "  gloss;\n"
    "- pinyin of two or more syllables, joined (zhongguo), with tone digits (zhong1guo2) or\n"
    "  marks (zhōngguó), separated by blanks (\"zhong guo\") or apostrophes (xi'an): the words\n"
    "  with that reading, the most frequent first; a word without a tone matches any tone;\n"
    "- Chinese words (中国): their entries; Chinese text that is no entry (我喜欢学习中文) is\n"
    "  split into its words, each shown with its reading and meaning.\n"
    "A word is one line: simplified (traditional)  reading  definitions. With several words,\n"
    "each line starts with the word and a tab.\n"
    "\n"
    "Options:\n"
    "  -d, --define   the entries of any word, a syllable or a character too, then the\n"
    "                 most frequent words that contain a Chinese one\n"
    "  -i, --info     for each character: readings, gloss, radical, strokes, simplified and\n"
    "                 traditional forms, code point, GBK code and words that contain it\n"
    "  -e, --english  the entries whose definitions hold the words (all of them, as one\n"
    "                 phrase): exact senses first, plain before narrowed or labelled ones,\n"
    "                 earlier senses first\n"
    "  --limit N      at most N entries per query (default 20; 0 for all; N up to\n"
    "                 18446744073709551615); a last line says how many more there are.\n"
    "                 Given, it also bounds a syllable's characters, which are otherwise\n"
    "                 all listed\n"
    "  --color[=WHEN] colour headwords and readings: auto (on a terminal, unless NO_COLOR is\n"
    "                 set), always or never; --color alone is always\n"
    "  --all          every character of the dictionary, in its order\n"
    "  --json         one JSON object per line instead of the plain lines\n"
    "  -r, --read     read the FILEs (none or -: standard input) a line at a time: each line\n"
    "                 with the readings under its words, wrapped to the terminal (80\n"
    "                 columns in a pipe) without cutting a word\n"
    "  --inline       with --read: 我(wǒ)喜欢(xǐhuan)学习(xuéxí)。, a line for a line\n"
    "  --width N      with --read: wrap at N columns (CJK characters count two)\n"
    "                 --read --json writes an object per line, {\"line\":N,\"words\":[{\"text\":\n"
    "                 \"学习\",\"pinyin\":\"xue2 xi2\",\"pinyin_marked\":\"xué xí\",\n"
    "                 \"definition\":\"to learn; to study\",\"hsk\":1},...]}: the texts joined\n"
    "                 are the line; pinyin, definition and hsk are null where there are none\n"
    "  --vocab        the distinct words of the FILEs, each once: count, word, reading, HSK\n"
    "                 level, first definition, in order of first appearance\n"
    "  --sort count   with --vocab: the most frequent words first (--sort first: the default)\n"
    "  --hsk-above N  with --vocab: only the words above HSK level N (7 is 7-9) or in none\n"
    "  -p, --prompt   the prompt, ravelin> : a line is read as these arguments (-d 好,\n"
    "                 -e library, --read TEXT) and answered at once; Up and Ctrl-R recall\n"
    "                 lines kept in $XDG_STATE_HOME/ravelin/prompt_history, Tab completes\n"
    "                 pinyin to words (zhongg: 中国 中共 ...) and English after -e; :help, :quit\n"
    "  --no-pager     at the prompt, write an answer taller than the window out instead of\n"
    "                 sending it through $PAGER (less -R)\n"
    "  -h, --help     this help\n"
    "  -V, --version  the version\n"
    "\n"
    "Learning (a database in $RAVELIN_DB, else $XDG_DATA_HOME/ravelin/ravelin.sqlite3):\n"
    "  --history [N]  the last N look-ups (default 20), each with its first entry\n"
    "  --no-history   do not record this look-up (RAVELIN_HISTORY=off: none)\n"
    "  --clear-history  forget every look-up\n"
    "  --save WORD... save words: Chinese, or pinyin that reads as one word\n"
    "  --save-file FILE  save the word of each line (a list, or ravelin --vocab's output)\n"
    "  --saved        the saved words with their reading, HSK level and next review\n"
    "  --unsave WORD...  forget saved words and their reviews\n"
    "  --review       review the cards due, then new ones: any key shows the answer,\n"
    "                 then 1 Again, 2 Hard, 3 Good, 4 Easy; q stops\n"
    "  --new N        at most N new cards a day in --review (default 20)\n"
    "  --export-anki [FILE]  the saved words as notes for Anki to import\n"
    "  --             the arguments after it are words, even those starting with -\n"
    "\n"
    "Examples:\n"
    "  ravelin ba          the characters read ba: 把 罢 吧 八 爸 巴 拔 ...\n"
    "  ravelin lǜ nü3      two lines, \"lǜ<tab>律 绿 率 ...\" and \"nü3<tab>女 钕 ...\"\n"
    "  ravelin ba --limit 3  把 罢 吧, then \"... 66 more (--limit 0 shows all)\"\n"
    "  ravelin 好          hǎo hāo hào<tab>good, excellent, fine; well\n"
    "  ravelin zhongguo    中国 (中國)  Zhōng guó  China\n"
    "  ravelin \"xi'an\"     西安  Xī ān  see 西安市[Xi1 an1 Shi4]; ...\n"
    "  ravelin 我喜欢学习中文  我  wǒ  I; me; my, then 喜欢, 学习 and 中文, a line each\n"
    "  ravelin -e library  图书馆 (圖書館)  tú shū guǎn  library; ...\n"
    "  ravelin -d 好       好 hǎo and 好 hào with their definitions, then 好看, 好好, ...\n"
    "  ravelin -i 好       radical 女 (38), 6 strokes, U+597D, GBK BAC3, words with 好\n"
    "  ravelin --json 好   "
    "{\"word\":\"好\",...,\"readings\":[\"hǎo\",\"hāo\",\"hào\"],\"gloss\":...}\n"
    "  echo 还要还钱 | ravelin -r --inline  还(hái)要(yào)还(huán)钱(qián)\n"
    "  ravelin --vocab --hsk-above 3 book.txt  the words of book.txt a learner at HSK 3 lacks\n"
    "\n"
    "Exit status: 0 when every word found something, 1 when a word found nothing or is neither\n"
    "pinyin nor Chinese, 2 for a usage error or a data file (or, with --read and --vocab, a\n"
    "FILE) that cannot be opened or read. See ravelin(1).\n";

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

// Standard output and standard error in the terminal's encoding. The answers go out in large
// writes, about kOutputSize bytes at a time, as they are made. Messages wait for the output
// written before them, so that the two keep their order on a terminal.
//
// On a terminal nothing from the user or the data is obeyed as a control: plain answers make
// their data printable themselves (AnswerOptions::on_terminal), JSON lines have DEL and the C1
// controls escaped here, and messages on a terminal are made printable whole, for they quote the
// words as typed. To a pipe or a file the bytes go as they are.
class Writer : public AnswerOutput {
 public:
  // `streams`, when given, takes the bytes instead of standard output and standard error.
  explicit Writer(TerminalEncoding encoding, AnswerStreams* streams = nullptr)
      : encoding_(encoding),
        streams_(streams),
        on_terminal_(terminal::is_terminal(STDOUT_FILENO)),
        messages_on_terminal_(terminal::is_terminal(STDERR_FILENO)) {}

  bool gbk() const { return encoding_ == TerminalEncoding::gbk; }
  bool on_terminal() const { return on_terminal_; }
  // Whether every answer line is JSON.
  void set_json(bool json) { json_ = json; }

  // Text of the program's own: words, separators, JSON punctuation.
  void text(std::string_view utf8) {
    if (capturing_) keep_for_history(utf8);
    if (gbk()) {
      add_output(utf8_to_gbk(utf8));
    } else {
      add_output(utf8);
    }
  }
  // Text from a data file: on a terminal, its control characters are shown, not obeyed; in
  // JSON, escaped.
  void data(std::string_view utf8) {
    if (!on_terminal_) {
      text(utf8);
    } else if (json_) {
      text(json_for_terminal(utf8));
    } else {
      text(printable_on_terminal(utf8));
    }
  }
  // The answers make data printable themselves, around their colours.
  void line(std::string_view utf8) override {
    if (json_ && on_terminal_) {
      text(json_for_terminal(utf8));
    } else {
      text(utf8);
    }
    text("\n");
  }
  void part_of_line(std::string_view utf8) override { text(utf8); }
  void flush() override {
    send();
    std::fflush(stdout);
  }

  void message(std::string_view utf8) override { error_line("ravelin: " + std::string(utf8)); }
  void missing_file(const LookupOutcome& outcome) override {
    message(missing_file_message(outcome));
  }
  bool ascii_json() const override { return gbk(); }

  void error_line(std::string_view utf8) {
    send();
    std::fflush(stdout);
    const std::string shown =
        messages_on_terminal_ ? printable_on_terminal(utf8) : std::string(utf8);
    const std::string bytes = gbk() ? utf8_to_gbk(shown) : shown;
    if (streams_ != nullptr) {
      streams_->error(bytes + "\n");
      return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fputc('\n', stderr);
  }

  // Whatever went to standard output reached it.
  bool finish() {
    send();
    if (std::fflush(stdout) != 0 && errno == EPIPE) pipe_closed_ = true;
    return !pipe_closed_ && std::ferror(stdout) == 0;
  }

  // The first line written from now on, for the history.
  void capture_first_line() {
    captured_.clear();
    capturing_ = true;
  }
  // That line, without colours.
  std::string first_line() {
    capturing_ = false;
    std::string line = captured_.substr(0, captured_.find('\n'));
    // The colours go (ESC [ digits and semicolons m); any other ESC stays as the answer had it.
    for (std::size_t at = line.find('\x1b'); at != std::string::npos; at = line.find('\x1b', at)) {
      const std::size_t end = line.find_first_not_of("0123456789;", at + 2);
      if (at + 1 < line.size() && line[at + 1] == '[' && end != std::string::npos &&
          line[end] == 'm') {
        line.erase(at, end + 1 - at);
      } else {
        ++at;
      }
    }
    return line;
  }

  // The reader of standard output went away (when SIGPIPE is ignored; else it ends the
  // program): as for grep or head, no message says so.
  bool pipe_closed() const { return pipe_closed_; }

 private:
  static constexpr std::size_t kOutputSize = std::size_t{64} * 1024;
  static constexpr std::size_t kSmallOutput = 4096;
  static constexpr std::size_t kLongestCapture = 4096;

  void keep_for_history(std::string_view utf8) {
    captured_ += utf8.substr(0, kLongestCapture - std::min(captured_.size(), kLongestCapture));
    if (captured_.find('\n') != std::string::npos || captured_.size() >= kLongestCapture) {
      capturing_ = false;
    }
  }

  // A buffer that grows past a page is made at its full size at once, and is sent before it
  // would outgrow that: grown step by step, each larger copy would touch fresh pages, which
  // costs a long listing more than the copying does. A short answer keeps a small buffer, for
  // a large one placed early moves the allocations after it onto fresh pages too.
  void add_output(std::string_view bytes) {
    const std::size_t size = output_.size() + bytes.size();
    if (size > output_.capacity() && size > kSmallOutput) output_.reserve(kOutputSize);
    if (output_.size() + bytes.size() > kOutputSize) send();
    output_ += bytes;
    if (output_.size() >= kOutputSize) send();
  }

  void send() {
    if (output_.empty()) return;
    if (streams_ != nullptr) {
      streams_->output(output_);
      output_.clear();
      return;
    }
    if (!pipe_closed_ && std::fwrite(output_.data(), 1, output_.size(), stdout) != output_.size() &&
        errno == EPIPE) {
      pipe_closed_ = true;
    }
    output_.clear();
  }

  TerminalEncoding encoding_;
  AnswerStreams* streams_;
  bool on_terminal_;
  bool messages_on_terminal_;
  bool json_ = false;
  bool pipe_closed_ = false;
  std::string output_;
  bool capturing_ = false;
  std::string captured_;
};

// A listing written as it is read: the characters separated by blanks on the plain line, or
// the strings of a JSON array. The head of the line or object goes out before them, and the
// tail after them, so that the answer is the same as one made whole. With a limit (0: none),
// the characters past it are only counted.
class ListingOutput {
 public:
  ListingOutput(Writer& writer, bool json, std::string head, std::size_t limit = 0)
      : writer_(writer), json_(json), head_(std::move(head)), limit_(limit) {}

  // Whole characters, each followed by one blank.
  void piece(std::string_view characters) {
    begin();
    characters = within_limit(characters);
    if (characters.empty()) return;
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
      writer_.data(json_line(Json(character), writer_.gbk()));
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

  // How many characters the limit held back.
  std::size_t more() const { return more_; }

 private:
  // A JSON head holds the word as typed: on a terminal it is escaped as data is.
  void begin() {
    if (begun_) return;
    if (json_) {
      writer_.data(head_);
    } else {
      writer_.text(head_);
    }
    begun_ = true;
  }

  // The characters of `characters` that the limit leaves, counting the others.
  std::string_view within_limit(std::string_view characters) {
    if (limit_ == 0) return characters;
    std::size_t end = 0;
    for (; end < characters.size() && shown_ < limit_; ++shown_) {
      end = std::min(characters.find(' ', end), characters.size() - 1) + 1;
    }
    const std::string_view rest = characters.substr(end);
    more_ += static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ' '));
    return characters.substr(0, end);
  }

  Writer& writer_;
  bool json_;
  std::string head_;
  std::size_t limit_;
  std::size_t shown_ = 0;
  std::size_t more_ = 0;
  bool begun_ = false;
  bool first_ = true;
};

// The start of a JSON object of `fields` (name and value pairs) that a listing's array
// follows: {"word":"ba",...,"characters":[
std::string json_head(const Json& fields, bool ascii_only) {
  std::string head = json_line(fields, ascii_only);
  head.back() = ',';
  head += "\"characters\":[";
  return head;
}

// A character's readings and gloss, read before its listing so that every file it needs is
// known to open before anything is written; the listing's file is named first when it is missing
// too.
CharacterReadings readings_before_listing(const DataFolders& folders, const std::string& word) {
  InputFile probe;
  LookupOutcome listing = open_data_file(probe, kTonelessFile, folders);
  if (!listing.file_opened) return {std::move(listing), {}, {}};
  return readings_of_character(folders, word);
}

// What is wrong with the character file `file` when its listing wrote no character: the file
// itself, or its records that hold the key without a character (every record's for --all, which
// passes kAllCharactersKey). Empty when the file is sound and the key is simply not in it.
std::string listing_fault(const DataFolders& folders, std::string_view file,
                          const CharacterListing& listing, std::string_view key) {
  std::string fault = character_file_fault(folders, file);
  if (!fault.empty() || !listing.found || listing.count > 0) return fault;
  const std::string records = key == kAllCharactersKey
                                  ? "its records do not"
                                  : "the record of " + std::string(key) + " does not";
  return "the data file " + std::string(file) + " in " + listing.outcome.folder +
         " is damaged: " + records + " end with a character and \"/\"";
}

// Capitals typed are the small letters: the character files key everything in lower case.
std::string lower_case(std::string word) {
  for (char& byte : word) byte = ascii_lower(byte);
  return word;
}

// Answers one word, writing its line or object as its listing is read, at most `limit`
// characters of it (0: all): kExitFound, kExitNotFound, or kExitTrouble after the message of a
// data file that failed.
int answer_word(const DataFolders& folders, const std::string& word, bool json, bool labelled,
                std::size_t limit, Writer& writer) {
  const bool is_character = is_chinese_character(word);
  std::string key = word;
  std::string_view file = kTonelessFile;
  CharacterReadings details;
  if (is_character) {
    details = readings_before_listing(folders, word);
    if (!details.outcome.file_opened) {
      writer.missing_file(details.outcome);
      return kExitTrouble;
    }
    const std::string fault =
        details.readings.empty() ? character_file_fault(folders, kToneFile) : "";
    if (!fault.empty()) {
      writer.message(fault);
      return kExitTrouble;
    }
  } else {
    // A tone digit, typed or made from a tone mark, sends the word to the tone file.
    key = key_from_typed(lower_case(word));
    const char last = key.empty() ? '\0' : key.back();
    if (last >= '1' && last <= '5') file = kToneFile;
  }

  std::string head;
  if (json) {
    Json fields;
    fields["word"] = word;
    fields["key"] = key;
    head = json_head(fields, writer.gbk());
  } else if (labelled) {
    head = shown(word, writer.on_terminal()) + "\t";
  }
  // A character's plain line holds its readings and gloss, not the characters listed.
  const bool plain_character = !json && is_character;
  ListingOutput output(writer, json, head, limit);
  const ListingSink sink = plain_character ? ListingSink([](std::string_view) {}) : output.sink();
  InputFile data;
  const CharacterListing listing = list_characters(data, folders, file, key, false, sink);
  if (!listing.outcome.file_opened) {
    output.break_off();
    writer.missing_file(listing.outcome);
    return kExitTrouble;
  }
  if (const std::string fault =
          listing.count == 0 ? listing_fault(folders, file, listing, key) : "";
      !fault.empty()) {
    writer.message(fault);
    return kExitTrouble;
  }

  output.end([&] {
    if (json) {
      Json rest;
      if (is_character) {
        rest["readings"] = details.readings;
        rest["gloss"] = details.gloss;
      }
      if (output.more() > 0) rest["more"] = output.more();
      writer.text("]");
      if (!rest.empty()) {
        std::string fields = json_line(rest, writer.gbk());
        fields.front() = ',';
        writer.data(fields);
      } else {
        writer.text("}");
      }
    } else if (plain_character && listing.found) {
      writer.data(joined(details.readings, " "));
      writer.text("\t");
      writer.data(details.gloss);
    }
  });
  // The line that a cut listing ends with, as the word answers write it.
  if (output.more() > 0 && !json) {
    writer.line((labelled ? word + "\t" : "") + more_line(output.more()));
  }
  if (listing.found) return kExitFound;
  writer.message("nothing found for " + word);
  return kExitNotFound;
}

int list_all(const CommandLine& command, Writer& writer) {
  std::string head;
  if (command.json) {
    Json fields;
    fields["all"] = true;
    head = json_head(fields, writer.gbk());
  }
  ListingOutput output(writer, command.json, head);
  InputFile data;
  const DataFolders folders = DataFolders::standard();
  const CharacterListing listing =
      list_characters(data, folders, kTonelessFile, kAllCharactersKey, true, output.sink());
  if (!listing.outcome.file_opened) {
    output.break_off();
    writer.missing_file(listing.outcome);
    return kExitTrouble;
  }
  if (const std::string fault =
          listing.count == 0 ? listing_fault(folders, kTonelessFile, listing, kAllCharactersKey)
                             : "";
      !fault.empty()) {
    output.break_off();
    writer.message(fault);
    return kExitTrouble;
  }
  output.end([&] {
    if (command.json) writer.text("]}");
  });
  return listing.found ? kExitFound : kExitNotFound;
}

// Whether `word` is text in the terminal's encoding; the message when it is not. Such a word is
// never looked up.
bool is_text(const std::string& word, Writer& writer) {
  if (is_utf8_text(word)) return true;
  writer.message("'" + word + "' is not " + (writer.gbk() ? "GBK" : "UTF-8") + " text");
  return false;
}

AnswerOptions answer_options(const CommandLine& command, const Writer& writer) {
  AnswerOptions options;
  options.limit = command.limit;
  options.json = command.json;
  options.on_terminal = writer.on_terminal();
  options.colored = use_color(command.color, writer.on_terminal(), std::getenv("NO_COLOR"));
  // -e takes all its words as one phrase.
  options.labelled = command.words.size() > 1 && command.query != Query::english;
  return options;
}

// -d, -i and -e: each word (for -e all of them) to the word dictionary.
int answer_query(const CommandLine& command, WordSource& source, Writer& writer,
                 LookupHistory& history) {
  const AnswerOptions options = answer_options(command, writer);
  if (command.query == Query::english) {
    // Each word that is no text is named, and the phrase is then not looked up.
    const auto not_text =
        std::count_if(command.words.begin(), command.words.end(),
                      [&writer](const std::string& word) { return !is_text(word, writer); });
    if (not_text > 0) return kExitNotFound;
    writer.capture_first_line();
    const int status = answer_english(source, joined(command.words, " "), options, writer);
    history.add(joined(command.words, " "), writer.first_line());
    return status;
  }
  int status = kExitFound;
  for (const std::string& word : command.words) {
    if (!is_text(word, writer)) {
      status = std::max(status, kExitNotFound);
      continue;
    }
    // The characters of several words are set apart as those of one word are.
    if (command.query == Query::info && !options.json && &word != &command.words.front()) {
      writer.line("");
    }
    writer.capture_first_line();
    const int one = command.query == Query::info
                        ? answer_character_info(source, word, options, writer)
                        : answer_definition(source, word, options, writer);
    history.add(word, writer.first_line());
    if (one == kExitTrouble) return one;
    status = std::max(status, one);
  }
  return status;
}

int look_up_words(const CommandLine& command, WordSource& source, Writer& writer,
                  LookupHistory& history) {
  int status = kExitFound;
  const AnswerOptions options = answer_options(command, writer);
  for (const std::string& word : command.words) {
    if (!is_text(word, writer)) {
      status = std::max(status, kExitNotFound);
      continue;
    }
    const ClassifiedWord classified = classify_word(word);
    int one = kExitNotFound;
    writer.capture_first_line();
    switch (classified.kind) {
      case WordKind::character_lookup:
        // A syllable's line holds all its characters unless --limit asks for fewer.
        one = answer_word(source.folders(), word, options.json, options.labelled,
                          command.limit_given ? command.limit : 0, writer);
        break;
      case WordKind::pinyin:
        one = answer_pinyin(source, word, classified.pinyin, options, writer);
        break;
      case WordKind::chinese:
        one = answer_chinese(source, word, options, writer);
        break;
      case WordKind::not_pinyin:
        writer.message(classified.pinyin.error);
        break;
    }
    history.add(word, writer.first_line());
    if (one == kExitTrouble) return one;
    status = std::max(status, one);
  }
  return status;
}

// --read and --vocab: the words are files.
int read_files(const CommandLine& command, WordSource& source, Writer& writer) {
  ReaderOptions options;
  options.layout = command.query == Query::vocabulary ? ReaderLayout::vocabulary
                   : command.inline_text              ? ReaderLayout::inline_text
                   : command.json                     ? ReaderLayout::json
                                                      : ReaderLayout::interlinear;
  options.json = command.json;
  options.on_terminal = writer.on_terminal();
  options.colored = use_color(command.color, writer.on_terminal(), std::getenv("NO_COLOR"));
  options.gbk_input = writer.gbk();
  options.sort_by_count = command.sort_by_count;
  options.hsk_above = command.hsk_above;
  options.width = command.width;
  if (options.width == 0 && writer.on_terminal()) options.width = terminal_columns(STDOUT_FILENO);
  if (options.width == 0) options.width = kPipeWidth;
  if (command.text_given) return read_text(joined(command.words, " "), options, source, writer);
  return read_texts(command.words, options, source, writer);
}

int answer(const CommandLine& command, WordSource& source, Writer& writer) {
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
  writer.set_json(command.json);
  if (command.all) return list_all(command, writer);
  if (command.query == Query::read || command.query == Query::vocabulary) {
    return read_files(command, source, writer);
  }
  if (command.learning.command != Learning::none) {
    return run_learning(command, writer, writer.on_terminal());
  }
  LookupHistory history(command);
  const int status = command.query == Query::look_up
                         ? look_up_words(command, source, writer, history)
                         : answer_query(command, source, writer, history);
  history.record(writer);
  return status;
}

}  // namespace

namespace {

// The option that chooses the query, for the message when two are given.
std::string_view query_option(Query query) {
  switch (query) {
    case Query::define:
      return "--define";
    case Query::info:
      return "--info";
    case Query::english:
      return "--english";
    case Query::read:
      return "--read";
    case Query::vocabulary:
      return "--vocab";
    case Query::look_up:
      break;
  }
  return "";
}

// "--limit"'s number: digits only, 0 for all, and any count a size_t holds; the usage error
// when it is not such a number.
std::string read_limit(std::string_view text, std::size_t& limit) {
  constexpr std::string_view not_a_number = "--limit takes a number of entries (0 for all)";
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::string(not_a_number);
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop != end) return std::string(not_a_number);
  if (error == std::errc::result_out_of_range) {
    return "--limit takes at most " + std::to_string(kMostLimit) + " entries (0 for all)";
  }
  limit = value;
  return "";
}

// A number of an option: digits only, small enough to count with.
bool read_count(std::string_view text, std::size_t& count) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, count);
  return stop == end && error == std::errc();
}

// The value of an option given as "--name VALUE" or "--name=VALUE", moving `i` past it; nothing
// when none is given.
std::optional<std::string_view> option_value(const std::vector<std::string>& arguments,
                                             std::size_t& i, std::string_view name) {
  const std::string& argument = arguments[i];
  if (argument.size() > name.size() && argument[name.size()] == '=') {
    return std::string_view(argument).substr(name.size() + 1);
  }
  if (i + 1 < arguments.size()) return std::string_view(arguments[++i]);
  return std::nullopt;
}

// Whether `argument` is the option `name`, alone or with "=VALUE".
bool is_option(std::string_view argument, std::string_view name) {
  return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                              argument[name.size()] == '=');
}

bool read_color(std::string_view when, ColorChoice& color) {
  if (when == "auto") {
    color = ColorChoice::automatic;
  } else if (when == "always") {
    color = ColorChoice::always;
  } else if (when == "never") {
    color = ColorChoice::never;
  } else {
    return false;
  }
  return true;
}

// What is wrong with a command line whose options were all known; empty when nothing is.
std::string usage_error(const CommandLine& command) {
  if (command.learning.command != Learning::none || command.learning.new_given) {
    return learning_usage_error(command);
  }
  // Lines typed at the prompt are parsed as command lines are; the prompt takes only what
  // applies to every line.
  if (command.prompt && (!command.words.empty() || command.query != Query::look_up || command.all ||
                         command.json || command.limit_given)) {
    return "--prompt takes no words and no query option: type them at the prompt";
  }
  if (command.prompt) return "";
  if (command.all && command.query != Query::look_up) {
    return "--all and " + std::string(query_option(command.query)) + " do not go together";
  }
  if (command.all && !command.words.empty())
    return "--all lists every character and takes no words";
  if (command.query == Query::english && command.words.empty()) {
    return "--english takes the English words to look for";
  }
  const bool reads = command.query == Query::read || command.query == Query::vocabulary;
  if (command.inline_text && command.query != Query::read) return "--inline goes with --read";
  if (command.inline_text && command.json) return "--inline and --json do not go together";
  if (command.width != 0 && command.query != Query::read) return "--width goes with --read";
  if ((command.sort_by_count || command.hsk_above != 0) && command.query != Query::vocabulary) {
    return "--sort and --hsk-above go with --vocab";
  }
  if (command.all && reads)
    return "--all and " + std::string(query_option(command.query)) + " do not go together";
  if (!command.all && !reads && command.words.empty()) return "no word to look up";
  return "";
}

}  // namespace

int answer_command(const CommandLine& command, WordSource& source, AnswerStreams& streams) {
  Writer writer(encoding_from_environment().encoding, &streams);
  const int status = answer(command, source, writer);
  writer.finish();
  return status;
}

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine command;
  bool options_end = false;
  const auto fail = [&command](std::string message) {
    if (command.error.empty()) command.error = std::move(message);
  };
  const auto choose = [&](Query query) {
    if (command.query != Query::look_up && command.query != query) {
      fail(std::string(query_option(command.query)) + " and " + std::string(query_option(query)) +
           " do not go together");
    }
    command.query = query;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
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
    } else if (argument == "-d" || argument == "--define") {
      choose(Query::define);
    } else if (argument == "-i" || argument == "--info") {
      choose(Query::info);
    } else if (argument == "-e" || argument == "--english") {
      choose(Query::english);
    } else if (argument == "-r" || argument == "--read") {
      choose(Query::read);
    } else if (argument == "--vocab") {
      choose(Query::vocabulary);
    } else if (read_learning_option(arguments, i, command, command.error)) {
    } else if (argument == "-p" || argument == "--prompt") {
      command.prompt = true;
    } else if (argument == "--no-pager") {
      command.no_pager = true;
    } else if (argument == "--inline") {
      command.inline_text = true;
    } else if (is_option(argument, "--width")) {
      const auto value = option_value(arguments, i, "--width");
      std::size_t width = 0;
      if (!value || !read_count(*value, width) || width == 0) {
        fail("--width takes a number of columns");
      } else {
        command.width = width;
      }
    } else if (is_option(argument, "--sort")) {
      const auto value = option_value(arguments, i, "--sort");
      if (value == "count" || value == "first") {
        command.sort_by_count = value == "count";
      } else {
        fail("--sort takes count or first");
      }
    } else if (is_option(argument, "--hsk-above")) {
      const auto value = option_value(arguments, i, "--hsk-above");
      std::size_t level = 0;
      if (!value || !read_count(*value, level) || level > 7) {
        fail("--hsk-above takes a level from 0 to 7");
      } else {
        command.hsk_above = static_cast<int>(level);
      }
    } else if (argument == "--limit" || argument.starts_with("--limit=")) {
      const bool joined_value = argument != "--limit";
      const bool has_value = joined_value || i + 1 < arguments.size();
      const std::string_view value =
          joined_value ? std::string_view(argument).substr(8)
                       : (has_value ? std::string_view(arguments[++i]) : std::string_view());
      if (!has_value) {
        fail("--limit takes a number of entries (0 for all)");
      } else if (std::string error = read_limit(value, command.limit); !error.empty()) {
        fail(std::move(error));
      }
      command.limit_given = true;
    } else if (argument == "--color") {
      command.color = ColorChoice::always;
    } else if (argument.starts_with("--color=")) {
      if (!read_color(std::string_view(argument).substr(8), command.color)) {
        fail("--color takes auto, always or never");
      }
    } else {
      fail("unknown option " + argument);
    }
  }
  if (!command.error.empty() || command.help || command.version) return command;
  command.error = usage_error(command);
  return command;
}

bool use_color(ColorChoice choice, bool output_is_terminal, const char* no_color) {
  switch (choice) {
    case ColorChoice::always:
      return true;
    case ColorChoice::never:
      return false;
    case ColorChoice::automatic:
      break;
  }
  return output_is_terminal && (no_color == nullptr || *no_color == '\0');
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
  const CommandLine command = parse_command_line(words);
  if (command.prompt && command.error.empty() && !command.help && !command.version) {
    return run_prompt(command);
  }
  WordSource source(DataFolders::standard());
  const int status = answer(command, source, writer);
  if (!writer.finish()) {
    if (!writer.pipe_closed()) writer.message("cannot write the output");
    return kExitTrouble;
  }
  return status;
}

}  // namespace ravelin
