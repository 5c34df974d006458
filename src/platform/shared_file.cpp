/*
 * Helpers for small files that several processes share. They create parent folders, read or write
 * a whole file through a descriptor, and open with an flock lock. The lock is retaken until it
 * sits on the file the path currently names.
 */
#include "platform/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ravelin {

bool make_parent_folders(const std::string& file, std::string* failed) {
  // Starting at index 1 skips the root's slash. For "/a/b/c.txt" this makes "/a" and then "/a/b",
  // never the file itself, and a folder that already exists is accepted.
  for (std::size_t slash = file.find('/', 1); slash != std::string::npos;
       slash = file.find('/', slash + 1)) {
    const std::string folder = file.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      if (failed != nullptr) *failed = folder;
      return false;
    }
  }
  return true;
}

bool read_all(int fd, std::string& bytes) {
  bytes.clear();
  char buffer[65536];
  for (;;) {
    // The offset is the count read so far, so the descriptor's own file position is never moved.
    const ssize_t count = pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

bool write_all_bytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) {
      // A write that accepts no bytes has no errno of its own, so ENOSPC gives callers a reason.
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

int open_locked(const std::string& path, int flags, int lock) {
  for (;;) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    while (flock(fd, lock) != 0) {
      if (errno != EINTR) {
        // errno is saved because close may overwrite it.
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
      }
    }
    struct stat held {};
    struct stat named {};
    // Comparing inode and device detects a file replaced or renamed while the lock was awaited; on
    // a mismatch, the loop reopens the name.
    if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      return fd;
    }
    close(fd);
    // Without O_CREAT a name that is gone stays gone.
    if ((flags & O_CREAT) == 0 && access(path.c_str(), F_OK) != 0) return -1;
  }
}

}  // namespace ravelin
