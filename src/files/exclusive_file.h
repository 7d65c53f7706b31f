#pragma once

// Open file descriptors: one that closes itself, opening with retries, whole writes, and the
// exclusive locks by which this program's processes and other programs keep out of each other's
// way.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <utility>

namespace zelva {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Close(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now; returns the errno of a failed close, 0 otherwise.
    int Close();

private:
    int fd_ = -1;
};

// open(2), tried again when a signal interrupts it.
int OpenRetrying(const char* path, int flags, mode_t mode = 0);

// Writes all of `bytes` at the descriptor's position; 0 or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes);

// True when the open descriptor is the file that `st` describes.
bool SameFile(int fd, const struct stat& st);

enum class LockAttempt {
    Taken,        // the descriptor now holds the file's exclusive lock
    Held,         // another open file holds it (errno EWOULDBLOCK or the like)
    Unsupported,  // the file system keeps no locks of either kind (errno tells why)
};

// Tries once, without waiting, to take the file's exclusive lock: flock, and where the file
// system refuses flock (ENOLCK on some network and user-space file systems), an open-file
// record lock over the whole file, which such file systems often keep (shared for a descriptor
// open for reading only, which still keeps out a writer's). The lock goes with the last
// descriptor of the open file.
LockAttempt TryLockExclusive(int fd);

// True when another open file holds the file's exclusive lock; a file system without locks
// holds nothing.
bool HeldByAnother(int fd);

// Opens a regular file for reading and takes a non-blocking exclusive lock on it, so that a
// file which another process holds the same way counts as not openable. An empty UniqueFd when
// the file is missing, not a regular file, not readable or held by someone else (errno
// EWOULDBLOCK for a held file, EISDIR for a folder, EINVAL for another kind of file).
UniqueFd OpenForExclusiveRead(const std::filesystem::path& file);

}  // namespace zelva
