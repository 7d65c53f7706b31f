#include "catalogue/catalogue_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_text.h"
#include "files/exclusive_file.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The catalogue is opened for reading and writing, since adding and deleting rewrite it: a file
// that may not be written (read-only, on a read-only file system, not a regular file) is as
// good as missing. Root may open a read-only file for writing, hence the look at the mode.
bool MayBeRewritten(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) {
        return false;
    }
    const UniqueFd fd(::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return static_cast<bool>(fd);
}

enum class Wait { Taken, TimedOut, Unsupported };

// Takes the file's lock, trying again until the deadline while somebody else holds it.
Wait WaitForLock(int fd, Clock::time_point deadline) {
    for (;;) {
        switch (TryLockExclusive(fd)) {
            case LockAttempt::Taken:
                return Wait::Taken;
            case LockAttempt::Unsupported:
                return Wait::Unsupported;
            case LockAttempt::Held:
                break;
        }
        if (Clock::now() >= deadline) return Wait::TimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// True while the path still names the open file: a change that waited for another one may find
// the file replaced by the other's new text.
bool StillNamed(const fs::path& file, int fd) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::stat(file.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

enum class Opened { Ok, Missing, CannotOpen, Busy, NoLocks };

struct LockedFile {
    Opened state = Opened::CannotOpen;
    FileProblem problem = FileProblem::None;  // why it could not be opened
    UniqueFd fd;
};

// Opens the regular file and locks it, waiting for a change of another process to end.
LockedFile OpenLocked(const fs::path& file, bool write, Clock::time_point deadline) {
    for (;;) {
        const int flags = (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        LockedFile locked;
        int fd;
        do {
            fd = ::open(file.c_str(), flags);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            locked.state = errno == ENOENT ? Opened::Missing : Opened::CannotOpen;
            // A file that refuses this user counts as read-only.
            locked.problem = errno == EACCES || errno == EPERM ? FileProblem::NotFound
                                                               : ProblemOfOpenError(errno);
            return locked;
        }
        locked.fd = UniqueFd(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            locked.problem = FileProblem::Unknown;
            return locked;
        }
        if (!S_ISREG(st.st_mode)) {
            locked.problem =
                S_ISDIR(st.st_mode) ? FileProblem::IsFolder : FileProblem::NotRegularFile;
            return locked;
        }
        if (write && (st.st_mode & 0222) == 0) {
            locked.problem = FileProblem::NotFound;
            return locked;
        }
        switch (WaitForLock(fd, deadline)) {
            case Wait::Taken:
                break;
            case Wait::TimedOut:
                locked.state = Opened::Busy;
                return locked;
            case Wait::Unsupported:
                // Nothing keeps another change out: a reader reads on, a change must not.
                locked.state = Opened::NoLocks;
                return locked;
        }
        if (StillNamed(file, fd)) {
            locked.state = Opened::Ok;
            return locked;
        }
        if (Clock::now() >= deadline) {
            locked.state = Opened::Busy;
            return locked;
        }
    }
}

// The file's bytes from its start, at most limit + 1 of them.
std::optional<std::string> ReadFrom(int fd, std::size_t limit) {
    std::string out;
    // Room for the whole file as it is now, so that a large catalogue is not copied over and
    // over as it comes in; a file that grows meanwhile is read on all the same.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        out.reserve(std::min(static_cast<std::size_t>(st.st_size), limit + 1));
    }
    char buffer[65536];
    while (out.size() <= limit) {
        const std::size_t want = std::min(sizeof buffer, limit + 1 - out.size());
        const ssize_t n = ::pread(fd, buffer, want, static_cast<off_t>(out.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

CatalogueLoad FromBytes(std::string bytes) {
    CatalogueLoad load;
    const bool truncated = bytes.size() > kCatalogueSizeLimit;
    if (truncated) bytes.resize(kCatalogueSizeLimit);
    load.status = truncated ? CatalogueLoadStatus::TooLarge : CatalogueLoadStatus::Loaded;
    load.text = std::move(bytes);
    const std::size_t zero = load.text.find('\0');
    if (zero != std::string::npos) {
        load.text.resize(zero);
        if (!truncated) load.status = CatalogueLoadStatus::ZeroByte;
    } else if (truncated) {
        // Keep only the records that lie whole within the limit.
        const std::vector<CoreRecordSpan> records = ScanCoreRecords(load.text);
        load.text.resize(records.empty() ? 0 : records.back().open);
    }
    return load;
}

CatalogueEditResult Result(CatalogueEditStatus status, std::string message, std::string text = {}) {
    return {status, std::move(message), std::move(text), false, FileProblem::None};
}

CatalogueEditResult Failed(FileProblem problem, std::string message) {
    return {CatalogueEditStatus::Failed, std::move(message), {}, false, problem};
}

}  // namespace

std::string CutRecordMessage(std::string_view cutName) {
    constexpr std::size_t kMostShown = 60;
    std::string shown(cutName.substr(0, kMostShown));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    if (cutName.size() > kMostShown) shown += "...";
    return std::string("В файле базы данных сердечников у записи \"["_w1251) + shown +
           std::string(
               "\" нет закрывающей скобки ], поэтому добавление и удаление сердечников "
               "отключено. Исправьте эту запись в файле."_w1251);
}

CatalogueLoad LoadCatalogueFile(const fs::path& file, CatalogueAccess access) {
    if (access == CatalogueAccess::ReadWrite && !MayBeRewritten(file)) return {};
    const Clock::time_point deadline = Clock::now() + kCatalogueLockWait;
    // A file that another program holds for longer than a change takes counts as missing.
    const LockedFile locked = OpenLocked(file, false, deadline);
    if (locked.state == Opened::Busy) return {CatalogueLoadStatus::Busy, {}};
    if (locked.state != Opened::Ok && locked.state != Opened::NoLocks) return {};
    std::optional<std::string> bytes = ReadFrom(locked.fd.get(), kCatalogueSizeLimit);
    if (!bytes) return {};
    return FromBytes(std::move(*bytes));
}

WriteResult WriteCatalogueFile(const fs::path& file, std::string_view text) {
    return WriteFileSafely(file, text);
}

CatalogueEditResult EditCatalogueFile(const fs::path& file, const CatalogueChange& change,
                                      const CatalogueEditOptions& options) {
    const Clock::time_point deadline = Clock::now() + options.wait;
    LockedFile locked = OpenLocked(file, true, deadline);
    bool created = false;
    for (int attempt = 0;
         attempt < 3 && locked.state == Opened::Missing && options.createWhenMissing; ++attempt) {
        // Started empty, then locked like any other: a process that created it at the same
        // moment, or locked it first, goes first. A symbolic link that points nowhere gets its
        // target created.
        constexpr int kFlags = O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC;
        UniqueFd fd(::open(file.c_str(), kFlags | O_EXCL, 0666));
        if (fd) {
            created = true;
        } else if (errno == EEXIST) {
            fd = UniqueFd(::open(file.c_str(), kFlags, 0666));
        }
        if (!fd) break;
        locked = OpenLocked(file, true, deadline);
    }
    switch (locked.state) {
        case Opened::Ok:
            break;
        case Opened::Busy:
            return Result(CatalogueEditStatus::Busy, std::string(kCatalogueBusyMessage));
        case Opened::NoLocks:
            return Result(CatalogueEditStatus::Refused, std::string(kCatalogueNoLocksMessage));
        case Opened::Missing:
        case Opened::CannotOpen: {
            const FileProblem problem =
                locked.problem == FileProblem::None ? FileProblem::NotFound : locked.problem;
            return Failed(problem, FileProblemMessage(problem, FullPathText(file)));
        }
    }

    CatalogueEditResult result = [&] {
        std::optional<std::string> read = ReadFrom(locked.fd.get(), kCatalogueSizeLimit);
        if (!read) {
            return Failed(FileProblem::Unknown, UnknownErrorMessage(file));
        }
        std::string text = std::move(*read);
        if (options.betweenReadAndWrite) options.betweenReadAndWrite();
        // Only a catalogue held whole and sound may be rewritten: a rewrite of the part that
        // can be read would lose the rest.
        if (text.size() > kCatalogueSizeLimit) {
            return Result(CatalogueEditStatus::Refused, std::string(kCatalogueEditLockedMessage));
        }
        if (text.find('\0') != std::string::npos) {
            return Result(CatalogueEditStatus::Refused, std::string(kCatalogueZeroByteEditMessage));
        }
        if (const auto cut = FindCutRecord(text)) {
            return Result(CatalogueEditStatus::Refused, CutRecordMessage(*cut));
        }
        const std::string old = text;
        if (std::string refusal = change(text); !refusal.empty()) {
            return Result(CatalogueEditStatus::Refused, std::move(refusal));
        }
        if (text.size() > kCatalogueSizeLimit) {
            return Result(CatalogueEditStatus::Refused,
                          std::string(kCatalogueWouldBeTooLargeMessage));
        }
        if (text == old && !created) return Result(CatalogueEditStatus::Done, {}, std::move(text));
        // Rewritten in place, the catalogue keeps every record where it stands (see
        // InPlaceCatalogueText).
        WriteOptions write;
        write.lockedFd = locked.fd.get();
        write.atStep = options.atWriteStep;
        write.inPlaceText = [&](std::string_view present) {
            return InPlaceCatalogueText(present, text, InPlacePageSize(), kCatalogueSizeLimit);
        };
        const WriteResult written = WriteFileSafely(file, text, write);
        if (!written.ok()) return Failed(written.problem, written.message);
        return Result(CatalogueEditStatus::Done, {}, std::move(text));
    }();

    result.opened = true;
    // A file this change created and could not fill is taken away again.
    struct stat st {};
    if (created && result.status != CatalogueEditStatus::Done &&
        ::fstat(locked.fd.get(), &st) == 0 && st.st_size == 0 &&
        StillNamed(file, locked.fd.get())) {
        ::unlink(file.c_str());
    }
    return result;
}

}  // namespace zelva
