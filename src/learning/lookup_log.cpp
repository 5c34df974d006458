#include "learning/lookup_log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>

#include "platform/shared_file.h"

namespace ravelin::learning {
namespace {

// An item is one line: its time, kind, query and first entry, tab-separated, then a tab and the
// length of what came before it. Each item starts with its line end rather than ending with it,
// so that an item cut short by a full disk is ended by the next one instead of swallowing it,
// and the length tells the cut item from a whole one.
void append_escaped(std::string& line, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\\':
        line += "\\\\";
        break;
      case '\t':
        line += "\\t";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      default:
        line += c;
    }
  }
}

bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

template <typename Number>
bool read_number(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stopped, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stopped == end;
}

bool parse_item(std::string_view line, HistoryItem& item) {
  const std::size_t last_tab = line.rfind('\t');
  std::size_t length = 0;
  if (last_tab == std::string_view::npos || !read_number(line.substr(last_tab + 1), length) ||
      length != last_tab) {
    return false;
  }
  std::string_view fields[4];
  std::string_view rest = line.substr(0, last_tab);
  for (int i = 0; i < 4; ++i) {
    const std::size_t tab = rest.find('\t');
    if ((tab == std::string_view::npos) != (i == 3)) return false;
    fields[i] = rest.substr(0, tab);
    if (tab != std::string_view::npos) rest.remove_prefix(tab + 1);
  }
  return read_number(fields[0], item.at) && !fields[1].empty() && unescape(fields[1], item.kind) &&
         unescape(fields[2], item.query) && unescape(fields[3], item.first_entry);
}

struct LogPlace {
  std::string folder;  // where the database and its logs are
  std::string name;    // the log's file name
};

LogPlace place_of(const std::string& log) {
  const std::size_t slash = log.rfind('/');
  if (slash == std::string::npos) return {".", log};
  return {slash == 0 ? "/" : log.substr(0, slash), log.substr(slash + 1)};
}

// A name for a claimed log that sorts by the time it was claimed: "<log>.<nanoseconds>.<random>".
std::string claim_name(const std::string& log_name) {
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  std::random_device source;
  const std::uint64_t random = (std::uint64_t{source()} << 32) | source();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%020lld.%016llx", static_cast<long long>(nanoseconds),
                static_cast<unsigned long long>(random));
  return log_name + suffix;
}

// The claimed logs in the folder, oldest first.
std::vector<std::string> claimed_logs(const LogPlace& place) {
  std::vector<std::string> names;
  DIR* folder = opendir(place.folder.c_str());
  if (folder == nullptr) return names;
  const std::string prefix = place.name + ".";
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name.size() > prefix.size() && name.starts_with(prefix)) names.emplace_back(name);
  }
  closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

// A claimed log's items, once the look-ups still writing into it are done. False with errno when
// it cannot be read; a name that is no regular file (nothing of ours) gives none.
bool read_claimed(const std::string& path, std::vector<HistoryItem>& items, bool& regular) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  bool read = true;
  if (regular) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string bytes;
    read = read_all(fd, bytes);
    if (read) {
      std::vector<HistoryItem> found = parse_lookup_log(bytes);
      std::move(found.begin(), found.end(), std::back_inserter(items));
    }
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return read;
}

}  // namespace

std::string lookup_log_path(const std::string& database_path) {
  return database_path + "-lookups";
}

std::string lookup_log_text(const std::vector<HistoryItem>& items) {
  std::string text;
  std::string line;
  for (const HistoryItem& item : items) {
    line = std::to_string(item.at);
    line += '\t';
    append_escaped(line, item.kind);
    line += '\t';
    append_escaped(line, item.query);
    line += '\t';
    append_escaped(line, item.first_entry);
    text += '\n';
    text += line;
    text += '\t';
    text += std::to_string(line.size());
  }
  return text;
}

std::vector<HistoryItem> parse_lookup_log(std::string_view bytes) {
  std::vector<HistoryItem> items;
  HistoryItem item;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    if (end > 0 && parse_item(bytes.substr(0, end), item)) items.push_back(item);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  return items;
}

LogWrite append_to_lookup_log(const std::string& database_path,
                              const std::vector<HistoryItem>& items) {
  LogWrite result;
  const std::string log = lookup_log_path(database_path);
  // Shared: look-ups append side by side (one write each, which the system does not interleave);
  // a mover waits for them with an exclusive lock.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW;
  int fd = open_locked(log, kFlags, LOCK_SH);
  if (fd < 0 && errno == ENOENT) {
    if (std::string folder; !make_parent_folders(log, &folder)) {
      result.error = "cannot make the folder " + folder + ": " + std::strerror(errno);
      return result;
    }
    fd = open_locked(log, kFlags, LOCK_SH);
  }
  if (fd < 0) {
    result.error = "cannot write " + log + ": " + std::strerror(errno);
    return result;
  }
  if (!write_all_bytes(fd, lookup_log_text(items))) {
    result.error = "cannot write " + log + ": " + std::strerror(errno);
  } else {
    const off_t end = lseek(fd, 0, SEEK_CUR);
    result.full = end >= static_cast<off_t>(kLogMoveBytes);
  }
  ::close(fd);
  return result;
}

bool has_lookup_log(const std::string& database_path) {
  const std::string log = lookup_log_path(database_path);
  struct stat status {};
  return ::stat(log.c_str(), &status) == 0 || !claimed_logs(place_of(log)).empty();
}

void move_lookup_log(Database& database, bool keep) {
  const std::string log = lookup_log_path(database.path());
  const LogPlace place = place_of(log);
  std::vector<std::string> claimed;
  std::vector<std::string> moved_names;  // removed once the transaction is committed
  database.transaction([&] {
    moved_names.clear();
    // Claimed under the database's write lock, so movers take turns.
    const std::string claim = place.folder + "/" + claim_name(place.name);
    if (::rename(log.c_str(), claim.c_str()) != 0 && errno != ENOENT) {
      throw DatabaseError("cannot move the look-up log " + log + ": " + std::strerror(errno));
    }
    claimed = claimed_logs(place);
    Statement moved = database.prepare("SELECT 1 FROM moved_logs WHERE name = ?1");
    Statement record = database.prepare("INSERT INTO moved_logs (name) VALUES (?1)");
    std::vector<HistoryItem> items;
    for (const std::string& name : claimed) {
      const bool done = moved.bind(1, name).step();
      moved.reset();
      if (done) {
        moved_names.push_back(name);
        continue;
      }
      bool regular = false;
      const std::string path = place.folder + "/" + name;
      if (!read_claimed(path, items, regular)) {
        throw DatabaseError("cannot read the look-up log " + path + ": " + std::strerror(errno));
      }
      if (!regular) continue;
      record.bind(1, name).run();
      record.reset();
      moved_names.push_back(name);
    }
    if (keep) insert_history(database, items);
    // The names of logs removed since are of no more use.
    const std::set<std::string> present(claimed.begin(), claimed.end());
    Statement names = database.prepare("SELECT name FROM moved_logs");
    std::vector<std::string> gone;
    while (names.step()) {
      if (present.count(std::string(names.view(0))) == 0) gone.emplace_back(names.view(0));
    }
    Statement forget = database.prepare("DELETE FROM moved_logs WHERE name = ?1");
    for (const std::string& name : gone) {
      forget.bind(1, name).run();
      forget.reset();
    }
  });
  for (const std::string& name : moved_names) ::unlink((place.folder + "/" + name).c_str());
}

}  // namespace ravelin::learning
