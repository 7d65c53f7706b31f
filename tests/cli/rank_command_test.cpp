// zelva-cli rank, run as a user runs it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

using ::testing::HasSubstr;

// Runs the built zelva-cli in the test's temporary folder, which is where each test writes the
// BaseRingCores.txt it ranks.
test::ProcessResult Cli(const std::vector<std::string>& arguments, const test::TempDir& dir) {
    return test::RunProcess(ZELVA_CLI, arguments, dir.path());
}

// R20-8 stands inside XR20-8's name, Cable-8 holds the label "le", Lost-26 has no Ve in its
// record, Plain has no material suffix.
const std::string kTricky =
    "[XR20-8]\r\nAe = 33,2\r\nAn = 85,5\r\nle = 50,5\r\nVe = 1,68\r\n\r\n"
    "[R20-8]\r\nAe = 25.00\r\nAn = 78.54\r\nle = 47.1\r\nVe = 1.178\r\n\r\n"
    "[Cable-8]\r\nAe = 68.8\r\nAn = 165.1\r\nle = 65\r\nVe = 4.47\r\n\r\n"
    "[Lost-26]\r\nAe = 11.2\r\nAn = 39.6\r\nle = 32\r\n\r\n"
    "[Plain]\r\nAe = 42\r\nAn = 100\r\nle = 60\r\nVe = 2.5\r\n\r\n";

// Every JSON run appends these inputs. The limit is written with a decimal comma. MaterialCode=0
// must stay last, because the first test drops the final argument to leave it out.
const std::vector<std::string> kInputs = {"InductanceUh=47", "OutputCurrent=3", "FillFactorLimit=0,35",
                                          "MaterialCode=0"};

// Takes the arguments by value so the appended inputs and --json never reach the caller's vector.
// A failed run is only an EXPECT here, so parsing still runs and throws on output that is not
// JSON.
nlohmann::json RunJson(std::vector<std::string> args, const test::TempDir& dir) {
    args.insert(args.end(), kInputs.begin(), kInputs.end());
    args.push_back("--json");
    const auto run = Cli(args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// With --all every core of kTricky comes back at each of five ring counts, so there are 25
// designs. Each one must carry exactly the figures and warnings that calc gives for that core.
TEST(CliRank, EveryDesignIsWhatCalcShowsForThatCoreAndRingCount) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kTricky);
    const nlohmann::json designs = RunJson({"rank", "--all"}, dir);
    ASSERT_EQ(designs.size(), 5u * 5u);
    for (const auto& design : designs) {
        const std::string core = design.at("Core");
        const std::string rings = design.at("RingCount");
        std::vector<std::string> args = {"calc", "--json", "--core", core, "RingCount=" + rings};
        // Erasing the last argument removes MaterialCode=0, so a suffixed core keeps the material
        // its name gives. Plain has no suffix and keeps the input's code.
        args.insert(args.end(), kInputs.begin(), kInputs.end());
        // calc sets the material after the core; the finder lets the core's suffix decide.
        if (core != "Plain") args.erase(args.end() - 1);
        const auto run = Cli(args, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto sheet = nlohmann::json::parse(run.out);
        for (const char* field : {"Turns", "Strands", "FillFactor", "PeakInduction", "TotalLoss",
                                  "TemperatureRise", "WireLength", "warnings"}) {
            // JSON values are compared as they stand, so the figures must match calc's text, not
            // just its number.
            EXPECT_EQ(design.at(field), sheet.at(field)) << core << " x" << rings << " " << field;
        }
    }
}

TEST(CliRank, ListsUsableDesignsInOrderWithinTheBound) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kTricky);
    const nlohmann::json all = RunJson({"rank", "--all", "--sort", "loss"}, dir);
    // The filter below must reproduce this list from the --all run. Comparing whole arrays also
    // checks that filtering keeps the loss order.
    const nlohmann::json usable = RunJson({"rank", "--sort", "loss", "--max-rise", "25,5"}, dir);
    std::vector<nlohmann::json> expected;
    for (const auto& design : all) {
        // Lost-26 lacks its Ve: its figures mean nothing and are listed only with --all.
        if (design.at("warnings").empty() && design.at("Core") != "Lost-26" &&
            std::stod(design.at("TemperatureRise").get<std::string>()) <= 25.5) {
            expected.push_back(design);
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(usable, nlohmann::json(expected));
    // Writing the loop bound as i + 1 < size keeps an empty list from underflowing the index.
    for (std::size_t i = 0; i + 1 < usable.size(); ++i) {
        EXPECT_LE(std::stod(usable[i].at("TotalLoss").get<std::string>()),
                  std::stod(usable[i + 1].at("TotalLoss").get<std::string>()));
    }
    const nlohmann::json top = RunJson({"rank", "--sort", "loss", "--max-rise", "25,5", "--top", "2"}, dir);
    EXPECT_EQ(top, nlohmann::json({expected[0], expected[1]}));
    // A single count in --rings gives one design per core, so five cores give five designs.
    const nlohmann::json rings = RunJson({"rank", "--all", "--rings", "3"}, dir);
    EXPECT_EQ(rings.size(), 5u);
    for (const auto& design : rings) EXPECT_EQ(design.at("RingCount"), "3");
}

TEST(CliRank, TableHasAHeaderAndOneRowPerDesign) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kTricky);
    // The plain table is printed because --json is absent. With --top 3 that is a header and three
    // rows, hence four newlines.
    const auto run = Cli({"rank", "--top", "3", "InductanceUh=47", "OutputCurrent=3"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, ::testing::StartsWith("Core    RingCount  Turns  Strands  FillFactor  "
                                               "PeakInduction  TotalLoss  TemperatureRise  WireLength\n"));
    // The name to the left, the figures to the right, as the widest entry of each column needs.
    EXPECT_THAT(run.out, HasSubstr("\nXR20-8          1     42        2       0.306          0.125      "
                                   "0.489               17       1.355\n"));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
}

// --top past the number of designs shows them all, as without it.
TEST(CliRank, TopPastTheCountOfDesignsShowsThemAll) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kTricky);
    // Without --all only usable designs are listed. These become the reference for each --top
    // value.
    const nlohmann::json all = RunJson({"rank"}, dir);
    ASSERT_GT(all.size(), 1u);
    EXPECT_EQ(RunJson({"rank", "--top", std::to_string(all.size())}, dir), all);
    EXPECT_EQ(RunJson({"rank", "--top", std::to_string(all.size() + 1)}, dir), all);
    // This is the largest 64-bit signed value. It must be read as a count and must neither
    // overflow nor be refused.
    EXPECT_EQ(RunJson({"rank", "--top", "9223372036854775807"}, dir), all);
    EXPECT_EQ(RunJson({"rank", "--top", "1"}, dir).size(), 1u);
}

TEST(CliRank, BadInputIsAUsageErrorNamingIt) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kTricky);
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Each bad input must exit with status 2, name itself on a single stderr line and print
    // nothing to stdout. An empty --max-rise names the option instead, since its value has no text
    // to show.
    const Case cases[] = {
        {{"rank", "Inductance=47"}, "Inductance"},
        {{"rank", "RingCount=2"}, "RingCount"},
        {{"rank", "CoreArea=2"}, "CoreArea"},
        {{"rank", "Turns=2"}, "Turns"},
        {{"rank", "MaterialCode=x"}, "MaterialCode"},
        {{"rank", "MaterialCode=7"}, "MaterialCode"},
        {{"rank", "--rings", "0-3"}, "0-3"},
        {{"rank", "--rings", "2-6"}, "2-6"},
        {{"rank", "--rings", "3-2"}, "3-2"},
        {{"rank", "--rings", "1-"}, "1-"},
        {{"rank", "--rings", "two"}, "two"},
        {{"rank", "--max-rise", "40K"}, "40K"},
        {{"rank", "--max-rise", ""}, "--max-rise"},
        {{"rank", "--sort", "price"}, "price"},
        {{"rank", "--top", "0"}, "--top"},
        {{"rank", "--top", "x"}, "--top"},
    };
    for (const Case& c : cases) {
        const auto run = Cli(c.args, dir);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_THAT(run.err, HasSubstr(c.named));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A catalogue that cannot be read exits with 1, which keeps it apart from the usage status of 2.
TEST(CliRank, MissingCatalogueIsAFileError) {
    test::TempDir dir;
    const auto run = Cli({"rank", "--catalogue", "cores.txt"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("cores.txt"));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(CliRank, NothingUsableGivesAnEmptyListAndANote) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kTricky);
    // No design can have a rise at or below -1. The run still succeeds, printing an empty array
    // and explaining why on stderr.
    const auto run = Cli({"rank", "--json", "--max-rise", "-1"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::array());
    EXPECT_THAT(run.err, HasSubstr("no design"));
}

}  // namespace
}  // namespace zelva
