/*
 * Tests reading and writing the catalogue file in real folders. LoadCatalogueFile returns a status
 * and the text it kept: the whole file up to kCatalogueSizeLimit, the text before a first zero
 * byte, or, for a larger file, only the records that end within the limit. Files it cannot use are
 * reported as Missing, and a file held by another program as Busy. WriteCatalogueFile must write
 * the text exactly, leave no other file in the folder, and keep the old file whole when the write
 * fails.
 */
#include "catalogue/catalogue_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/catalogue_text.h"
#include "support/failing_fs.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Records such as "[C100000-26]", Ae and Ve, one after another, cut at `size` bytes.
std::string CatalogueOfSize(std::size_t size) {
    // Each record is 35 bytes; numbering from 100000 keeps every name at six digits while i stays
    // below 900000, so the records share one length.
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        text += "[C" + std::to_string(100000 + i) + "-26]\r\nAe = 1.00\r\nVe = 2\r\n\r\n";
    }
    text.resize(size);
    return text;
}

// Writes the bytes to a catalogue file in the temporary folder and loads that file back.
CatalogueLoad LoadBytes(const TempDir& dir, const std::string& bytes) {
    const fs::path file = dir / "BaseRingCores.txt";
    test::WriteFileBytes(file, bytes);
    return LoadCatalogueFile(file);
}

TEST(LoadCatalogueFile, HoldsTheWholeFileUpToTheLimit) {
    TempDir dir;
    const std::string cases[] = {"", "no records here\r\n", "[A]\r\nAe = 1\r\n\r\n",
                                 CatalogueOfSize(kCatalogueSizeLimit)};
    for (const std::string& bytes : cases) {
        const CatalogueLoad load = LoadBytes(dir, bytes);
        EXPECT_EQ(load.status, CatalogueLoadStatus::Loaded) << bytes.size();
        EXPECT_EQ(load.text, bytes) << bytes.size();
    }
}

TEST(LoadCatalogueFile, EndsTheTextAtTheFirstZeroByteAndSaysSo) {
    TempDir dir;
    // The length argument keeps the zero byte and the bytes after it in the string.
    const CatalogueLoad load = LoadBytes(dir, std::string("[A]\r\nAe = 1\r\n\0[B]\r\n", 20));
    EXPECT_EQ(load.status, CatalogueLoadStatus::ZeroByte);
    EXPECT_EQ(load.text, "[A]\r\nAe = 1\r\n");
}

TEST(LoadCatalogueFile, KeepsOnlyWholeRecordsOfATooLargeFile) {
    TempDir dir;
    const std::string bytes = CatalogueOfSize(kCatalogueSizeLimit + 1);
    const CatalogueLoad load = LoadBytes(dir, bytes);
    EXPECT_EQ(load.status, CatalogueLoadStatus::TooLarge);
    // The last "[" within the first kCatalogueSizeLimit bytes opens the record that the limit
    // cuts, so the kept text ends just before it and has one name fewer than the cut bytes.
    const std::size_t lastOpen = bytes.rfind('[', kCatalogueSizeLimit - 1);
    EXPECT_EQ(load.text, bytes.substr(0, lastOpen));
    EXPECT_TRUE(load.text.ends_with("\r\n\r\n"));
    EXPECT_EQ(ScanCoreNames(load.text).size(),
              ScanCoreNames(bytes.substr(0, kCatalogueSizeLimit)).size() - 1);
}

// A "[" inside a line begins no record, so the cut never falls there: the record whose note
// holds it is dropped whole.
TEST(LoadCatalogueFile, CutsATooLargeFileAtARecordNotAtABracketInsideALine) {
    TempDir dir;
    // The text is cut back to its last "[" so that it ends with whole records; then one record
    // with a "[" inside its Ae line is added, and spaces push the file 10 bytes past the limit.
    std::string bytes = CatalogueOfSize(kCatalogueSizeLimit - 100);
    bytes.resize(bytes.rfind('['));
    const std::string kept = bytes;
    bytes += "[Last-26]\r\nAe = 1.00 [see X-26]\r\nVe = 2\r\n\r\n";
    bytes += std::string(kCatalogueSizeLimit + 10 - bytes.size(), ' ');
    const CatalogueLoad load = LoadBytes(dir, bytes);
    EXPECT_EQ(load.status, CatalogueLoadStatus::TooLarge);
    EXPECT_EQ(load.text, kept);
}

TEST(LoadCatalogueFile, TooLargeFileWithoutRecordsGivesAnEmptyText) {
    TempDir dir;
    const CatalogueLoad load = LoadBytes(dir, std::string(kCatalogueSizeLimit + 10, 'x'));
    EXPECT_EQ(load.status, CatalogueLoadStatus::TooLarge);
    EXPECT_EQ(load.text, "");
}

TEST(LoadCatalogueFile, TooLargeFileWithAZeroByteEndsThere) {
    TempDir dir;
    std::string bytes = CatalogueOfSize(kCatalogueSizeLimit + 100);
    // With 35-byte records, byte 45 lies in the second record: the zero byte ends the text ten
    // bytes into that record, while the status still reports the size.
    bytes[45] = '\0';
    const CatalogueLoad load = LoadBytes(dir, bytes);
    EXPECT_EQ(load.status, CatalogueLoadStatus::TooLarge);
    EXPECT_EQ(load.text, bytes.substr(0, 45));
}

TEST(LoadCatalogueFile, FileThatCannotBeOpenedForWritingIsMissing) {
    TempDir dir;
    EXPECT_EQ(LoadCatalogueFile(dir / "BaseRingCores.txt").status, CatalogueLoadStatus::Missing);

    // A folder and a read-only file are both Missing, and the read-only file yields no text.
    fs::create_directory(dir / "folder.txt");
    EXPECT_EQ(LoadCatalogueFile(dir / "folder.txt").status, CatalogueLoadStatus::Missing);

    const fs::path readOnly = dir / "read-only.txt";
    test::WriteFileBytes(readOnly, "[A]\r\n");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const CatalogueLoad load = LoadCatalogueFile(readOnly);
    EXPECT_EQ(load.status, CatalogueLoadStatus::Missing);
    EXPECT_EQ(load.text, "");

    const fs::path held = dir / "held.txt";
    test::WriteFileBytes(held, "[A]\r\n");
    const test::HeldFile holder(held);
    ASSERT_TRUE(holder.ok());
    // A catalogue that another program holds is there: it is reported as in use, not missing.
    EXPECT_EQ(LoadCatalogueFile(held).status, CatalogueLoadStatus::Busy);
    // Asking for read access alone makes no difference for a held file.
    EXPECT_EQ(LoadCatalogueFile(held, CatalogueAccess::Read).status, CatalogueLoadStatus::Busy);
}

TEST(LoadCatalogueFile, FileOnAReadOnlyFileSystemIsMissing) {
    const test::ReadOnlyFolder folder(test::FolderFiles{{"BaseRingCores.txt", "[A]\r\nAe = 1\r\n\r\n"}});
    // Where a read-only file system cannot be set up on this machine, the test is skipped.
    if (!folder.ok()) GTEST_SKIP() << folder.why();
    EXPECT_EQ(LoadCatalogueFile(folder / "BaseRingCores.txt").status, CatalogueLoadStatus::Missing);
}

TEST(WriteCatalogueFile, WritesTheTextExactlyAndCreatesAMissingFile) {
    TempDir dir;
    const fs::path file = dir / "BaseRingCores.txt";
    const std::string text = "[A]\r\nAe = 1\r\n\r\n[\xCA-8]\r\nAe = 2\r\n\r\n";
    ASSERT_TRUE(WriteCatalogueFile(file, text).ok());
    EXPECT_EQ(test::ReadFileBytes(file), text);
    ASSERT_TRUE(WriteCatalogueFile(file, "[B]\r\n").ok());
    EXPECT_EQ(test::ReadFileBytes(file), "[B]\r\n");
    // After two writes the folder holds only the catalogue, so no side file is left behind.
    EXPECT_THAT(test::FolderEntries(dir.path()), ::testing::ElementsAre("BaseRingCores.txt"));
}

TEST(WriteCatalogueFile, FailedRewriteLeavesTheOldFileWhole) {
    const std::string old = "[Old-26]\r\nAe = 1\r\n\r\n";
    const std::string text = old + CatalogueOfSize(200'000);
    {
        const test::ReadOnlyFolder folder(test::FolderFiles{{"BaseRingCores.txt", old}});
        if (!folder.ok()) GTEST_SKIP() << folder.why();
        const WriteResult result = WriteCatalogueFile(folder / "BaseRingCores.txt", text);
        // In a read-only folder the write cannot start; the message names the file, and the old
        // bytes stay.
        EXPECT_EQ(result.status, WriteStatus::CannotCreate);
        EXPECT_THAT(result.message, ::testing::HasSubstr("BaseRingCores.txt"));
        EXPECT_EQ(test::ReadFileBytes(folder / "BaseRingCores.txt"), old);
    }
    {
        const test::FullFileSystem full(test::FolderFiles{{"BaseRingCores.txt", old}});
        if (!full.ok()) GTEST_SKIP() << full.why();
        const WriteResult result = WriteCatalogueFile(full / "BaseRingCores.txt", text);
        EXPECT_EQ(result.status, WriteStatus::WriteFailed);
        EXPECT_THAT(result.message, ::testing::HasSubstr("Disk full"));
        EXPECT_EQ(test::ReadFileBytes(full / "BaseRingCores.txt"), old);
        // On a full file system the write fails with "Disk full", the old file is unchanged, and
        // the folder holds only it and the filler.
        EXPECT_THAT(test::FolderEntries(full.path()),
                    ::testing::ElementsAre("BaseRingCores.txt", test::FullFileSystem::kFillerName));
    }
}

}  // namespace
}  // namespace zelva
