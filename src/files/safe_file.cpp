#include "files/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <optional>
#include <system_error>

#include "files/exclusive_file.h"
#include "files/temp_file.h"

namespace zelva {

namespace fs = std::filesystem;

namespace {

WriteResult Failure(WriteStatus status, FileProblem problem, const std::string& path) {
    return {status, problem, path, FileProblemMessage(problem, path)};
}

WriteResult CannotCreate(FileProblem problem, const std::string& path) {
    return Failure(WriteStatus::CannotCreate, problem, path);
}

WriteResult WriteFailed(int err, const std::string& path) {
    return Failure(WriteStatus::WriteFailed, ProblemOfWriteError(err), path);
}

mode_t CurrentUmask() {
    // /proc tells the mask without changing it; umask() itself can only be read by setting it.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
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

int SyncFolder(const fs::path& dir) {
    UniqueFd fd(OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return errno;
    // Some file systems cannot sync a folder at all; that is no failure of ours.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
    return 0;
}

bool IsFullDisk(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

// Refusals by the folder (no right to create a file in it, or to replace another user's file
// in a sticky one), as opposed to failures of the device.
bool IsRefusedByFolder(int err) {
    return err == EACCES || err == EPERM;
}

int PwriteAll(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return 0;
}

// The file's present text, `size` bytes of it; nothing when it cannot be read (a file opened
// for writing only).
std::optional<std::string> ReadPresentText(int fd, off_t size) {
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n =
            ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return text;
}

// Reserves the room for `size` bytes in a file of `oldSize` bytes without changing what it
// shows, so that a full disk shows itself before any byte of the old text changes. Where the
// file system cannot reserve room beyond the end, blanks are written there instead, which the
// file's readers pass over. 0 or the errno.
int ReserveRoom(int fd, off_t size, off_t oldSize) {
    if (size <= oldSize) return 0;  // the old text's room is enough
    int err = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 ? 0 : errno;
    if (err == 0 || IsFullDisk(err)) return err;
    err = PwriteAll(fd, std::string(static_cast<std::size_t>(size - oldSize), ' '), oldSize);
    if (err != 0) {
        // Give back what was added beyond the old end; the failure to write is the news.
        [[maybe_unused]] const int ignored = ::ftruncate(fd, oldSize);
    }
    return err;
}

// Rewrites an open file in place, for folders that refuse the temporary file (see
// WriteFileSafely for what a stopped run leaves). The errno of the step that failed, or 0.
int RewriteInPlace(int fd, std::string_view bytes, const WriteOptions& options) {
    const auto step = [&](WriteStep reached) {
        if (options.atStep) options.atStep(reached);
    };
    struct stat before {};
    if (::fstat(fd, &before) != 0) return errno;
    // Unread, every page counts as changed.
    const std::optional<std::string> old = ReadPresentText(fd, before.st_size);
    std::string text = old && options.inPlaceText ? options.inPlaceText(*old) : std::string(bytes);
    const auto size = static_cast<off_t>(text.size());
    if (const int err = ReserveRoom(fd, size, before.st_size)) return err;
    step(WriteStep::InPlaceRoomReserved);

    // The pages that change, one write each, the old text's tail turned into blanks.
    if (before.st_size > size) text.append(static_cast<std::size_t>(before.st_size - size), ' ');
    for (const PageWrite& write :
         PageWrites(old.value_or(std::string()), text, InPlacePageSize())) {
        if (const int err = PwriteAll(fd, write.bytes, static_cast<off_t>(write.at))) return err;
        step(WriteStep::InPlacePageWritten);
    }
    if (::fsync(fd) != 0) return errno;
    step(WriteStep::InPlaceTextWritten);

    if (::ftruncate(fd, size) != 0) return errno;
    if (::fsync(fd) != 0) return errno;
    return 0;
}

// Opens an existing file for rewriting in place: for reading too where allowed, so that the
// part it shares with the new text is left alone.
UniqueFd OpenForRewrite(const fs::path& file) {
    constexpr int kFlags = O_NOCTTY | O_CLOEXEC;
    UniqueFd fd(OpenRetrying(file.c_str(), O_RDWR | O_NONBLOCK | kFlags));
    if (!fd && errno == EACCES)
        fd = UniqueFd(OpenRetrying(file.c_str(), O_WRONLY | O_NONBLOCK | kFlags));
    if (!fd) return {};
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// What stands in the way of writing the regular file `target` (after its links), or None.
// `old` receives its state when it exists.
FileProblem CheckTarget(const fs::path& target, bool& exists, struct stat& old) {
    if (target.filename().string().size() > NAME_MAX) return FileProblem::NameTooLong;
    exists = ::stat(target.c_str(), &old) == 0;
    if (!exists) return errno == ENOENT ? FileProblem::None : ProblemOfOpenError(errno);
    if (S_ISDIR(old.st_mode)) return FileProblem::IsFolder;
    if (!S_ISREG(old.st_mode)) return FileProblem::NotRegularFile;
    // Root may open a read-only file for writing, hence the look at the mode.
    if ((old.st_mode & 0222) == 0) return FileProblem::NotFound;
    return FileProblem::None;
}

}  // namespace

std::vector<PageWrite> PageWrites(std::string_view old, std::string_view target,
                                  std::size_t pageSize) {
    std::vector<PageWrite> writes;
    for (std::size_t page = 0; page < target.size(); page += pageSize) {
        const std::size_t pageEnd = std::min(page + pageSize, target.size());
        std::size_t first = page;
        while (first < pageEnd && first < old.size() && old[first] == target[first]) ++first;
        if (first == pageEnd) continue;
        std::size_t last = pageEnd;
        while (last > first && last <= old.size() && old[last - 1] == target[last - 1]) --last;
        writes.push_back({first, target.substr(first, last - first)});
    }
    return writes;
}

std::size_t InPlacePageSize() {
    static const std::size_t size = [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<std::size_t>(page) : std::size_t{4096};
    }();
    return size;
}

WriteResult WriteFileSafely(const fs::path& file, std::string_view bytes) {
    return WriteFileSafely(file, bytes, WriteOptions{});
}

WriteResult WriteFileSafely(const fs::path& file, std::string_view bytes,
                            const WriteOptions& options) {
    const std::string shown = FullPathText(file);
    std::error_code ec;
    fs::path target = fs::absolute(file, ec);
    if (ec) return CannotCreate(ProblemOfOpenError(ec.value()), shown);
    // A symbolic link is resolved once: the link stays, and the file it names is written.
    if (!ResolveLinks(target, target)) return CannotCreate(ProblemOfOpenError(errno), shown);

    // An existing file must itself be writable and not held by another program.
    struct stat old {};
    bool exists = false;
    if (const FileProblem problem = CheckTarget(target, exists, old);
        problem != FileProblem::None) {
        return CannotCreate(problem, shown);
    }
    UniqueFd oldFd;  // held (and locked) until the new text is in place
    if (exists) {
        oldFd = OpenForRewrite(target);
        // The file itself refuses to be written: as good as read-only.
        if (!oldFd)
            return CannotCreate(
                IsRefusedByFolder(errno) ? FileProblem::NotFound : ProblemOfOpenError(errno),
                shown);
        if (!SameFile(options.lockedFd, old) && HeldByAnother(oldFd.get())) {
            return CannotCreate(FileProblem::HeldByAnother, shown);
        }
    }

    RemoveStaleTemporaries(target);
    TempFile temp(target, options.namedTemporaries);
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
            return {WriteStatus::Ok, FileProblem::None, shown, {}};
        }
    }
    // The folder refuses a new file, or refuses to let it replace the old one (a sticky folder
    // and a file of another user): the old file itself is rewritten, if it may be written.
    if (IsRefusedByFolder(placeError) && oldFd) {
        if (const int err = RewriteInPlace(oldFd.get(), bytes, options))
            return WriteFailed(err, shown);
        return {WriteStatus::Ok, FileProblem::None, shown, {}};
    }
    if (temp.createError() != 0 && !IsFullDisk(placeError)) {
        return CannotCreate(ProblemOfOpenError(placeError), shown);
    }
    return WriteFailed(placeError, shown);
}

WriteResult PlaceNewFile(const fs::path& file, std::string_view bytes) {
    const std::string shown = FullPathText(file);
    std::error_code ec;
    const fs::path target = fs::absolute(file, ec);
    if (ec) return CannotCreate(ProblemOfOpenError(ec.value()), shown);
    if (target.filename().string().size() > NAME_MAX)
        return CannotCreate(FileProblem::NameTooLong, shown);
    struct stat there {};
    if (::lstat(target.c_str(), &there) == 0)
        return {WriteStatus::Exists, FileProblem::None, shown, {}};

    RemoveStaleTemporaries(target);
    TempFile temp(target, false);
    if (const int err = temp.createError()) {
        if (IsFullDisk(err)) return WriteFailed(err, shown);
        return CannotCreate(ProblemOfOpenError(err), shown);
    }
    if (::fchmod(temp.fd(), 0666 & ~CurrentUmask()) != 0) {
        // It keeps the file system's mode.
    }
    if (const int err = WriteAll(temp.fd(), bytes)) return WriteFailed(err, shown);
    if (::fsync(temp.fd()) != 0) return WriteFailed(errno, shown);
    if (const int err = temp.LinkAs(target)) {
        if (err == EEXIST) return {WriteStatus::Exists, FileProblem::None, shown, {}};
        if (IsFullDisk(err)) return WriteFailed(err, shown);
        return CannotCreate(ProblemOfOpenError(err), shown);
    }
    if (const int err = SyncFolder(target.parent_path())) return WriteFailed(err, shown);
    return {WriteStatus::Ok, FileProblem::None, shown, {}};
}

}  // namespace zelva
