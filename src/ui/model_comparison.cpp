/*
 * Builds the rows of a side-by-side comparison between the specified model and the maker's model
 * for one design sheet. CompareModels runs both calculations on separate copies of the sheet. It
 * then turns each labelled result field into a row: both texts with their units, and the maker's
 * deviation in percent. It adds rows for the unbiased AL, the DC flux density and the frequency
 * and temperature factor. ShownValue brings each result to one unit before Percent compares the
 * two sides, and PercentText formats that deviation for display.
 */
#include "ui/model_comparison.h"

#include <cmath>

#include "calc/cp1251.h"
#include "calc/model_curves.h"
#include "calc/number_text.h"

namespace zelva {
namespace {

// Text that is empty or spells an infinity or NaN has no number to compare, so the row gets no
// percentage rather than a meaningless one.
std::optional<double> ShownNumber(const std::string& text) {
    if (text.empty() || text == "inf" || text == "-inf" || text == "nan") return std::nullopt;
    return ParseDecimal(text);
}

// A result as shown, in µH for the inductance and in Ω for the resistance.
std::optional<double> ShownValue(const DesignSheet& sheet, const SheetField& field) {
    // The field's member pointer picks the shown text out of the sheet. When it holds no number,
    // it is returned unscaled, still empty.
    std::optional<double> value = ShownNumber(sheet.*field.member);
    if (!value) return value;
    // Brings the milli-unit inductance to the common unit, so 1.5 in the milli unit compares as
    // 1500 against a side shown in the base unit.
    if (field.member == &DesignSheet::ResultInductance && sheet.ResultInductanceUnit == "мГн"_w1251) *value *= 1000;
    if (field.member == &DesignSheet::WireResistance) {
        if (sheet.WireResistanceUnit == "мОм"_w1251) *value /= 1000;
        if (sheet.WireResistanceUnit == "мкОм"_w1251) *value /= 1000000;
    }
    return value;
}

// Returns the maker's deviation relative to the specified value. For example, specified 100 and
// maker 95 give (95 - 100) / 100 * 100 = -5. Equal values give 0, even when both are 0. A zero
// specified value against a different maker value has no percentage. The absolute value keeps the
// sign meaning "maker higher" for negative specified values too.
std::optional<double> Percent(std::optional<double> specified, std::optional<double> maker) {
    if (!specified || !maker) return std::nullopt;
    if (*specified == *maker) return 0.0;
    if (*specified == 0) return std::nullopt;
    return (*maker - *specified) / std::fabs(*specified) * 100.0;
}

// The text with the unit shown beside it, if any.
std::string WithUnit(const DesignSheet& sheet, const SheetField& field) {
    // Only the two results that carry a separate unit field get it appended. Every other result is
    // shown as its text alone.
    const std::string& text = sheet.*field.member;
    if (field.member == &DesignSheet::ResultInductance) return text + " " + sheet.ResultInductanceUnit;
    if (field.member == &DesignSheet::WireResistance) return text + " " + sheet.WireResistanceUnit;
    return text;
}

}  // namespace

// Each model writes its results into its own copy of the sheet, so neither sees the other's output
// and the caller's sheet is untouched.
ModelComparison CompareModels(const DesignSheet& sheet, std::string_view coreName, const MakerOptions& options) {
    ModelComparison comparison;
    DesignSheet specified = sheet;
    comparison.specifiedWarnings = CalculateChoke(specified);
    DesignSheet maker = sheet;
    const MakerResult result = CalculateChokeMaker(maker, coreName, options);
    comparison.makerWarnings = result.warnings;

    // Only labelled fields of the result group become rows, in the order SheetFields lists them.
    for (const SheetField& field : SheetFields()) {
        if (field.group != SheetFieldGroup::Result || field.label.empty()) continue;
        comparison.rows.push_back({std::string(field.label), WithUnit(specified, field), WithUnit(maker, field),
                                   Percent(ShownValue(specified, field), ShownValue(maker, field))});
    }
    // The specified model's unbiased AL is where its iteration starts, from the geometry.
    const std::string specifiedAl =
        FormatFixed(SpecifiedUnbiasedAlUh(WoundCoreFromSheet(specified, coreName, options.coreTemperature)) * 1000, 3);
    // The percentage is computed from the two formatted three-decimal texts, so it compares the
    // numbers as displayed. For example, 0.0025 µH becomes 2.5, shown as "2.500".
    const std::string makerAl = FormatFixed(result.figures.unbiasedAlNh, 3);
    const std::string_view source =
        result.figures.alSource == AlSource::Published ? "по справочнику"_w1251 : "по размерам"_w1251;
    comparison.rows.push_back({std::string("AL без подмагничивания, нГн/виток^2"_w1251),
                               specifiedAl + " (" + std::string("по размерам"_w1251) + ")",
                               makerAl + " (" + std::string(source) + ")",
                               Percent(ShownNumber(specifiedAl), ShownNumber(makerAl))});
    // This row and the next exist only in the maker's model, so the specified column stays empty
    // and no percentage is given.
    comparison.rows.push_back({std::string("Индукция от постоянного тока, Т"_w1251), "",
                               FormatFixed(result.figures.dcFluxDensity, 3), std::nullopt});
    comparison.rows.push_back({std::string("Множитель частоты и температуры"_w1251), "",
                               FormatFixed(result.figures.factor, 3), std::nullopt});
    return comparison;
}

// Formats one decimal with a leading plus for positive values. For example, 2.34 gives "+2.3 %". A
// value that rounds to zero, such as 0.04 or -0.04, gives "0.0 %" with neither sign. An absent
// percentage gives an empty cell.
std::string PercentText(std::optional<double> percent) {
    if (!percent) return "";
    std::string text = FormatFixed(*percent, 1);
    if (text == "-0.0") text = "0.0";
    return (*percent > 0 && text != "0.0" ? "+" : "") + text + " %";
}

}  // namespace zelva
