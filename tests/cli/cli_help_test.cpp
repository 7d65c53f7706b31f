// zelva-cli --version, the help of calc and rank, and the warning on a field that is no number.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

test::ProcessResult Cli(const std::vector<std::string>& arguments, const test::TempDir& dir) {
    return test::RunProcess(ZELVA_CLI, arguments, dir.path());
}

// The line of the help that begins with the field's name, after its indent.
std::string HelpLine(const std::string& help, const std::string& field) {
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  " + field + " ", 0) == 0) return line;
    }
    return "";
}

TEST(CliVersion, IsTheVersionTheAboutBoxShows) {
    test::TempDir dir;
    const auto run = Cli({"--version"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "zelva-cli 1.0.0.1\n");  // the About box: "Версия 1.0.0.1"
    EXPECT_EQ(run.err, "");
}

TEST(CliHelp, GivesEachFieldItsUnit) {
    test::TempDir dir;
    const auto calc = Cli({"calc", "--help"}, dir);
    ASSERT_EQ(calc.status, 0);
    const std::pair<const char*, const char*> units[] = {
        {"InductanceUh", ", µH"},        {"PulseVoltage", ", V"},     {"OutputVoltage", ", V"},
        {"OutputCurrent", ", A"},        {"FrequencyKhz", ", kHz"},   {"CurrentDensity", ", A/mm²"},
        {"FillFactorLimit", "fraction"}, {"WireDiameter", ", mm"},    {"RingCount", "whole number"},
        {"OuterDiameter", ", mm"},       {"InnerDiameter", ", mm"},   {"RingHeight", ", mm"},
        {"CoreArea", ", mm²"},           {"WindowArea", ", mm²"},     {"PathLength", ", mm"},
        {"CoreVolume", ", cm³"},         {"MaterialCode", "1 = -52"},
    };
    for (const auto& [field, unit] : units)
        EXPECT_THAT(HelpLine(calc.out, field), HasSubstr(unit)) << field;

    // rank sets the ring count and the core data itself.
    const auto rank = Cli({"rank", "--help"}, dir);
    ASSERT_EQ(rank.status, 0);
    EXPECT_THAT(HelpLine(rank.out, "FrequencyKhz"), HasSubstr(", kHz"));
    EXPECT_EQ(HelpLine(rank.out, "RingCount"), "");
    EXPECT_EQ(HelpLine(rank.out, "CoreArea"), "");
}

TEST(CliHelp, OffersBothModelsOnlyWhereTheyAreCompared) {
    test::TempDir dir;
    EXPECT_THAT(Cli({"calc", "--help"}, dir).out, HasSubstr("{specified,maker,both}"));
    const auto rank = Cli({"rank", "--help"}, dir);
    EXPECT_THAT(rank.out, HasSubstr("{specified,maker}"));
    EXPECT_THAT(rank.out, Not(HasSubstr("both")));
}

// A text that the number rules read only in part is used as the window uses it, and named on
// stderr with what is read; the output and the exit status are what they are without a warning.
TEST(CliFields, TextReadOnlyInPartIsWarnedOf) {
    test::TempDir dir;
    struct Case {
        std::string assignment;
        const char* read;  // nullptr: read whole, no warning
    };
    const Case cases[] = {
        {"FrequencyKhz=abc", "0"},      {"InductanceUh=12abc", "12"},
        {"OutputCurrent=3,3", nullptr}, {"OutputCurrent=3,3,3", "3.3"},
        {"WireDiameter=", "0"},         {"PulseVoltage=24 V", "24"},
        {"RingCount=2.5", "2"},         {"RingCount=2", nullptr},
        {"CoreArea=1e", "1"},           {"CoreArea=6.9e1", nullptr},
        {"OuterDiameter=x", "0"},       {"FillFactorLimit=.4", nullptr},
    };
    for (const Case& c : cases) {
        const auto run = Cli({"calc", "--json", c.assignment}, dir);
        EXPECT_EQ(run.status, 0) << c.assignment;
        EXPECT_TRUE(nlohmann::json::accept(run.out)) << c.assignment;
        if (c.read == nullptr) {
            EXPECT_EQ(run.err, "") << c.assignment;
            continue;
        }
        EXPECT_EQ(run.err, "zelva-cli: warning: " + c.assignment +
                               ": the text is not a number as a whole; it is read as " + c.read +
                               "\n");
    }
    // rank reads its inputs by the same rules; a usage error stays one.
    const auto rank =
        Cli({"rank", "--json", "FrequencyKhz=100kHz", "--catalogue", "none.txt"}, dir);
    EXPECT_EQ(rank.status, 1);
    EXPECT_THAT(
        rank.err,
        HasSubstr("FrequencyKhz=100kHz: the text is not a number as a whole; it is read as 100"));
    const auto usage = Cli({"calc", "FrequencyKhz=abc", "Nonsense=1"}, dir);
    EXPECT_EQ(usage.status, 2);
    // A control character in the text is shown escaped.
    EXPECT_THAT(Cli({"calc", "FrequencyKhz=1\x1B[2J"}, dir).err,
                HasSubstr("FrequencyKhz=1\\x1B[2J"));
}

}  // namespace
}  // namespace zelva
