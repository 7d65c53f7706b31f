#pragma once

// An open file descriptor that closes itself, and opening a file for exclusive reading.

#include <filesystem>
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

// Opens a regular file for reading and takes a non-blocking exclusive lock on it, so that a
// file which another process holds the same way counts as not openable. An empty UniqueFd when
// the file is missing, not a regular file, not readable or held by someone else.
UniqueFd OpenForExclusiveRead(const std::filesystem::path& file);

}  // namespace zelva
