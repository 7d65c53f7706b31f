// The design assistant's finder table: the finder's designs and figures, its sorting by a column,
// and the CSV it exports.

#include "design/finder_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "calc/material_model.h"
#include "calc/number_text.h"
#include "catalogue/core_selection.h"
#include "catalogue/name_order.h"
#include "design/core_finder.h"
#include "support/sample_catalogue.h"

namespace zelva::test {
namespace {

// The rows as (core, rings) pairs.
std::vector<std::pair<std::string, int>> Keys(const FinderTable& table) {
    std::vector<std::pair<std::string, int>> keys;
    // Walks the rows in the table's present order, so after a Sort the pairs follow that sort, and
    // comparing two such vectors checks the order as well as which rows are there.
    for (std::size_t r = 0; r < table.RowCount(); ++r)
        keys.emplace_back(table.CoreName(r), table.Rings(r));
    return keys;
}

std::vector<std::pair<std::string, int>> Keys(const RankResult& result) {
    std::vector<std::pair<std::string, int>> keys;
    // Each ranked design holds an index into result.cores rather than the name, so the name is
    // looked up through it.
    for (const RankedDesign& d : result.designs) keys.emplace_back(result.cores[d.core], d.rings);
    return keys;
}

DesignSheet Typed() {
    // Only the inductance and the current are typed, the current with a decimal comma; every other
    // field keeps the DesignSheet defaults.
    DesignSheet inputs;
    inputs.InductanceUh = "47";
    inputs.OutputCurrent = "3,5";
    return inputs;
}

// Many designs of every kind: warnings, rises, both orders of size.
std::string WideCatalogue() {
    // Tiny-26 and Big-8 lie far below and far above the sample's sizes, and Broken-52 has all four
    // figures empty, so the finder meets designs it cannot size.
    std::string text = SampleCatalogue();
    text += CoreRecord("Tiny-26", "5", "10", "20", "0.1");
    text += CoreRecord("Big-8", "200", "900", "150", "30");
    text += CoreRecord("Broken-52", "", "", "", "");
    return text;
}

// For both settings of onlyClean, the table built from default choices must match RankCores with
// all = !onlyClean row for row, and each figure and warning cell must be the ranking's own text,
// so the table adds no order or formatting of its own.
TEST(FinderTableTest, DefaultsGiveTheFindersDesignsWithItsFiguresInItsOrder) {
    const std::string catalogue = WideCatalogue();
    for (const bool onlyClean : {true, false}) {
        FinderChoices choices;
        choices.onlyClean = onlyClean;
        const FinderTable table = RankForFinder(catalogue, Typed(), choices);
        RankRequest request;
        request.inputs = Typed();
        request.all = !onlyClean;
        const RankResult expected = RankCores(catalogue, request);
        ASSERT_EQ(Keys(table), Keys(expected));
        for (std::size_t r = 0; r < table.RowCount(); ++r) {
            // Figure f of the ranking sits in column kFinderFirstFigureColumn + f, so figure 0 is
            // the turns and figure 5 the temperature rise.
            for (std::size_t f = 0; f < kRankFigures.size(); ++f) {
                EXPECT_EQ(table.Text(r, kFinderFirstFigureColumn + static_cast<int>(f)),
                          expected.Figure(expected.designs[r], f));
            }
            EXPECT_EQ(table.Warnings(r), expected.Warnings(expected.designs[r]));
        }
    }
}

TEST(FinderTableTest, FiltersAreTheFindersOptions) {
    FinderChoices choices;
    choices.maxRise = 20;
    choices.fewestRings = 2;
    choices.mostRings = 3;
    // MakeFinderRequest copies the filters and the typed inputs into a RankRequest; with onlyClean
    // left at its default, all comes out false.
    const RankRequest request = MakeFinderRequest(Typed(), choices);
    EXPECT_EQ(request.maxRise, 20.0);
    EXPECT_EQ(request.fewestRings, 2);
    EXPECT_EQ(request.mostRings, 3);
    EXPECT_FALSE(request.all);
    EXPECT_EQ(request.inputs, Typed());
    // Ring counts outside 1..5, or in the wrong order, are brought back into range.
    choices.fewestRings = 0;
    choices.mostRings = 9;
    // A fewestRings of 0 is raised to 1 and a mostRings of 9 is lowered to 5.
    EXPECT_EQ(MakeFinderRequest(Typed(), choices).fewestRings, 1);
    EXPECT_EQ(MakeFinderRequest(Typed(), choices).mostRings, 5);
    // When fewestRings 4 is above mostRings 2, mostRings is raised to 4 rather than fewestRings
    // lowered.
    choices.fewestRings = 4;
    choices.mostRings = 2;
    EXPECT_EQ(MakeFinderRequest(Typed(), choices).mostRings, 4);

    // The braces give the same rise limit of 20 and ring range of 2 to 3 as above, so every row
    // must keep within them.
    const FinderTable table = RankForFinder(WideCatalogue(), Typed(), FinderChoices{{20}, 2, 3});
    ASSERT_GT(table.RowCount(), 0u);
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        // Column kFinderFirstFigureColumn + 5 holds the temperature rise, the figure that maxRise
        // bounds.
        EXPECT_LE(ParseDecimal(table.Text(r, kFinderFirstFigureColumn + 5)), 20);
        EXPECT_GE(table.Rings(r), 2);
        EXPECT_LE(table.Rings(r), 3);
    }
}

// Choosing the loss or rise column as the sort column must give exactly RankCores's own order
// under RankOrder::Loss or RankOrder::Rise, with and without all, rather than a plain sort of that
// column's text.
TEST(FinderTableTest, SortingByLossOrRiseIsTheFindersOwnOrderForThatFigure) {
    const std::string catalogue = WideCatalogue();
    const struct {
        int column;
        RankOrder order;
    } cases[] = {{kFinderFirstFigureColumn + 4, RankOrder::Loss},
                 {kFinderFirstFigureColumn + 5, RankOrder::Rise}};
    for (const bool all : {false, true}) {
        for (const auto& c : cases) {
            FinderChoices choices;
            choices.onlyClean = !all;
            choices.sortColumn = c.column;
            RankRequest request;
            request.inputs = Typed();
            request.all = all;
            request.order = c.order;
            EXPECT_EQ(Keys(RankForFinder(catalogue, Typed(), choices)),
                      Keys(RankCores(catalogue, request)))
                << FinderColumnName(c.column) << (all ? " --all" : "");
        }
    }
}

TEST(FinderTableTest, EveryColumnSortsBothWaysWithNumbersAsNumbersAndNoNumberLast) {
    FinderChoices choices;
    // With onlyClean off, the rows include designs the finder flags, so the sort meets every kind
    // of cell.
    choices.onlyClean = false;  // Broken-52 gives "nan" and "inf" figures
    FinderTable table = RankForFinder(WideCatalogue(), Typed(), choices);
    const std::size_t rows = table.RowCount();
    // More than ten rows, so each column has enough values to show an order.
    ASSERT_GT(rows, 10u);
    // Core names in the order a person reads them.
    std::vector<std::string> names = table.result().cores;
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareCoreNames(a, b) < 0;
    });
    // Turns a cell into a number to compare: the core column becomes its position in the
    // person-order list, the warnings column a key from the warning count and text length, and any
    // other cell its parsed figure, with "nan" and "inf" kept as NaN and infinity.
    const auto value = [&](std::size_t r, int column) {
        const std::string text = table.Text(r, column);
        if (column == kFinderCoreColumn) {
            return static_cast<double>(std::find(names.begin(), names.end(), table.CoreName(r)) -
                                       names.begin());
        }
        if (column == kFinderWarningsColumn)
            return static_cast<double>(table.Warnings(r).size() * 10 + text.size());
        return text == "nan" ? NAN : text == "inf" ? INFINITY : ParseDecimal(text);
    };
    for (int column = 0; column < kFinderColumnCount; ++column) {
        for (const bool descending : {false, true}) {
            table.Sort(column, descending);
            ASSERT_EQ(table.RowCount(), rows);
            // seenNan records a NaN in any earlier row; a later finite value after it fails the
            // test, so NaN figures must sit at the end whichever way the column is sorted.
            bool seenNan = false;
            for (std::size_t r = 1; r < rows; ++r) {
                const double a = value(r - 1, column);
                const double b = value(r, column);
                seenNan = seenNan || std::isnan(a);
                // A NaN cell has no order to check, and the warnings column is only checked to
                // keep the row count.
                if (std::isnan(b) || column == kFinderWarningsColumn) continue;
                EXPECT_FALSE(seenNan) << FinderColumnName(column) << " row " << r;
                if (descending) {
                    EXPECT_GE(a, b) << FinderColumnName(column) << " row " << r;
                } else {
                    EXPECT_LE(a, b) << FinderColumnName(column) << " row " << r;
                }
            }
        }
    }
    // Column -1 is the finder's own order again.
    table.Sort(-1, false);
    // all is set because this table was built with onlyClean off.
    RankRequest request;
    request.inputs = Typed();
    request.all = true;
    EXPECT_EQ(Keys(table), Keys(RankCores(WideCatalogue(), request)));
}

// The first core name holds a comma and double quotes, so its CSV field must be quoted with each
// inner quote doubled, while T50-52 goes out bare.
TEST(FinderTableTest, CsvHasTheFieldNamesAndQuotesWhatNeedsIt) {
    const std::string catalogue =
        CoreRecord("Кольцо 20,\"К\"-26"_w1251, "25", "78.54", "47.1", "1.178") +
        CoreRecord("T50-52", "30", "80", "50", "1.5");
    DesignSheet inputs;
    inputs.OutputCurrent = "1";
    FinderChoices choices;
    choices.onlyClean = false;
    choices.mostRings = 1;
    const FinderTable table = RankForFinder(catalogue, inputs, choices);
    ASSERT_EQ(table.RowCount(), 2u);
    // The expected text is UTF-8 with a byte-order mark and CRLF line ends: the header pairs first
    // as name,value lines, then an empty line, the column names, and one line per row. The cp1251
    // bytes passed in the pairs come out converted to UTF-8.
    std::string expected =
        "\xEF\xBB\xBF"
        "Model,\"Maker's, 25 \xC2\xB0\x43\"\r\n"
        "\xD0\x9A,\"\"\"\"\r\n"
        "\r\n"
        "Core,RingCount,Turns,Strands,FillFactor,PeakInduction (T),TotalLoss (W),"
        "TemperatureRise (\xC2\xB0\x43),WireLength (m),Inductance (\xC2\xB5H),RippleCurrent (A),"
        "StackVolume (cm\xC2\xB3),CoreLoss (W),CopperLoss (W),warnings\r\n";
    for (std::size_t r = 0; r < 2; ++r) {
        // Each expected row is built from the table's own cells: the quoted or bare name, ring
        // count 1 from mostRings, each figure's text, and the warnings quoted only when they
        // contain a comma.
        std::string line = table.CoreName(r) == "T50-52" ? "T50-52" : "\"Кольцо 20,\"\"К\"\"-26\"";
        line += ",1";
        for (int c = kFinderFirstFigureColumn; c < kFinderWarningsColumn; ++c)
            line += "," + table.Text(r, c);
        const std::string warnings = table.Text(r, kFinderWarningsColumn);
        line += "," + (warnings.find(',') != std::string::npos ? "\"" + warnings + "\"" : warnings);
        expected += line + "\r\n";
    }
    // The second pair's value is a lone double quote, which goes out as a quoted field holding one
    // doubled quote, four quote characters in all.
    EXPECT_EQ(table.Csv({{"Model", "Maker's, 25 \xB0\x43"}, {"\xCA", "\""}}), expected);
}

TEST(FinderTableTest, LoadInductanceRippleAndStackVolumeAreThoseOfTheDesignAsChosen) {
    // Each row's new columns against the dialog's calculation of that core and ring count.
    for (const MaterialModel model : {MaterialModel::Specified, MaterialModel::Maker}) {
        FinderChoices choices;
        choices.model = model;
        // The ambient is set in the choices and in the maker options alike, so the table and the
        // reference calculation work at the same temperature.
        choices.ambient = 40;
        const FinderTable table = RankForFinder(SampleCatalogue(), Typed(), choices);
        ASSERT_GT(table.RowCount(), 5u);
        MakerOptions options;
        options.ambient = 40;
        // Every third row is checked, which is enough to cover several cores and ring counts.
        for (std::size_t r = 0; r < table.RowCount(); r += 3) {
            DesignSheet sheet = Typed();
            // The core's figures come from the catalogue by name, then the ring count is set from
            // the row, as the dialog would have it.
            ApplyCoreToSheet(SampleCatalogue(), table.CoreName(r), sheet);
            sheet.RingCount = std::to_string(table.Rings(r));
            const ChokeResult result = CalculateChoke(sheet, model, table.CoreName(r), options);
            const std::string where = table.CoreName(r) + " x" + sheet.RingCount;
            EXPECT_EQ(table.Text(r, kFinderInductanceColumn), FormatFixed(result.inductance, 3))
                << where;
            EXPECT_EQ(table.Text(r, kFinderRippleColumn), sheet.RippleCurrent) << where;
            // The stack volume is one ring's CoreVolume times the ring count, e.g. 4.490 by 3
            // rings gives 13.470.
            EXPECT_EQ(table.Text(r, kFinderVolumeColumn),
                      FormatFixed(NumberOf(sheet.CoreVolume) * table.Rings(r), 3))
                << where;
            EXPECT_EQ(table.Text(r, kFinderFirstFigureColumn), sheet.Turns) << where;
            // The losses apart: the maker's own figures, which the specified model has not.
            const MaterialModelInfo& info = ModelInfo(model);
            std::string core, copper;
            // The loss figures are found by name in the model's figure list because their
            // positions differ between models; a name that is not found leaves its text empty.
            for (std::size_t f = 0; f < info.figures.size(); ++f) {
                if (info.figures[f].name == "CoreLoss")
                    core = FormatFixed(result.figures[f].value, 3);
                if (info.figures[f].name == "CopperLoss")
                    copper = FormatFixed(result.figures[f].value, 3);
            }
            // Only the maker's model has a CoreLoss figure, so under the specified model both loss
            // cells must be empty text.
            EXPECT_EQ(core.empty(), model == MaterialModel::Specified) << where;
            EXPECT_EQ(table.Text(r, kFinderCoreLossColumn), core) << where;
            EXPECT_EQ(table.Text(r, kFinderCopperLossColumn), copper) << where;
        }
    }
}

// Six cores with the same figures and one ring each, sorted by name: the number after T counts by
// value, so T20 comes before T106, and the number after the dash likewise, so -2 comes before -26.
TEST(FinderTableTest, CoreNamesSortAsAPersonReadsThem) {
    std::string catalogue;
    for (const char* name : {"T130-26", "T106-52", "T20-26", "T106-26", "T130-2", "T68-8"}) {
        catalogue += CoreRecord(name, "30", "80", "50", "1.5");
    }
    FinderChoices choices;
    choices.onlyClean = false;
    choices.mostRings = 1;
    FinderTable table = RankForFinder(catalogue, Typed(), choices);
    table.Sort(kFinderCoreColumn, false);
    std::vector<std::string> names;
    for (std::size_t r = 0; r < table.RowCount(); ++r) names.push_back(table.CoreName(r));
    const std::vector<std::string> expected = {"T20-26",  "T68-8",  "T106-26",
                                               "T106-52", "T130-2", "T130-26"};
    EXPECT_EQ(names, expected);
    // Descending must be the exact reverse of ascending, as no two names here compare equal.
    table.Sort(kFinderCoreColumn, true);
    names.clear();
    for (std::size_t r = 0; r < table.RowCount(); ++r) names.push_back(table.CoreName(r));
    EXPECT_EQ(names, std::vector<std::string>(expected.rbegin(), expected.rend()));
}

TEST(CoreNameOrderTest, NumbersByValueTheRestByTheListsLetterOrder) {
    // The cases: letter case is ignored, a leading zero sorts before the same value without it, a
    // name sorts before its own longer form, and numbers of twenty digits, past a 64-bit integer,
    // are still compared by value.
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"T20", "T106", -1},
        {"T106", "T130", -1},
        {"T106-26", "T106-52", -1},
        {"T130-2", "T130-26", -1},
        {"t106-26", "T106-26", 0},
        {"T06", "T6", -1},
        {"T6", "T06", 1},
        {"K20", "T20", -1},
        {"T20", "T20-26", -1},
        {"T99999999999999999999", "T100000000000000000000", -1},
        {"\xCA\xEE\xEB\xFC\xF6\xEE 9", "\xCA\xEE\xEB\xFC\xF6\xEE 10", -1},
        {"Z1",
         "\xC0"
         "1",
         -1},  // Latin before Cyrillic
    };
    for (const auto& c : cases) {
        const int order = CompareCoreNames(c.a, c.b);
        // Only the sign of the comparison counts, and each case is checked both ways round, so the
        // order must be antisymmetric.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " : " << c.b;
        const int back = CompareCoreNames(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " : " << c.a;
    }
}

}  // namespace
}  // namespace zelva::test
