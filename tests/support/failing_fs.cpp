/*
 * Builds folders in which writing fails, each under its own TempDir. For root, ReadOnlyFolder and
 * FullFileSystem mount a 64 KiB tmpfs on their folder, put the files in, then remount it read-only
 * or fill it. mounted_ is set right after the mount, so a destructor detaches only what was
 * mounted. Without root, ReadOnlyFolder falls back on permission bits and FullFileSystem leaves a
 * reason in why_. SharedFolder opens its folder to every user, and HeldFile keeps an exclusive
 * lock open.
 */
#include "support/failing_fs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace zelva::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTmpfsOptions = "size=64k,mode=0755";

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool MountTmpfs(const fs::path& dir, std::string& why) {
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, kTmpfsOptions) != 0) {
        why = ErrnoText("cannot mount a tmpfs on " + dir.string());
        return false;
    }
    return true;
}

// MNT_DETACH lets the unmount go through even while a file or current folder inside it is still in
// use.
void Unmount(const fs::path& dir) { ::umount2(dir.c_str(), MNT_DETACH); }

void PutFiles(const fs::path& dir, const FolderFiles& files) {
    for (const auto& [name, bytes] : files) WriteFileBytes(dir / name, bytes);
}

// Writes until the file system refuses; true when it refused for lack of space.
bool FillUp(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A file system too full even to create the file counts as full.
    if (fd < 0) return errno == ENOSPC;
    const std::vector<char> block(4096, 'f');
    bool full = false;
    for (;;) {
        std::size_t size = block.size();
        ssize_t n = ::write(fd, block.data(), size);
        // Take the last partial page too, byte by byte.
        while (n < 0 && errno == ENOSPC && size > 1) n = ::write(fd, block.data(), size /= 2);
        if (n < 0) {
            // The loop ends only on an error, and only ENOSPC counts as full.
            full = errno == ENOSPC;
            break;
        }
    }
    ::close(fd);
    return full;
}

}  // namespace

bool RunningAsRoot() { return ::geteuid() == 0; }

ReadOnlyFolder::ReadOnlyFolder(const FolderFiles& files) : path_(base_.path() / "read-only") {
    fs::create_directory(path_);
    if (!RunningAsRoot()) {
        PutFiles(path_, files);
        // Writable files would be rewritten in place.
        for (const auto& [name, bytes] : files) {
            fs::permissions(path_ / name, fs::perms::owner_write | fs::perms::group_write |
                                              fs::perms::others_write, fs::perm_options::remove);
        }
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        return;
    }
    if (!MountTmpfs(path_, why_)) return;
    mounted_ = true;
    PutFiles(path_, files);
    // The files go in before the remount, which would refuse them afterwards; after a failed
    // remount mounted_ stays set, so the mount is still detached.
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, kTmpfsOptions) != 0) {
        why_ = ErrnoText("cannot remount " + path_.string() + " read-only");
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (mounted_) Unmount(path_);
}

FullFileSystem::FullFileSystem(const FolderFiles& files) : path_(base_.path() / "full") {
    fs::create_directory(path_);
    if (!RunningAsRoot()) {
        why_ = "a full file system needs root to mount one";
        return;
    }
    if (!MountTmpfs(path_, why_)) return;
    mounted_ = true;
    PutFiles(path_, files);
    if (!FillUp(path_ / kFillerName)) why_ = ErrnoText("cannot fill " + path_.string());
}

FullFileSystem::~FullFileSystem() {
    if (mounted_) Unmount(path_);
}

SharedFolder::SharedFolder(mode_t mode, const std::map<std::string, OwnedFile>& files)
    : path_(base_.path() / "shared") {
    // mkdtemp makes the base folder 0700, so it is opened to 0755 for another user to reach the
    // shared folder inside it.
    fs::permissions(base_.path(), fs::perms(0755));
    fs::create_directory(path_);
    for (const auto& [name, file] : files) {
        WriteFileBytes(path_ / name, file.bytes);
        if (::chown((path_ / name).c_str(), file.owner, static_cast<gid_t>(-1)) != 0) {
            // Not root: the file stays the test's own.
        }
        fs::permissions(path_ / name, fs::perms(0666));
    }
    ::chmod(path_.c_str(), mode);
}

HeldFile::HeldFile(const fs::path& file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

HeldFile::~HeldFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::vector<std::string> FolderEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zelva::test
