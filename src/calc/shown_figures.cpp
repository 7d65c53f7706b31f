#include "calc/shown_figures.h"

#include <cmath>

#include "calc/cp1251.h"
#include "calc/number_text.h"

namespace zelva {

std::optional<double> ShownNumber(std::string_view text) {
    if (text.empty() || text == "inf" || text == "-inf" || text == "nan") return std::nullopt;
    return ParseDecimal(text);
}

std::optional<double> ShownResultValue(const DesignSheet& sheet, const SheetField& field) {
    std::optional<double> value = ShownNumber(sheet.*field.member);
    if (!value) return value;
    if (field.member == &DesignSheet::ResultInductance &&
        sheet.ResultInductanceUnit == "мГн"_w1251) {
        *value *= 1000.0;
    }
    if (field.member == &DesignSheet::WireResistance) {
        if (sheet.WireResistanceUnit == "мОм"_w1251) *value /= 1000.0;
        if (sheet.WireResistanceUnit == "мкОм"_w1251) *value /= 1000000.0;
    }
    return value;
}

std::optional<double> PercentChange(std::optional<double> from, std::optional<double> to) {
    if (!from || !to) return std::nullopt;
    if (*from == *to) return 0.0;
    if (*from == 0) return std::nullopt;
    return (*to - *from) / std::fabs(*from) * 100.0;
}

std::string PercentText(std::optional<double> percent) {
    if (!percent) return "";
    std::string text = FormatFixed(*percent, 1);
    if (text == "-0.0") text = "0.0";
    return (*percent > 0 && text != "0.0" ? "+" : "") + text + " %";
}

}  // namespace zelva
