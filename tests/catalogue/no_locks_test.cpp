// Changing the catalogue on a file system that refuses flock (ENOLCK, as some network and
// user-space file systems do): racing changes keep every core through the record lock, and
// where no lock at all is to be had the change is refused, never made unguarded.
//
// This test program stands in for such a file system: while `g_locks` says so, its own flock
// (and, for the second case, its open-file record locks) fail with ENOLCK. The program's code
// calls them through these definitions; children forked from it inherit the setting.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <filesystem>
#include <string>
#include <thread>

#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

enum class Locks { All, NoFlock, None };
Locks g_locks = Locks::All;

long ForwardFcntl(int fd, int cmd, va_list args) {
    const unsigned long argument = va_arg(args, unsigned long);
    if (g_locks == Locks::None &&
        (cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW || cmd == F_SETLK || cmd == F_SETLKW)) {
        errno = ENOLCK;
        return -1;
    }
    return ::syscall(SYS_fcntl, fd, cmd, argument);
}

}  // namespace

extern "C" int flock(int fd, int operation) {
    if (g_locks != Locks::All) {
        errno = ENOLCK;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

extern "C" int fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    const long rc = ForwardFcntl(fd, cmd, args);
    va_end(args);
    return static_cast<int>(rc);
}

extern "C" int fcntl64(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    const long rc = ForwardFcntl(fd, cmd, args);
    va_end(args);
    return static_cast<int>(rc);
}

namespace zelva {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class LocksGuard {
public:
    explicit LocksGuard(Locks locks) { g_locks = locks; }
    ~LocksGuard() { g_locks = Locks::All; }
};

std::string Record(const std::string& name) {
    return "[" + name + "]\r\nAe = 1\r\nAn = 2\r\nle = 3\r\nVe = 4\r\n\r\n";
}

CatalogueChange Add(const std::string& name) {
    return [name](std::string& text) { return AppendCoreRecord(text, name, Record(name)); };
}

int Wait(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two processes add a core each, both held between their read and their write: without a lock
// the second write would carry the text read before the first, and lose its core.
TEST(EditCatalogueFileWithoutFlock, RacingAddsOfTwoProcessesKeepBothCores) {
    const LocksGuard noFlock(Locks::NoFlock);
    for (int round = 0; round < 5; ++round) {
        test::TempDir dir;
        const fs::path file = dir / "BaseRingCores.txt";
        test::WriteFileBytes(file, Record("Old"));
        std::vector<pid_t> children;
        for (const std::string name : {"First", "Second"}) {
            children.push_back(test::StartChild([file, name] {
                CatalogueEditOptions slowed;
                slowed.betweenReadAndWrite = [] { std::this_thread::sleep_for(150ms); };
                ::_exit(EditCatalogueFile(file, Add(name), slowed).status ==
                                CatalogueEditStatus::Done
                            ? 0
                            : 1);
            }));
        }
        for (const pid_t child : children) EXPECT_EQ(Wait(child), 0);
        EXPECT_THAT(ScanCoreNames(test::ReadFileBytes(file)),
                    ::testing::UnorderedElementsAre("Old", "First", "Second"));
    }
}

TEST(EditCatalogueFileWithoutLocks, ChangeIsRefusedAndTheFileLeftAlone) {
    const LocksGuard none(Locks::None);
    test::TempDir dir;
    const fs::path file = dir / "BaseRingCores.txt";
    test::WriteFileBytes(file, Record("Old"));
    const CatalogueEditResult result = EditCatalogueFile(file, Add("New"));
    EXPECT_EQ(result.status, CatalogueEditStatus::Refused);
    EXPECT_EQ(result.message, kCatalogueNoLocksMessage);
    EXPECT_EQ(test::ReadFileBytes(file), Record("Old"));
    // Reading needs no lock of its own: the catalogue is read all the same.
    const CatalogueLoad load = LoadCatalogueFile(file, CatalogueAccess::Read);
    EXPECT_EQ(load.status, CatalogueLoadStatus::Loaded);
    EXPECT_EQ(load.text, Record("Old"));
}

}  // namespace
}  // namespace zelva
