// Rewriting a file safely, reading one whole, and the paths that messages show.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "calc/cp1251.h"
#include "files/exclusive_file.h"
#include "files/safe_file.h"
#include "support/child_process.h"
#include "support/failing_fs.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::TempDir;

const std::string kOld = "old text, which must survive a failed rewrite\n";
const std::string kNew = "new text";

mode_t ModeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST(WriteFileSafely, CreatesANewFileWithTheOrdinaryMode) {
    TempDir dir;
    const UmaskGuard umask(027);
    const WriteResult result = WriteFileSafely(dir / "calc.sav", kNew);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_TRUE(result.message.empty());
    EXPECT_EQ(test::ReadFileBytes(dir / "calc.sav"), kNew);
    EXPECT_EQ(ModeOf(dir / "calc.sav"), 0640u);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"calc.sav"});
}

TEST(WriteFileSafely, ReplacesAFileAndKeepsItsMode) {
    TempDir dir;
    test::WriteFileBytes(dir / "calc.sav", kOld);
    fs::permissions(dir / "calc.sav", fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::others_read);
    ASSERT_TRUE(WriteFileSafely(dir / "calc.sav", kNew).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "calc.sav"), kNew);
    EXPECT_EQ(ModeOf(dir / "calc.sav"), 0604u);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"calc.sav"});
}

TEST(WriteFileSafely, WritesAnEmptyTextAndALongOne) {
    TempDir dir;
    ASSERT_TRUE(WriteFileSafely(dir / "empty", "").ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "empty"), "");
    const std::string big(3 * 1024 * 1024 + 17, '\xE9');
    ASSERT_TRUE(WriteFileSafely(dir / "big", big).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "big"), big);
}

TEST(WriteFileSafely, ResolvesABareNameAgainstTheCurrentFolder) {
    TempDir dir;
    const test::CurrentDirGuard cwd(dir.path());
    ASSERT_TRUE(WriteFileSafely("Zelvane.ini", kNew).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "Zelvane.ini"), kNew);
}

TEST(WriteFileSafely, RewritesWhatASymbolicLinkPointsTo) {
    TempDir dir;
    test::WriteFileBytes(dir / "real.sav", kOld);
    fs::create_symlink("real.sav", dir / "link.sav");
    ASSERT_TRUE(WriteFileSafely(dir / "link.sav", kNew).ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link.sav"));
    EXPECT_EQ(test::ReadFileBytes(dir / "real.sav"), kNew);
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"link.sav", "real.sav"}));
}

TEST(WriteFileSafely, CreatesTheFileThatADanglingLinkNames) {
    TempDir dir;
    fs::create_directory(dir / "designs");
    fs::create_symlink("designs/real.sav", dir / "link.sav");
    ASSERT_TRUE(WriteFileSafely(dir / "link.sav", kNew).ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link.sav"));
    EXPECT_EQ(test::ReadFileBytes(dir / "designs" / "real.sav"), kNew);
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"designs", "link.sav"}));
    EXPECT_EQ(FolderEntries(dir / "designs"), std::vector<std::string>{"real.sav"});

    // A link to a link, the last one dangling, and a loop of links.
    fs::create_symlink("link.sav", dir / "link2.sav");
    fs::create_symlink("designs/other.sav", dir / "link3.sav");
    fs::create_symlink("link3.sav", dir / "link4.sav");
    ASSERT_TRUE(WriteFileSafely(dir / "link2.sav", kOld).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "designs" / "real.sav"), kOld);
    ASSERT_TRUE(WriteFileSafely(dir / "link4.sav", kNew).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "designs" / "other.sav"), kNew);
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_EQ(WriteFileSafely(dir / "loop-a", kNew).status, WriteStatus::CannotCreate);
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

// A temporary file that no process holds was left by a killed run, and goes with the next
// write of its file; one that a running writer holds stays, and so does every other name.
TEST(WriteFileSafely, RemovesTemporariesThatKilledRunsLeft) {
    TempDir dir;
    const std::vector<std::string> kept = {".calc.sav.Held01", ".calc.sav.abc1234", ".calc.sav.ab-123",
                                           ".other.sav.abc123", "calc.sav.abc123"};
    for (const std::string& name : kept) test::WriteFileBytes(dir / name, "kept");
    for (const char* name : {".calc.sav.abc123", ".calc.sav.Q9z0aA"}) test::WriteFileBytes(dir / name, "stale");
    const test::HeldFile held(dir / ".calc.sav.Held01");
    ASSERT_TRUE(held.ok());
    ASSERT_TRUE(WriteFileSafely(dir / "calc.sav", kNew).ok());
    std::vector<std::string> expected = kept;
    expected.push_back("calc.sav");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir.path()), expected);
}

// Runs killed at random points of their writes leave the old text or the new one, whole, and
// at most the one temporary file of the run just killed, which the next write removes. Both
// with unnamed temporaries and with the named ones of file systems that lack them.
class KilledWrites : public ::testing::TestWithParam<bool> {
protected:
    KilledWrites() { UseNamedTemporaryFiles(GetParam()); }
    ~KilledWrites() override { UseNamedTemporaryFiles(false); }
};

INSTANTIATE_TEST_SUITE_P(WriteFileSafely, KilledWrites, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NamedTemporaries" : "UnnamedTemporaries"; });

TEST_P(KilledWrites, LeaveAWholeFileAndNoPileOfTemporaries) {
    TempDir dir;
    const fs::path file = dir / "Zelvane.ini";
    const std::string small = "small text";
    const std::string large(256 * 1024, 'L');
    test::WriteFileBytes(file, small);
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int leftBehind = 0;
    for (int kill = 0; kill < 150; ++kill) {
        const pid_t child = test::StartChild([&] {
            for (int i = 0;; ++i) WriteFileSafely(file, i % 2 == 0 ? large : small);
        });
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string text = test::ReadFileBytes(file);
        ASSERT_TRUE(text == small || text == large) << "after kill " << kill << ": " << text.size() << " bytes";
        const std::vector<std::string> entries = FolderEntries(dir.path());
        ASSERT_LE(entries.size(), 2u) << "after kill " << kill;
        leftBehind += static_cast<int>(entries.size()) - 1;
    }
    ASSERT_TRUE(WriteFileSafely(file, kNew).ok());
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"Zelvane.ini"});
    RecordProperty("TemporariesLeftByKilledRuns", leftBehind);
}

// Every refusal leaves the old file as it was and no temporary file beside it.
void ExpectUntouched(const fs::path& file, const std::vector<std::string>& entries) {
    EXPECT_EQ(test::ReadFileBytes(file), kOld);
    EXPECT_EQ(FolderEntries(file.parent_path()), entries);
}

TEST(WriteFileSafely, DoesNotReplaceAReadOnlyFile) {
    TempDir dir;
    test::WriteFileBytes(dir / "calc.sav", kOld);
    fs::permissions(dir / "calc.sav", fs::perms::owner_read | fs::perms::group_read);
    const WriteResult result = WriteFileSafely(dir / "calc.sav", kNew);
    EXPECT_EQ(result.status, WriteStatus::CannotCreate);
    EXPECT_EQ(result.message, FullPathText(dir / "calc.sav") + " was not found.");
    ExpectUntouched(dir / "calc.sav", {"calc.sav"});
}

TEST(WriteFileSafely, DoesNotReplaceAFileInAReadOnlyFolder) {
    test::ReadOnlyFolder folder({{"Zelvane.ini", kOld}});
    if (!folder.ok()) GTEST_SKIP() << folder.why();
    EXPECT_EQ(WriteFileSafely(folder / "Zelvane.ini", kNew).status, WriteStatus::CannotCreate);
    ExpectUntouched(folder / "Zelvane.ini", {"Zelvane.ini"});
    EXPECT_EQ(WriteFileSafely(folder / "new.sav", kNew).status, WriteStatus::CannotCreate);
    EXPECT_FALSE(fs::exists(folder / "new.sav"));
}

TEST(WriteFileSafely, LeavesTheOldFileWholeWhenTheDiskIsFull) {
    test::FullFileSystem disk({{"calc.sav", kOld}});
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const WriteResult result = WriteFileSafely(disk / "calc.sav", kNew);
    EXPECT_EQ(result.status, WriteStatus::WriteFailed);
    EXPECT_EQ(result.message, "Disk full while accessing " + FullPathText(disk / "calc.sav") + ".");
    ExpectUntouched(disk / "calc.sav", {"calc.sav", test::FullFileSystem::kFillerName});
}

TEST(WriteFileSafely, DoesNotReplaceAFileThatAnotherProgramHolds) {
    TempDir dir;
    test::WriteFileBytes(dir / "Zelvane.ini", kOld);
    const test::HeldFile held(dir / "Zelvane.ini");
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(WriteFileSafely(dir / "Zelvane.ini", kNew).status, WriteStatus::CannotCreate);
    ExpectUntouched(dir / "Zelvane.ini", {"Zelvane.ini"});
}

// A caller that locks the file for its read-modify-write still writes it; the lock keeps
// counting against everybody else.
TEST(WriteLockedFileSafely, WritesAFileThatTheCallerHoldsLocked) {
    TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kOld);
    const UniqueFd own(::open((dir / "BaseRingCores.txt").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(own);
    ASSERT_EQ(::flock(own.get(), LOCK_EX), 0);
    EXPECT_EQ(WriteFileSafely(dir / "BaseRingCores.txt", kNew).status, WriteStatus::CannotCreate);
    EXPECT_EQ(test::ReadFileBytes(dir / "BaseRingCores.txt"), kOld);
    ASSERT_TRUE(WriteLockedFileSafely(dir / "BaseRingCores.txt", own.get(), kNew).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "BaseRingCores.txt"), kNew);

    test::WriteFileBytes(dir / "other.txt", kOld);
    const test::HeldFile held(dir / "other.txt");
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(WriteLockedFileSafely(dir / "other.txt", own.get(), kNew).status, WriteStatus::CannotCreate);
    EXPECT_EQ(test::ReadFileBytes(dir / "other.txt"), kOld);
}

TEST(WriteFileSafely, CannotCreateInAMissingFolderOrOverAFolder) {
    TempDir dir;
    const WriteResult missing = WriteFileSafely(dir / "no such folder" / "calc.sav", kNew);
    EXPECT_EQ(missing.status, WriteStatus::CannotCreate);
    EXPECT_EQ(missing.message, FullPathText(dir / "no such folder" / "calc.sav") + " was not found.");

    fs::create_directory(dir / "folder.sav");
    EXPECT_EQ(WriteFileSafely(dir / "folder.sav", kNew).status, WriteStatus::CannotCreate);
    EXPECT_TRUE(fs::is_directory(dir / "folder.sav"));
}

// --- Folders that refuse new files, as an unprivileged user ---

uid_t OwnerOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_uid;
}

// The status of each write, two bits per file, as the child's exit code.
int WriteEach(const std::vector<std::pair<fs::path, std::string>>& writes) {
    int code = 0;
    for (const auto& [file, bytes] : writes) code = code * 4 + static_cast<int>(WriteFileSafely(file, bytes).status);
    return code;
}
constexpr int Statuses(std::initializer_list<WriteStatus> statuses) {
    int code = 0;
    for (const WriteStatus s : statuses) code = code * 4 + static_cast<int>(s);
    return code;
}

TEST(WriteFileSafely, RewritesWritableFilesInPlaceInAFolderOfMode555) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    test::SharedFolder folder(0555, {{"Zelvane.ini", {kOld, 0}}, {"calc.sav", {kOld, user.uid()}}});
    const std::string longer = kOld + std::string(10'000, 'n');
    const int status = user.Run([&] {
        return WriteEach({{folder / "Zelvane.ini", kNew}, {folder / "calc.sav", longer},
                          {folder / "new.sav", kNew}});
    });
    EXPECT_EQ(status, Statuses({WriteStatus::Ok, WriteStatus::Ok, WriteStatus::CannotCreate}));
    EXPECT_EQ(test::ReadFileBytes(folder / "Zelvane.ini"), kNew);
    EXPECT_EQ(test::ReadFileBytes(folder / "calc.sav"), longer);
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"Zelvane.ini", "calc.sav"}));
    EXPECT_EQ(OwnerOf(folder / "Zelvane.ini"), 0u);
    EXPECT_EQ(ModeOf(folder / "Zelvane.ini"), 0666u);
}

// In a sticky folder (as /tmp) the user may create files but not replace another user's.
TEST(WriteFileSafely, RewritesAnotherUsersWritableFileInPlaceInAStickyFolder) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    test::SharedFolder folder(01777, {{"Zelvane.ini", {kOld, 0}}});
    const int status = user.Run([&] {
        return WriteEach({{folder / "Zelvane.ini", kNew}, {folder / "mine.sav", kNew}});
    });
    EXPECT_EQ(status, Statuses({WriteStatus::Ok, WriteStatus::Ok}));
    EXPECT_EQ(test::ReadFileBytes(folder / "Zelvane.ini"), kNew);
    EXPECT_EQ(OwnerOf(folder / "Zelvane.ini"), 0u);
    EXPECT_EQ(test::ReadFileBytes(folder / "mine.sav"), kNew);
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"Zelvane.ini", "mine.sav"}));
}

// The room is reserved before the first byte changes, so a full disk leaves the old text.
TEST(WriteFileSafely, InPlaceRewriteOntoAFullDiskLeavesTheOldText) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    test::FullFileSystem disk({{"calc.sav", kOld}});
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    // The user reaches the file and may write it, but not create files beside it.
    fs::permissions(disk.path().parent_path(), fs::perms(0755));
    fs::permissions(disk / "calc.sav", fs::perms(0666));
    const std::string expected = "Disk full while accessing " + FullPathText(disk / "calc.sav") + ".";
    const int status = user.Run([&] {
        const WriteResult result = WriteFileSafely(disk / "calc.sav", std::string(20'000, 'n'));
        if (result.status != WriteStatus::WriteFailed) return 10 + static_cast<int>(result.status);
        return result.message == expected ? 0 : 20;
    });
    EXPECT_EQ(status, 0);
    ExpectUntouched(disk / "calc.sav", {"calc.sav", test::FullFileSystem::kFillerName});
}

TEST(FullPathText, IsTheAbsolutePathInWindows1251) {
    TempDir dir;
    const test::CurrentDirGuard cwd(dir.path());
    const std::string expected =
        Utf8ToCp1251(fs::current_path().string()) + "/" + std::string("расчёт.sav"_w1251);
    EXPECT_EQ(FullPathText("расчёт.sav"), expected);
    EXPECT_EQ(FullPathText("./sub/../расчёт.sav"), expected);
}

TEST(ReadFileBytes, ReadsAFileWholeOrUpToTheLimit) {
    TempDir dir;
    test::WriteFileBytes(dir / "text", "0123456789");
    bool truncated = true;
    EXPECT_EQ(ReadFileBytes(dir / "text", static_cast<std::size_t>(-1), &truncated), "0123456789");
    EXPECT_FALSE(truncated);
    EXPECT_EQ(ReadFileBytes(dir / "text", 10, &truncated), "0123456789");
    EXPECT_FALSE(truncated);
    EXPECT_EQ(ReadFileBytes(dir / "text", 4, &truncated), "0123");
    EXPECT_TRUE(truncated);
    EXPECT_EQ(ReadFileBytes(dir / "text", 0, &truncated), "");
    EXPECT_TRUE(truncated);

    test::WriteFileBytes(dir / "empty", "");
    EXPECT_EQ(ReadFileBytes(dir / "empty", 0, &truncated), "");
    EXPECT_FALSE(truncated);

    const std::string big(200'000, 'x');
    test::WriteFileBytes(dir / "big", big);
    EXPECT_EQ(ReadFileBytes(dir / "big"), big);
    EXPECT_EQ(ReadFileBytes(dir / "big", 150'001, &truncated), big.substr(0, 150'001));
    EXPECT_TRUE(truncated);
}

TEST(ReadFileBytes, GivesNothingForAFileThatCannotBeOpened) {
    TempDir dir;
    EXPECT_EQ(ReadFileBytes(dir / "missing"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(dir.path()), std::nullopt);

    test::WriteFileBytes(dir / "held", "text");
    {
        const test::HeldFile held(dir / "held");
        ASSERT_TRUE(held.ok());
        EXPECT_EQ(ReadFileBytes(dir / "held"), std::nullopt);
    }
    EXPECT_EQ(ReadFileBytes(dir / "held"), "text");
}

}  // namespace
}  // namespace zelva
