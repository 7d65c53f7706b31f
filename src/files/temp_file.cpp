/*
 * Creates the temporary file that holds a new text beside its target, names it when a path is
 * needed, moves it into place by rename or by hard link, and removes temporaries that killed runs
 * left. Each TempFile holds an exclusive flock on its file from creation until destruction.
 * RemoveStaleTemporaries deletes only temporaries whose lock it can take, so a file whose writer
 * still runs is left alone; Create's link-count check covers the moment between creating and
 * locking. An unnamed O_TMPFILE file gets a random name through GiveName only when RenameTo or
 * LinkAs needs one.
 */
#include "files/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <random>
#include <string_view>
#include <vector>

namespace zelva {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTempSuffixLength = 6;

std::string TempPrefix(const fs::path& target) {
    std::string name = target.filename().string();
    // With at most 200 bytes of the name, the temporary's name is at most 1 + 200 + 1 + 6 = 208
    // bytes.
    if (name.size() > 200) name.resize(200);  // leave room for the suffix within NAME_MAX
    return "." + name + ".";
}

// With the prefix ".calc.txt.", ".calc.txt.a1B2c3" matches, but ".calc.txt.a1B2c" (five
// characters) and ".calc.txt.a1-2c3" do not.
bool IsTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTempSuffixLength ||
        name.substr(0, prefix.size()) != prefix) {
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
    // When getrandom does not deliver all six bytes, std::random_device fills them instead.
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        std::random_device device;
        for (unsigned char& r : random) r = static_cast<unsigned char>(device());
    }
    std::string name = prefix;
    for (const unsigned char r : random) name += kLetters[r % kLetters.size()];
    return name;
}

}  // namespace

void RemoveStaleTemporaries(const fs::path& target) {
    const std::string prefix = TempPrefix(target);
    const UniqueFd dirFd(
        OpenRetrying(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd) return;
    // fdopendir gets a duplicate, so closedir does not close dirFd, which the removal loop below
    // still needs for openat.
    DIR* dir = ::fdopendir(::dup(dirFd.get()));
    if (dir == nullptr) return;
    // All matching names are gathered before any is removed, so unlinking does not disturb the
    // directory walk.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTempName(entry->d_name, prefix)) stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        // O_NOFOLLOW keeps a symbolic link under a matching name from being followed, and
        // O_NONBLOCK keeps a FIFO from blocking the open.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        UniqueFd fd(::openat(dirFd.get(), name.c_str(), O_RDONLY | kFlags));
        // A write-only open is tried for a file whose mode refuses reading.
        if (!fd) fd = UniqueFd(::openat(dirFd.get(), name.c_str(), O_WRONLY | kFlags));
        struct stat held {};
        struct stat named {};
        if (!fd || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
        // The lock fails while a live TempFile holds it, so a temporary that is still being
        // written is skipped.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Still the file that was locked, and not just renamed into place by its writer.
        if (::fstatat(dirFd.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
            continue;
        }
        ::unlinkat(dirFd.get(), name.c_str(), 0);
    }
}

TempFile::TempFile(const fs::path& target, bool named)
    : dir_(target.parent_path()), prefix_(TempPrefix(target)), named_(named) {
    // EAGAIN means a name clash or a file lost to another run's tidying; each attempt draws a new
    // random name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        error_ = Create();
        if (error_ != EAGAIN) break;
    }
}

TempFile::~TempFile() {
    // A file that LinkAs gave the target's name by a hard link keeps that name: only the temporary
    // name is removed here.
    if (!name_.empty() && !renamed_) ::unlink(name_.c_str());
    fd_.Close();
}

int TempFile::RenameTo(const fs::path& target) {
    if (name_.empty()) {
        // rename needs a path, so an unnamed O_TMPFILE file gets a random name first.
        if (const int err = GiveName()) return err;
    }
    if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
    renamed_ = true;
    return 0;
}

int TempFile::LinkAs(const fs::path& target) {
    if (name_.empty()) {
        if (const int err = GiveName()) return err;
    }
    // link fails with EEXIST when anything, even a dangling symbolic link, has the target's name,
    // and it does not write through such a link.
    if (::link(name_.c_str(), target.c_str()) == 0) return 0;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    // A file system without hard links: a rename that replaces nothing.
    if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return errno;
    // After a rename the temporary's name is the target's, so the destructor must not unlink it.
    renamed_ = true;
    return 0;
}

// 0 when the file is there; else the errno, with fd_ empty (EAGAIN: try again).
int TempFile::Create() {
    if (!named_) fd_ = UniqueFd(OpenRetrying(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd_) {
        // These three errors mean the directory's file system offers no O_TMPFILE; any other
        // error, such as a refused permission, is returned as it is.
        if (!named_ && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
        name_ = (dir_ / RandomTempName(prefix_)).string();
        fd_ = UniqueFd(OpenRetrying(name_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
        if (!fd_) {
            const int err = errno;
            name_.clear();
            // A random name already in use becomes EAGAIN, so the constructor tries another.
            return err == EEXIST ? EAGAIN : err;
        }
    }
    // A flock-less file system cannot tell a live temporary from a stale one; it only loses the
    // tidying.
    ::flock(fd_.get(), LOCK_EX);
    struct stat st {};
    // An O_TMPFILE file always has no links, so the check applies only to named files, whose link
    // count of zero means they were unlinked as stale.
    if (!name_.empty() && ::fstat(fd_.get(), &st) == 0 && st.st_nlink == 0) {
        // Another run took it for a stale one between its creation and the lock.
        name_.clear();
        fd_.Close();
        return EAGAIN;
    }
    return 0;
}

int TempFile::GiveName() {
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = (dir_ / RandomTempName(prefix_)).string();
        // The first form needs a privilege; the second needs /proc.
        int rc = ::linkat(fd_.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        // On EEXIST the /proc form is skipped: the name is taken either way, and the loop draws
        // another.
        if (rc != 0 && errno != EEXIST) {
            rc = ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        }
        if (rc == 0) {
            name_ = name;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    // One hundred names all in use.
    return EEXIST;
}

}  // namespace zelva
