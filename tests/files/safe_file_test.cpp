// Rewriting a file safely, reading one whole, and the paths that messages show.

#include "files/safe_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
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
#include "files/file_messages.h"
#include "files/file_reading.h"
#include "support/child_process.h"
#include "support/failing_fs.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::TempDir;

// Long enough to tell apart from any part of kNew.
const std::string kOld = "old text, which must survive a failed rewrite\n";
const std::string kNew = "new text";

mode_t ModeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    // Keeps the permission bits with setuid, setgid and sticky. stat follows links, so this is the
    // mode of the link's target.
    return st.st_mode & 07777;
}

class UmaskGuard {
public:
    // umask returns the previous mask, which the destructor sets back so later tests see the
    // process's own mask.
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
    // A new file is made with mode 0666 less the umask: 0666 & ~027 = 0640.
    EXPECT_EQ(ModeOf(dir / "calc.sav"), 0640u);
    // The folder holds only the file, so no temporary was left behind.
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"calc.sav"});
}

TEST(WriteFileSafely, ReplacesAFileAndKeepsItsMode) {
    TempDir dir;
    test::WriteFileBytes(dir / "calc.sav", kOld);
    fs::permissions(dir / "calc.sav", fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::others_read);
    ASSERT_TRUE(WriteFileSafely(dir / "calc.sav", kNew).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "calc.sav"), kNew);
    // The replaced file keeps the old file's mode, 0604, rather than the one the umask would give
    // a new file.
    EXPECT_EQ(ModeOf(dir / "calc.sav"), 0604u);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"calc.sav"});
}

TEST(WriteFileSafely, WritesAnEmptyTextAndALongOne) {
    TempDir dir;
    ASSERT_TRUE(WriteFileSafely(dir / "empty", "").ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "empty"), "");
    // Over 3 MiB of 0xE9 bytes, so the write spans many buffers and pages.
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
    // The link stays a link, and its target gets the text.
    EXPECT_TRUE(fs::is_symlink(dir / "link.sav"));
    EXPECT_EQ(test::ReadFileBytes(dir / "real.sav"), kNew);
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"link.sav", "real.sav"}));
}

TEST(WriteFileSafely, CreatesTheFileThatADanglingLinkNames) {
    TempDir dir;
    fs::create_directory(dir / "designs");
    fs::create_symlink("designs/real.sav", dir / "link.sav");
    // A link whose target does not exist yet makes the write create that target; the link itself
    // stays.
    ASSERT_TRUE(WriteFileSafely(dir / "link.sav", kNew).ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link.sav"));
    EXPECT_EQ(test::ReadFileBytes(dir / "designs" / "real.sav"), kNew);
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"designs", "link.sav"}));
    EXPECT_EQ(FolderEntries(dir / "designs"), std::vector<std::string>{"real.sav"});

    // A link to a link, the last one dangling, and a loop of links.
    fs::create_symlink("link.sav", dir / "link2.sav");
    fs::create_symlink("designs/other.sav", dir / "link3.sav");
    fs::create_symlink("link3.sav", dir / "link4.sav");
    // link2 reaches designs/real.sav through link, so the whole chain is followed.
    ASSERT_TRUE(WriteFileSafely(dir / "link2.sav", kOld).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "designs" / "real.sav"), kOld);
    // link4 leads through link3 to a missing designs/other.sav, which gets created.
    ASSERT_TRUE(WriteFileSafely(dir / "link4.sav", kNew).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "designs" / "other.sav"), kNew);
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    // A loop of links has no target, so the write is refused and loop-a stays a link.
    EXPECT_EQ(WriteFileSafely(dir / "loop-a", kNew).status, WriteStatus::CannotCreate);
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

// A temporary file that no process holds was left by a killed run, and goes with the next
// write of its file; one that a running writer holds stays, and so does every other name.
TEST(WriteFileSafely, RemovesTemporariesThatKilledRunsLeft) {
    TempDir dir;
    // Each kept name differs from a stale temporary in one way: it is held, has seven characters
    // after ".calc.sav.", has a '-', belongs to another file, or lacks the leading dot.
    const std::vector<std::string> kept = {".calc.sav.Held01", ".calc.sav.abc1234", ".calc.sav.ab-123",
                                           ".other.sav.abc123", "calc.sav.abc123"};
    for (const std::string& name : kept) test::WriteFileBytes(dir / name, "kept");
    // The two stale names have six letters and digits after ".calc.sav.", and no process holds
    // them.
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
    WriteOptions Options() const {
        WriteOptions options;
        // True makes the writer use named temporary files; the suite runs once with each value.
        options.namedTemporaries = GetParam();
        return options;
    }
};

INSTANTIATE_TEST_SUITE_P(WriteFileSafely, KilledWrites, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NamedTemporaries" : "UnnamedTemporaries"; });

TEST_P(KilledWrites, LeaveAWholeFileAndNoPileOfTemporaries) {
    TempDir dir;
    const fs::path file = dir / "Zelvane.ini";
    const std::string small = "small text";
    const std::string large(256 * 1024, 'L');
    test::WriteFileBytes(file, small);
    // A fixed seed, so the kill moments repeat from run to run.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int leftBehind = 0;
    for (int kill = 0; kill < 150; ++kill) {
        const pid_t child = test::StartChild([&] {
            // The child alternates the 256 KiB text and the short one without end, until it is
            // killed.
            for (int i = 0;; ++i) WriteFileSafely(file, i % 2 == 0 ? large : small, Options());
        });
        // Kills at a random moment within 3 ms, which lands at different steps of the rewrite.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string text = test::ReadFileBytes(file);
        // After every kill, the file is one of the two texts, whole.
        ASSERT_TRUE(text == small || text == large) << "after kill " << kill << ": " << text.size() << " bytes";
        const std::vector<std::string> entries = FolderEntries(dir.path());
        // Only the file and at most one temporary: each write removes the temporaries that earlier
        // killed runs left.
        ASSERT_LE(entries.size(), 2u) << "after kill " << kill;
        leftBehind += static_cast<int>(entries.size()) - 1;
    }
    ASSERT_TRUE(WriteFileSafely(file, kNew, Options()).ok());
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"Zelvane.ini"});
    // The number of temporaries found after kills goes into the test report.
    RecordProperty("TemporariesLeftByKilledRuns", leftBehind);
}

// Every refusal leaves the old file as it was and no temporary file beside it.
void ExpectUntouched(const fs::path& file, const std::vector<std::string>& entries) {
    EXPECT_EQ(test::ReadFileBytes(file), kOld);
    // The folder listing must match exactly, so a leftover temporary fails the check.
    EXPECT_EQ(FolderEntries(file.parent_path()), entries);
}

TEST(WriteFileSafely, DoesNotReplaceAReadOnlyFile) {
    TempDir dir;
    test::WriteFileBytes(dir / "calc.sav", kOld);
    fs::permissions(dir / "calc.sav", fs::perms::owner_read | fs::perms::group_read);
    const WriteResult result = WriteFileSafely(dir / "calc.sav", kNew);
    // A file the writer may not write is refused, and the message reads as for a file not found.
    EXPECT_EQ(result.status, WriteStatus::CannotCreate);
    // The message names the file by the full path that FullPathText gives.
    EXPECT_EQ(result.message, FullPathText(dir / "calc.sav") + " was not found.");
    ExpectUntouched(dir / "calc.sav", {"calc.sav"});
}

TEST(WriteFileSafely, DoesNotReplaceAFileInAReadOnlyFolder) {
    test::ReadOnlyFolder folder({{"Zelvane.ini", kOld}});
    if (!folder.ok()) GTEST_SKIP() << folder.why();
    EXPECT_EQ(WriteFileSafely(folder / "Zelvane.ini", kNew).status, WriteStatus::CannotCreate);
    ExpectUntouched(folder / "Zelvane.ini", {"Zelvane.ini"});
    // A new file in the read-only folder is refused too, and nothing is created.
    EXPECT_EQ(WriteFileSafely(folder / "new.sav", kNew).status, WriteStatus::CannotCreate);
    EXPECT_FALSE(fs::exists(folder / "new.sav"));
}

TEST(WriteFileSafely, LeavesTheOldFileWholeWhenTheDiskIsFull) {
    test::FullFileSystem disk({{"calc.sav", kOld}});
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const WriteResult result = WriteFileSafely(disk / "calc.sav", kNew);
    EXPECT_EQ(result.status, WriteStatus::WriteFailed);
    EXPECT_EQ(result.message, "Disk full while accessing " + FullPathText(disk / "calc.sav") + ".");
    // Only the old file and the filler that made the disk full remain.
    ExpectUntouched(disk / "calc.sav", {"calc.sav", test::FullFileSystem::kFillerName});
}

TEST(WriteFileSafely, DoesNotReplaceAFileThatAnotherProgramHolds) {
    TempDir dir;
    test::WriteFileBytes(dir / "Zelvane.ini", kOld);
    const test::HeldFile held(dir / "Zelvane.ini");
    ASSERT_TRUE(held.ok());
    // A file another process holds is refused, and its bytes stay as they were.
    EXPECT_EQ(WriteFileSafely(dir / "Zelvane.ini", kNew).status, WriteStatus::CannotCreate);
    ExpectUntouched(dir / "Zelvane.ini", {"Zelvane.ini"});
}

// A caller that locks the file for its read-modify-write still writes it; the lock keeps
// counting against everybody else.
TEST(WriteFileSafely, WritesAFileThatTheCallerHoldsLocked) {
    TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kOld);
    // The caller's own descriptor on the file, closed by UniqueFd when the test ends.
    const UniqueFd own(::open((dir / "BaseRingCores.txt").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(own);
    ASSERT_EQ(::flock(own.get(), LOCK_EX), 0);
    // Without being told of the lock, the writer treats the caller's lock like anyone else's and
    // refuses.
    EXPECT_EQ(WriteFileSafely(dir / "BaseRingCores.txt", kNew).status, WriteStatus::CannotCreate);
    EXPECT_EQ(test::ReadFileBytes(dir / "BaseRingCores.txt"), kOld);
    WriteOptions locked;
    // Passing the locked descriptor lets the writer replace that file.
    locked.lockedFd = own.get();
    ASSERT_TRUE(WriteFileSafely(dir / "BaseRingCores.txt", kNew, locked).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "BaseRingCores.txt"), kNew);

    test::WriteFileBytes(dir / "other.txt", kOld);
    const test::HeldFile held(dir / "other.txt");
    ASSERT_TRUE(held.ok());
    // The locked descriptor covers only its own file: another held file is still refused.
    EXPECT_EQ(WriteFileSafely(dir / "other.txt", kNew, locked).status, WriteStatus::CannotCreate);
    EXPECT_EQ(test::ReadFileBytes(dir / "other.txt"), kOld);
}

TEST(WriteFileSafely, CannotCreateInAMissingFolderOrOverAFolder) {
    TempDir dir;
    const WriteResult missing = WriteFileSafely(dir / "no such folder" / "calc.sav", kNew);
    EXPECT_EQ(missing.status, WriteStatus::CannotCreate);
    // A missing folder reads as the file not found.
    EXPECT_EQ(missing.message, FullPathText(dir / "no such folder" / "calc.sav") + " was not found.");

    fs::create_directory(dir / "folder.sav");
    EXPECT_EQ(WriteFileSafely(dir / "folder.sav", kNew).status, WriteStatus::CannotCreate);
    // A folder at the name is refused and left a folder.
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
    // Each status takes two bits, the first file's highest, so each status's value must stay below
    // 4. The exit code keeps eight bits, so at most four writes fit.
    for (const auto& [file, bytes] : writes) code = code * 4 + static_cast<int>(WriteFileSafely(file, bytes).status);
    return code;
}
// Packs the expected statuses the same way, for one comparison with the child's exit code.
constexpr int Statuses(std::initializer_list<WriteStatus> statuses) {
    int code = 0;
    for (const WriteStatus s : statuses) code = code * 4 + static_cast<int>(s);
    return code;
}

TEST(WriteFileSafely, RewritesWritableFilesInPlaceInAFolderOfMode555) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    // The folder refuses new files to the user. Zelvane.ini belongs to root and calc.sav to the
    // user, so the writes must rewrite both in place.
    test::SharedFolder folder(0555, {{"Zelvane.ini", {kOld, 0}}, {"calc.sav", {kOld, user.uid()}}});
    // 10,000 bytes longer than the old text, so the file grows in place.
    const std::string longer = kOld + std::string(10'000, 'n');
    const int status = user.Run([&] {
        return WriteEach({{folder / "Zelvane.ini", kNew}, {folder / "calc.sav", longer},
                          {folder / "new.sav", kNew}});
    });
    // Both files are rewritten; the new file in the same folder is refused.
    EXPECT_EQ(status, Statuses({WriteStatus::Ok, WriteStatus::Ok, WriteStatus::CannotCreate}));
    EXPECT_EQ(test::ReadFileBytes(folder / "Zelvane.ini"), kNew);
    EXPECT_EQ(test::ReadFileBytes(folder / "calc.sav"), longer);
    // The rewrite in place left no temporary in the folder.
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"Zelvane.ini", "calc.sav"}));
    // The file is still root's, with mode 0666: the rewrite in place does not replace the file.
    EXPECT_EQ(OwnerOf(folder / "Zelvane.ini"), 0u);
    EXPECT_EQ(ModeOf(folder / "Zelvane.ini"), 0666u);
}

// In a sticky folder (as /tmp) the user may create files but not replace another user's.
TEST(WriteFileSafely, RewritesAnotherUsersWritableFileInPlaceInAStickyFolder) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    // A sticky folder anyone may write, holding a file of root's.
    test::SharedFolder folder(01777, {{"Zelvane.ini", {kOld, 0}}});
    const int status = user.Run([&] {
        return WriteEach({{folder / "Zelvane.ini", kNew}, {folder / "mine.sav", kNew}});
    });
    // Root's file is rewritten in place, and the user's new file is created beside it.
    EXPECT_EQ(status, Statuses({WriteStatus::Ok, WriteStatus::Ok}));
    EXPECT_EQ(test::ReadFileBytes(folder / "Zelvane.ini"), kNew);
    // Still root's, so the file was not replaced by one the user owns.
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
    // The file is writable by anyone, so the user reaches it and may rewrite it.
    fs::permissions(disk / "calc.sav", fs::perms(0666));
    const std::string expected = "Disk full while accessing " + FullPathText(disk / "calc.sav") + ".";
    const int status = user.Run([&] {
        const WriteResult result = WriteFileSafely(disk / "calc.sav", std::string(20'000, 'n'));
        // 10 plus the status for a different outcome, and 20 for a different message, so the
        // parent can tell which check failed.
        if (result.status != WriteStatus::WriteFailed) return 10 + static_cast<int>(result.status);
        return result.message == expected ? 0 : 20;
    });
    EXPECT_EQ(status, 0);
    // The old text is still there in full, and no temporary was left.
    ExpectUntouched(disk / "calc.sav", {"calc.sav", test::FullFileSystem::kFillerName});
}

// --- A writer stopped in the middle of a rewrite in place ---

// The file holds `text` followed by nothing but blanks.
::testing::AssertionResult IsTextWithBlanks(const std::string& file, const std::string& text) {
    // The file must begin with the text.
    if (file.compare(0, text.size(), text) != 0 || file.size() < text.size()) {
        return ::testing::AssertionFailure()
               << "the file (" << file.size() << " bytes) does not begin with the " << text.size()
               << "-byte text";
    }
    const std::string rest = file.substr(text.size());
    if (rest.find_first_not_of(' ') != std::string::npos) {
        // Anything after the text other than blanks fails. The count of zero bytes is given
        // because those are the ones a killed rewrite must not leave.
        return ::testing::AssertionFailure() << "after the text stand " << rest.size()
                                             << " bytes that are not all blanks (zero bytes: "
                                             << std::count(rest.begin(), rest.end(), '\0') << ")";
    }
    return ::testing::AssertionSuccess();
}

// Starts a writer, as `user`, of `bytes` into `file` that stops for good at the `count`-th time
// it reaches `stop` of its rewrite in place (with `options`). Its process id once it is there; -1
// when it ended without getting there.
pid_t StartWriterStoppedAt(const test::OtherUser& user, const fs::path& file,
                           const std::string& bytes, WriteStep stop, int count = 1,
                           WriteOptions options = {}) {
    // The child writes one byte into the pipe when it reaches the step. The parent's read gets
    // that byte, or end of file if the child ends without reaching the step.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = test::StartChild([&] {
        ::close(ready[0]);
        // Groups first, then group id, then user id: after setuid the child can change neither of
        // the other two. 125 marks a failed drop to the user.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid()) != 0 || ::setuid(user.uid()) != 0)
            ::_exit(125);
        int reached = 0;
        // Counts each arrival at `stop`. At the count-th, it signals the parent and pauses for
        // good, so the kill lands exactly at that step.
        options.atStep = [&](WriteStep step) {
            if (step != stop || ++reached < count) return;
            // 126 marks a signal that could not be sent.
            if (::write(ready[1], "x", 1) != 1) ::_exit(126);
            for (;;) ::pause();
        };
        WriteFileSafely(file, bytes, options);
    });
    ::close(ready[1]);
    char byte = 0;
    // The parent closed its write end before reading, so read gives 0 instead of waiting once the
    // child has exited without writing.
    const bool there = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!there) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Where the folder refuses a temporary file, a writer killed after reserving room or after
// writing leaves the old text or the new one, followed at most by blanks: never zero bytes at
// the end, never the old text's tail after the new one. Growing and shrinking, a small file and
// one of several pages.
TEST(WriteFileSafely, InPlaceRewriteKilledAtEachStepLeavesOldOrNewText) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    // A short text in the format of the core table file.
    const std::string shortText = "[A-26]\r\nAe = 1\r\nAn = 2\r\nle = 3\r\nVe = 4\r\n\r\n";
    std::string longText = shortText;
    // Adds records until the text passes 20,000 bytes, several pages.
    for (int i = 0; longText.size() < 20'000; ++i) {
        longText +=
            "[C" + std::to_string(i) + "-8]\r\nAe = 1\r\nAn = 2\r\nle = 3\r\nVe = 4\r\n\r\n";
    }
    struct Case {
        const char* what;
        std::string old, now;
    };
    const Case cases[] = {{"growing", shortText, longText},
                          {"shrinking", longText, shortText},
                          {"a small change", shortText, shortText + "[B-52]\r\n\r\n"},
                          {"a record taken out", shortText + "[B-52]\r\n\r\n", shortText}};
    for (const Case& c : cases) {
        for (const WriteStep step :
             {WriteStep::InPlaceRoomReserved, WriteStep::InPlaceTextWritten}) {
            SCOPED_TRACE(std::string(c.what) + (step == WriteStep::InPlaceRoomReserved
                                                    ? ", room reserved"
                                                    : ", text written"));
            // A fresh folder for each case and step, mode 0555 and owned by root, so the user's
            // writer must rewrite in place.
            test::SharedFolder folder(0555, {{"BaseRingCores.txt", {c.old, 0}}});
            const pid_t writer =
                StartWriterStoppedAt(user, folder / "BaseRingCores.txt", c.now, step);
            ASSERT_GT(writer, 0) << "the writer did not rewrite the file in place";
            ::kill(writer, SIGKILL);
            ::waitpid(writer, nullptr, 0);
            const std::string left = test::ReadFileBytes(folder / "BaseRingCores.txt");
            EXPECT_TRUE(
                IsTextWithBlanks(left, step == WriteStep::InPlaceRoomReserved ? c.old : c.now));
            // The killed writer left nothing beside the file.
            EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"BaseRingCores.txt"});
        }
    }
}

// Each page on which the texts differ gets one write, of the stretch from the first byte that
// differs to the last, in file order; bytes beyond the old text's end are always written.
TEST(PageWrites, WriteTheStretchThatDiffersOnEachPage) {
    struct Case {
        const char* what;
        std::string old, target;
        std::vector<std::pair<std::size_t, std::string>> writes;
    };
    // Pages are 8 bytes here. Changes at 7 and 8 fall on two pages, so they are two writes. The 5
    // bytes past the old end of "longer" are split at byte 8. With no old text, every byte is
    // written, page by page.
    const Case cases[] = {
        {"the same text", "abcdefghijkl", "abcdefghijkl", {}},
        {"one byte", "abcdefghijkl", "abcXefghijkl", {{3, "X"}}},
        {"a stretch within a page", "abcdefghijkl", "aXcdeYghijkl", {{1, "XcdeY"}}},
        {"a stretch over a page boundary", "abcdefghijkl", "abcdefgHIjkl", {{7, "H"}, {8, "I"}}},
        {"pages apart", "abcdefghijklmnopqrst", "Xbcdefghijklmnopqrs.", {{0, "X"}, {19, "."}}},
        {"longer", "abcdef", "abcdefghijk", {{6, "gh"}, {8, "ijk"}}},
        {"longer by bytes the old end had", "abc", "abc   ", {{3, "   "}}},
        {"the old text unknown", "", "abcdefghij", {{0, "abcdefgh"}, {8, "ij"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::size_t, std::string>> writes;
        for (const PageWrite& w : PageWrites(c.old, c.target, 8))
            writes.emplace_back(w.at, std::string(w.bytes));
        EXPECT_EQ(writes, c.writes) << c.what;
    }
}

// A writer stopped after each page of a rewrite in place has changed that page and no other: a
// change within one page is one write (so a kill cannot split it), and the caller's text for
// rewrites in place is what gets written there, while an ordinary rewrite writes the bytes.
TEST(WriteFileSafely, InPlaceRewriteWritesOnePageAtATime) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    // The page size the rewrite in place works in.
    const std::size_t page = InPlacePageSize();
    const std::string old(3 * page, 'o');
    // Differs from old from page-100 to page+109, over the first boundary, so pages 0 and 1
    // change.
    std::string onePage = old;
    onePage.replace(page - 100, 200, 200, 'n');  // over a page boundary
    onePage.replace(page + 10, 100, 100, 'n');
    std::string threePages(3 * page + 50, 'n');
    struct Case {
        const char* what;
        std::string bytes, inPlace;  // inPlace: none when empty
        std::size_t pages;
    };
    // The inPlace text changes three bytes inside page 1. threePages changes all three pages and
    // adds a fourth for its 50 extra bytes. onePage cut to one page, padded with blanks, changes
    // page 0 and blanks pages 1 and 2.
    const Case cases[] = {
        {"within one page", kNew, std::string(old).replace(page + 5, 3, "new"), 1},
        {"over a boundary", onePage, {}, 2},
        {"every page", threePages, {}, 4},
        {"the bytes themselves", onePage.substr(0, page), {}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What ends up in the file: the rewrite-in-place text when one is given, otherwise the
        // bytes.
        const std::string written = c.inPlace.empty() ? c.bytes : c.inPlace;
        WriteOptions options;
        if (!c.inPlace.empty()) options.inPlaceText = [&](std::string_view) { return c.inPlace; };
        std::string padded = written;
        // A shorter text is padded with blanks to the old size, matching what a rewrite in place
        // stands between writes.
        if (padded.size() < old.size()) padded.resize(old.size(), ' ');
        const std::vector<PageWrite> writes = PageWrites(old, padded, page);
        ASSERT_EQ(writes.size(), c.pages);
        std::string expected = old;
        // For each n, a fresh file and a writer killed right after its n-th page write. The file
        // must be old with exactly the first n writes applied.
        for (std::size_t n = 1; n <= writes.size(); ++n) {
            expected.replace(writes[n - 1].at, writes[n - 1].bytes.size(), writes[n - 1].bytes);
            test::SharedFolder folder(0555, {{"BaseRingCores.txt", {old, 0}}});
            const pid_t writer =
                StartWriterStoppedAt(user, folder / "BaseRingCores.txt", c.bytes,
                                     WriteStep::InPlacePageWritten, static_cast<int>(n), options);
            ASSERT_GT(writer, 0) << "the writer did not get to page write " << n;
            ::kill(writer, SIGKILL);
            ::waitpid(writer, nullptr, 0);
            EXPECT_EQ(test::ReadFileBytes(folder / "BaseRingCores.txt"), expected)
                << "after page write " << n;
        }
        // Let through, the writer leaves the text meant for a rewrite in place.
        test::SharedFolder folder(0555, {{"BaseRingCores.txt", {old, 0}}});
        // Run to the end, the writer leaves exactly `written`, with no blanks after a shorter
        // text.
        EXPECT_EQ(user.Run([&] {
            return WriteFileSafely(folder / "BaseRingCores.txt", c.bytes, options).ok() ? 0 : 1;
        }),
                  0);
        EXPECT_EQ(test::ReadFileBytes(folder / "BaseRingCores.txt"), written);
        // Where a temporary file may be made, the bytes go there and nothing else is asked for.
        TempDir dir;
        test::WriteFileBytes(dir / "BaseRingCores.txt", old);
        // In a folder where a temporary file can be made, the callback must never be called.
        bool asked = false;
        options.inPlaceText = [&](std::string_view) {
            asked = true;
            return c.inPlace;
        };
        ASSERT_TRUE(WriteFileSafely(dir / "BaseRingCores.txt", c.bytes, options).ok());
        // The bytes are written, not the rewrite-in-place text.
        EXPECT_EQ(test::ReadFileBytes(dir / "BaseRingCores.txt"), c.bytes);
        EXPECT_FALSE(asked);
    }
}

// Writers of a folder that refuses temporary files, killed at random moments while they
// rewrite a settings-sized file in place over and over, leave one of the two texts each time.
TEST(WriteFileSafely, InPlaceRewritesKilledAtRandomLeaveOldOrNewText) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    const std::string small = "small text";
    const std::string large(3000, 'L');
    // Root's file in a folder of mode 0555, so every write by the user is a rewrite in place.
    test::SharedFolder folder(0555, {{"Zelvane.ini", {small, 0}}});
    const fs::path file = folder / "Zelvane.ini";
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> delayUs(0, 2000);
    for (int kill = 0; kill < 100; ++kill) {
        const pid_t child = test::StartChild([&] {
            // The same drop to the user as StartWriterStoppedAt, with 125 for failure.
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid()) != 0 ||
                ::setuid(user.uid()) != 0) {
                ::_exit(125);
            }
            for (int i = 0;; ++i) WriteFileSafely(file, i % 2 == 0 ? large : small);
        });
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string text = test::ReadFileBytes(file);
        // The large text is all 'L's, and the small one begins with 's', so the first byte tells
        // which text to expect.
        const bool isLarge = !text.empty() && text[0] == 'L';
        // Whichever text stands must be whole, with at most blanks after it.
        ASSERT_TRUE(IsTextWithBlanks(text, isLarge ? large : small)) << "after kill " << kill;
    }
    // A hundred kills left no file beside the settings file.
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"Zelvane.ini"});
}

// --- Why a file could not be written, each case with its own message ---

TEST(WriteFileSafely, NamesEachReasonForNotWritingAFile) {
    TempDir dir;
    test::WriteFileBytes(dir / "held.sav", kOld);
    const test::HeldFile held(dir / "held.sav");
    ASSERT_TRUE(held.ok());
    test::WriteFileBytes(dir / "read-only.sav", kOld);
    fs::permissions(dir / "read-only.sav", fs::perms::owner_read);
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    ASSERT_EQ(::mkfifo((dir / "pipe.sav").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.sav");
    // A link to a device: the write is refused and the link is left in place.
    fs::create_symlink("/dev/null", dir / "device.sav");
    // A 300-character name, longer than the 255 bytes Linux file systems commonly allow for one
    // name.
    const std::string longName(300, 'n');

    struct Case {
        std::string name;
        FileProblem problem;
        std::string english;  // the file layer's message, after the path
        std::string window;   // the window's, after the path ("" where it is the same)
    };
    const Case cases[] = {
        {"no such folder/a.sav", FileProblem::NotFound, " was not found.", ""},
        {"read-only.sav", FileProblem::NotFound, " was not found.", ""},
        {"held.sav", FileProblem::HeldByAnother, " is in use by another program.",
         std::string(" занят другой программой. Закройте её и попробуйте ещё раз."_w1251)},
        {longName, FileProblem::NameTooLong, " is too long.",
         std::string(" слишком длинное."_w1251)},
        {"loop-a", FileProblem::LinkLoop, " is a loop of symbolic links.",
         std::string(" замыкаются в круг."_w1251)},
        {"pipe.sav", FileProblem::NotRegularFile, " is not a regular file (a pipe or a device).",
         std::string(" - не обычный файл (канал или устройство)."_w1251)},
        {"device.sav", FileProblem::NotRegularFile, " is not a regular file (a pipe or a device).",
         ""},
        {"folder.sav", FileProblem::IsFolder, " is a folder, not a file.",
         std::string(" - это папка, а не файл."_w1251)},
    };
    for (const Case& c : cases) {
        // Only the first 40 characters of a name, so the long name does not flood the output.
        SCOPED_TRACE(c.name.substr(0, 40));
        const WriteResult result = WriteFileSafely(dir / c.name, kNew);
        EXPECT_EQ(result.status, WriteStatus::CannotCreate);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(result.path, FullPathText(dir / c.name));
        // The message contains the full path and ends with the English text for the problem.
        EXPECT_THAT(result.message, ::testing::HasSubstr(result.path));
        EXPECT_THAT(result.message, ::testing::EndsWith(c.english));
        // The window's wording is checked only where it differs from the file layer's.
        if (!c.window.empty()) {
            EXPECT_THAT(FileProblemMessage(result.problem, result.path, MessageLanguage::Window),
                        ::testing::EndsWith(c.window));
        }
    }
    // The held and read-only files kept their old text after the refused writes.
    EXPECT_EQ(test::ReadFileBytes(dir / "held.sav"), kOld);
    EXPECT_EQ(test::ReadFileBytes(dir / "read-only.sav"), kOld);
    EXPECT_TRUE(fs::is_symlink(dir / "device.sav"));
    // The messages of the file layer that the window shows as they are.
    EXPECT_EQ(FileProblemMessage(FileProblem::DiskFull, "X", MessageLanguage::Window),
              "Disk full while accessing X.");
    EXPECT_EQ(FileProblemMessage(FileProblem::NotFound, "X", MessageLanguage::Window),
              "X was not found.");
}

TEST(WriteFileSafely, NamesAFolderThatRefusesNewFiles) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    test::SharedFolder folder(0555, {});
    const int status = user.Run([&] {
        // Run as the user in a folder of mode 0555: a new file there gets its own problem, not
        // NotFound.
        const WriteResult result = WriteFileSafely(folder / "new.sav", kNew);
        return result.status == WriteStatus::CannotCreate &&
                       result.problem == FileProblem::FolderRefuses
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(folder / "new.sav"));
}

// --- Placing a new file only where nothing stands ---

TEST(PlaceNewFile, CreatesTheFileOnlyWhereNothingStands) {
    TempDir dir;
    ASSERT_TRUE(PlaceNewFile(dir / "BaseRingCores.txt", kNew).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "BaseRingCores.txt"), kNew);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"BaseRingCores.txt"});

    // A file, a link to a file and a dangling link are all left as they are.
    EXPECT_EQ(PlaceNewFile(dir / "BaseRingCores.txt", kOld).status, WriteStatus::Exists);
    EXPECT_EQ(test::ReadFileBytes(dir / "BaseRingCores.txt"), kNew);
    test::WriteFileBytes(dir / "victim.txt", kOld);
    fs::create_symlink("victim.txt", dir / "linked.txt");
    fs::create_symlink("nowhere.txt", dir / "dangling.txt");
    // Links are not followed: a link to a file and a dangling link both count as something
    // standing there.
    EXPECT_EQ(PlaceNewFile(dir / "linked.txt", kNew).status, WriteStatus::Exists);
    EXPECT_EQ(PlaceNewFile(dir / "dangling.txt", kNew).status, WriteStatus::Exists);
    EXPECT_EQ(test::ReadFileBytes(dir / "victim.txt"), kOld);
    // The dangling link's target was not created.
    EXPECT_FALSE(fs::exists(dir / "nowhere.txt"));
    EXPECT_EQ(FolderEntries(dir.path()),
              (std::vector<std::string>{"BaseRingCores.txt", "dangling.txt", "linked.txt",
                                        "victim.txt"}));
}

TEST(PlaceNewFile, LeavesNothingWhenTheDiskIsFull) {
    test::FullFileSystem disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    // 20,000 bytes onto a file system with no room left.
    const WriteResult result = PlaceNewFile(disk / "BaseRingCores.txt", std::string(20'000, 'x'));
    EXPECT_EQ(result.status, WriteStatus::WriteFailed);
    EXPECT_EQ(result.problem, FileProblem::DiskFull);
    // Only the filler remains, so no partly written file was left behind.
    EXPECT_EQ(FolderEntries(disk.path()),
              std::vector<std::string>{test::FullFileSystem::kFillerName});
}

TEST(FullPathText, IsTheAbsolutePathInWindows1251) {
    TempDir dir;
    const test::CurrentDirGuard cwd(dir.path());
    // The current folder's UTF-8 path, converted to Windows-1251, plus the file name in
    // Windows-1251.
    const std::string expected =
        Utf8ToCp1251(fs::current_path().string()) + "/" + std::string("расчёт.sav"_w1251);
    EXPECT_EQ(FullPathText("расчёт.sav"), expected);
    // "./" and "sub/.." are removed without looking at the disk, since sub does not exist.
    EXPECT_EQ(FullPathText("./sub/../расчёт.sav"), expected);
}

TEST(ReadFileBytes, ReadsAFileWholeOrUpToTheLimit) {
    TempDir dir;
    test::WriteFileBytes(dir / "text", "0123456789");
    bool truncated = true;
    // The largest size_t as the limit reads the whole file.
    EXPECT_EQ(ReadFileBytes(dir / "text", static_cast<std::size_t>(-1), &truncated), "0123456789");
    EXPECT_FALSE(truncated);
    // A limit equal to the size is not a cut: truncated is set only when bytes remain beyond the
    // limit.
    EXPECT_EQ(ReadFileBytes(dir / "text", 10, &truncated), "0123456789");
    EXPECT_FALSE(truncated);
    EXPECT_EQ(ReadFileBytes(dir / "text", 4, &truncated), "0123");
    EXPECT_TRUE(truncated);
    // A limit of 0 on a 10-byte file gives nothing and is a cut, while on an empty file it is not.
    EXPECT_EQ(ReadFileBytes(dir / "text", 0, &truncated), "");
    EXPECT_TRUE(truncated);

    test::WriteFileBytes(dir / "empty", "");
    EXPECT_EQ(ReadFileBytes(dir / "empty", 0, &truncated), "");
    EXPECT_FALSE(truncated);

    const std::string big(200'000, 'x');
    test::WriteFileBytes(dir / "big", big);
    EXPECT_EQ(ReadFileBytes(dir / "big"), big);
    // An odd limit inside a 200,000-byte file gives exactly that many bytes.
    EXPECT_EQ(ReadFileBytes(dir / "big", 150'001, &truncated), big.substr(0, 150'001));
    EXPECT_TRUE(truncated);
}

TEST(ReadFileBytes, GivesNothingForAFileThatCannotBeOpened) {
    TempDir dir;
    EXPECT_EQ(ReadFileBytes(dir / "missing"), std::nullopt);
    // A folder gives nullopt, as a missing file does.
    EXPECT_EQ(ReadFileBytes(dir.path()), std::nullopt);

    test::WriteFileBytes(dir / "held", "text");
    {
        const test::HeldFile held(dir / "held");
        ASSERT_TRUE(held.ok());
        EXPECT_EQ(ReadFileBytes(dir / "held"), std::nullopt);
    }
    // Once the holder lets go, the same file reads.
    EXPECT_EQ(ReadFileBytes(dir / "held"), "text");
}

}  // namespace
}  // namespace zelva
