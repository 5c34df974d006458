#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/blocking_calls.h"
#include "platform/fork_child.h"
#include "platform/terminal_modes.h"

namespace ravelin::terminal {
namespace {

// The child's exit status; -1 where waiting failed.
int wait_for(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

void run_shell() {
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  // The shell gets the terminal as it was found, and Ctrl-C and Ctrl-\ are its business, as
  // under system().
  const LineMode as_found;
  const SignalsLeftToChild left({SIGINT, SIGQUIT});
  const pid_t child = fork_child(shell, &left);
  if (child == 0) {
    execl(shell, shell, static_cast<char*>(nullptr));
    std::fprintf(stderr, "ravelin: cannot start %s: %s\n", shell, std::strerror(errno));
    _exit(127);
  }
  if (child > 0) wait_for(child);
}

bool run_pager(const std::string& command, std::string_view bytes) {
  int to_pager[2];
  if (pipe(to_pager) != 0) return false;
  // As for the shell: the terminal as found, and Ctrl-C is the pager's. A pager that quits
  // before reading everything closes the pipe, which must not end us.
  const LineMode as_found;
  const SignalsLeftToChild left({SIGINT, SIGQUIT, SIGPIPE});
  const pid_t child = fork_child(command, &left);
  if (child == 0) {
    dup2(to_pager[0], STDIN_FILENO);
    close(to_pager[0]);
    close(to_pager[1]);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_pager[0]);
  if (child > 0) write_all(to_pager[1], bytes);
  close(to_pager[1]);
  if (child < 0) return false;
  const int status = wait_for(child);
  // A shell that could not run the pager says 127; the answer is then written plainly.
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  const std::string_view folders = path;
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string_view::npos) end = folders.size();
    const std::string_view folder = folders.substr(start, end - start);
    const std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

void open_in_browser(const std::string& url) {
#ifdef __APPLE__
  const char* opener = "open";
#else
  const char* opener = "xdg-open";
#endif
  // Two forks, so the opener is nobody's child here and we need not wait for it.
  const pid_t child = fork_child(opener);
  if (child == 0) {
    if (fork_child(opener) == 0) {
      setsid();
      const int null_fd = open("/dev/null", O_RDWR);
      if (null_fd >= 0) {
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
      }
      execlp(opener, opener, url.c_str(), static_cast<char*>(nullptr));
    }
    _exit(0);
  }
  if (child > 0) wait_for(child);
}

}  // namespace ravelin::terminal
