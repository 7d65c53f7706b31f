#pragma once

// Folders in which writing fails, for tests of what a failed write leaves behind.
//
//   ReadOnlyFolder folder({{"Zelvane.ini", oldBytes}});
//   if (!folder.ok()) GTEST_SKIP() << folder.why();
//   ... write folder / "Zelvane.ini" and expect the old bytes to stay ...

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zelva::test {

bool RunningAsRoot();

// name -> bytes: files put into a folder before it is made to fail.
using FolderFiles = std::map<std::string, std::string>;

// A folder in which nothing can be created or written. Root is not stopped by permissions, so
// for root it is a small tmpfs remounted read-only; for anybody else a folder with mode 0555
// whose files are read-only. Unmounted and removed when the object goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const FolderFiles& files = {});
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }  // why the folder could not be made
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    TempDir base_;
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

// A file system with no free space left: a 64 KiB tmpfs, filled after `files` were put into
// it. Needs root (mounting); for anybody else ok() is false and the test should skip.
class FullFileSystem {
public:
    explicit FullFileSystem(const FolderFiles& files = {});
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    static constexpr const char* kFillerName = "filler";  // the file that takes the space

private:
    TempDir base_;
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

// A folder that every user reaches, holding files that every user may write (mode 0666, each
// of the owner given), the folder itself of `mode` (0555: no new files; 01777: sticky, as
// /tmp). For tests run as another user (see OtherUser); setting owners needs root.
struct OwnedFile {
    std::string bytes;
    uid_t owner = 0;
};
class SharedFolder {
public:
    SharedFolder(mode_t mode, const std::map<std::string, OwnedFile>& files);
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    TempDir base_;
    std::filesystem::path path_;
};

// Holds a file open with an exclusive lock, as another copy of the program would, for the
// lifetime of the object.
class HeldFile {
public:
    explicit HeldFile(const std::filesystem::path& file);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The names in a folder, sorted; for checking that no temporary file was left behind.
std::vector<std::string> FolderEntries(const std::filesystem::path& dir);

}  // namespace zelva::test
