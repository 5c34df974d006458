#pragma once

#include <string>
#include <string_view>

// Small files that several processes of one user write at once (the prompt's history, the log of
// look-ups): their folders made on first use, whole reads and writes, and advisory locks that
// follow a file replaced or renamed under them.
namespace ravelin {

// Makes the folders above `file` as mkdir -p does, private to the user. False when one cannot be
// made; `failed` is then that folder and errno says why.
bool make_parent_folders(const std::string& file, std::string* failed = nullptr);

// Every byte of `fd` from its start, through pread. False on a read error.
bool read_all(int fd, std::string& bytes);

// Writes every byte, retrying after interruptions. False (with errno) when a write fails or
// writes nothing.
bool write_all_bytes(int fd, std::string_view bytes);

// Opens `path` with `flags` (O_CLOEXEC is added; give O_CREAT to make it, mode 0600) and takes
// flock's `lock` (LOCK_SH or LOCK_EX) on it. A file replaced or renamed away while the lock was
// awaited is let go and the new one at `path` taken instead, so the lock is always on the file
// the name now gives. -1, with errno, when it cannot be opened or locked.
int open_locked(const std::string& path, int flags, int lock);

}  // namespace ravelin
