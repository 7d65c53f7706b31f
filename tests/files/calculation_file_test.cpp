// Calculation files and the settings file on disk, and the name proposed for saving.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/choke.h"
#include "calc/cp1251.h"
#include "files/calculation_file.h"
#include "hex_bytes.h"
#include "support/child_process.h"
#include "support/failing_fs.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::TempDir;

// A sheet with five fields changed from the new-sheet defaults, so a read into a new sheet shows
// which items came from the file. Each call builds a fresh copy to compare against.
DesignSheet SavedSheet() {
    DesignSheet sheet;
    sheet.MaterialCode = 2;
    sheet.InductanceUh = "22";
    sheet.OutputVoltage = "5.5";
    sheet.CurrentDensity = std::string(100'000, '9');  // longer than the reader's buffer
    sheet.RingCount = "3";
    return sheet;
}
// A core name with slashes. A calculation file keeps it as written, while the proposed file name
// turns each slash into 'x'.
const std::string kSavedCore = "R20/10/5-8";

// --- Proposed file name ---

TEST(BuildProposedFileName, JoinsCoreNameAndThreeInputsWithCyrillicUnits) {
    DesignSheet sheet;
    // A new sheet's three inputs are 10, 12 and 10. Each '/' of the core name becomes 'x', and one
    // space separates the name from the inputs.
    EXPECT_EQ(BuildProposedFileName("R20/10/5-26", sheet), "R20x10x5-26 10мкГн, 12В, 10А"_w1251);
    // The same name with the unit bytes spelled as hex pairs, so the check does not rest only on
    // the _w1251 literal's own conversion.
    EXPECT_EQ(BuildProposedFileName("R20/10/5-26", sheet),
              "R20x10x5-26 10" + test::HexBytes("EC EA C3 ED 2C 20") + "12" + test::HexBytes("C2 2C 20") +
                  "10" + test::HexBytes("C0"));
    EXPECT_EQ(BuildProposedFileName("", sheet), " 10мкГн, 12В, 10А"_w1251);
    // Only '/' is replaced; the backslash and the space inside the name stay as they are.
    EXPECT_EQ(BuildProposedFileName("a//b/ c\\d", sheet), "axxbx c\\d 10мкГн, 12В, 10А"_w1251);
}

TEST(BuildProposedFileName, TakesTheInputsAsTheCalculationLeftThem) {
    DesignSheet sheet;
    sheet.OutputVoltage = "12,5";
    sheet.OutputCurrent = " 7 A";
    CalculateChoke(sheet);
    // The name takes the texts as the calculation left them: "12,5" comes back with a point, while
    // " 7 A" keeps its blanks and letter and still gets the unit after it.
    EXPECT_EQ(BuildProposedFileName("R20/10/5-26", sheet), "R20x10x5-26 10мкГн, 12.5В,  7 AА"_w1251);
}

TEST(BuildProposedFileName, IsCutTo253Bytes) {
    DesignSheet sheet;
    const std::string tail = std::string(" 10мкГн, 12В, 10А"_w1251);
    // Just enough 'c's that the name with its tail is exactly 253 bytes, the longest name that is
    // not cut.
    const std::string fits(253 - tail.size(), 'c');
    EXPECT_EQ(BuildProposedFileName(fits, sheet), fits + tail);
    // One byte more cuts the last byte off the tail, not off the core name.
    EXPECT_EQ(BuildProposedFileName(fits + "c", sheet), (fits + "c" + tail).substr(0, 253));
    // Four hundred slashes become 'x's and fill all 253 bytes, so nothing of the tail is left.
    EXPECT_EQ(BuildProposedFileName(std::string(400, '/'), sheet), std::string(253, 'x'));
}

// --- Writing and reading ---

struct FileRead {
    RecordFileRead result;
    DesignSheet sheet;
    std::string core;
};

FileRead ReadFile(const fs::path& file) {
    // Starts with the core "old core" and a CoreArea the record has no item for, so each test can
    // tell what a read replaced.
    FileRead read{{}, {}, "old core"};
    read.sheet.CoreArea = "68.8";
    read.result = ReadCalculationFile(file, read.sheet, read.core);
    return read;
}

TEST(CalculationFile, WriteThenReadRoundTrips) {
    TempDir dir;
    const WriteResult written = WriteCalculationFile(dir / "design.sav", SavedSheet(), kSavedCore);
    ASSERT_TRUE(written.ok()) << written.message;
    // The file holds exactly the record, with nothing before or after it.
    EXPECT_EQ(test::ReadFileBytes(dir / "design.sav"), WriteCalculationRecord(SavedSheet(), kSavedCore));

    const FileRead read = ReadFile(dir / "design.sav");
    EXPECT_TRUE(read.result.opened);
    EXPECT_EQ(read.result.error, RecordReadError::None);
    EXPECT_EQ(read.core, kSavedCore);
    DesignSheet expected = SavedSheet();
    expected.CoreArea = "68.8";  // not in the record: kept
    EXPECT_EQ(read.sheet, expected);
}

TEST(CalculationFile, SettingsFileByItsBareNameInTheCurrentFolder) {
    TempDir dir;
    const test::CurrentDirGuard cwd(dir.path());
    // kSettingsFileName is a bare name, so the write lands in the current folder, which the guard
    // has moved into the temporary one.
    ASSERT_TRUE(WriteCalculationFile(fs::path(kSettingsFileName), SavedSheet(), kSavedCore).ok());
    EXPECT_TRUE(fs::exists(dir / "Zelvane.ini"));
    const FileRead read = ReadFile(fs::path(kSettingsFileName));
    EXPECT_TRUE(read.result.opened);
    EXPECT_EQ(read.result.error, RecordReadError::None);
    EXPECT_EQ(read.sheet.CurrentDensity, SavedSheet().CurrentDensity);
}

TEST(CalculationFile, SavingOverAFileReplacesIt) {
    TempDir dir;
    test::WriteFileBytes(dir / "design.sav", std::string(5000, 'x'));
    ASSERT_TRUE(WriteCalculationFile(dir / "design.sav", DesignSheet{}, "").ok());
    // 34 bytes is a new sheet's record with an empty core. The 5000 old bytes are gone, so the old
    // file was replaced, not written over in place.
    EXPECT_EQ(test::ReadFileBytes(dir / "design.sav").size(), 34u);
}

TEST(CalculationFile, FileThatCannotBeOpenedIsPassedOver) {
    TempDir dir;
    test::WriteFileBytes(dir / "held.sav", WriteCalculationRecord(SavedSheet(), kSavedCore));
    const test::HeldFile held(dir / "held.sav");
    ASSERT_TRUE(held.ok());
    // A missing file, a folder, and a file another process holds are each reported as not opened,
    // and the core and sheet keep what ReadFile set.
    for (const fs::path& file : {dir / "missing.sav", dir.path(), dir / "held.sav"}) {
        const FileRead read = ReadFile(file);
        EXPECT_FALSE(read.result.opened) << file;
        EXPECT_EQ(read.core, "old core");
        EXPECT_EQ(read.sheet.MaterialCode, 1);
        EXPECT_EQ(read.sheet.InductanceUh, "10");
    }
}

TEST(CalculationFile, SettingsFileOfOnlyItsFirstFourBytes) {
    TempDir dir;
    test::WriteFileBytes(dir / "Zelvane.ini", test::HexBytes("02 00 00 00"));
    const FileRead read = ReadFile(dir / "Zelvane.ini");
    EXPECT_TRUE(read.result.opened);
    EXPECT_EQ(read.result.error, RecordReadError::EndOfFile);
    // The material code is taken although no text follows it; the result still says opened, and
    // every text keeps its value.
    EXPECT_EQ(read.sheet.MaterialCode, 2);
    EXPECT_EQ(read.sheet.InductanceUh, "10");
    EXPECT_EQ(read.core, "old core");
}

TEST(CalculationFile, FileCutInsideItsFourthText) {
    TempDir dir;
    const std::string record = WriteCalculationRecord(SavedSheet(), kSavedCore);
    // Material code, "22", "24", "5.5", then the prefix and one byte of "10".
    test::WriteFileBytes(dir / "cut.sav", record.substr(0, 4 + 3 + 3 + 4 + 2));
    const FileRead read = ReadFile(dir / "cut.sav");
    EXPECT_EQ(read.result.error, RecordReadError::EndOfFile);
    EXPECT_EQ(read.sheet.MaterialCode, 2);
    EXPECT_EQ(read.sheet.OutputVoltage, "5.5");
    EXPECT_EQ(read.sheet.OutputCurrent, "10");
    // CurrentDensity keeps the new sheet's "7", not the 100,000 nines. The fourth text was cut
    // short, so neither it nor any later text was taken.
    EXPECT_EQ(read.sheet.CurrentDensity, "7");
}

TEST(CalculationFile, HugeCountInASmallFileIsEndOfFile) {
    TempDir dir;
    // Material code 1, then the seven-byte prefix announcing 0xFFFFFFFE bytes with only two behind
    // it. The read ends as a cut file.
    test::WriteFileBytes(dir / "huge.sav", test::HexBytes("01 00 00 00 FF FF FF FE FF FF FF 31 30"));
    const FileRead read = ReadFile(dir / "huge.sav");
    EXPECT_EQ(read.result.error, RecordReadError::EndOfFile);
    EXPECT_EQ(read.sheet.InductanceUh, "10");
}

#if defined(__SANITIZE_ADDRESS__)
// False under AddressSanitizer, detected by GCC's macro or Clang's __has_feature. Its shadow
// memory takes far more address space than the program itself, so a tight RLIMIT_AS would stop the
// child before the read.
constexpr bool kAddressSpaceIsOurs = false;
#elif defined(__has_feature)
constexpr bool kAddressSpaceIsOurs = !__has_feature(address_sanitizer);
#else
constexpr bool kAddressSpaceIsOurs = true;
#endif

// The address space that this process has taken, in bytes.
rlim_t AddressSpaceInUse() {
    // Reads the VmSize line of /proc/self/status. It gives 0 when the file or line is missing, and
    // then the limit below is just 64 MiB.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 tests for a prefix; stoull skips the blanks after the colon and
        // stops at " kB".
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;  // in kB
    }
    return 0;
}

// A file of a few kilobytes on disk whose first text announces 1 GiB, all of which the file
// holds as a hole. Read with 64 MiB of address space to spare, it is a cut file.
TEST(CalculationFile, SparseFileAnnouncingAGibibyteIsEndOfFileWithinLittleMemory) {
    TempDir dir;
    const fs::path file = dir / "sparse.sav";
    // Material code 1, then the seven-byte prefix whose 32-bit count is 1 GiB, then one byte of
    // the text.
    test::WriteFileBytes(file, test::HexBytes("01 00 00 00 FF FF FF 00 00 00 40 31"));
    // Grows the file to hold all 2^30 text bytes after the 4-byte code and the 7-byte prefix. The
    // added bytes are a hole and read as zeros.
    fs::resize_file(file, 4 + 7 + (std::uintmax_t{1} << 30));
    // Runs in a child process, so the address-space limit binds only that process.
    const int status = test::RunInChild([&file] {
        if (kAddressSpaceIsOurs) {
            // 64 MiB beyond what the child already uses, far less than the announced 1 GiB. The
            // read must end without reserving memory for the count.
            const rlim_t limit = AddressSpaceInUse() + (rlim_t{64} << 20);
            const rlimit rl{limit, limit};
            // 100 and 101 mark a failed limit and an unopened file, so neither can pass for the
            // EndOfFile value the parent expects.
            if (::setrlimit(RLIMIT_AS, &rl) != 0) return 100;
        }
        const FileRead read = ReadFile(file);
        return read.result.opened ? static_cast<int>(read.result.error) : 101;
    });
    EXPECT_EQ(status, static_cast<int>(RecordReadError::EndOfFile));
}

// --- Writes that fail keep the previous file ---

// Small enough for the tiny file systems of the failure tests.
DesignSheet PreviousSheet() {
    DesignSheet sheet;
    sheet.MaterialCode = 2;
    sheet.InductanceUh = "22";
    return sheet;
}
// Built once at start-up, from the same sheet and core the failure tests compare against.
const std::string kPreviousRecord = WriteCalculationRecord(PreviousSheet(), kSavedCore);

TEST(CalculationFile, WriteIntoAReadOnlyFolderKeepsThePreviousFile) {
    test::ReadOnlyFolder folder({{"Zelvane.ini", kPreviousRecord}});
    // Where such a folder cannot be made here, the test is skipped rather than failed.
    if (!folder.ok()) GTEST_SKIP() << folder.why();
    EXPECT_EQ(WriteCalculationFile(folder / "Zelvane.ini", DesignSheet{}, "").status,
              WriteStatus::CannotCreate);
    EXPECT_EQ(test::ReadFileBytes(folder / "Zelvane.ini"), kPreviousRecord);
    EXPECT_EQ(WriteCalculationFile(folder / "new.sav", DesignSheet{}, "").status, WriteStatus::CannotCreate);
    // Neither refused write left a new file or a temporary in the folder.
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"Zelvane.ini"});
}

TEST(CalculationFile, WriteOntoAFullDiskKeepsThePreviousFileReadable) {
    test::FullFileSystem disk({{"design.sav", kPreviousRecord}});
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const WriteResult result = WriteCalculationFile(disk / "design.sav", DesignSheet{}, "");
    EXPECT_EQ(result.status, WriteStatus::WriteFailed);
    EXPECT_EQ(result.message, "Disk full while accessing " + FullPathText(disk / "design.sav") + ".");
    EXPECT_EQ(FolderEntries(disk.path()),
              (std::vector<std::string>{"design.sav", test::FullFileSystem::kFillerName}));
    // The previous record still reads whole, with the values PreviousSheet gave it.
    const FileRead read = ReadFile(disk / "design.sav");
    EXPECT_EQ(read.result.error, RecordReadError::None);
    EXPECT_EQ(read.sheet.MaterialCode, 2);
    EXPECT_EQ(read.sheet.InductanceUh, "22");
    EXPECT_EQ(read.core, kSavedCore);
}

}  // namespace
}  // namespace zelva
