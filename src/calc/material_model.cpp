/*
 * Keeps the list of material models in MaterialModel order, and the table that turns a ChokeResult
 * into the sheet's result texts. CalculateChoke parses the inputs, passes them to the chosen
 * model's solve and writes the results. WriteResults, HasNonFiniteResult and ShownResultValue all
 * walk kResultFormats, so each result's decimals and unit are defined in one place. A result that
 * was not calculated empties every result field instead.
 */
#include "calc/material_model.h"

#include <array>
#include <cmath>

#include "calc/cp1251.h"
#include "calc/number_text.h"

namespace zelva {

// Each model's description, in the file of its own.
const MaterialModelInfo& TableModel();
const MaterialModelInfo& MakerModel();

namespace {

// In the order of the MaterialModel values.
const std::array<const MaterialModelInfo*, 2> kModels = {&TableModel(), &MakerModel()};

// A result as its field shows it: the figure written, its decimals, the unit beside it, and how
// the figure becomes one in the result's own unit (µH, Ω) again.
struct Shown {
    double value;
    int decimals;
    std::string_view unit = {};
    // Multiplying the shown figure by multiplier and dividing by divisor gives it back in µH or Ω.
    double multiplier = 1.0;
    double divisor = 1.0;
};

struct ResultFormat {
    std::string DesignSheet::*member;
    Shown (*shown)(const ChokeResult& result);
};

// Each entry pairs a result field with the figure, decimals and unit it shows. These fourteen
// fields, the induction limit and the two unit texts make up the seventeen results.
constexpr std::array<ResultFormat, 14> kResultFormats = {{
    {&DesignSheet::InductanceFactor,
     [](const ChokeResult& r) {
         return Shown{r.inductanceFactor, 3};
     }},
    {&DesignSheet::EffectivePermeability,
     [](const ChokeResult& r) {
         return Shown{r.permeability, 1};
     }},
    {&DesignSheet::ResultInductance,
     [](const ChokeResult& r) {
         // From 1000 µH up the figure is shown in mH. For example, 2500 µH shows as 2.500 with
         // multiplier 1000.
         if (r.inductance >= 1000.0) return Shown{r.inductance / 1000.0, 3, "мГн"_w1251, 1000.0};
         return Shown{r.inductance, 3, "мкГн"_w1251};
     }},
    {&DesignSheet::PeakInduction,
     [](const ChokeResult& r) {
         return Shown{r.peakInduction, 3};
     }},
    {&DesignSheet::TotalLoss,
     [](const ChokeResult& r) {
         return Shown{r.totalLoss, 3};
     }},
    {&DesignSheet::TemperatureRise,
     [](const ChokeResult& r) {
         return Shown{r.temperatureRise, 0};
     }},
    {&DesignSheet::Turns,
     [](const ChokeResult& r) {
         return Shown{r.turns, 0};
     }},
    {&DesignSheet::Strands,
     [](const ChokeResult& r) {
         return Shown{r.strands, 0};
     }},
    {&DesignSheet::WireLength,
     [](const ChokeResult& r) {
         return Shown{r.wireLength, 3};
     }},
    {&DesignSheet::WireResistance,
     [](const ChokeResult& r) {
         const double ohms = r.wireResistance;
         // Values above 1 Ω are shown in ohms, values above 1 mΩ in milliohms, and anything
         // smaller in microohms. For example, 0.0042 Ω shows as 4.200 mΩ with divisor 1000.
         if (ohms > 1.0) return Shown{ohms, 3, "Ом"_w1251};
         if (ohms > 0.001) return Shown{ohms * 1000.0, 3, "мОм"_w1251, 1.0, 1000.0};
         return Shown{ohms * 1000000.0, 3, "мкОм"_w1251, 1.0, 1000000.0};
     }},
    {&DesignSheet::FillFactor,
     [](const ChokeResult& r) {
         return Shown{r.fillFactor, 3};
     }},
    {&DesignSheet::MaxCurrentDensity,
     [](const ChokeResult& r) {
         return Shown{r.maxCurrentDensity, 3};
     }},
    {&DesignSheet::PeakCurrent,
     [](const ChokeResult& r) {
         return Shown{r.peakCurrent, 3};
     }},
    {&DesignSheet::RippleCurrent,
     [](const ChokeResult& r) {
         return Shown{r.ripple, 3};
     }},
}};

}  // namespace

std::span<const MaterialModelInfo* const> MaterialModels() {
    return kModels;
}

// The search is linear, so with duplicate names the first one wins.
std::optional<std::size_t> FigureIndex(const MaterialModelInfo& model, std::string_view name) {
    for (std::size_t f = 0; f < model.figures.size(); ++f) {
        if (model.figures[f].name == name) return f;
    }
    return std::nullopt;
}

const MaterialModelInfo& ModelInfo(MaterialModel model) {
    return *kModels.at(static_cast<std::size_t>(model));
}

std::string_view ModelName(MaterialModel model) {
    return ModelInfo(model).name;
}

std::optional<MaterialModel> ModelFromName(std::string_view name) {
    for (const MaterialModelInfo* model : kModels) {
        if (model->name == name) return model->id;
    }
    return std::nullopt;
}

ChokeResult CalculateChoke(DesignSheet& sheet, MaterialModel model, std::string_view coreName,
                           const MakerOptions& options) {
    // The model takes the material code straight from the sheet, beside the parsed inputs.
    // WriteResults runs even for an uncalculated result, so old results are cleared.
    const ChokeInputs in = ReadChokeInputs(sheet);
    const ChokeResult result = ModelInfo(model).solve(in, sheet.MaterialCode, coreName, options);
    WriteResults(sheet, result);
    return result;
}

// Goes by SheetFields, so every field in the Result group is emptied, not only those listed in
// kResultFormats.
void ClearResults(DesignSheet& s) {
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Result) (s.*field.member).clear();
    }
}

void WriteResults(DesignSheet& s, const ChokeResult& result) {
    if (!result.calculated) {
        ClearResults(s);
        return;
    }
    WriteFixed(s.InductionLimitText, result.inductionLimit, 3);
    // The figure is written with three decimals first, then wrapped in the leading text and the
    // closing parenthesis.
    s.InductionLimitText.insert(0, "(не более "_w1251).append(")");
    for (const ResultFormat& format : kResultFormats) {
        const Shown shown = format.shown(result);
        WriteFixed(s.*format.member, shown.value, shown.decimals);
        // Only these two fields carry a unit text. It comes from the same Shown, so it always
        // matches the scale that was written.
        if (format.member == &DesignSheet::ResultInductance) s.ResultInductanceUnit = shown.unit;
        if (format.member == &DesignSheet::WireResistance) s.WireResistanceUnit = shown.unit;
    }
}

bool HasNonFiniteResult(const ChokeResult& result) {
    if (!result.calculated) return false;
    if (!std::isfinite(result.inductionLimit)) return true;
    for (const ResultFormat& format : kResultFormats) {
        // Tests the figure as it would be written, after any scaling to mH, mΩ or µΩ.
        if (!std::isfinite(format.shown(result).value)) return true;
    }
    return false;
}

std::optional<double> ShownResultValue(const ChokeResult& result, const SheetField& field) {
    if (!result.calculated) return std::nullopt;
    for (const ResultFormat& format : kResultFormats) {
        if (format.member != field.member) continue;
        const Shown shown = format.shown(result);
        // Rounding comes before converting back, so the value matches the digits on screen: 4.200
        // mΩ gives 0.0042 Ω.
        const double value = RoundAsShown(shown.value, shown.decimals);
        if (!std::isfinite(value)) return std::nullopt;
        return value * shown.multiplier / shown.divisor;
    }
    // A field with no entry in kResultFormats, such as the induction limit, gives nothing.
    return std::nullopt;
}

std::string FigureText(const ModelFigure& figure, const FigureValue& value) {
    // Only the value and the figure's decimals are used; the note is left out.
    return FormatFixed(value.value, figure.decimals);
}

}  // namespace zelva
