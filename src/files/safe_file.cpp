#include "files/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <new>
#include <random>
#include <system_error>
#include <vector>

#include "calc/cp1251.h"
#include "files/exclusive_file.h"

namespace zelva {

namespace fs = std::filesystem;

int UniqueFd::Close() {
    if (fd_ < 0) return 0;
    const int rc = ::close(fd_);
    fd_ = -1;
    // On Linux the descriptor is gone even when close reports EINTR.
    return rc == 0 || errno == EINTR ? 0 : errno;
}

namespace {

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Only "somebody else holds it" stops us; a file system without flock support does not.
bool HeldByAnother(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; }

std::string FileMessage(std::string_view pattern, const std::string& path) {
    std::string out(pattern);
    out.replace(out.find("%1"), 2, path);
    return out;
}

WriteResult CannotCreate(const std::string& path) {
    return {WriteStatus::CannotCreate, FileMessage("%1 was not found.", path)};
}

WriteResult WriteFailed(int err, const std::string& path) {
    std::string_view pattern = "An unknown error occurred while accessing %1.";
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            pattern = "Disk full while accessing %1.";
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            pattern = "Access to %1 was denied.";
            break;
        case EIO:
            pattern = "A hardware I/O error was reported while accessing %1.";
            break;
        default:
            break;
    }
    return {WriteStatus::WriteFailed, FileMessage(pattern, path)};
}

mode_t CurrentUmask() {
    // /proc tells the mask without changing it; umask() itself can only be read by setting it.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The file that a write to `path` lands in: symbolic links are followed to the file they name,
// also when that file does not exist yet. False (errno set) for a loop or an unreadable link.
bool ResolveLinks(fs::path path, fs::path& resolved) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            resolved = path;
            return true;  // a missing file or folder shows itself when it is created
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(path, ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    errno = ELOOP;
    return false;
}

bool g_namedTemporariesOnly = false;

// Temporary files are named after the file they replace: "." + the name + "." + six letters
// or digits.
constexpr std::size_t kTempSuffixLength = 6;

std::string TempPrefix(const fs::path& target) {
    std::string name = target.filename().string();
    if (name.size() > 200) name.resize(200);  // leave room for the suffix within NAME_MAX
    return "." + name + ".";
}

bool IsTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTempSuffixLength || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    const std::string_view suffix = name.substr(prefix.size());
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string RandomTempName(const std::string& prefix) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kTempSuffixLength];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        std::random_device device;
        for (unsigned char& r : random) r = static_cast<unsigned char>(device());
    }
    std::string name = prefix;
    for (const unsigned char r : random) name += kLetters[r % kLetters.size()];
    return name;
}

// A writer holds its temporary file locked until it has been renamed into place, so a
// temporary that can be locked belongs to a run that was killed, and is removed.
void RemoveStaleTemporaries(const fs::path& target) {
    const std::string prefix = TempPrefix(target);
    const UniqueFd dirFd(OpenRetrying(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd) return;
    DIR* dir = ::fdopendir(::dup(dirFd.get()));
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTempName(entry->d_name, prefix)) stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        UniqueFd fd(::openat(dirFd.get(), name.c_str(), O_RDONLY | kFlags));
        if (!fd) fd = UniqueFd(::openat(dirFd.get(), name.c_str(), O_WRONLY | kFlags));
        struct stat held {};
        struct stat named {};
        if (!fd || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Still the file that was locked, and not just renamed into place by its writer.
        if (::fstatat(dirFd.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
            continue;
        }
        ::unlinkat(dirFd.get(), name.c_str(), 0);
    }
}

// The new text's file beside the target. Where the file system allows, it has no name until it
// is complete (O_TMPFILE), so a run killed while writing leaves nothing behind; elsewhere it is
// named by the pattern above. Either way it is locked while it lives, and removed unless it
// has been renamed into place.
class TempFile {
public:
    explicit TempFile(const fs::path& target)
        : dir_(target.parent_path()), prefix_(TempPrefix(target)) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            error_ = Create();
            if (error_ != EAGAIN) break;
        }
    }
    ~TempFile() {
        if (!name_.empty() && !renamed_) ::unlink(name_.c_str());
        fd_.Close();
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int createError() const { return fd_ ? 0 : error_; }
    int fd() const { return fd_.get(); }

    // Gives the complete file the target's name; the errno of the step that failed, or 0.
    int RenameTo(const fs::path& target) {
        if (name_.empty()) {
            if (const int err = GiveName()) return err;
        }
        if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
        renamed_ = true;
        return 0;
    }

private:
    // 0 when the file is there; else the errno, with fd_ empty (EAGAIN: try again).
    int Create() {
        if (!g_namedTemporariesOnly) {
            fd_ = UniqueFd(OpenRetrying(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        }
        if (!fd_) {
            if (!g_namedTemporariesOnly && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                return errno;
            }
            name_ = (dir_ / RandomTempName(prefix_)).string();
            fd_ = UniqueFd(OpenRetrying(name_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
            if (!fd_) {
                const int err = errno;
                name_.clear();
                return err == EEXIST ? EAGAIN : err;
            }
        }
        // A flock-less file system cannot tell a live temporary from a stale one; it only
        // loses the tidying.
        ::flock(fd_.get(), LOCK_EX);
        struct stat st {};
        if (!name_.empty() && ::fstat(fd_.get(), &st) == 0 && st.st_nlink == 0) {
            // Another run took it for a stale one between its creation and the lock.
            name_.clear();
            fd_.Close();
            return EAGAIN;
        }
        return 0;
    }

    int GiveName() {
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd_.get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = (dir_ / RandomTempName(prefix_)).string();
            // The first form needs a privilege; the second needs /proc.
            int rc = ::linkat(fd_.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
            if (rc != 0 && errno != EEXIST) {
                rc = ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
            }
            if (rc == 0) {
                name_ = name;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    fs::path dir_;
    std::string prefix_;
    std::string name_;  // empty while the file has no name
    UniqueFd fd_;
    int error_ = 0;
    bool renamed_ = false;
};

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

int SyncFolder(const fs::path& dir) {
    UniqueFd fd(OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return errno;
    // Some file systems cannot sync a folder at all; that is no failure of ours.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
    return 0;
}

bool IsFullDisk(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

// Refusals by the folder (no right to create a file in it, or to replace another user's file
// in a sticky one), as opposed to failures of the device.
bool IsRefusedByFolder(int err) { return err == EACCES || err == EPERM; }

// Reserves the room for the new text in a file of `oldSize` bytes, so that a full disk shows
// itself before any byte of the old text changes. Where the file system reserves nothing, the
// part beyond the old end is written first, which finds a full disk as well. 0 or the errno.
int ReserveRoom(int fd, std::string_view bytes, off_t oldSize) {
    const auto size = static_cast<off_t>(bytes.size());
    if (size == 0) return 0;
    const int err = ::posix_fallocate(fd, 0, size);
    if (err == 0 || IsFullDisk(err)) return err;
    if (size <= oldSize) return 0;  // the old text's room is enough
    if (::lseek(fd, oldSize, SEEK_SET) != oldSize) return errno;
    return WriteAll(fd, bytes.substr(static_cast<std::size_t>(oldSize)));
}

// Rewrites an open file in place, for folders that refuse the temporary file: a failed
// reservation leaves the old text as it was; a failure after it leaves the file mixed.
// The errno of the step that failed, or 0.
int RewriteInPlace(int fd, std::string_view bytes) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) return errno;
    if (const int err = ReserveRoom(fd, bytes, before.st_size)) {
        struct stat after {};
        if (::fstat(fd, &after) == 0 && after.st_size != before.st_size) {
            // Give back what the reservation added beyond the old end; its failure is the news.
            [[maybe_unused]] const int ignored = ::ftruncate(fd, before.st_size);
        }
        return err;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
    if (const int err = WriteAll(fd, bytes)) return err;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    if (::fsync(fd) != 0) return errno;
    return 0;
}

// Opens an existing file for rewriting in place: for reading too where allowed, since the
// C library's reservation of room on some file systems reads what is there.
UniqueFd OpenForRewrite(const fs::path& file) {
    constexpr int kFlags = O_NOCTTY | O_CLOEXEC;
    UniqueFd fd(OpenRetrying(file.c_str(), O_RDWR | O_NONBLOCK | kFlags));
    if (!fd && errno == EACCES) fd = UniqueFd(OpenRetrying(file.c_str(), O_WRONLY | O_NONBLOCK | kFlags));
    if (!fd) return {};
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool SameFile(int fd, const struct stat& st) {
    struct stat other {};
    return fd >= 0 && ::fstat(fd, &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino;
}

// Reads what is left of the file into `out`, up to `limit` bytes in all. False for a read error.
bool ReadInto(int fd, std::string& out, std::size_t limit, bool* truncated) {
    char buffer[65536];
    for (;;) {
        // Ask for one byte past the limit so that a longer file shows itself.
        const std::size_t room = limit - out.size();
        const std::size_t want = room >= sizeof buffer ? sizeof buffer : room + 1;
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        const std::size_t take = std::min(static_cast<std::size_t>(n), limit - out.size());
        out.append(buffer, take);
        if (take < static_cast<std::size_t>(n)) {
            if (truncated != nullptr) *truncated = true;
            return true;
        }
    }
}

}  // namespace

UniqueFd OpenForExclusiveRead(const fs::path& file) {
    // O_NONBLOCK so that a named pipe cannot hang the open; only regular files are taken.
    UniqueFd fd(OpenRetrying(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return {};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    if (HeldByAnother(fd.get())) return {};
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string FullPathText(const fs::path& file) {
    std::error_code ec;
    fs::path full = fs::absolute(file, ec);
    if (ec) full = file;
    return Utf8ToCp1251(full.lexically_normal().string());
}

std::string NotFoundMessage(const fs::path& file) { return FileMessage("%1 was not found.", FullPathText(file)); }

std::string UnknownErrorMessage(const fs::path& file) {
    return FileMessage("An unknown error occurred while accessing %1.", FullPathText(file));
}

void UseNamedTemporaryFiles(bool named) { g_namedTemporariesOnly = named; }

WriteResult WriteFileSafely(const fs::path& file, std::string_view bytes) {
    return WriteLockedFileSafely(file, -1, bytes);
}

WriteResult WriteLockedFileSafely(const fs::path& file, int lockedFd, std::string_view bytes) {
    const std::string shown = FullPathText(file);
    std::error_code ec;
    fs::path target = fs::absolute(file, ec);
    // A symbolic link is resolved once: the link stays, and the file it names is written.
    if (ec || !ResolveLinks(target, target)) return CannotCreate(shown);

    // An existing file must itself be writable and not held by another program. Its mode bits
    // are checked as well as the open, because root may open a read-only file for writing.
    struct stat old {};
    UniqueFd oldFd;  // held (and locked) until the new text is in place
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0) return CannotCreate(shown);
        oldFd = OpenForRewrite(target);
        if (!oldFd) return CannotCreate(shown);
        if (!SameFile(lockedFd, old) && HeldByAnother(oldFd.get())) return CannotCreate(shown);
    } else if (errno != ENOENT) {
        return CannotCreate(shown);
    }

    RemoveStaleTemporaries(target);
    TempFile temp(target);
    int placeError = temp.createError();
    if (placeError == 0) {
        // A replaced file keeps its mode and owner; a new one gets the mode any new file would
        // get. Failing to set them is no reason to give up the write: only root may give a file
        // to another owner, and some file systems keep no modes.
        const mode_t mode = exists ? old.st_mode & 07777 : 0666 & ~CurrentUmask();
        if (exists && ::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
            // The file becomes the writer's own.
        }
        if (::fchmod(temp.fd(), mode) != 0) {
            // It keeps the file system's mode.
        }
        if (const int err = WriteAll(temp.fd(), bytes)) return WriteFailed(err, shown);
        if (::fsync(temp.fd()) != 0) return WriteFailed(errno, shown);
        placeError = temp.RenameTo(target);
        if (placeError == 0) {
            // The new text is in place; if the folder cannot be synced the rename may not
            // survive a crash, and the caller hears of it.
            if (const int err = SyncFolder(target.parent_path())) return WriteFailed(err, shown);
            return {};
        }
    }
    // The folder refuses a new file, or refuses to let it replace the old one (a sticky folder
    // and a file of another user): the old file itself is rewritten, if it may be written.
    if (IsRefusedByFolder(placeError) && oldFd) {
        if (const int err = RewriteInPlace(oldFd.get(), bytes)) return WriteFailed(err, shown);
        return {};
    }
    if (temp.createError() != 0 && !IsFullDisk(placeError)) return CannotCreate(shown);
    return WriteFailed(placeError, shown);
}

std::optional<std::string> ReadFileBytes(const fs::path& file, std::size_t limit, bool* truncated) {
    if (truncated != nullptr) *truncated = false;
    const UniqueFd fd = OpenForExclusiveRead(file);
    if (!fd) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::nullopt;

    // A sparse file may claim far more than it holds: the size only guides the first reserve.
    constexpr std::uint64_t kReserveLimit = 4 << 20;
    std::string out;
    try {
        out.reserve(std::min<std::uint64_t>({limit, static_cast<std::uint64_t>(st.st_size), kReserveLimit}));
        if (!ReadInto(fd.get(), out, limit, truncated)) return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // too large to hold counts as unreadable
    }
    return out;
}

}  // namespace zelva
