// Every material model of the list through the same checks: how it is named and found, that the
// sheet shows exactly its numbers, that its warnings follow its figures, that its curves meet its
// working point, and what it does without material data.

#include "calc/material_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "calc/cp1251.h"
#include "calc/design_sheet.h"
#include "calc/model_curves.h"
#include "calc/number_text.h"
#include "support/reference_designs.h"

namespace zelva::test {
namespace {

// The three cases are a named catalogue core, no name (which takes the geometry AL under the
// maker's model), and a second catalogue core.
constexpr const char* kCores[] = {"T106-26", "", "T130-52"};

TEST(MaterialModels, EachIsFoundByItsIdAndItsName) {
    const auto models = MaterialModels();
    ASSERT_GE(models.size(), 2u);
    EXPECT_EQ(models[0]->id, MaterialModel::Specified);  // the default comes first
    for (std::size_t k = 0; k < models.size(); ++k) {
        const MaterialModelInfo& model = *models[k];
        // Each model's id equals its position, so the list is in enum order with no gaps.
        EXPECT_EQ(static_cast<std::size_t>(model.id), k) << model.name;
        // The lookup by id returns the very entry of the list, compared by its address, not a
        // copy.
        EXPECT_EQ(&ModelInfo(model.id), &model);
        EXPECT_EQ(ModelFromName(model.name), model.id);
        EXPECT_EQ(ModelName(model.id), model.name);
        EXPECT_FALSE(model.label.empty());
        EXPECT_LE(model.figures.size(), kMostModelFigures) << model.name;
        for (const ModelFigure& figure : model.figures) {
            EXPECT_FALSE(figure.name.empty()) << model.name;
            EXPECT_FALSE(figure.label.empty()) << figure.name;
            // A model figure sharing a name with a sheet field would be ambiguous, so none may.
            EXPECT_EQ(FindSheetField(figure.name), nullptr) << figure.name << " is a sheet field";
        }
    }
    EXPECT_EQ(ModelFromName("both"), std::nullopt);
    EXPECT_EQ(ModelFromName(""), std::nullopt);
}

// Each warning says its own thing: a table cell listing two of them must not read alike.
TEST(CalculationWarnings, EachHasItsOwnNameTextAndBrief) {
    std::set<std::string_view> names, texts, briefs;
    for (std::size_t w = 0; w < kWarningCount; ++w) {
        const auto warning = static_cast<CalculationWarning>(w);
        EXPECT_TRUE(names.insert(WarningName(warning)).second) << w;
        EXPECT_TRUE(texts.insert(WarningText(warning)).second) << w;
        EXPECT_TRUE(briefs.insert(WarningBrief(warning)).second) << w;
        EXPECT_FALSE(WarningBrief(warning).empty()) << w;
    }
    // With every bit set, the list holds each warning exactly once.
    EXPECT_EQ(WarningList(~WarningBits{0}).size(), kWarningCount);
}

TEST(MaterialModels, TheSheetShowsTheNumbersOfTheSolve) {
    for (const MaterialModelInfo* model : MaterialModels()) {
        for (const ReferenceDesign& design : ReferenceDesigns()) {
            for (const char* core : kCores) {
                for (const char* rings : {"1", "3"}) {
                    DesignSheet sheet = SheetFor(design);
                    sheet.RingCount = rings;
                    const ChokeResult result = CalculateChoke(sheet, model->id, core, {60.0});
                    const std::string where =
                        std::string(model->name) + " " + design.title + " " + core + " x" + rings;
                    ASSERT_TRUE(result.calculated) << where;
                    EXPECT_EQ(result.model, model->id);
                    EXPECT_EQ(sheet.Turns, FormatFixed(result.turns, 0)) << where;
                    EXPECT_EQ(sheet.TotalLoss, FormatFixed(result.totalLoss, 3)) << where;
                    EXPECT_EQ(sheet.TemperatureRise, FormatFixed(result.temperatureRise, 0))
                        << where;
                    // Each labelled result read back from its text is the number shown.
                    for (const SheetField& field : SheetFields()) {
                        // Unlabelled results have no shown value to check, so they are skipped.
                        if (field.group != SheetFieldGroup::Result || field.label.empty()) continue;
                        // ShownResultValue is expected in µH and in ohms. A text shown in mH is
                        // therefore scaled up, and one shown in mΩ or µΩ is scaled down. For
                        // example, "1.250" mH is 1250 µH.
                        double expected = ParseDecimal(sheet.*field.member);
                        if (sheet.ResultInductanceUnit == "мГн"_w1251 &&
                            field.member == &DesignSheet::ResultInductance) {
                            expected *= 1000.0;
                        }
                        if (field.member == &DesignSheet::WireResistance) {
                            if (sheet.WireResistanceUnit == "мОм"_w1251) expected /= 1000.0;
                            if (sheet.WireResistanceUnit == "мкОм"_w1251) expected /= 1000000.0;
                        }
                        // The comparison is exact, so the value reported must be the rounded text
                        // read back, not the unrounded figure.
                        EXPECT_EQ(ShownResultValue(result, field), expected)
                            << where << " " << field.name;
                    }
                    // The warnings follow the figures.
                    const bool induction = result.peakInduction > result.inductionLimit;
                    EXPECT_EQ(
                        (result.warnings & WarningBit(CalculationWarning::InductionExceeded)) != 0,
                        induction)
                        << where;
                    const bool fill = result.fillFactor > ParseDecimal(sheet.FillFactorLimit);
                    EXPECT_EQ(
                        (result.warnings & WarningBit(CalculationWarning::FillFactorExceeded)) != 0,
                        fill)
                        << where;
                    // The inductance curve passes through the working point.
                    const WoundCore wound = WoundCoreFromSheet(sheet, core, 60.0);
                    const double current = ParseDecimal(sheet.OutputCurrent);
                    // The model's own inductance curve must give the solved L at the solved turns
                    // and the design current, within 1e-9 relative.
                    EXPECT_NEAR(model->inductance(wound, result.turns, current), result.inductance,
                                1e-9 * result.inductance)
                        << where;
                    // At a modest 100 A/m every model's permeability is a finite positive number.
                    const double mu = model->permeability(wound, 100.0);
                    EXPECT_TRUE(std::isfinite(mu) && mu > 0) << where;
                }
            }
        }
    }
}

TEST(MaterialModels, WithoutMaterialDataTheResultsAreEmpty) {
    for (const MaterialModelInfo* model : MaterialModels()) {
        // The first call on a reference design fills the results, so the second call must clear
        // them.
        DesignSheet sheet = SheetFor(ReferenceDesigns()[0]);
        CalculateChoke(sheet, model->id, "T106-26");
        sheet.MaterialCode = 7;
        sheet.RingCount = "0";
        const ChokeResult result = CalculateChoke(sheet, model->id, "T106-26");
        EXPECT_FALSE(result.calculated) << model->name;
        EXPECT_EQ(result.warnings, 0u) << model->name;
        // Even when nothing is calculated, the zero ring count is still written back as one.
        EXPECT_EQ(sheet.RingCount, "1") << model->name;
        for (const SheetField& field : SheetFields()) {
            if (field.group == SheetFieldGroup::Result) {
                EXPECT_TRUE((sheet.*field.member).empty()) << model->name << " " << field.name;
                EXPECT_EQ(ShownResultValue(result, field), std::nullopt) << field.name;
            }
        }
        EXPECT_TRUE(std::isnan(model->permeability(WoundCoreFromSheet(sheet, ""), 100.0)));
    }
}

// Meaningless inputs (a zero that divides, a text that is no number) give results that are no
// finite numbers: the calculation says so exactly when a result text shows one.
TEST(MaterialModels, ANonFiniteResultIsOneTheSheetShows) {
    struct Case {
        std::string DesignSheet::*field;
        const char* text;
    };
    // The first case is an ordinary inductance, which checks that a finite solve reports no
    // non-finite result. The others are zeros that divide, a text that is no number, an
    // overflowing inductance and a negative output voltage.
    const Case cases[] = {
        {&DesignSheet::InductanceUh, "10"},    {&DesignSheet::FrequencyKhz, "0"},
        {&DesignSheet::PulseVoltage, "0"},     {&DesignSheet::OutputCurrent, "0"},
        {&DesignSheet::WireDiameter, "0"},     {&DesignSheet::CoreArea, "0"},
        {&DesignSheet::WindowArea, "abc"},     {&DesignSheet::CurrentDensity, "0"},
        {&DesignSheet::InductanceUh, "1e308"}, {&DesignSheet::OutputVoltage, "-5"},
    };
    int nonFinite = 0;
    for (const MaterialModelInfo* model : MaterialModels()) {
        for (const Case& c : cases) {
            DesignSheet sheet = SheetFor(ReferenceDesigns()[0]);
            sheet.*c.field = c.text;
            const ChokeResult result = CalculateChoke(sheet, model->id, "T106-26");
            bool shown = false;
            for (const SheetField& field : SheetFields()) {
                if (field.group != SheetFieldGroup::Result) continue;
                const std::string& text = sheet.*field.member;
                // Any result text containing "inf" or "nan" counts as a non-finite result shown on
                // the sheet.
                shown = shown || text.find("inf") != std::string::npos ||
                        text.find("nan") != std::string::npos;
            }
            EXPECT_EQ(HasNonFiniteResult(result), shown) << model->name << " " << c.text;
            nonFinite += shown;
        }
    }
    // Across all models and cases, at least four solves must show such a result, so the check is
    // not passed trivially.
    EXPECT_GE(nonFinite, 4);  // the table does reach such results
}

}  // namespace
}  // namespace zelva::test
