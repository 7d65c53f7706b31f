// zelva-cli calc, run as a user runs it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/reference_designs.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

using test::Cli;
using test::InstallShippedCatalogue;

// Each reference design is run through the command line with its material code and inputs, and
// every expected output text must come back unchanged in the JSON.
TEST(CliCalc, JsonOfEachReferenceDesignIsTheDialogsTexts) {
    test::TempDir dir;
    for (const auto& design : test::ReferenceDesigns()) {
        std::vector<std::string> args = {"calc", "--json",
                                         "MaterialCode=" + std::to_string(design.materialCode)};
        // Inputs go in as FIELD=TEXT arguments, in the design's own order.
        for (const auto& [field, text] : design.inputs) args.push_back(field + "=" + text);
        const auto run = Cli(args, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto json = nlohmann::json::parse(run.out);
        for (const auto& [field, text] : design.expected) {
            EXPECT_EQ(json.at(field), text) << design.title << " " << field;
        }
        EXPECT_EQ(json.at("MaterialCode"), design.materialCode);
        std::vector<std::string> warnings;
        for (auto w : design.warnings) warnings.emplace_back(WarningName(w));
        // Warnings appear by name and in the design's order, so a reordering fails the test.
        EXPECT_EQ(json.at("warnings").get<std::vector<std::string>>(), warnings) << design.title;
        // Every text field of the sheet is there, results included, the catalogue and the core
        // (none), and the results as numbers.
        EXPECT_EQ(json.size(), 33u + 3u + 2u);
        EXPECT_EQ(json.at("catalogue"), nullptr);
        EXPECT_EQ(json.at("CoreName"), nullptr);
        const auto& values = json.at("values");
        // The number under "values" must equal the parsed text exactly for Turns.
        EXPECT_EQ(values.at("Turns").get<double>(), std::stod(json.at("Turns").get<std::string>()));
        // The inductance number is compared with its text times 1000 when the text is in мГн,
        // within 0.0005 of a text unit (half the last of three decimals), scaled the same way.
        EXPECT_NEAR(values.at("ResultInductance").get<double>(),
                    std::stod(json.at("ResultInductance").get<std::string>()) *
                        (json.at("ResultInductanceUnit") == "мГн" ? 1000 : 1),
                    0.0005 * (json.at("ResultInductanceUnit") == "мГн" ? 1000 : 1))
            << design.title;
    }
}

TEST(CliCalc, ReadableTableHasTheDialogsLabelsAndTheWarnings) {
    test::TempDir dir;
    // Decimal commas are accepted in the inputs, as a user would type them.
    const auto run =
        Cli({"calc", "CoreArea=33,2", "WindowArea=85,5", "PathLength=50,5", "CoreVolume=1,68",
             "MaterialCode=2", "InductanceUh=1500", "PulseVoltage=50", "OutputCurrent=1,5",
             "FrequencyKhz=50", "CurrentDensity=5", "FillFactorLimit=0,3", "WireDiameter=0,5",
             "RingCount=2"},
            dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // Each fragment, labels and formatted results alike, must appear somewhere in the readable
    // output.
    for (const char* text :
         {"Индуктивность  дросселя, мкГн", "1.510 мГн", "355.867 мОм", "0.203 (не более 1.400)",
          "-8 MicroMetals (желтый/красный)", "Коэффициент заполнения окна больше заданного."}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    }
}

// Each case must exit with status 2, print nothing on stdout, and write one single line to stderr
// naming the offending argument.
TEST(CliCalc, BadArgumentsAreUsageErrors) {
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"calc", "Inductance=10"}, "Inductance"},
        {{"calc", "10"}, "10"},
        {{"calc", "=10"}, "=10"},
        {{"calc", "MaterialCode=x"}, "MaterialCode"},
        {{"calc", "MaterialCode=1.5"}, "MaterialCode"},
        {{"calc", "MaterialCode="}, "MaterialCode"},
        // Only the three materials have a permeability curve; another code gave empty results.
        {{"calc", "MaterialCode=3"}, "MaterialCode"},
        {{"calc", "MaterialCode=-1"}, "MaterialCode"},
        {{"calc", "MaterialCode=2147483647", "--json"}, "MaterialCode"},
        {{"calc", "--colour"}, "--colour"},
    };
    for (const Case& c : cases) {
        const auto run = Cli(c.args, dir);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // Exactly one newline means a single message line and no usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(CliCalc, HelpListsTheFields) {
    test::TempDir dir;
    const auto run = Cli({"calc", "--help"}, dir);
    EXPECT_EQ(run.status, 0);
    for (const char* field : {"InductanceUh", "RingCount", "CoreVolume", "MaterialCode"}) {
        EXPECT_NE(run.out.find(field), std::string::npos) << field;
    }
}

// "t106-2" finds T106-26, so a lower-case beginning of the name is enough.
TEST(CliCalc, CoreFromTheCatalogueByTheBeginningOfItsName) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    const auto run = Cli({"calc", "--core", "t106-2", "--json"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json.at("CoreArea"), "69.04");
    EXPECT_EQ(json.at("MaterialCode"), 0);  // from the name T106-26
    EXPECT_EQ(json.at("Turns"), "12");

    // FIELD=TEXT comes after the core: it may override the core's data.
    const auto overridden = Cli({"calc", "--core", "T106-26", "CoreArea=100", "--json"}, dir);
    // Arguments are taken in order, so CoreArea=100 replaces the catalogue's value.
    EXPECT_EQ(nlohmann::json::parse(overridden.out).at("CoreArea"), "100");

    // A core not in the catalogue fails with status 1 and names the core on stderr.
    const auto missing = Cli({"calc", "--core", "X99"}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("X99"), std::string::npos);
    // A missing catalogue file also gives status 1, with the file name in the message.
    const auto noCatalogue = Cli({"calc", "--core", "T106", "--catalogue", "none.txt"}, dir);
    EXPECT_EQ(noCatalogue.status, 1);
    EXPECT_NE(noCatalogue.err.find("none.txt"), std::string::npos);
}

TEST(CliCalc, ResultsThatAreNoNumbersAreWarnedOf) {
    test::TempDir dir;
    const auto json = Cli({"calc", "--json", "InductanceUh=abc"}, dir);
    ASSERT_EQ(json.status, 0) << json.err;
    const auto sheet = nlohmann::json::parse(json.out);
    EXPECT_EQ(sheet.at("warnings").back(), "ResultNotFinite");
    // A zero core area makes results non-finite, which the table marks with "(inf или nan)".
    const auto table = Cli({"calc", "CoreArea=0"}, dir);
    EXPECT_NE(table.out.find("(inf или nan)"), std::string::npos) << table.out;
    // Without a core every result is not a number; a sound design has no such warning.
    EXPECT_EQ(nlohmann::json::parse(Cli({"calc", "--json"}, dir).out).at("warnings"),
              nlohmann::json::array({"ResultNotFinite"}));
    InstallShippedCatalogue(dir);
    const nlohmann::json sound =
        nlohmann::json::parse(Cli({"calc", "--core", "T106-26", "--json"}, dir).out);
    for (const auto& warning : sound.at("warnings")) {
        EXPECT_NE(warning, "ResultNotFinite");
    }
}

TEST(CliCalc, SaveThenLoadGivesTheSameDesign) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    // The design mixes catalogue data with overrides so that the round trip covers both.
    const auto saved = Cli({"calc", "--core", "T130-52", "InductanceUh=47", "OutputCurrent=3,3",
                            "RingCount=2", "--save", "design.sav", "--json"},
                           dir);
    ASSERT_EQ(saved.status, 0) << saved.err;
    const auto loaded = Cli({"calc", "--load", "design.sav", "--json"}, dir);
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(nlohmann::json::parse(saved.out), nlohmann::json::parse(loaded.out));
    // The loaded design keeps the point form of the comma input "3,3".
    EXPECT_EQ(nlohmann::json::parse(loaded.out).at("OutputCurrent"), "3.3");

    // The first 10 bytes of the saved design are kept, so loading must report that it ran past its
    // end.
    test::WriteFileBytes(dir / "cut.sav", test::ReadFileBytes(dir / "design.sav").substr(0, 10));
    const auto cut = Cli({"calc", "--load", "cut.sav"}, dir);
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("past its end"), std::string::npos) << cut.err;
    // A file that does not exist also ends with status 1.
    EXPECT_EQ(Cli({"calc", "--load", "absent.sav"}, dir).status, 1);
}

}  // namespace
}  // namespace zelva
