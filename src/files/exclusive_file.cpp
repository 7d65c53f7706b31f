#include "files/exclusive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace zelva {

int UniqueFd::Close() {
    if (fd_ < 0) return 0;
    const int rc = ::close(fd_);
    fd_ = -1;
    // On Linux the descriptor is gone even when close reports EINTR.
    return rc == 0 || errno == EINTR ? 0 : errno;
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

bool SameFile(int fd, const struct stat& st) {
    struct stat other {};
    return fd >= 0 && ::fstat(fd, &other) == 0 && other.st_dev == st.st_dev &&
           other.st_ino == st.st_ino;
}

namespace {

bool IsHeldError(int err) {
    return err == EWOULDBLOCK || err == EAGAIN || err == EACCES;
}

LockAttempt RecordLock(int fd) {
    // A descriptor open for reading only may take only a shared record lock, which still keeps
    // out the exclusive one of a change.
    const int access = ::fcntl(fd, F_GETFL) & O_ACCMODE;
    struct flock whole {};
    whole.l_type = access == O_RDONLY ? F_RDLCK : F_WRLCK;
    whole.l_whence = SEEK_SET;  // l_start 0 and l_len 0: the whole file, however it grows
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &whole);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return LockAttempt::Taken;
    return IsHeldError(errno) ? LockAttempt::Held : LockAttempt::Unsupported;
}

}  // namespace

LockAttempt TryLockExclusive(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return LockAttempt::Taken;
    if (IsHeldError(errno)) return LockAttempt::Held;
    return RecordLock(fd);
}

bool HeldByAnother(int fd) {
    return TryLockExclusive(fd) == LockAttempt::Held;
}

UniqueFd OpenForExclusiveRead(const std::filesystem::path& file) {
    // O_NONBLOCK so that a named pipe cannot hang the open; only regular files are taken.
    UniqueFd fd(OpenRetrying(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return {};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    if (HeldByAnother(fd.get())) {
        errno = EWOULDBLOCK;
        return {};
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace zelva
