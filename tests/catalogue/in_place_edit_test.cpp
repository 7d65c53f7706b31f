// Adding and deleting cores where the folder refuses a temporary file, so that the catalogue is
// rewritten in place: a writer killed at any moment leaves a catalogue that reads as the old one
// or as the new one, never a mix, and the next change goes through.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue_edit.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_text.h"
#include "files/safe_file.h"
#include "support/child_process.h"
#include "support/failing_fs.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kLabels = {"Ae", "An", "le", "Ve"};

std::string Record(const std::string& name, int i) {
    const std::string n = std::to_string(i);
    return "[" + name + "]\r\nAe = 1." + n + "\r\nAn = 2." + n + "\r\nle = 3." + n + "\r\nVe = 4." +
           n + "\r\n\r\n";
}

CatalogueChange Add(const std::string& name, int i) {
    return [name, i](std::string& text) { return AppendCoreRecord(text, name, Record(name, i)); };
}

CatalogueChange Delete(const std::string& name) {
    return [name](std::string& text) {
        return RemoveCoreRecord(text, name) ? std::string() : std::string("missing");
    };
}

// What the catalogue's readers make of a text: the list, and each listed core's values.
struct Reading {
    std::vector<std::string> names;
    std::vector<std::array<std::string, 4>> values;
    bool cut = false;
    bool zero = false;
    bool operator==(const Reading&) const = default;
};

Reading ReadingOf(const std::string& text) {
    Reading reading;
    reading.names = ScanCoreNames(text);
    for (const std::string& name : reading.names) {
        std::array<std::string, 4> values;
        for (std::size_t k = 0; k < kLabels.size(); ++k)
            values[k] = FindCoreValue(text, name, kLabels[k]);
        reading.values.push_back(values);
    }
    reading.cut = FindCutRecord(text).has_value();
    reading.zero = text.find('\0') != std::string::npos;
    return reading;
}

// The same for a large catalogue, each record read once (the names are all different).
Reading FastReadingOf(const std::string& text) {
    Reading reading;
    for (const CoreRecord& record : ScanLookupRecords(text)) {
        reading.names.emplace_back(record.name);
        reading.values.push_back(LabelValues(record.body, kLabels));
    }
    reading.cut = FindCutRecord(text).has_value();
    reading.zero = text.find('\0') != std::string::npos;
    return reading;
}

// Records "[C0-26]", "[C1-26]", ... up to about `size` bytes.
std::string Catalogue(std::size_t size, std::size_t firstPadding = 0) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        std::string record = Record("C" + std::to_string(i) + "-26", i);
        if (i == 0) record.insert(record.size() - 2, std::string(firstPadding, ' '));
        text += record;
    }
    return text;
}

// Runs the change as `user` in a child process that drops its rights first.
pid_t StartEdit(const test::OtherUser& user, const fs::path& file, const CatalogueChange& change,
                const CatalogueEditOptions& options = {}) {
    return test::StartChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid()) != 0 || ::setuid(user.uid()) != 0)
            ::_exit(125);
        const CatalogueEditResult result = EditCatalogueFile(file, change, options);
        ::_exit(result.status == CatalogueEditStatus::Done ? 0 : 1);
    });
}

// The change run as `user`, its process ending on the spot (kStopped) at the `count`-th time its
// rewrite in place reaches `stop`; 0 when it was done without getting there, 1 when it failed.
constexpr int kStopped = 3;
int RunEditStoppedAt(const test::OtherUser& user, const fs::path& file,
                     const CatalogueChange& change, WriteStep stop, int count) {
    int reached = 0;
    CatalogueEditOptions options;
    options.atWriteStep = [&](WriteStep step) {
        if (step == stop && ++reached == count) ::_exit(kStopped);
    };
    int status = 0;
    ::waitpid(StartEdit(user, file, change, options), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text without the lines made of blanks only, which rewrites in place leave where records
// were removed and before records they appended; the catalogue's readers pass over such lines.
// Empty lines stay.
std::string SqueezeBlankLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        std::size_t next = end;
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        const std::string_view line = text.substr(start, end - start);
        if (line.empty() || line.find_first_not_of(" \t") != std::string_view::npos) {
            out.append(text.substr(start, next - start));
        }
        start = next;
    }
    return out;
}

// --- The text a rewrite in place writes, followed page by page ---

// The rewrite in place of `old` for the change that made `now` of it, followed one page write
// at a time: every state on the way reads as `old` or as `now`, and the end as `now`, also with
// its lines of blanks squeezed out.
::testing::AssertionResult EveryPageStepReadsOldOrNew(const std::string& old,
                                                      const std::string& now, std::size_t page) {
    const std::string inPlace = InPlaceCatalogueText(old, now, page, kCatalogueSizeLimit);
    const Reading before = ReadingOf(old), after = ReadingOf(now);
    if (ReadingOf(inPlace) != after)
        return ::testing::AssertionFailure() << "the text in place does not read as the new one";
    if (ReadingOf(SqueezeBlankLines(inPlace)) != after)
        return ::testing::AssertionFailure() << "the text in place, squeezed, reads otherwise";
    std::string padded = inPlace;
    if (padded.size() < old.size()) padded.resize(old.size(), ' ');
    std::string state = old;
    int n = 0;
    for (const PageWrite& write : PageWrites(old, padded, page)) {
        state.resize(std::max(state.size(), write.at + write.bytes.size()), ' ');
        state.replace(write.at, write.bytes.size(), write.bytes);
        ++n;
        const Reading reading = ReadingOf(state);
        if (reading != before && reading != after)
            return ::testing::AssertionFailure() << "after page write " << n << " the text reads "
                                                 << reading.names.size() << " records: a mix";
    }
    return ::testing::AssertionSuccess();
}

// Each record of a catalogue deleted in turn, for pages smaller and larger than a record: the
// record's "[" page goes first, its lines on later pages fall to the record before it (which
// reads them after its own) or, for the first record, to no record.
TEST(InPlaceCatalogueText, DeletingAnyRecordReadsOldOrNewAfterEveryPage) {
    std::string old = "  [A-26]\r\nAe = 1\r\nAn = 2\r\nle = 3\r\nVe = 4\r\n\r\n";
    old += "[B-52] note [x]\r\n  Ae = 11\r\nAn = 12\r\nle = 13\r\nVe = 14\r\nAe = 99\r\n\r\n";
    old += "\t [C]\nAe = 21\nAn = 22\nle = 23\nVe = 24\n\n\n";
    old += "[D-8]\rAe = 31\rAn = 32\rle = 33\rVe = 34\r";
    old += "[E]\r\nAe = 41\r\nAn = 42\r\nle = 43\r\nVe = 44\r\nNote: Ae = 5\r\n";
    for (const std::size_t page : {8u, 16u, 32u, 64u, 4096u}) {
        // The text shifted by 0 .. page - 1 bytes puts each record across each boundary.
        for (std::size_t shift = 0; shift < std::min<std::size_t>(page, 64); ++shift) {
            const std::string text = std::string(shift, ' ') + "\r\n" + old;
            for (const std::string& name : ScanCoreNames(text)) {
                std::string now = text;
                ASSERT_TRUE(RemoveCoreRecord(now, name));
                EXPECT_TRUE(EveryPageStepReadsOldOrNew(text, now, page))
                    << "page " << page << ", shift " << shift << ", record " << name;
            }
        }
    }
}

// A record appended where it would cross a page boundary starts on the next page, after a line
// of blanks; one that fits in the old text's last page, or is longer than a page, follows the
// old text directly, as does one whose blanks would take the file over the size limit.
TEST(InPlaceCatalogueText, AppendedRecordStartsOnAPageOfItsOwn) {
    const std::string record = Record("New-26", 7);  // 57 bytes
    for (const std::size_t page : {64u, 128u, 4096u}) {
        for (std::size_t size = page / 2; size < page + 70; ++size) {
            std::string old =
                Catalogue(0) + std::string(size - Catalogue(0).size() - 2, ' ') + "\r\n";
            ASSERT_EQ(old.size(), size);
            const std::string now = old + record;
            EXPECT_TRUE(EveryPageStepReadsOldOrNew(old, now, page))
                << "page " << page << ", size " << size;
            const std::string inPlace = InPlaceCatalogueText(old, now, page, kCatalogueSizeLimit);
            const std::size_t start = inPlace.size() - record.size();
            EXPECT_EQ(start / page, (inPlace.size() - 1) / page)
                << "page " << page << ", size " << size;
            EXPECT_EQ(SqueezeBlankLines(inPlace), SqueezeBlankLines(now));
            if (size % page + record.size() <= page) {
                EXPECT_EQ(inPlace, now);
            }
        }
    }
    const std::string old = Catalogue(100);
    const std::string now = old + record;
    EXPECT_EQ(InPlaceCatalogueText(old, now, 32, kCatalogueSizeLimit), now) << "longer than a page";
    EXPECT_NE(InPlaceCatalogueText(old, now, 128, now.size() + 30), now);
    EXPECT_EQ(InPlaceCatalogueText(old, now, 128, now.size() + 1), now) << "at the size limit";
    EXPECT_EQ(
        InPlaceCatalogueText(old + "Ve = 5", now + "Ve = 5" + record, 128, kCatalogueSizeLimit),
        now + "Ve = 5" + record)
        << "after a line without a line break";
}

// Adds and deletes one after another, each on the text the one before left in place: every
// state on the way reads as the catalogue before the change or after it, and the blanks that
// pile up go when the text is squeezed.
TEST(InPlaceCatalogueText, ChangesOnTheTextsLeftInPlaceReadOldOrNew) {
    std::mt19937 random(1712);
    constexpr std::size_t kPage = 64;
    std::string text = Catalogue(2000);
    for (int change = 0; change < 200; ++change) {
        const std::vector<std::string> names = ScanCoreNames(text);
        std::string now = text;
        if (change % 2 == 0 && !names.empty()) {
            ASSERT_TRUE(RemoveCoreRecord(now, names[random() % names.size()]));
        } else {
            const std::string name = "N" + std::to_string(change);
            ASSERT_EQ(AppendCoreRecord(now, name, Record(name, change)), "");
        }
        ASSERT_TRUE(EveryPageStepReadsOldOrNew(text, now, kPage)) << "change " << change;
        text = InPlaceCatalogueText(text, now, kPage, kCatalogueSizeLimit);
        ASSERT_EQ(ReadingOf(SqueezeBlankLines(text)), ReadingOf(now));
    }
}

TEST(SqueezeBlankLines, TakesOutLinesOfBlanksOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\n   \r\nb", "a\r\nb"},
        {"a\n\t \n \nb\n", "a\nb\n"},
        {"a\r\n\r\nb\r\n\r\n", "a\r\n\r\nb\r\n\r\n"},  // empty lines stay
        {"  [X]\r\n  Ae = 1\r\n", "  [X]\r\n  Ae = 1\r\n"},
        {"a\r   \n\nb", "a\r\nb"},
        {"a\r\n      ", "a\r\n"},
        {"      \r\n[A]", "[A]"},
    };
    for (const auto& [text, squeezed] : cases) EXPECT_EQ(SqueezeBlankLines(text), squeezed) << text;
}

// --- Changes stopped at every step of their rewrite in place ---

// A catalogue of several pages in a folder of mode 0555, changed by a process that stops at
// each step of its rewrite in place in turn (after reserving room, after each page, after the
// text): the file then reads as the old catalogue or the new one, and the next add and delete
// go through.
TEST(InPlaceCatalogueEdit, ChangeStoppedAtEveryStepLeavesTheOldOrTheNewCatalogue) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    const std::size_t page = InPlacePageSize();
    const std::string compact = Catalogue(3 * page);
    std::string crossing;
    for (const CoreRecordSpan& record : ScanCoreRecords(compact)) {
        if (record.open < page && record.end > page) crossing = std::string(record.name(compact));
    }
    ASSERT_FALSE(crossing.empty());
    // Blanks in the first record that leave 30 bytes to the end of the last page.
    const std::string nearEnd = Catalogue(3 * page, (page - 30 - compact.size() % page) % page);
    struct Case {
        const char* what;
        std::string old;
        CatalogueChange change;
    };
    const Case cases[] = {{"delete of a record over a page boundary", compact, Delete(crossing)},
                          {"delete of the first record", compact, Delete("C0-26")},
                          {"add of a record over a page boundary", nearEnd, Add("New-8", 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string now = c.old;
        ASSERT_EQ(c.change(now), "");
        const Reading before = ReadingOf(c.old), after = ReadingOf(now);
        std::vector<std::pair<WriteStep, int>> stops = {{WriteStep::InPlaceRoomReserved, 1},
                                                        {WriteStep::InPlaceTextWritten, 1}};
        for (int n = 1; n < 10; ++n) stops.emplace_back(WriteStep::InPlacePageWritten, n);
        int pagesWritten = 0;
        for (const auto& [step, count] : stops) {
            test::SharedFolder folder(0555, {{std::string(kCatalogueFileName), {c.old, 0}}});
            const fs::path file = folder / std::string(kCatalogueFileName);
            const int status = RunEditStoppedAt(user, file, c.change, step, count);
            if (status == 0) continue;  // fewer pages to write
            ASSERT_EQ(status, kStopped);
            if (step == WriteStep::InPlacePageWritten) ++pagesWritten;
            const std::string left = test::ReadFileBytes(file);
            ASSERT_FALSE(left.empty());
            const Reading reading = ReadingOf(left);
            EXPECT_TRUE(reading == before || reading == after)
                << "stopped at step " << static_cast<int>(step) << " #" << count;
            // The next changes go through and read as they should.
            Reading expected = reading;
            ASSERT_EQ(
                RunEditStoppedAt(user, file, Add("Next-52", 9), WriteStep::InPlaceTextWritten, 2),
                0);
            ASSERT_EQ(
                RunEditStoppedAt(user, file, Delete("C1-26"), WriteStep::InPlaceTextWritten, 2), 0);
            const std::string later = test::ReadFileBytes(file);
            std::string expectedText = reading == before ? c.old : now;
            ASSERT_EQ(AppendCoreRecord(expectedText, "Next-52", Record("Next-52", 9)), "");
            ASSERT_TRUE(RemoveCoreRecord(expectedText, "C1-26"));
            EXPECT_EQ(ReadingOf(later), ReadingOf(expectedText));
            EXPECT_EQ(test::FolderEntries(folder.path()),
                      std::vector<std::string>{std::string(kCatalogueFileName)});
        }
        EXPECT_GE(pagesWritten, 1);
    }
}

// Changed in place, the catalogue keeps its size where a record went; written anew once the
// folder allows it, the file keeps those blanks, as it keeps every other byte that the change
// does not touch.
TEST(InPlaceCatalogueEdit, AnOrdinaryRewriteAfterwardsChangesOnlyWhatItChanges) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    const std::string old = Catalogue(3 * InPlacePageSize());
    test::SharedFolder folder(0555, {{std::string(kCatalogueFileName), {old, 0}}});
    const fs::path file = folder / std::string(kCatalogueFileName);
    int status = 0;
    ::waitpid(StartEdit(user, file, Delete("C7-26")), &status, 0);
    ASSERT_EQ(status, 0);
    const std::string inPlace = test::ReadFileBytes(file);
    EXPECT_EQ(inPlace.size(), old.size());
    std::string expected = old;
    ASSERT_TRUE(RemoveCoreRecord(expected, "C7-26"));
    EXPECT_EQ(ReadingOf(inPlace), ReadingOf(expected));

    fs::permissions(folder.path(), fs::perms(0777));
    ::waitpid(StartEdit(user, file, Add("New-8", 1)), &status, 0);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(test::ReadFileBytes(file), inPlace + Record("New-8", 1));
}

// A large catalogue in a folder of mode 0555, its first record deleted by writers killed at
// random moments: each time the file reads as the old catalogue or the new one. Deleting the
// first record of a catalogue written compactly moves every byte after it, which no single
// write can do in a way that a kill cannot split.
TEST(InPlaceCatalogueEdit, DeleteKilledAtRandomLeavesTheOldOrTheNewCatalogue) {
    const test::OtherUser user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    const std::string old = Catalogue(900'000);
    std::string now = old;
    ASSERT_TRUE(RemoveCoreRecord(now, "C0-26"));
    const Reading oldReading = FastReadingOf(old), newReading = FastReadingOf(now);
    test::SharedFolder folder(0555, {{std::string(kCatalogueFileName), {old, 0}}});
    const fs::path file = folder / std::string(kCatalogueFileName);
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    for (int kill = 0; kill < 150; ++kill) {
        test::WriteFileBytes(file, old);
        const pid_t child = StartEdit(user, file, Delete("C0-26"));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string left = test::ReadFileBytes(file);
        const Reading reading = FastReadingOf(left);
        ASSERT_TRUE(reading == oldReading || reading == newReading)
            << "after kill " << kill << ": " << left.size() << " bytes, " << reading.names.size()
            << " records";
    }
}

}  // namespace
}  // namespace zelva
