#include "cli/prompt_history.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace ravelin {
namespace {

// The file's folders made as needed, private to the user as state is.
bool make_folders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool read_all(int fd, std::string& bytes) {
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t count = pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// The lines of `bytes`; a last line without its line end (a write cut short) is one too.
std::vector<std::string_view> lines_of(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    if (end > start) lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The history file opened and locked for writing. Trimming replaces the file by a new one, so a
// lock taken on a file that has since been replaced is given up and taken again on the new one.
int open_locked(const std::string& path) {
  for (;;) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(fd);
        return -1;
      }
    }
    struct stat held {};
    struct stat named {};
    if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      return fd;
    }
    close(fd);
  }
}

}  // namespace

std::string history_path(const char* history_setting, const char* state_home, const char* home) {
  if (history_setting != nullptr && std::string_view(history_setting) == "off") return "";
  // A relative XDG folder is to be ignored, as the XDG rules say.
  if (state_home != nullptr && state_home[0] == '/') {
    return std::string(state_home) + "/ravelin/prompt_history";
  }
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/state/ravelin/prompt_history";
  }
  return "";
}

std::vector<std::string> load_history(const std::string& path, std::size_t most) {
  if (path.empty()) return {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes;
  struct stat status {};
  const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  const bool read = regular && read_all(fd, bytes);
  close(fd);
  if (!read) return {};
  const std::vector<std::string_view> lines = lines_of(bytes);
  const std::size_t first = lines.size() > most ? lines.size() - most : 0;
  return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
}

bool append_history(const std::string& path, std::string_view line, std::size_t most) {
  if (path.empty() || line.empty() || line.find('\n') != std::string_view::npos) return false;
  if (!make_folders(path)) return false;
  const int fd = open_locked(path);
  if (fd < 0) return false;
  std::string bytes;
  if (!read_all(fd, bytes)) {
    close(fd);
    return false;
  }
  // A line end lost to a write cut short is put back first.
  std::string added = !bytes.empty() && bytes.back() != '\n' ? "\n" : "";
  added.append(line);
  added += '\n';
  const std::size_t kept = lines_of(bytes).size() + 1;
  bool written = false;
  if (kept <= most) {
    written = lseek(fd, 0, SEEK_END) >= 0 && write_all(fd, added);
  } else {
    // Too long now: the newest lines go to a new file that then takes the old one's place, so
    // that a crash leaves the old file or the new one, never half of one.
    bytes += added;
    const std::vector<std::string_view> lines = lines_of(bytes);
    std::string newest;
    for (std::size_t i = lines.size() - most; i < lines.size(); ++i) {
      newest.append(lines[i]);
      newest += '\n';
    }
    const std::string temporary = path + ".new";
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    written = out >= 0 && write_all(out, newest);
    if (out >= 0) written = close(out) == 0 && written;
    written = written && rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) unlink(temporary.c_str());
  }
  close(fd);  // the lock goes with it
  return written;
}

}  // namespace ravelin
