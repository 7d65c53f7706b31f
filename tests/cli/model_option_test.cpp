// zelva-cli calc and rank with --model and --core-temperature, run as a user runs them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

using ::testing::HasSubstr;

using test::Cli;
using test::InstallShippedCatalogue;

// A non-zero status is recorded as a failure, but parsing still goes ahead, and
// nlohmann::json::parse throws when stdout is not valid JSON, so a failed run usually stops the
// test there.
nlohmann::json Json(const std::vector<std::string>& arguments, const test::TempDir& dir) {
    const auto run = Cli(arguments, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// The line of the output that holds the text.
std::string LineWith(const std::string& out, const std::string& text) {
    // Returns the first line that contains the text, or an empty string if there is none, so a
    // missing line shows up as a mismatch in the caller's assertion.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(text) != std::string::npos) return line;
    }
    return "";
}

TEST(CliModel, BothPrintsTheTwoColumnsWithThePublishedAl) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    // --model both prints the two models side by side, with a third column for their difference.
    const auto run =
        Cli({"calc", "--core", "T106-26", "--model", "both", "--core-temperature", "25"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(LineWith(run.out, "Результаты расчета"),
                ::testing::MatchesRegex(".*specified +maker +разница"));
    // The difference is (maker − specified) / specified in percent: (93.000 − 100.106) / 100.106 ×
    // 100 ≈ −7.1, and on the inductance line (10.622 − 11.004) / 11.004 × 100 ≈ −3.5.
    EXPECT_THAT(
        LineWith(run.out, "AL без подмагничивания"),
        ::testing::MatchesRegex(".* 100.106 \\(geometry\\) +93.000 \\(published\\) +-7.1 %"));
    EXPECT_THAT(LineWith(run.out, "Число витков дросселя"),
                ::testing::MatchesRegex(" +Число витков дросселя +12 +12 +0.0 %"));
    EXPECT_THAT(
        LineWith(run.out, "Индуктивность дросселя"),
        ::testing::MatchesRegex(" +Индуктивность дросселя +11.004 мкГн +10.622 мкГн +-3.5 %"));
    EXPECT_THAT(LineWith(run.out, "Максимальная индукция"), HasSubstr("(не более 1.380)"));
    EXPECT_THAT(run.out, HasSubstr("Сердечник                                     T106-26"));
}

// Results that are not numbers are warned of in the side-by-side table as in the single model's
// table, for the model that gave them, and in its JSON.
TEST(CliModel, BothWarnsOfResultsThatAreNoNumbers) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    const std::string warning = "Результаты расчета не являются конечными числами";
    // A zero inductance makes the specified model's results not finite; the warning is tagged
    // [specified], the maker's column gives none, and the exit status is still 0.
    const auto run = Cli({"calc", "--core", "T106-26", "--model", "both", "InductanceUh=0"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Внимание! [specified] " + warning)) << run.out;
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("[maker] " + warning))) << run.out;
    const nlohmann::json json =
        Json({"calc", "--core", "T106-26", "--model", "both", "InductanceUh=0", "--json"}, dir);
    EXPECT_THAT(json["specified"]["warnings"].dump(), HasSubstr("ResultNotFinite"));

    // The same core without the zero inductance gives no warning at all.
    const auto clean = Cli({"calc", "--core", "T106-26", "--model", "both"}, dir);
    EXPECT_THAT(clean.out, ::testing::Not(HasSubstr(warning)));
}

// Without --model, and with --model specified, the output is what it always was.
TEST(CliModel, SpecifiedIsTheDefaultAndPrintsAsBefore) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    // "3,3" uses a comma as the decimal mark, which the number rules read whole as 3.3.
    const std::vector<std::string> design = {"calc", "--core", "T130-52", "InductanceUh=47",
                                             "OutputCurrent=3,3"};
    const auto plain = Cli(design, dir);
    std::vector<std::string> named = design;
    // A core temperature with the specified model is only announced as ignored on stderr, so
    // stdout must be identical to the plain run.
    named.insert(named.end(), {"--model", "specified", "--core-temperature", "90"});
    const auto specified = Cli(named, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(specified.out, plain.out);
    EXPECT_THAT(plain.out, ::testing::Not(HasSubstr("maker")));

    // JSON without --model has no "model" key; naming the specified model adds only that key, so
    // erasing it must give back the plain object exactly.
    std::vector<std::string> json = design;
    json.push_back("--json");
    nlohmann::json before = Json(json, dir);
    EXPECT_FALSE(before.contains("model"));
    json.insert(json.end(), {"--model", "specified"});
    nlohmann::json asked = Json(json, dir);
    EXPECT_EQ(asked.at("model"), "specified");
    asked.erase("model");
    EXPECT_EQ(asked, before);
}

TEST(CliModel, MakerAddsItsFiguresAndTheColumnsAgree) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    const std::vector<std::string> design = {
        "calc", "--core", "T106-26", "OutputCurrent=15", "--json", "--core-temperature", "80"};
    std::vector<std::string> args = design;
    args.insert(args.end(), {"--model", "maker"});
    // The maker's JSON adds its own figures: the published AL and its source, the core temperature
    // as a number, and further fields.
    const nlohmann::json maker = Json(args, dir);
    EXPECT_EQ(maker.at("model"), "maker");
    EXPECT_EQ(maker.at("UnbiasedAl"), "93.000");
    EXPECT_EQ(maker.at("UnbiasedAlSource"), "published");
    EXPECT_EQ(maker.at("CoreTemperature"), 80.0);
    EXPECT_TRUE(maker.contains("DcFluxDensity"));
    EXPECT_TRUE(maker.contains("FrequencyTemperatureFactor"));

    args = design;
    args.insert(args.end(), {"--model", "both"});
    const nlohmann::json both = Json(args, dir);
    EXPECT_EQ(both.at("model"), "both");
    // Under both, the "maker" half must equal the maker-only run exactly.
    EXPECT_EQ(both.at("maker"), maker);
    nlohmann::json specified = both.at("specified");
    EXPECT_EQ(specified.at("model"), "specified");
    specified.erase("model");
    // plain drops the last two items of design, "--core-temperature 80", so it is the plain run of
    // the specified model, which the "specified" half must match once its "model" key is erased.
    std::vector<std::string> plain(design.begin(), design.end() - 2);
    EXPECT_EQ(specified, Json(plain, dir));
    // The difference is taken from the shown figures, the inductance in one unit.
    const double l0 = std::stod(specified.at("ResultInductance").get<std::string>());
    const double l1 = std::stod(maker.at("ResultInductance").get<std::string>());
    EXPECT_NEAR(both.at("difference").at("ResultInductance").get<double>(), (l1 - l0) / l0 * 100,
                1e-9);
}

TEST(CliModel, MakerTableEndsWithItsFigures) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    const auto run =
        Cli({"calc", "--core", "T300-26", "--model", "maker", "--core-temperature", "25"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // The maker's table ends with the model's name, the published AL and the core temperature,
    // aligned in the same column as the other figures.
    EXPECT_THAT(run.out, HasSubstr("Модель материала                              maker\n"));
    EXPECT_THAT(run.out,
                HasSubstr("AL без подмагничивания, нГн/виток^2           80.000 (published)\n"));
    EXPECT_THAT(run.out, HasSubstr("Температура сердечника, °C                    25.0\n"));
}

TEST(CliModel, BadModelOptionsAreUsageErrors) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Each case must exit with status 2, print nothing on stdout and name the faulty option on
    // stderr; rank does not accept both, "nan" and an empty string are not temperatures, and
    // anything below −273.15 °C is rejected as below absolute zero.
    const Case cases[] = {
        {{"calc", "--model", "fits"}, "--model"},
        {{"calc", "--model", "maker", "--core-temperature", "warm"}, "--core-temperature"},
        {{"calc", "--model", "maker", "--core-temperature", "nan"}, "--core-temperature"},
        {{"rank", "--model", "both"}, "--model"},
        {{"rank", "--model", "maker", "--core-temperature", ""}, "--core-temperature"},
        // Below absolute zero.
        {{"calc", "--model", "maker", "--core-temperature", "-273.16"}, "absolute zero"},
        {{"calc", "--model", "both", "--core-temperature", "-1e9"}, "absolute zero"},
        {{"rank", "--model", "maker", "--core-temperature", "-300"}, "absolute zero"},
    };
    for (const Case& c : cases) {
        const auto run = Cli(c.args, dir);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_THAT(run.err, HasSubstr(c.named));
        EXPECT_TRUE(run.out.empty());
    }
}

// The specified model has no temperature: a core temperature given with it is said to be
// ignored, and the output is what it is without it. Absolute zero itself is a temperature.
TEST(CliModel, CoreTemperatureWithTheSpecifiedModelIsSaidToBeIgnored) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    const std::vector<std::string> design = {"calc", "--core", "T130-52", "--json"};
    const auto plain = Cli(design, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
    // The two cases are a temperature with the default model, and exactly −273.15 with the
    // specified model named, which is accepted as a temperature but still ignored.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--core-temperature", "90"},
          {"--model", "specified", "--core-temperature", "-273.15"}}) {
        std::vector<std::string> args = design;
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = Cli(args, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.err, HasSubstr("--core-temperature is ignored")) << extra[1];
        nlohmann::json object = nlohmann::json::parse(run.out);
        // Only a named model adds "model"; erase does nothing where the key is absent, so both
        // cases compare with the plain run.
        object.erase("model");
        EXPECT_EQ(object, nlohmann::json::parse(plain.out));
    }
    const auto rank = Cli({"rank", "--top", "1", "--core-temperature", "90"}, dir);
    EXPECT_EQ(rank.status, 0) << rank.err;
    EXPECT_THAT(rank.err, HasSubstr("--core-temperature is ignored"));
    // The maker's model at exactly −273.15 gives neither an error nor a warning, so the limit
    // itself is allowed.
    const auto maker = Cli(
        {"calc", "--core", "T130-52", "--model", "maker", "--core-temperature", "-273.15"}, dir);
    EXPECT_EQ(maker.status, 0) << maker.err;
    EXPECT_EQ(maker.err, "");
}

// Each design of rank --model maker is what calc --model maker shows for that core and count.
TEST(CliModel, RankUnderTheMakersModelIsCalcUnderIt) {
    test::TempDir dir;
    // A catalogue of two cores written with CRLF line endings stands in for the shipped file, so
    // every design ranked comes from one of these two cores.
    test::WriteFileBytes(
        dir / "BaseRingCores.txt",
        "[T106-26]\r\nAe = 69.04\r\nAn = 164.67\r\nle = 65.0\r\nVe = 4.490\r\n\r\n"
        "[Own-52]\r\nAe = 73.32\r\nAn = 308.22\r\nle = 83.0\r\nVe = 6.084\r\n\r\n");
    // --all asks for every design, not a top few; 10 is the count the test expects from these two
    // cores.
    const nlohmann::json designs =
        Json({"rank", "--all", "--json", "--model", "maker", "--core-temperature", "60",
              "InductanceUh=47", "OutputCurrent=4"},
             dir);
    ASSERT_EQ(designs.size(), 10u);
    for (const auto& design : designs) {
        EXPECT_EQ(design.at("model"), "maker");
        const std::string core = design.at("Core");
        // calc is run for the same core and ring count with the same inputs and temperature; each
        // listed field, warnings included, must be equal, not just close.
        const nlohmann::json sheet =
            Json({"calc", "--json", "--model", "maker", "--core-temperature", "60", "--core", core,
                  "RingCount=" + design.at("RingCount").get<std::string>(), "InductanceUh=47",
                  "OutputCurrent=4"},
                 dir);
        for (const char* field : {"Turns", "Strands", "FillFactor", "PeakInduction", "TotalLoss",
                                  "TemperatureRise", "WireLength", "warnings"}) {
            EXPECT_EQ(design.at(field), sheet.at(field)) << core << " " << field;
        }
    }
    // The default finder's objects have no "model".
    const nlohmann::json plain = Json({"rank", "--all", "--json", "InductanceUh=47"}, dir);
    EXPECT_FALSE(plain.at(0).contains("model"));
}

// The core temperature is either given or solved from the ambient: both at once is a usage
// error, as is an ambient that is no temperature.
TEST(CliModel, AmbientAndCoreTemperatureExcludeEachOther) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case must exit with status 2, name the problem on stderr and print nothing on stdout;
    // both temperatures together are refused for calc and rank alike.
    const Case cases[] = {
        {{"calc", "--core", "T106-26", "--model", "maker", "--ambient", "30", "--core-temperature",
          "40"},
         "exclude each other"},
        {{"rank", "--model", "maker", "--ambient", "30", "--core-temperature", "40"},
         "exclude each other"},
        {{"calc", "--core", "T106-26", "--model", "maker", "--ambient", "warm"}, "--ambient"},
        {{"calc", "--core", "T106-26", "--model", "maker", "--ambient", "-300"}, "absolute zero"},
    };
    for (const Case& c : cases) {
        const auto run = Cli(c.args, dir);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_EQ(run.out, "");
    }
}

// calc --json names its core and gives the results as numbers: the maker's new figures, the
// core temperature solved from the ambient, and under --worst-case the minimum's turns.
TEST(CliModel, MakersJsonHasItsFiguresAsNumbers) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    const std::vector<std::string> design = {
        "calc",   "--core",          "T106-26",          "--model",   "maker",
        "--json", "InductanceUh=10", "OutputCurrent=10", "--ambient", "25"};
    // The typical design's figures appear twice: as strings at the top level and as numbers under
    // "values".
    const nlohmann::json typical = Json(design, dir);
    EXPECT_EQ(typical.at("CoreName"), "T106-26");
    const nlohmann::json& values = typical.at("values");
    EXPECT_EQ(values.at("Turns").get<double>(), std::stod(typical.at("Turns").get<std::string>()));
    EXPECT_EQ(values.at("AmbientTemperature"), 25.0);
    // The core temperature solved from a 25 °C ambient is the ambient plus the temperature rise,
    // within 0.01.
    EXPECT_NEAR(values.at("CoreTemperature").get<double>(),
                25 + values.at("TemperatureRise").get<double>(), 0.01);
    EXPECT_EQ(values.at("TemperatureSteps"), 4.0);
    // Each listed figure is a number at the top level too, equal to its twin under "values".
    for (const char* name : {"CoreLoss", "CopperLoss", "AmbientInductance", "InductanceMin",
                             "InductanceMax", "CoreLossMax", "Layers", "FinishedOuterDiameter",
                             "FinishedInnerDiameter", "FinishedHeight", "CoolingSurface"}) {
        EXPECT_TRUE(typical.at(name).is_number()) << name;
        EXPECT_EQ(typical.at(name), values.at(name)) << name;
    }
    // A design with no warnings still has the key, holding an empty array.
    EXPECT_EQ(typical.at("warnings"), nlohmann::json::array());

    std::vector<std::string> worstArgs = design;
    // --worst-case designs for the minimum: more turns than the typical design, the result
    // inductance is the minimum, and the inductance at ambient is at least the 10 µH asked for.
    worstArgs.push_back("--worst-case");
    const nlohmann::json worst = Json(worstArgs, dir);
    const double turns = worst.at("values").at("Turns").get<double>();
    EXPECT_GT(turns, values.at("Turns").get<double>());
    EXPECT_EQ(worst.at("values").at("InductanceMin"), worst.at("values").at("ResultInductance"));
    EXPECT_GE(worst.at("values").at("AmbientInductance").get<double>(), 10.0);

    // The specified model's JSON has its numbers too, and the core's name.
    const nlohmann::json specified = Json({"calc", "--core", "T106-26", "--json"}, dir);
    EXPECT_EQ(specified.at("CoreName"), "T106-26");
    EXPECT_EQ(specified.at("values").at("Turns"), 12.0);
    EXPECT_FALSE(specified.at("values").contains("CoreTemperature"));
}

TEST(CliModel, MakersWarningsOnTheCommandLine) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    // A large current on a small core takes the maker's fit outside its range, which the JSON
    // warnings name.
    const nlohmann::json beyond = Json({"calc", "--core", "T20-26", "--model", "maker", "--json",
                                        "InductanceUh=100", "OutputCurrent=50"},
                                       dir);
    EXPECT_THAT(beyond.at("warnings").dump(), HasSubstr("OutsideFitRange"));
    // Many turns of a thick wire do not fit the core's hole; the table says so, and the exit
    // status stays 0.
    const auto crowded = Cli({"calc", "--core", "T20-26", "--model", "maker", "InductanceUh=720",
                              "OutputCurrent=0.1", "WireDiameter=0.63"},
                             dir);
    EXPECT_EQ(crowded.status, 0) << crowded.err;
    EXPECT_THAT(crowded.out, HasSubstr("Обмотка не помещается в отверстии сердечника."));
}

TEST(CliModel, RankJsonHasTheCoreNameAndNumbers) {
    test::TempDir dir;
    InstallShippedCatalogue(dir);
    const nlohmann::json list = Json({"rank", "--model", "maker", "--top", "3", "--json"}, dir);
    ASSERT_EQ(list.size(), 3u);
    for (const nlohmann::json& design : list) {
        // In rank's JSON, CoreName repeats Core.
        EXPECT_EQ(design.at("CoreName"), design.at("Core"));
        EXPECT_EQ(design.at("values").at("Turns").get<double>(),
                  std::stod(design.at("Turns").get<std::string>()));
        // The numbers are those of calc for the same core and ring count.
        const nlohmann::json calc =
            Json({"calc", "--core", design.at("Core").get<std::string>(), "--model", "maker",
                  "--json", "RingCount=" + design.at("RingCount").get<std::string>()},
                 dir);
        EXPECT_EQ(design.at("values"), calc.at("values"));
    }
    // The table adds the maker's own figures.
    const auto table = Cli({"rank", "--model", "maker", "--top", "1"}, dir);
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_THAT(table.out,
                HasSubstr("CoreTemperature  CoreLoss  CopperLoss  InductanceMin  Layers"));
}

}  // namespace
}  // namespace zelva
