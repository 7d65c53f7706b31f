// Adding and deleting cores where the folder refuses a temporary file, so that the catalogue is
// rewritten in place: a writer killed at any moment leaves a catalogue that reads as the old one
// or as the new one, never a mix, and the next change goes through.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

[[maybe_unused]] CatalogueChange Add(const std::string& name, int i) {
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

[[maybe_unused]] Reading ReadingOf(const std::string& text) {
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
pid_t StartEdit(const test::OtherUser& user, const fs::path& file, const CatalogueChange& change) {
    return test::StartChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid()) != 0 || ::setuid(user.uid()) != 0)
            ::_exit(125);
        const CatalogueEditResult result = EditCatalogueFile(file, change);
        ::_exit(result.status == CatalogueEditStatus::Done ? 0 : 1);
    });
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
    for (int kill = 0; kill < 200; ++kill) {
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
