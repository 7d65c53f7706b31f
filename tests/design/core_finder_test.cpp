#include "design/core_finder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "calc/number_text.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/core_selection.h"

namespace zelva {
namespace {

// Records whose lookups take every odd turn: R20-8 is found first inside XR20-8's record,
// Cable-8 holds the label "le", Lost-26 has no Ve (taken from the next record) and Last has no
// An at all after it (read from position 0, which gives no number). Plain has no material.
const std::string kTricky =
    "[XR20-8]\r\nAe = 33,2\r\nAn = 85,5\r\nle = 50,5\r\nVe = 1,68\r\n\r\n"
    "[R20-8]\r\nAe = 25.00\r\nAn = 78.54\r\nle = 47.1\r\nVe = 1.178\r\n\r\n"
    "[Cable-8]\r\nAe = 68.8\r\nAn = 165.1\r\nle = 65\r\nVe = 4.47\r\n\r\n"
    "[Lost-26]\r\nAe = 11.2\r\nAn = 39.6\r\nle = 32\r\n\r\n"
    "[Plain]\r\nAe = 42\r\nAn = 100\r\nle = 60\r\nVe = 2.5\r\n\r\n"
    "[Last-52]\r\nAe = 20\r\n\r\n";

// A shown figure: "nan" and "inf" as the values they stand for.
double Shown(const std::string& text) {
    if (text == "nan") return std::nan("");
    if (text == "inf") return INFINITY;
    return ParseDecimal(text);
}

RankRequest AllDesigns() {
    RankRequest request;
    request.inputs.InductanceUh = "47";
    request.inputs.OutputCurrent = "3";
    request.inputs.FillFactorLimit = "0,35";
    request.all = true;
    return request;
}

// The sheet as the dialog shows it after choosing the core with that ring count.
DesignSheet DialogSheet(const std::string& text, const std::string& core, int rings,
                        const DesignSheet& inputs, std::vector<CalculationWarning>& warnings) {
    DesignSheet sheet = inputs;
    ApplyCoreToSheet(text, core, sheet);
    sheet.RingCount = std::to_string(rings);
    warnings = CalculateChoke(sheet);
    return sheet;
}

void ExpectDialogFigures(const std::string& text, const RankResult& result, const RankedDesign& d,
                         const DesignSheet& inputs) {
    std::vector<CalculationWarning> warnings;
    const DesignSheet sheet = DialogSheet(text, result.cores[d.core], d.rings, inputs, warnings);
    const std::string what = result.cores[d.core] + " x" + std::to_string(d.rings);
    for (std::size_t f = 0; f < kRankFigures.size(); ++f) {
        EXPECT_EQ(result.Figure(d, f), sheet.*FindSheetField(kRankFigures[f])->member)
            << what << " " << kRankFigures[f];
    }
    EXPECT_EQ(result.Warnings(d), warnings) << what;
}

TEST(RankCores, EveryDesignShowsWhatTheDialogShowsForThatCore) {
    const RankRequest request = AllDesigns();
    const RankResult result = RankCores(kTricky, request);
    EXPECT_EQ(result.cores, SortCoreNames(ScanCoreNames(kTricky)));
    ASSERT_EQ(result.designs.size(), result.cores.size() * 5);
    for (const RankedDesign& d : result.designs)
        ExpectDialogFigures(kTricky, result, d, request.inputs);
    // Each core calculates with its own record's data only: R20-8 not with XR20-8's, Lost-26
    // with no volume rather than the next record's.
    std::vector<CalculationWarning> w;
    EXPECT_EQ(DialogSheet(kTricky, "R20-8", 1, request.inputs, w).CoreArea, "25.00");
    EXPECT_EQ(DialogSheet(kTricky, "Cable-8", 1, request.inputs, w).PathLength, "65");
    EXPECT_EQ(DialogSheet(kTricky, "Lost-26", 1, request.inputs, w).CoreVolume, "");
}

// Under the maker's model each design is CalculateChokeMaker of the dialog's sheet with the core's
// name, so a core of the maker's table is calculated with its published AL.
TEST(RankCores, MakersModelCalculatesEachCoreUnderItsName) {
    const std::string text =
        kTricky +
        "[T106-26]\r\nAe = 69.04\r\nAn = 164.67\r\nle = 65.0\r\nVe = 4.490\r\n\r\n"
        "[t130-52]\r\nAe = 73.32\r\nAn = 308.22\r\nle = 83.0\r\nVe = 6.084\r\n\r\n";
    RankRequest request = AllDesigns();
    request.model = MaterialModel::Maker;
    request.maker.coreTemperature = 70;
    const RankResult result = RankCores(text, request);
    ASSERT_EQ(result.designs.size(), result.cores.size() * 5);
    int published = 0;
    for (const RankedDesign& d : result.designs) {
        const std::string& core = result.cores[d.core];
        DesignSheet sheet = request.inputs;
        ApplyCoreToSheet(text, core, sheet);
        sheet.RingCount = std::to_string(d.rings);
        DesignSheet geometry = sheet;
        const MakerResult expected = CalculateChokeMaker(sheet, core, request.maker);
        for (std::size_t f = 0; f < kRankFigures.size(); ++f) {
            EXPECT_EQ(result.Figure(d, f), sheet.*FindSheetField(kRankFigures[f])->member)
                << core << " x" << d.rings << " " << kRankFigures[f];
        }
        EXPECT_EQ(result.Warnings(d), expected.warnings) << core;
        if (expected.figures.alSource == AlSource::Published) {
            ++published;
            CalculateChokeMaker(geometry, "", request.maker);
            EXPECT_NE(geometry, sheet) << core;
        }
    }
    EXPECT_EQ(published, 10);  // T106-26 and t130-52, five ring counts each
    // The specified model stays the default.
    EXPECT_EQ(RankRequest{}.model, MaterialModel::Specified);
}

TEST(RankCores, MaterialOfTheInputsServesCoresWithoutSuffix) {
    for (const int code : {0, 1, 2}) {
        RankRequest request = AllDesigns();
        request.inputs.MaterialCode = code;
        const RankResult result = RankCores(kTricky, request);
        for (const RankedDesign& d : result.designs)
            ExpectDialogFigures(kTricky, result, d, request.inputs);
    }
}

TEST(RankCores, ListsOnlyUsableDesignsWithinTheBound) {
    RankRequest all = AllDesigns();
    const RankResult every = RankCores(kTricky, all);
    for (const std::optional<double> bound :
         {std::optional<double>(), std::optional<double>(20.0)}) {
        RankRequest request = all;
        request.all = false;
        request.maxRise = bound;
        const RankResult listed = RankCores(kTricky, request);
        std::size_t expected = 0;
        for (const RankedDesign& d : every.designs) {
            bool usable = d.warnings == 0;
            // A core whose record lacks a datum (Lost-26 has no Ve) gives no usable design.
            for (const char* label : {"Ae", "An", "le", "Ve"}) {
                std::string value = FindCoreValue(kTricky, every.cores[d.core], label);
                usable = usable && ReadNumber(value) > 0;
            }
            for (std::size_t f = 0; f < kRankFigures.size(); ++f) {
                const std::string_view text = every.Figure(d, f);
                usable = usable && text != "nan" && text != "inf" && text != "-inf";
            }
            const double rise = ParseDecimal(every.Figure(d, 5));
            if (usable && (!bound || rise <= *bound)) ++expected;
        }
        EXPECT_EQ(listed.designs.size(), expected);
        EXPECT_GT(expected, 0u);
        for (const RankedDesign& d : listed.designs) {
            EXPECT_EQ(d.warnings, 0);
            if (bound) {
                EXPECT_LE(ParseDecimal(listed.Figure(d, 5)), *bound);
            }
        }
    }
    // Last-52 has no An: its designs are not numbers and never listed as usable.
    RankRequest usable = all;
    usable.all = false;
    const RankResult listed = RankCores(kTricky, usable);
    for (const RankedDesign& d : listed.designs) EXPECT_NE(listed.cores[d.core], "Last-52");
    // With --all and a bound, warned designs within the bound stay.
    RankRequest bounded = all;
    bounded.maxRise = 1000;
    bool warned = false;
    for (const RankedDesign& d : RankCores(kTricky, bounded).designs)
        warned = warned || d.warnings != 0;
    EXPECT_TRUE(warned);
}

TEST(RankCores, OrdersByTheFigureThenListOrderThenRings) {
    // Two cores with the same name and data: every pair of their designs ties on the figure.
    const std::string text =
        kTricky + "[Plain]\r\nAe = 42\r\nAn = 100\r\nle = 60\r\nVe = 2.5\r\n\r\n";
    for (const RankOrder order : {RankOrder::Volume, RankOrder::Loss, RankOrder::Rise}) {
        RankRequest request = AllDesigns();
        request.order = order;
        const RankResult result = RankCores(text, request);
        for (std::size_t i = 0; i + 1 < result.designs.size(); ++i) {
            const RankedDesign& a = result.designs[i];
            const RankedDesign& b = result.designs[i + 1];
            const double ka = a.key, kb = b.key;
            if (std::isnan(ka)) {
                EXPECT_TRUE(std::isnan(kb));
            } else if (!std::isnan(kb)) {
                EXPECT_LE(ka, kb);
            }
            if (ka == kb || (std::isnan(ka) && std::isnan(kb))) {
                EXPECT_TRUE(a.core < b.core || (a.core == b.core && a.rings < b.rings));
            }
        }
        // The figure itself: the shown loss or rise, or Ve times the rings.
        for (const RankedDesign& d : result.designs) {
            std::vector<CalculationWarning> w;
            const DesignSheet sheet =
                DialogSheet(text, result.cores[d.core], d.rings, request.inputs, w);
            const double key = order == RankOrder::Loss ? Shown(sheet.TotalLoss)
                               : order == RankOrder::Rise
                                   ? Shown(sheet.TemperatureRise)
                                   : ParseDecimal(sheet.CoreVolume) * d.rings;
            if (std::isnan(key)) {
                EXPECT_TRUE(std::isnan(d.key));
            } else {
                EXPECT_EQ(d.key, key);
            }
        }
    }
}

TEST(RankCores, TopAndRingRangeCutTheList) {
    RankRequest request = AllDesigns();
    const RankResult full = RankCores(kTricky, request);
    request.top = 4;
    const RankResult top = RankCores(kTricky, request);
    ASSERT_EQ(top.designs.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(top.designs[i].core, full.designs[i].core);
        EXPECT_EQ(top.designs[i].rings, full.designs[i].rings);
    }
    request.top = 0;
    request.fewestRings = 2;
    request.mostRings = 3;
    const RankResult range = RankCores(kTricky, request);
    EXPECT_EQ(range.designs.size(), range.cores.size() * 2);
    for (const RankedDesign& d : range.designs) EXPECT_TRUE(d.rings == 2 || d.rings == 3);
}

TEST(RankCores, ResultDoesNotDependOnTheThreads) {
    std::string text;
    for (int i = 0; i < 1100; ++i) {
        text += "[K" + std::to_string(1000 + i % 700) +
                (i % 3 == 0   ? "-26"
                 : i % 3 == 1 ? "-52"
                              : "-8") +
                "]\r\nAe = " + std::to_string(5 + i % 90) +
                "\r\nAn = " + std::to_string(20 + i % 300) +
                "\r\nle = " + std::to_string(20 + i % 80) + "\r\nVe = 0," +
                std::to_string(100 + i) + "\r\n\r\n";
    }
    RankRequest request = AllDesigns();
    request.all = false;
    request.threads = 1;
    const RankResult one = RankCores(text, request);
    for (const unsigned threads : {2u, 3u, 4u}) {
        request.threads = threads;
        const RankResult many = RankCores(text, request);
        ASSERT_EQ(many.designs.size(), one.designs.size()) << threads;
        for (std::size_t i = 0; i < one.designs.size(); ++i) {
            EXPECT_EQ(many.designs[i].core, one.designs[i].core);
            EXPECT_EQ(many.designs[i].rings, one.designs[i].rings);
            for (std::size_t f = 0; f < kRankFigures.size(); ++f) {
                EXPECT_EQ(many.Figure(many.designs[i], f), one.Figure(one.designs[i], f));
            }
        }
    }
    // A limit on the count, with designs left out along the way (the usable ones only), keeps
    // the head of the whole list, under each order and however many threads share the work.
    for (const RankOrder order : {RankOrder::Volume, RankOrder::Loss, RankOrder::Rise}) {
        request.order = order;
        request.top = 0;
        request.threads = 1;
        const RankResult whole = RankCores(text, request);
        ASSERT_GT(whole.designs.size(), 100u);
        ASSERT_LT(whole.designs.size(), 1100u * 5);
        for (const unsigned threads : {1u, 3u}) {
            request.threads = threads;
            request.top = 37;
            const RankResult head = RankCores(text, request);
            ASSERT_EQ(head.designs.size(), 37u);
            for (std::size_t i = 0; i < head.designs.size(); ++i) {
                EXPECT_EQ(head.designs[i].core, whole.designs[i].core) << threads;
                EXPECT_EQ(head.designs[i].rings, whole.designs[i].rings) << threads;
            }
        }
    }
}

TEST(RankCores, EmptyCatalogueGivesNoDesign) {
    const RankResult result = RankCores("", AllDesigns());
    EXPECT_TRUE(result.cores.empty());
    EXPECT_TRUE(result.designs.empty());
}

TEST(RankCores, ACancelledRankingStopsWithItsCoresListedAndNoDesignOfTheRest) {
    std::string catalogue;
    for (int i = 0; i < 2000; ++i) {
        catalogue +=
            "[K" + std::to_string(i) + "-26]\r\nAe = 25\r\nAn = 78\r\nle = 47\r\nVe = 1.2\r\n\r\n";
    }
    for (const unsigned threads : {1u, 4u}) {
        RankRequest request = AllDesigns();
        request.threads = threads;
        std::atomic<bool> cancel = false;
        request.cancel = &cancel;
        const RankResult whole = RankCores(catalogue, request);
        EXPECT_EQ(whole.designs.size(), 2000u * 5) << threads;
        cancel = true;
        const RankResult cancelled = RankCores(catalogue, request);
        EXPECT_EQ(cancelled.cores, whole.cores) << threads;
        EXPECT_TRUE(cancelled.designs.empty()) << threads;
    }
}

}  // namespace
}  // namespace zelva
