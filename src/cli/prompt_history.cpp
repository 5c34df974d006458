#include "cli/prompt_history.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/shared_file.h"

namespace ravelin {
namespace {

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
  if (!make_parent_folders(path)) return false;
  // Trimming replaces the file by a new one; the lock follows the name.
  const int fd = open_locked(path, O_RDWR | O_CREAT, LOCK_EX);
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
    written = lseek(fd, 0, SEEK_END) >= 0 && write_all_bytes(fd, added);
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
    written = out >= 0 && write_all_bytes(out, newest);
    if (out >= 0) written = close(out) == 0 && written;
    written = written && rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) unlink(temporary.c_str());
  }
  close(fd);  // the lock goes with it
  return written;
}

}  // namespace ravelin
