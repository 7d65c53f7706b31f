#include "design/model_comparison.h"

#include "calc/cp1251.h"
#include "calc/model_curves.h"
#include "calc/number_text.h"
#include "calc/shown_figures.h"

namespace zelva {
namespace {

// The text with the unit shown beside it, if any.
std::string WithUnit(const DesignSheet& sheet, const SheetField& field) {
    const std::string& text = sheet.*field.member;
    if (field.member == &DesignSheet::ResultInductance)
        return text + " " + sheet.ResultInductanceUnit;
    if (field.member == &DesignSheet::WireResistance) return text + " " + sheet.WireResistanceUnit;
    return text;
}

}  // namespace

ModelComparison CompareModels(const DesignSheet& sheet, std::string_view coreName,
                              const MakerOptions& options) {
    ModelComparison comparison;
    DesignSheet specified = sheet;
    comparison.specifiedWarnings = CalculateChoke(specified);
    DesignSheet maker = sheet;
    const MakerResult result = CalculateChokeMaker(maker, coreName, options);
    comparison.makerWarnings = result.warnings;

    for (const SheetField& field : SheetFields()) {
        if (field.group != SheetFieldGroup::Result || field.label.empty()) continue;
        comparison.rows.push_back(
            {std::string(field.label), WithUnit(specified, field), WithUnit(maker, field),
             PercentChange(ShownResultValue(specified, field), ShownResultValue(maker, field))});
    }
    // The specified model's unbiased AL is where its iteration starts, from the geometry.
    const std::string specifiedAl = FormatFixed(
        SpecifiedUnbiasedAlUh(WoundCoreFromSheet(specified, coreName, options.coreTemperature)) *
            1000,
        3);
    const std::string makerAl = FormatFixed(result.figures.unbiasedAlNh, 3);
    const std::string_view source = result.figures.alSource == AlSource::Published
                                        ? "по справочнику"_w1251
                                        : "по размерам"_w1251;
    comparison.rows.push_back({std::string("AL без подмагничивания, нГн/виток^2"_w1251),
                               specifiedAl + " (" + std::string("по размерам"_w1251) + ")",
                               makerAl + " (" + std::string(source) + ")",
                               PercentChange(ShownNumber(specifiedAl), ShownNumber(makerAl))});
    comparison.rows.push_back({std::string("Индукция от постоянного тока, Т"_w1251), "",
                               FormatFixed(result.figures.dcFluxDensity, 3), std::nullopt});
    comparison.rows.push_back({std::string("Множитель частоты и температуры"_w1251), "",
                               FormatFixed(result.figures.factor, 3), std::nullopt});
    return comparison;
}

}  // namespace zelva
