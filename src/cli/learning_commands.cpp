/*
 * Runs the learner's commands from the command line and records look-ups in the history.
 * read_learning_option takes the learning options while the arguments are parsed,
 * learning_usage_error checks how they combine, and run_learning dispatches to one command. Each
 * command opens the learning database through open_database or open_history, and run_learning
 * turns a DatabaseError into exit status 2. Words are resolved against the dictionary by find_word
 * before anything is saved. LookupHistory gathers a look-up's queries and first answer lines,
 * appends them to the look-up log in record, and moves that log into the database once it reports
 * itself full.
 */
#include "cli/learning_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>

#include "cli/entry_format.h"
#include "cli/text_reader.h"
#include "learning/anki_export.h"
#include "learning/database.h"
#include "learning/history.h"
#include "learning/lookup_log.h"
#include "learning/review_session.h"
#include "learning/saved_words.h"
#include "platform/terminal.h"
#include "platform/terminal_console.h"

namespace ravelin {
namespace {

using learning::Database;
using learning::OpenStatus;
using learning::SavedWord;

// The number of look-ups --history lists when no count is given.
constexpr std::size_t kDefaultHistory = 20;

std::string_view option_name(Learning command) {
  switch (command) {
    case Learning::history:
      return "--history";
    case Learning::clear_history:
      return "--clear-history";
    case Learning::save:
      return "--save";
    case Learning::save_file:
      return "--save-file";
    case Learning::saved:
      return "--saved";
    case Learning::unsave:
      return "--unsave";
    case Learning::review:
      return "--review";
    case Learning::export_anki:
      return "--export-anki";
    case Learning::none:
      break;
  }
  // Learning::none has no name; the messages that use a name are built only after none is ruled
  // out.
  return "";
}

bool read_number(std::string_view text, std::size_t& number) {
  // A leading digit is required, so an empty or signed value fails. stop == end rejects trailing
  // text, so "20" gives true but "20x" gives false, and a number beyond size_t fails with
  // result_out_of_range.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return stop == end && error == std::errc();
}

std::int64_t now() {
  // Seconds since the epoch, as time() gives them. The same clock stamps saved words, history
  // items and review sessions.
  return static_cast<std::int64_t>(std::time(nullptr));
}

// "2024-08-09 14:05", local time.
std::string local_minute(std::int64_t at) {
  return learning::local_time_text(at, "%Y-%m-%d %H:%M");
}

std::string local_time_iso(std::int64_t at) {
  // ISO 8601 local time with the zone offset, for the JSON history.
  return learning::local_time_text(at, "%Y-%m-%dT%H:%M:%S%z");
}

// The database for a command, made when `create`; null after the message when it cannot be
// used, with `status` the exit status (0 for an absent database that needs no making).
std::unique_ptr<Database> open_database(bool create, AnswerOutput& out, int& status) {
  // status is 0 both when the database opened and when it is absent, so callers tell those two
  // cases apart by the null pointer. With create false, an absent database simply means there is
  // nothing to show.
  learning::OpenResult opened = Database::open(learning::database_path(), create);
  status = kExitFound;
  if (opened.status == OpenStatus::opened) return std::move(opened.database);
  if (opened.status != OpenStatus::absent) {
    out.message(opened.message);
    status = kExitTrouble;
  }
  return nullptr;
}

// The database for a command on the history, the look-ups waiting in the log moved in first
// (or dropped, when the history is to be cleared); made if they are its first.
std::unique_ptr<Database> open_history(bool keep_waiting, AnswerOutput& out, int& status) {
  // With no waiting log, no database is created: a missing database is then just an empty history.
  const bool waiting = learning::has_lookup_log(learning::database_path());
  auto database = open_database(waiting, out, status);
  if (database && waiting) learning::move_lookup_log(*database, keep_waiting);
  return database;
}

std::string level_of(WordSource& source, std::string_view simplified) {
  const int level = source.hsk_level(simplified);
  return level > 0 ? hsk_name(level) : std::string();
}

// The word a learner named: a headword, simplified or traditional, or pinyin that reads as one
// word only. Nothing after a message saying why.
std::optional<SavedWord> find_word(WordSource& source, std::string_view word, AnswerOutput& out,
                                   std::string_view where = "") {
  // Null when the dictionary cannot be used. Callers ask again after a failure to tell that case
  // from a word that is unknown.
  const WordDictionary* dictionary = source.dictionary(out);
  if (dictionary == nullptr) return std::nullopt;
  std::vector<WordEntry> entries;
  std::string simplified;
  if (holds_chinese(word)) {
    entries = dictionary->find_headword(word, 0).entries;
    // The first entry's simplified form names the word, so a traditional headword is saved under
    // its simplified one.
    if (!entries.empty()) simplified = entries.front().simplified;
  } else if (const PinyinWord pinyin = parse_pinyin(word); pinyin.is_pinyin()) {
    entries = dictionary->find_pinyin(pinyin, 0).entries;
    // Distinct simplified forms are collected in entry order with duplicates dropped. Entries 是,
    // 事, 是 give [是, 事], which is two words and therefore a refusal.
    std::vector<std::string> words;
    for (const WordEntry& entry : entries) {
      if (std::find(words.begin(), words.end(), entry.simplified) == words.end()) {
        words.push_back(entry.simplified);
      }
    }
    if (words.size() > 1) {
      // At most eight words are named: with 12 words the message lists 8 and then ", ...".
      const std::size_t shown = std::min<std::size_t>(words.size(), 8);
      out.message(
          std::string(where) + std::string(word) + " reads as " + std::to_string(words.size()) +
          " words (" +
          joined({words.begin(), words.begin() + static_cast<std::ptrdiff_t>(shown)}, ", ") +
          (shown < words.size() ? ", ..." : "") + "); save one by its characters");
      return std::nullopt;
    }
    if (!words.empty()) simplified = words.front();
  }
  // Empty when nothing matched, or when the word is neither Chinese nor pinyin.
  if (simplified.empty()) {
    out.message(std::string(where) + std::string(word) + " is no word of the dictionary");
    return std::nullopt;
  }
  SavedWord saved;
  saved.simplified = simplified;
  saved.saved_at = now();
  // Kept with the word; not when the lists are missing, so that it is looked up once they come.
  if (source.has_hsk_levels()) saved.level = level_of(source, simplified);
  // A headword can match entries of several simplified words; only the entries of the word chosen
  // above are saved with it.
  for (const WordEntry& entry : entries) {
    if (entry.simplified == simplified) {
      saved.entries.push_back({entry.traditional, entry.pinyin, entry.definitions});
    }
  }
  return saved;
}

// One line of the listing, into `line`: the headword, its readings, its level, and new or the
// date it is due. On a terminal each part from the data is made printable apart, through
// `part`; elsewhere they are written straight into the line.
void saved_line(std::string& line, std::string& part, const learning::ListedWord& word,
                WordSource& source, learning::ToneMarks& marks, learning::LocalDates& dates,
                bool on_terminal) {
  // Views, not C strings: ten thousand lines need not measure the same few literals again.
  using namespace std::string_view_literals;
  line.clear();
  // On a terminal each part is built in `part`, a scratch buffer reused line after line, and then
  // made printable. Elsewhere the part is written straight into the line.
  const auto append = [&](const auto& make) {
    if (!on_terminal) {
      make(line);
      return;
    }
    part.clear();
    make(part);
    line += shown(part, on_terminal);
  };
  // As the word was saved where that was kept: ten thousand words are not worked out again.
  append([&word, &marks](std::string& text) {
    if (word.shown) {
      text += *word.shown;
    } else {
      learning::append_shown_in_listing(text, word.simplified, word.traditional, word.pinyin,
                                        marks);
    }
  });
  // A kept level wins over the lists, even when it is empty (known to have none). Only a word
  // saved without a level has it looked up now.
  if (word.level) {
    if (!word.level->empty()) {
      line += "  HSK "sv;
      line += *word.level;
    }
  } else if (const int level = source.hsk_level(word.simplified); level > 0) {
    line += "  HSK "sv;
    line += hsk_name(level);
  }
  // A new card has no due date yet, so it shows "new"; the others show their due date through
  // LocalDates.
  if (word.is_new) {
    line += "  new"sv;
  } else {
    line += "  due "sv;
    line += dates.date(word.due);
  }
}

Json saved_json(const SavedWord& word, const learning::LevelName& level_name,
                learning::ToneMarks& marks) {
  Json object;
  object["simplified"] = word.simplified;
  Json entries = Json::array();
  for (const learning::SavedEntry& entry : word.entries) {
    Json one;
    one["traditional"] = entry.traditional;
    one["pinyin"] = entry.pinyin;
    one["pinyin_marked"] = marks.marked(entry.pinyin);
    Json definitions = Json::array();
    for (std::string_view sense : split_definitions(entry.definitions)) {
      definitions.push_back(std::string(sense));
    }
    one["definitions"] = std::move(definitions);
    entries.push_back(std::move(one));
  }
  object["entries"] = std::move(entries);
  // A number, 7 for "7-9", as every other JSON answer gives the level.
  const std::string level = learning::level_of(word, level_name);
  // level_of gives "1" to "6" or "7-9"; stoi stops at the dash, so "7-9" becomes 7.
  object["hsk"] = level.empty() ? Json(nullptr) : Json(std::stoi(level));
  object["due"] =
      word.schedule.is_new ? Json(nullptr) : Json(learning::local_date(word.schedule.due));
  object["reviews"] = word.schedule.reviews;
  object["lapses"] = word.schedule.lapses;
  return object;
}

int list_saved(const CommandLine& command, WordSource& source, AnswerOutput& out,
               bool on_terminal) {
  int status = kExitFound;
  const auto database = open_database(false, out, status);
  // Both a failure (status 2) and an absent database (null with status 0) end here, and nothing is
  // listed.
  if (status != kExitFound || !database) return status;
  // Levels not kept with a word are looked up in the source's lists.
  const learning::LevelName level_name = [&source](std::string_view word) {
    return level_of(source, word);
  };
  learning::ToneMarks marks;
  learning::LocalDates dates;
  std::string line;
  std::string part;
  // Each word is written as it is read: a list of thousands is never held whole.
  if (command.json) {
    learning::each_saved_word(*database, [&](const SavedWord& word) {
      out.line(json_line(saved_json(word, level_name, marks), out.ascii_json()));
    });
  } else {
    learning::each_listed_word(*database, [&](const learning::ListedWord& word) {
      saved_line(line, part, word, source, marks, dates, on_terminal);
      out.line(line);
    });
  }
  return kExitFound;
}

int list_history(const CommandLine& command, AnswerOutput& out, bool on_terminal) {
  std::size_t count = kDefaultHistory;
  // learning_usage_error has already required a number here; with no word, the default count
  // holds.
  if (!command.words.empty()) read_number(command.words.front(), count);
  int status = kExitFound;
  // true moves the waiting look-ups into the database, so the latest ones are listed too.
  const auto database = open_history(true, out, status);
  if (!database) return status;
  for (const learning::HistoryItem& item : learning::recent_history(*database, count)) {
    if (command.json) {
      Json object;
      object["time"] = local_time_iso(item.at);
      object["kind"] = item.kind;
      object["query"] = item.query;
      object["first_entry"] = item.first_entry.empty() ? Json(nullptr) : Json(item.first_entry);
      out.line(json_line(object, out.ascii_json()));
      continue;
    }
    // The option the look-up was made with is put before the query, so the line reads like the
    // command; plain look-ups get none.
    const std::string option = item.kind == "define"    ? "-d "
                               : item.kind == "info"    ? "-i "
                               : item.kind == "english" ? "-e "
                                                        : "";
    out.line(local_minute(item.at) + "  " + option + shown(item.query, on_terminal) + "  " +
             (item.first_entry.empty() ? "(nothing found)" : shown(item.first_entry, on_terminal)));
  }
  return kExitFound;
}

int save(const CommandLine& command, WordSource& source, AnswerOutput& out, bool on_terminal) {
  int status = kExitFound;
  std::vector<SavedWord> words;
  for (const std::string& word : command.words) {
    // find_word has already said why a word failed. If the dictionary itself is unusable, every
    // word would fail, so the command ends at once with status 2.
    if (std::optional<SavedWord> found = find_word(source, word, out)) {
      words.push_back(std::move(*found));
    } else if (source.dictionary(out) == nullptr) {
      return kExitTrouble;
    } else {
      status = kExitNotFound;
    }
  }
  // When no word was found, the database is never opened or created.
  if (words.empty()) return status;
  int open_status = kExitFound;
  const auto database = open_database(true, out, open_status);
  if (!database) return kExitTrouble;
  std::vector<bool> was_saved;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A word counts as already saved if the database has it or an earlier word of this command
    // named it: "--save 中国 中國" reports the second as already saved. This is checked before
    // save_words, after which every word would be found.
    const auto earlier = [&](const SavedWord& word) {
      return word.simplified == words[i].simplified;
    };
    was_saved.push_back(
        learning::saved_word(*database, words[i].simplified).has_value() ||
        std::any_of(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(i), earlier));
  }
  learning::save_words(*database, words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    out.line(shown(learning::headword(words[i]), on_terminal) + "  " +
             shown(learning::marked_readings(words[i]), on_terminal) +
             (was_saved[i] ? "  already saved" : "  saved"));
  }
  return status;
}

// The word of a line of a list: the line without blanks around it, or, for a line of
// `ravelin --vocab` (COUNT<tab>WORD<tab>...), its second field; a line of other fields separated
// by tabs gives its first.
std::string word_of_line(std::string_view line) {
  // Drops the carriage return of a line ending in CRLF.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find('\t') != std::string_view::npos) {
    const std::size_t tab = line.find('\t');
    std::size_t count = 0;
    // A numeric first field marks a --vocab line: "12\t中国\t..." gives 中国, while "中国\tChina" gives
    // 中国 from its first field. Only spaces are trimmed below, not tabs.
    if (read_number(line.substr(0, tab), count)) {
      line = line.substr(tab + 1);
      line = line.substr(0, line.find('\t'));
    } else {
      line = line.substr(0, tab);
    }
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const std::size_t last = line.find_last_not_of(' ');
  return std::string(line.substr(first, last - first + 1));
}

int save_file(const CommandLine& command, WordSource& source, AnswerOutput& out) {
  int status = kExitFound;
  std::vector<SavedWord> words;
  for (const std::string& file : command.words) {
    std::ifstream input(file, std::ios::binary);
    if (!input) {
      out.message("cannot read " + file);
      return kExitTrouble;
    }
    std::string line;
    for (std::size_t number = 1; std::getline(input, line); ++number) {
      const std::string word = word_of_line(line);
      // Blank lines and lines starting with "#" are skipped, but they are still numbered, so
      // messages name the file's own line numbers.
      if (word.empty() || word.front() == '#') continue;
      // A prefix such as "words.txt:7: " goes before find_word's message.
      const std::string where = file + ":" + std::to_string(number) + ": ";
      if (std::optional<SavedWord> found = find_word(source, word, out, where)) {
        words.push_back(std::move(*found));
      } else if (source.dictionary(out) == nullptr) {
        return kExitTrouble;
      } else {
        status = kExitNotFound;
      }
    }
    // bad() tells a read error from the end of the file, which sets only eof and fail.
    if (input.bad()) {
      out.message("cannot read " + file + " to its end");
      return kExitTrouble;
    }
  }
  int open_status = kExitFound;
  // The database is opened, and created, even when no word was found, and the answer is then
  // "saved 0 words, 0 already saved".
  const auto database = open_database(true, out, open_status);
  if (!database) return kExitTrouble;
  // save_words returns how many words it added; the rest of the list is reported as already saved.
  const std::size_t added = learning::save_words(*database, words);
  out.line("saved " + std::to_string(added) + (added == 1 ? " word" : " words") + ", " +
           std::to_string(words.size() - added) + " already saved");
  return status;
}

int unsave(const CommandLine& command, WordSource& source, AnswerOutput& out) {
  int status = kExitFound;
  const auto database = open_database(false, out, status);
  // An absent database leaves status 0 with no database, and every word is then reported as not
  // saved.
  if (status != kExitFound) return status;
  std::vector<std::string> simplified;
  for (const std::string& word : command.words) {
    // A traditional headword names the simplified one it was saved under.
    std::string key = word;
    // A word saved under the name given keeps it. Otherwise it is resolved through the dictionary,
    // and a word that resolves to nothing is tried as written.
    if (database && !learning::saved_word(*database, word)) {
      if (const std::optional<SavedWord> found = find_word(source, word, out)) {
        key = found->simplified;
      }
    }
    simplified.push_back(key);
  }
  const std::vector<std::string> removed =
      database ? learning::unsave_words(*database, simplified) : std::vector<std::string>{};
  for (std::size_t i = 0; i < simplified.size(); ++i) {
    if (std::find(removed.begin(), removed.end(), simplified[i]) == removed.end()) {
      out.message(command.words[i] + " was not saved");
      status = kExitNotFound;
    }
  }
  return status;
}

int clear(AnswerOutput& out) {
  int status = kExitFound;
  // false drops the waiting look-ups instead of moving them in, since they would be cleared
  // anyway.
  const auto database = open_history(false, out, status);
  if (!database) return status;
  learning::clear_history(*database);
  return status;
}

int export_anki(const CommandLine& command, WordSource& source, AnswerOutput& out) {
  int status = kExitFound;
  const auto database = open_database(false, out, status);
  if (status != kExitFound) return status;
  // With no database, an empty set of notes is exported.
  const std::vector<SavedWord> words =
      database ? learning::saved_words(*database) : std::vector<SavedWord>{};
  const std::string notes = learning::anki_notes(
      words, [&source](std::string_view word) { return level_of(source, word); });
  if (command.words.empty()) {
    std::string_view text = notes;
    // out.line adds its own line end, so the last character of the notes is dropped.
    text.remove_suffix(1);
    out.line(text);
    return kExitFound;
  }
  // Written beside and then renamed over, so that a failed export leaves no half file.
  const std::string& file = command.words.front();
  // For example, "deck.txt" is first written as "deck.txt.partial".
  const std::string partial = file + ".partial";
  {
    std::ofstream output(partial, std::ios::binary | std::ios::trunc);
    output << notes;
    output.close();
    // close flushes the stream, so a failed write shows in its state. On a failed write or rename,
    // the partial file is removed.
    if (!output || std::rename(partial.c_str(), file.c_str()) != 0) {
      std::remove(partial.c_str());
      out.message("cannot write " + file);
      return kExitTrouble;
    }
  }
  return kExitFound;
}

int review(const CommandLine& command, WordSource& source, AnswerOutput& out) {
  int status = kExitFound;
  const auto database = open_database(true, out, status);
  if (!database) return kExitTrouble;
  // Pending answer output is flushed before the console takes over the terminal, and the restore
  // handlers are installed before the console is made.
  out.flush();
  terminal::install_restore_handlers();
  TerminalConsole console(TerminalConsole::options_from_environment());
  learning::ReviewOptions options;
  options.new_per_day = command.learning.new_cards;
  options.clock = now;
  // The review's clock is the same now that stamps saved words.
  options.level_name = [&source](std::string_view word) { return level_of(source, word); };
  learning::review_session(console, *database, options);
  return kExitFound;
}

bool history_is_off() {
  const char* setting = std::getenv("RAVELIN_HISTORY");
  // Only the exact value "off" turns the history off.
  return setting != nullptr && std::string_view(setting) == "off";
}

}  // namespace

bool read_learning_option(const std::vector<std::string>& arguments, std::size_t& i,
                          CommandLine& command, std::string& error) {
  // Returns true when the argument was a learning option, and false so that the caller tries its
  // other options. Problems go into `error`.
  const std::string& argument = arguments[i];
  const auto fail = [&error](std::string message) {
    // Only the first problem is kept.
    if (error.empty()) error = std::move(message);
  };
  const auto choose = [&](Learning chosen) {
    // The same command given twice is accepted. Two different commands give an error, and the
    // later one is kept.
    if (command.learning.command != Learning::none && command.learning.command != chosen) {
      fail(std::string(option_name(command.learning.command)) + " and " +
           std::string(option_name(chosen)) + " do not go together");
    }
    command.learning.command = chosen;
  };
  // An option that takes a value joined by "=" puts it among the words, where the command finds
  // its arguments.
  const auto with_value = [&](std::string_view name, Learning chosen) {
    // Matches "--history" or "--history=N", but not "--historyx". The index is in range because an
    // argument equal to `name` has already stopped the test. "--save-file=list.txt" adds
    // "list.txt" to the words.
    if (argument != name && !(argument.starts_with(name) && argument[name.size()] == '=')) {
      return false;
    }
    choose(chosen);
    if (argument != name) command.words.push_back(argument.substr(name.size() + 1));
    return true;
  };
  if (argument == "--no-history") {
    command.learning.no_history = true;
  } else if (argument == "--clear-history") {
    choose(Learning::clear_history);
  } else if (argument == "--save") {
    choose(Learning::save);
  } else if (argument == "--saved") {
    choose(Learning::saved);
  } else if (argument == "--unsave") {
    choose(Learning::unsave);
  } else if (argument == "--review") {
    choose(Learning::review);
  } else if (with_value("--history", Learning::history) ||
             with_value("--save-file", Learning::save_file) ||
             with_value("--export-anki", Learning::export_anki)) {
  } else if (argument == "--new" || argument.starts_with("--new=")) {
    const bool joined_value = argument != "--new";
    std::size_t count = 0;
    // "--new" as the last argument has no value. Otherwise ++i takes the next argument as the
    // value and steps past it; "--new=" leaves empty text, which read_number rejects.
    const bool missing = !joined_value && i + 1 >= arguments.size();
    if (missing || !read_number(joined_value ? std::string_view(argument).substr(6)
                                             : std::string_view(arguments[++i]),
                                count)) {
      fail("--new takes a number of new cards a day");
    }
    // The count is set even after a failed read; the error then makes the rest of the command
    // unused.
    command.learning.new_cards = count;
    command.learning.new_given = true;
  } else {
    return false;
  }
  return true;
}

std::string learning_usage_error(const CommandLine& command) {
  const Learning chosen = command.learning.command;
  const std::string name(option_name(chosen));
  // Checked before none is ruled out, so --new given without any learning command is an error too.
  if (command.learning.new_given && chosen != Learning::review) return "--new goes with --review";
  if (chosen == Learning::none) return "";
  // Learning commands mix neither with `all` nor with a query option.
  if (command.all || command.query != Query::look_up) {
    return name + " goes with no look-up option";
  }
  if (command.json && chosen != Learning::history && chosen != Learning::saved) {
    return "--json goes with --history and --saved, not " + name;
  }
  std::size_t count = 0;
  switch (chosen) {
    case Learning::history:
      if (command.words.size() > 1 ||
          (command.words.size() == 1 && !read_number(command.words.front(), count))) {
        return "--history takes a number of look-ups";
      }
      break;
    case Learning::save:
    case Learning::unsave:
      // substr(2) drops the dashes: "--unsave takes the words to unsave".
      if (command.words.empty()) return name + " takes the words to " + name.substr(2);
      break;
    case Learning::save_file:
      if (command.words.empty()) return "--save-file takes a file of words, one a line";
      break;
    case Learning::export_anki:
      if (command.words.size() > 1) return "--export-anki takes one file at most";
      break;
    case Learning::clear_history:
    case Learning::saved:
    case Learning::review:
      if (!command.words.empty()) return name + " takes no words";
      break;
    case Learning::none:
      break;
  }
  return "";
}

int run_learning(const CommandLine& command, AnswerOutput& out, bool on_terminal) {
  WordSource source(DataFolders::standard());
  try {
    switch (command.learning.command) {
      case Learning::history:
        return list_history(command, out, on_terminal);
      case Learning::clear_history:
        return clear(out);
      case Learning::save:
        return save(command, source, out, on_terminal);
      case Learning::save_file:
        return save_file(command, source, out);
      case Learning::saved:
        return list_saved(command, source, out, on_terminal);
      case Learning::unsave:
        return unsave(command, source, out);
      case Learning::review:
        return review(command, source, out);
      case Learning::export_anki:
        return export_anki(command, source, out);
      case Learning::none:
        break;
    }
  } catch (const learning::DatabaseError& error) {
    out.message(error.what());
    return kExitTrouble;
  }
  // Learning::none does nothing and counts as found.
  return kExitFound;
}

LookupHistory::LookupHistory(const CommandLine& command)
    : on_(!command.learning.no_history && !history_is_off()),
      labelled_(command.words.size() > 1 && command.query != Query::english) {
  switch (command.query) {
    case Query::define:
      kind_ = "define";
      break;
    case Query::info:
      kind_ = "info";
      break;
    case Query::english:
      kind_ = "english";
      break;
    default:
      kind_ = "look-up";
  }
}

void LookupHistory::add(std::string_view query, std::string_view first_line) {
  if (!on_) return;
  // Several words' lines start with the word and a tab, which the history shows anyway.
  const std::string label = std::string(query) + "\t";
  // Query 中国 with first line "中国\t中国  Zhōng guó ..." keeps only the entry.
  if (labelled_ && first_line.starts_with(label)) first_line.remove_prefix(label.size());
  items_.emplace_back(query, first_line);
}

void LookupHistory::record(AnswerOutput& out) {
  if (!on_ || items_.empty()) return;
  const std::string not_kept = "the look-up is not kept in the history: ";
  const std::string path = learning::database_path();
  // With no path, Database::open is called only to get its message.
  if (path.empty()) {
    out.message(not_kept + Database::open(path, true).message);
    return;
  }
  // A file that would be refused is not added to, as it would not be written.
  if (std::string refused = learning::header_refusal(path); !refused.empty()) {
    out.message(not_kept + refused);
    return;
  }
  std::vector<learning::HistoryItem> items;
  const std::int64_t at = now();
  // Every item of one run gets the same time.
  for (const auto& [query, first] : items_) items.push_back({at, kind_, query, first});
  const learning::LogWrite written = learning::append_to_lookup_log(path, items);
  if (!written.error.empty()) {
    out.message(not_kept + written.error);
    return;
  }
  // Only a full log is moved into the database; otherwise this look-up costs just an append to the
  // log.
  if (!written.full) return;
  // The log has grown: this look-up moves it into the database. Until that succeeds the items
  // wait in the log.
  const std::string waiting = "the look-ups wait in " + learning::lookup_log_path(path) + ": ";
  learning::OpenResult opened = Database::open(path, true);
  if (opened.status != OpenStatus::opened) {
    out.message(waiting + opened.message);
    return;
  }
  try {
    // A failed move is only reported; the look-up's exit status stays as it was.
    learning::move_lookup_log(*opened.database);
  } catch (const learning::DatabaseError& error) {
    out.message(waiting + error.what());
  }
}

}  // namespace ravelin
