// Changing the catalogue file: every change works on the text on disk under the file's lock, and
// a catalogue that cannot be held whole and sound is never rewritten.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "calc/cp1251.h"
#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "support/failing_fs.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using namespace std::chrono_literals;

// One record with CRLF line ends: the name in brackets, then Ae, An, le and Ve, then a blank line.
std::string Record(const std::string& name, const std::string& ae) {
    return "[" + name + "]\r\nAe = " + ae + "\r\nAn = 2\r\nle = 3\r\nVe = 4\r\n\r\n";
}

// The string a change returns is its message, which becomes a refusal's message; Delete always
// returns an empty one.
CatalogueChange Add(const std::string& name, const std::string& ae = "1") {
    return [name, ae](std::string& text) { return AppendCoreRecord(text, name, Record(name, ae)); };
}

CatalogueChange Delete(const std::string& name) {
    return [name](std::string& text) {
        RemoveCoreRecord(text, name);
        return std::string();
    };
}

// A catalogue of records "[C100000-26]" ... of exactly `size` bytes, the last record's Ae
// padded to make it so.
std::string CatalogueOfExactSize(std::size_t size) {
    // A record such as "C100000" takes 45 bytes and the empty-Ae "Last" takes 41. Records are
    // added while more than 200 bytes are left, so 156 to 200 remain. "Last" is then padded with
    // 115 to 159 nines so the total is exactly size.
    std::string text;
    for (int i = 0; text.size() + 200 < size; ++i) text += Record("C" + std::to_string(100000 + i), "1");
    const std::string last = Record("Last", "");
    text += Record("Last", std::string(size - text.size() - last.size(), '9'));
    return text;
}

// message is compared only when the expected status is Refused.
struct HostileCase {
    const char* what;
    std::string text;
    CatalogueChange change;
    CatalogueEditStatus status;
    std::string message;  // for a refusal
};

TEST(EditCatalogueFile, RefusesToRewriteWhatItCannotHoldWholeAndSound) {
    const std::string sample = Record("T106-26", "65.6") + Record("R20-8", "25");
    // nearLimit is exactly one "Fits" record short of the limit. Adding "Fits" ends exactly at
    // kCatalogueSizeLimit and is done. "Fits-too-long" is 9 bytes longer and is refused.
    const std::string nearLimit = CatalogueOfExactSize(kCatalogueSizeLimit - Record("Fits", "1").size());
    // A '[' counts as a record only at the start of a line; one inside a line is a note. A file
    // already over the limit is refused even for a Delete, with the locked message. Duplicate
    // names are judged by the whole name, not by substrings.
    const HostileCase cases[] = {
        {"a zero byte at the start", std::string(1, '\0') + sample, Add("New"),
         CatalogueEditStatus::Refused, std::string(kCatalogueZeroByteEditMessage)},
        {"a zero byte between records", Record("A", "1") + std::string(1, '\0') + sample,
         Delete("A"), CatalogueEditStatus::Refused, std::string(kCatalogueZeroByteEditMessage)},
        {"a last record cut before its ]", sample + "[Broken-2", Add("New"),
         CatalogueEditStatus::Refused, CutRecordMessage("Broken-2")},
        {"a cut record that spans lines", sample + "[Cut\r\nAe = 1\r\n", Delete("R20-8"),
         CatalogueEditStatus::Refused, CutRecordMessage("Cut")},
        {"a record cut in the middle, swallowing the next one", "[Cut\r\nAe = 1\r\n\r\n" + sample,
         Delete("R20-8"), CatalogueEditStatus::Refused, CutRecordMessage("Cut")},
        {"a record whose ] stands on a later line", Record("A", "1") + "[B\r\n]\r\n" + sample,
         Add("New"), CatalogueEditStatus::Refused, CutRecordMessage("B")},
        {"a [ without ] inside a line is a note", sample + "note [x\r\n", Add("New"),
         CatalogueEditStatus::Done, ""},
        {"an add past the size limit", nearLimit, Add("Fits-too-long"),
         CatalogueEditStatus::Refused, std::string(kCatalogueWouldBeTooLargeMessage)},
        {"an add up to the size limit", nearLimit, Add("Fits"), CatalogueEditStatus::Done, ""},
        {"a file past the size limit", nearLimit + std::string(200, ' ') + Record("X", "1"),
         Delete("Last"), CatalogueEditStatus::Refused, std::string(kCatalogueEditLockedMessage)},
        {"a name that is there already", sample, Add("R20-8"), CatalogueEditStatus::Refused,
         DuplicateNameMessage("R20-8")},
        {"a name that is part of another's", sample, Add("106-26"), CatalogueEditStatus::Done, ""},
        {"a name that holds another's", sample, Add("XR20-8"), CatalogueEditStatus::Done, ""},
    };
    // Each case gets a fresh folder. After a refusal the file must be unchanged byte for byte.
    // After success the file must equal result.text and stay within the limit.
    for (const HostileCase& c : cases) {
        TempDir dir;
        const fs::path file = dir / "BaseRingCores.txt";
        test::WriteFileBytes(file, c.text);
        const CatalogueEditResult result = EditCatalogueFile(file, c.change);
        EXPECT_EQ(result.status, c.status) << c.what;
        if (c.status == CatalogueEditStatus::Refused) {
            EXPECT_EQ(result.message, c.message) << c.what;
            EXPECT_EQ(test::ReadFileBytes(file), c.text) << c.what;
        } else {
            EXPECT_EQ(test::ReadFileBytes(file), result.text) << c.what;
            EXPECT_LE(result.text.size(), kCatalogueSizeLimit) << c.what;
        }
    }
}

// Each added name is part of an existing one, holds one, or is a prefix of one. Every lookup must
// still return that record's own value, never a neighbour's.
TEST(EditCatalogueFile, NewCoreReadsItsOwnValuesBesideSimilarNames) {
    TempDir dir;
    const fs::path file = dir / "BaseRingCores.txt";
    test::WriteFileBytes(file, Record("T106-26", "65.6") + Record("XR20-8", "7") +
                                   "[Cable-8]\r\nAe = 3\r\nAn = 4\r\nle = 5\r\nVe = 6\r\n\r\n");
    for (const auto& [name, ae] : {std::pair{"106-26", "50.00"}, std::pair{"R20-8", "25"},
                                   std::pair{"T106-2", "0.5"}}) {
        ASSERT_EQ(EditCatalogueFile(file, Add(name, ae)).status, CatalogueEditStatus::Done);
    }
    const std::string text = test::ReadFileBytes(file);
    EXPECT_EQ(FindCoreValue(text, "106-26", "Ae"), "50.00");
    EXPECT_EQ(FindCoreValue(text, "T106-26", "Ae"), "65.6");
    EXPECT_EQ(FindCoreValue(text, "T106-2", "Ae"), "0.5");
    EXPECT_EQ(FindCoreValue(text, "R20-8", "Ae"), "25");
    EXPECT_EQ(FindCoreValue(text, "XR20-8", "Ae"), "7");
    EXPECT_EQ(FindCoreValue(text, "Cable-8", "le"), "5");
}

// Without createWhenMissing, even a Delete fails and no file appears. With it, the new file holds
// only the added record, and no other entry is left in the folder.
TEST(EditCatalogueFile, CreatesAMissingFileOnlyWhenAsked) {
    TempDir dir;
    const fs::path file = dir / "BaseRingCores.txt";
    EXPECT_EQ(EditCatalogueFile(file, Delete("A")).status, CatalogueEditStatus::Failed);
    EXPECT_FALSE(fs::exists(file));

    CatalogueEditOptions create;
    create.createWhenMissing = true;
    const CatalogueEditResult result = EditCatalogueFile(file, Add("A"), create);
    EXPECT_EQ(result.status, CatalogueEditStatus::Done);
    EXPECT_EQ(result.text, Record("A", "1"));
    EXPECT_EQ(test::ReadFileBytes(file), Record("A", "1"));
    EXPECT_THAT(test::FolderEntries(dir.path()), ::testing::ElementsAre("BaseRingCores.txt"));
}

// Runs `body` in a child process; its exit status.
template <typename Body>
pid_t Spawn(Body body) {
    // The child runs body and leaves through _exit with body's result as its status. This skips
    // the parent's atexit handlers and stdio flushing, which the forked copy shares.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // -1 when the child did not exit normally, for example when a signal killed it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EditCatalogueFile, ChangeThatWaitedWorksOnTheTextTheOtherWrote) {
    for (const bool deleteSecond : {false, true}) {
        TempDir dir;
        const fs::path file = dir / "BaseRingCores.txt";
        test::WriteFileBytes(file, Record("Old", "1"));
        // The other process is started first (a child forked while this one holds the file
        // would hold it too) and begins its change when told through the pipe.
        int go[2];
        // The child blocks reading one byte from this pipe until this process sits between its
        // read and its write.
        ASSERT_EQ(::pipe(go), 0);
        const pid_t other = Spawn([&] {
            char byte;
            // Status 2 means the pipe gave no byte.
            if (::read(go[0], &byte, 1) != 1) return 2;
            const CatalogueChange change = deleteSecond ? Delete("Old") : Add("Second");
            return EditCatalogueFile(file, change).status == CatalogueEditStatus::Done ? 0 : 1;
        });
        // Between this change's read and its write the other process starts its change, which
        // has to wait for this one and then starts from its result.
        CatalogueEditOptions slowed;
        // This runs after this edit has read the text and before it writes. It releases the child,
        // then sleeps 300 ms so the child tries its change while the lock is still held.
        slowed.betweenReadAndWrite = [&] {
            ASSERT_EQ(::write(go[1], "x", 1), 1);
            std::this_thread::sleep_for(300ms);
        };
        ASSERT_EQ(EditCatalogueFile(file, Add("First"), slowed).status, CatalogueEditStatus::Done);
        ASSERT_EQ(Wait(other), 0);
        ::close(go[0]);
        ::close(go[1]);
        // With deleteSecond, the child's Delete must see "First" and keep it, so only "First"
        // remains. Otherwise "Second" must follow "First", which shows the child started from
        // First's result.
        const std::vector<std::string> names = ScanCoreNames(test::ReadFileBytes(file));
        if (deleteSecond) {
            EXPECT_THAT(names, ::testing::ElementsAre("First"));
        } else {
            EXPECT_THAT(names, ::testing::ElementsAre("Old", "First", "Second"));
        }
    }
}

// Sixteen processes add distinct names to one empty file at once. If any write were lost to
// another's, fewer than 16 names would remain.
TEST(EditCatalogueFile, ManyRacingChangesKeepEveryCore) {
    TempDir dir;
    const fs::path file = dir / "BaseRingCores.txt";
    test::WriteFileBytes(file, "");
    constexpr int kProcesses = 16;
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        children.push_back(Spawn([&, i] {
            return EditCatalogueFile(file, Add("P" + std::to_string(i))).status == CatalogueEditStatus::Done ? 0 : 1;
        }));
    }
    for (const pid_t child : children) EXPECT_EQ(Wait(child), 0);
    EXPECT_EQ(ScanCoreNames(test::ReadFileBytes(file)).size(), static_cast<std::size_t>(kProcesses));
}

// The second edit runs on a thread that is joined inside the callback, so the first edit cannot
// write until the second returns. With only 100 ms to wait, the second must give up as Busy; a
// longer wait would stall both edits.
TEST(EditCatalogueFile, ChangeHeldUpTooLongIsBusyAndChangesNothing) {
    TempDir dir;
    const fs::path file = dir / "BaseRingCores.txt";
    test::WriteFileBytes(file, Record("Old", "1"));
    CatalogueEditResult second;
    CatalogueEditOptions slowed;
    slowed.betweenReadAndWrite = [&] {
        CatalogueEditOptions impatient;
        impatient.wait = 100ms;
        std::thread([&] { second = EditCatalogueFile(file, Add("Second"), impatient); }).join();
    };
    ASSERT_EQ(EditCatalogueFile(file, Add("First"), slowed).status, CatalogueEditStatus::Done);
    EXPECT_EQ(second.status, CatalogueEditStatus::Busy);
    EXPECT_EQ(second.message, kCatalogueBusyMessage);
    EXPECT_EQ(test::ReadFileBytes(file), Record("Old", "1") + Record("First", "1"));
}

TEST(LoadCatalogueFile, ReaderWaitsForAChangeAndReadsItsResult) {
    TempDir dir;
    const fs::path file = dir / "BaseRingCores.txt";
    test::WriteFileBytes(file, Record("Old", "1"));
    CatalogueLoad during;
    CatalogueEditOptions slowed;
    std::thread reader;
    slowed.betweenReadAndWrite = [&] {
        // The reader starts while the edit holds the lock. The 200 ms sleep gives it time to block
        // on that lock.
        reader = std::thread([&] { during = LoadCatalogueFile(file, CatalogueAccess::Read); });
        std::this_thread::sleep_for(200ms);
    };
    ASSERT_EQ(EditCatalogueFile(file, Add("First"), slowed).status, CatalogueEditStatus::Done);
    // The join comes only after the edit returns. Joining inside the callback would hang, because
    // the reader is waiting for the lock that the edit holds.
    reader.join();
    EXPECT_EQ(during.status, CatalogueLoadStatus::Loaded);
    EXPECT_EQ(during.text, Record("Old", "1") + Record("First", "1"));
}

TEST(LoadCatalogueFile, ReadOnlyCatalogueServesReadingOnly) {
    TempDir dir;
    const fs::path file = dir / "BaseRingCores.txt";
    test::WriteFileBytes(file, Record("A", "1"));
    // Read-only permissions: a Read load succeeds, a ReadWrite load reports Missing, and an edit
    // fails with a message naming the file and leaves it unchanged.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const CatalogueLoad read = LoadCatalogueFile(file, CatalogueAccess::Read);
    EXPECT_EQ(read.status, CatalogueLoadStatus::Loaded);
    EXPECT_EQ(read.text, Record("A", "1"));
    EXPECT_EQ(LoadCatalogueFile(file, CatalogueAccess::ReadWrite).status, CatalogueLoadStatus::Missing);
    const CatalogueEditResult edit = EditCatalogueFile(file, Add("B"));
    EXPECT_EQ(edit.status, CatalogueEditStatus::Failed);
    EXPECT_THAT(edit.message, ::testing::HasSubstr("BaseRingCores.txt"));
    EXPECT_EQ(test::ReadFileBytes(file), Record("A", "1"));
}

// Bytes 1 to 31 and 127 count as control characters. Bytes 128 and up, as in the Windows-1251
// literals, do not.
TEST(CoreNameHasControlCharacters, RefusesEveryCharacterBelowBlankAndDel) {
    EXPECT_FALSE(CoreNameHasControlCharacters("T106-26 x"));
    EXPECT_FALSE(CoreNameHasControlCharacters("Кольцо №5 \x80\x98\xFF"_w1251));
    // DEL erases the character before it on a terminal.
    EXPECT_TRUE(CoreNameHasControlCharacters("Кольцо\x7F"_w1251));
    // Each control character is placed between "Ring" and "Ae = 5"; a line break there would put a
    // value line inside the record's name.
    for (int c = 1; c < 32; ++c) {
        EXPECT_TRUE(CoreNameHasControlCharacters("Ring" + std::string(1, static_cast<char>(c)) + "Ae = 5")) << c;
    }
    // The length 3 keeps the zero byte inside the string, so the check must cover the whole length
    // and not stop at the first zero.
    EXPECT_TRUE(CoreNameHasControlCharacters(std::string("A\0B", 3)));
}

}  // namespace
}  // namespace zelva
