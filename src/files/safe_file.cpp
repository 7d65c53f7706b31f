#include "files/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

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

int OpenRetrying(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags);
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

// The temporary file beside the target; removed unless it has been renamed into place.
class TempFile {
public:
    explicit TempFile(const fs::path& target) {
        std::string name = target.filename().string();
        if (name.size() > 200) name.resize(200);  // leave room for the suffix within NAME_MAX
        path_ = (target.parent_path() / ("." + name + ".XXXXXX")).string();
        fd_ = UniqueFd(::mkostemp(path_.data(), O_CLOEXEC));
        if (!fd_) error_ = errno;
    }
    ~TempFile() {
        fd_.Close();
        if (!renamed_ && error_ == 0) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int createError() const { return error_; }
    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }
    int Close() { return fd_.Close(); }
    void MarkRenamed() { renamed_ = true; }

private:
    std::string path_;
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

WriteResult WriteFileSafely(const fs::path& file, std::string_view bytes) {
    const std::string shown = FullPathText(file);
    std::error_code ec;
    fs::path target = fs::absolute(file, ec);
    if (ec) return CannotCreate(shown);

    // An existing file must itself be writable and not held by another program. Its mode bits
    // are checked as well as the open, because root may open a read-only file for writing.
    struct stat old {};
    UniqueFd oldFd;  // held (and locked) until the new text is in place
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        target = fs::canonical(target, ec);  // rewrite what a symbolic link points to
        if (ec || !S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0) return CannotCreate(shown);
        oldFd = UniqueFd(OpenRetrying(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!oldFd || HeldByAnother(oldFd.get())) return CannotCreate(shown);
    } else if (errno != ENOENT) {
        return CannotCreate(shown);
    }

    TempFile temp(target);
    if (const int err = temp.createError()) {
        // A full disk is worth a message; any other refusal means the file cannot be created.
        if (err == ENOSPC || err == EDQUOT) return WriteFailed(err, shown);
        return CannotCreate(shown);
    }
    // A replaced file keeps its mode and owner; a new one gets the mode any new file would get.
    // Failing to set them is no reason to give up the write.
    const mode_t mode = exists ? old.st_mode & 07777 : 0666 & ~CurrentUmask();
    if (exists && ::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
        // Only root may give a file to another owner; the text matters more.
    }
    if (::fchmod(temp.fd(), mode) != 0) {
        // Some file systems keep no modes; the new file then has theirs.
    }

    if (const int err = WriteAll(temp.fd(), bytes)) return WriteFailed(err, shown);
    if (::fsync(temp.fd()) != 0) return WriteFailed(errno, shown);
    if (const int err = temp.Close()) return WriteFailed(err, shown);
    if (::rename(temp.path().c_str(), target.c_str()) != 0) return WriteFailed(errno, shown);
    temp.MarkRenamed();
    // The new text is in place; if the folder cannot be synced the rename may not survive a
    // crash, and the caller hears of it.
    if (const int err = SyncFolder(target.parent_path())) return WriteFailed(err, shown);
    return {};
}

std::optional<std::string> ReadFileBytes(const fs::path& file, std::size_t limit, bool* truncated) {
    if (truncated != nullptr) *truncated = false;
    const UniqueFd fd = OpenForExclusiveRead(file);
    if (!fd) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::nullopt;

    std::string out;
    out.reserve(std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(st.st_size)));
    char buffer[65536];
    for (;;) {
        // Ask for one byte past the limit so that a longer file shows itself.
        const std::size_t room = limit - out.size();
        const std::size_t want = room >= sizeof buffer ? sizeof buffer : room + 1;
        const ssize_t n = ::read(fd.get(), buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;  // a file that cannot be read counts as one that cannot be opened
        }
        if (n == 0) break;
        const std::size_t take = std::min(static_cast<std::size_t>(n), limit - out.size());
        out.append(buffer, take);
        if (take < static_cast<std::size_t>(n)) {
            if (truncated != nullptr) *truncated = true;
            break;
        }
    }
    return out;
}

}  // namespace zelva
