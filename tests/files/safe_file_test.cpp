// Rewriting a file safely, reading one whole, and the paths that messages show.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "files/safe_file.h"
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

TEST(WriteFileSafely, CannotCreateInAMissingFolderOrOverAFolder) {
    TempDir dir;
    const WriteResult missing = WriteFileSafely(dir / "no such folder" / "calc.sav", kNew);
    EXPECT_EQ(missing.status, WriteStatus::CannotCreate);
    EXPECT_EQ(missing.message, FullPathText(dir / "no such folder" / "calc.sav") + " was not found.");

    fs::create_directory(dir / "folder.sav");
    EXPECT_EQ(WriteFileSafely(dir / "folder.sav", kNew).status, WriteStatus::CannotCreate);
    EXPECT_TRUE(fs::is_directory(dir / "folder.sav"));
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
