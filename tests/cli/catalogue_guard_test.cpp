// zelva-cli changes of the catalogue under races and on hostile catalogues, run as a user runs
// them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "catalogue/catalogue_text.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

test::ProcessResult Cli(const std::vector<std::string>& arguments, const fs::path& dir) {
    return test::RunProcess(ZELVA_CLI, arguments, dir);
}

// Runs a shell script in the folder with $0 standing for zelva-cli.
test::ProcessResult Shell(const std::string& script, const fs::path& dir) {
    // sh -c takes the argument after the script as $0, so the script calls zelva-cli through "$0".
    return test::RunProcess("/bin/sh", {"-c", script, ZELVA_CLI}, dir);
}

std::string Catalogue(const fs::path& dir) { return test::ReadFileBytes(dir / "BaseRingCores.txt"); }

// The catalogue shipped in the source tree's data folder is used as a realistic starting file.
std::string Shipped() {
    return test::ReadFileBytes(std::string(ZELVA_SOURCE_DIR) + "/data/BaseRingCores.txt");
}

TEST(CliAdd, SlowedAddDoesNotLoseTheCoreAddedMeanwhile) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", Shipped());
    // The first add is held between its read and its write; the second starts meanwhile, waits
    // for the first and adds to what the first wrote.
    const auto run = Shell(
        "ZELVA_CLI_PAUSE_BEFORE_WRITE_MS=700 \"$0\" add Slow --material -8 --dims 30 10 5 >/dev/null & "
        "slow=$!; sleep 0.2; "
        "\"$0\" add Quick --material -52 --data 1 2 3 4 >/dev/null; quick=$?; "
        "wait $slow; echo \"$? $quick\"",
        dir.path());
    EXPECT_EQ(run.out, "0 0\n") << run.err;
    const std::vector<std::string> names = ScanCoreNames(Catalogue(dir.path()));
    const std::vector<std::string> shipped = ScanCoreNames(Shipped());
    // Exactly two records are added, so neither add overwrote the other's record.
    ASSERT_EQ(names.size(), shipped.size() + 2);
    // The slowed add read the catalogue first, so its record comes first.
    EXPECT_EQ(names[names.size() - 2], "Slow-8");
    EXPECT_EQ(names.back(), "Quick-52");
}

TEST(CliAdd, ManyRacingAddsKeepEveryCore) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", "");
    constexpr int kPairs = 25;
    // Launches 25 pairs, 50 adds in all, at once in the background. Any failed add prints "fail",
    // so empty output means every add succeeded.
    const auto run = Shell(
        "i=0; while [ $i -lt " + std::to_string(kPairs) + " ]; do "
        "\"$0\" add A$i --material -8 --dims 30 10 5 >/dev/null || echo fail & "
        "\"$0\" add B$i --material -26 --dims 30 10 5 >/dev/null || echo fail & "
        "i=$((i+1)); done; wait",
        dir.path());
    EXPECT_EQ(run.out, "") << run.err;
    // All 50 names are present, so no write lost a concurrent record.
    EXPECT_EQ(ScanCoreNames(Catalogue(dir.path())).size(), 2u * kPairs);
}

// "106" is a suffix of T106-26 in the shipped catalogue. The new core's values come from its own
// dimensions: Ae = 10·5 = 50.00 and Ve = 50·π·20/1000 = 3.142, while T106-26 keeps 69.04.
TEST(CliCalc, CoreAddedBesideALongerNameCalculatesWithItsOwnData) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", Shipped());
    const auto add = Cli({"add", "106", "--material", "-26", "--dims", "30", "10", "5"}, dir.path());
    ASSERT_EQ(add.status, 0) << add.err;
    const auto own = Cli({"calc", "--core", "106-26", "--json"}, dir.path());
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(nlohmann::json::parse(own.out).at("CoreArea"), "50.00");
    EXPECT_EQ(nlohmann::json::parse(own.out).at("CoreVolume"), "3.142");
    const auto other = Cli({"calc", "--core", "T106-26", "--json"}, dir.path());
    EXPECT_EQ(nlohmann::json::parse(other.out).at("CoreArea"), "69.04");
    const auto table = Cli({"calc", "--core", "106-26"}, dir.path());
    EXPECT_THAT(table.out, HasSubstr("50.00"));
}

TEST(CliEdit, HostileCataloguesAreNeverRewritten) {
    const std::string sample = "[T106-26]\r\nAe = 69.04\r\n\r\n[R20-8]\r\nAe = 25\r\n\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> edit;
        const char* message;
    };
    // Each case gets a fresh folder and must exit with status 1, name the problem and leave the
    // file byte-identical. Zero bytes, an unclosed bracket in the last record and a duplicate are
    // all refused before any write.
    const Case cases[] = {
        {"zero byte at the start", std::string(1, '\0') + sample,
         {"add", "New", "--material", "-8", "--data", "1", "2", "3", "4"}, "содержит нулевой байт"},
        {"zero byte in the middle", sample + std::string(1, '\0') + "[Z]\r\n", {"delete", "R20-8"},
         "содержит нулевой байт"},
        {"cut last record", sample + "[Broken-2", {"add", "New", "--material", "-8", "--data", "1", "2", "3", "4"},
         "у записи \"[Broken-2\" нет закрывающей скобки ]"},
        {"cut last record, delete", sample + "[Broken-2\r\nAe", {"delete", "T106-26"}, "\"[Broken-2\""},
        {"duplicate", sample, {"add", "R20", "--material", "-8", "--data", "1", "2", "3", "4"},
         "Сердечник \"R20-8\" уже есть в базе"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::WriteFileBytes(dir / "BaseRingCores.txt", c.text);
        const auto run = Cli(c.edit, dir.path());
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.what;
        EXPECT_EQ(Catalogue(dir.path()), c.text) << c.what;
    }

    // A catalogue past the size limit after the add is refused before anything is written.
    test::TempDir dir;
    std::string nearLimit;
    // The 11-byte records stop between 999,970 and 999,980 bytes, so the file loads. The 43-byte
    // record for New-8 would push it past 999,999 bytes, and the add must be refused before
    // anything is written.
    for (int i = 0; nearLimit.size() < 999'970; ++i) nearLimit += "[C" + std::to_string(100000 + i) + "]\r\n";
    test::WriteFileBytes(dir / "BaseRingCores.txt", nearLimit);
    const auto run = Cli({"add", "New", "--material", "-8", "--data", "1", "2", "3", "4"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("стал бы больше 999999 байт"));
    EXPECT_EQ(Catalogue(dir.path()), nearLimit);
}

TEST(CliCores, ZeroByteCatalogueIsListedUpToItWithAWarning) {
    test::TempDir dir;
    // The explicit length of 11 keeps the embedded zero byte; a C-string constructor would stop at
    // it.
    test::WriteFileBytes(dir / "BaseRingCores.txt", std::string("[A]\r\n\0[B]\r\n", 11));
    const auto run = Cli({"cores"}, dir.path());
    EXPECT_EQ(run.status, 0);
    // Only A, the name before the zero byte, is listed, and the exit status is still 0.
    EXPECT_EQ(run.out, "Catalogue: " + (dir / "BaseRingCores.txt").string() +
                           " (the current folder's)\nA\n");
    EXPECT_THAT(run.err, HasSubstr("содержит нулевой байт"));
}

TEST(CliEdit, ReadOnlyCatalogueServesEveryCommandThatOnlyReads) {
    test::TempDir dir;
    const fs::path file = dir / "BaseRingCores.txt";
    test::WriteFileBytes(file, Shipped());
    // Read-only for all users, so commands that only read still succeed, while both edits fail
    // with the open error and leave the shipped bytes unchanged.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto cores = Cli({"cores"}, dir.path());
    EXPECT_EQ(cores.status, 0) << cores.err;
    EXPECT_THAT(cores.out, HasSubstr("T106-26\n"));
    const auto calc = Cli({"calc", "--core", "T106-26", "--json"}, dir.path());
    EXPECT_EQ(calc.status, 0) << calc.err;
    const auto rank = Cli({"rank", "--top", "1"}, dir.path());
    EXPECT_EQ(rank.status, 0) << rank.err;
    for (const std::vector<std::string>& edit :
         {std::vector<std::string>{"add", "New", "--material", "-8", "--data", "1", "2", "3", "4"},
          {"delete", "T106-26"}}) {
        const auto run = Cli(edit, dir.path());
        EXPECT_EQ(run.status, 1) << edit[0];
        EXPECT_THAT(run.err, HasSubstr("cannot open the catalogue 'BaseRingCores.txt'"));
    }
    EXPECT_EQ(Catalogue(dir.path()), Shipped());
}

}  // namespace
}  // namespace zelva
