/*
 * Keeps one table of each warning's name, message and short cell text, indexed by the warning's
 * value, and answers every lookup from it; WarningList turns a set of bits back into warnings in
 * the table's order.
 */
#include "calc/choke_result.h"

#include <array>

#include "calc/cp1251.h"

namespace zelva {
namespace {

// One row of the table; row k must describe the warning of value k, since Info indexes by that
// value alone.
struct WarningInfo {
    std::string_view name;
    std::string_view text;   // Windows-1251
    std::string_view brief;  // Windows-1251, for a table's cell
};

// In the order of the CalculationWarning values.
constexpr std::array<WarningInfo, kWarningCount> kWarnings = {{
    {"FillFactorExceeded",
     "Коэффициент заполнения окна больше заданного.\nПросчитайте размещаемость обмотки "
     "или выберите сердечник большего размера."_w1251,
     "Кзап больше заданного"_w1251},
    {"InductionExceeded",
     "Амплитуда индукции получилась больше допустимой по нагреву сердечника.\nВыберите "
     "большее значение зазора или выберите сердечник большего размера."_w1251,
     "Индукция больше допустимой"_w1251},
    {"WindingDoesNotFit",
     "Обмотка не помещается в отверстии сердечника.\nВыберите провод тоньше, меньше жил "
     "или сердечник большего размера."_w1251,
     "Обмотка не помещается"_w1251},
    {"OutsideFitRange",
     "Напряженность поля больше 51200 А/м: за последней точкой данных о проницаемости.\n"
     "Результат не подтвержден данными; выберите сердечник большего размера."_w1251,
     "Поле за пределом данных"_w1251},
    {"ThermalRunaway",
     "Температура сердечника не устанавливается ниже 400 °C.\nУменьшите потери или выберите "
     "сердечник большего размера."_w1251,
     "Перегрев без установления"_w1251},
}};

// .at checks the index, so a value beyond the table's five rows throws std::out_of_range rather
// than reading past the array.
const WarningInfo& Info(CalculationWarning warning) {
    return kWarnings.at(static_cast<std::size_t>(warning));
}

}  // namespace

std::string_view WarningName(CalculationWarning warning) {
    return Info(warning).name;
}

std::string_view WarningText(CalculationWarning warning) {
    return Info(warning).text;
}

std::string_view WarningBrief(CalculationWarning warning) {
    return Info(warning).brief;
}

// Walks the values in order and keeps those whose bit is set: bits 0b10010 give InductionExceeded
// then ThermalRunaway; bits above the fifth are ignored.
std::vector<CalculationWarning> WarningList(WarningBits bits) {
    std::vector<CalculationWarning> list;
    for (std::size_t w = 0; w < kWarningCount; ++w) {
        const auto warning = static_cast<CalculationWarning>(w);
        if (bits & WarningBit(warning)) list.push_back(warning);
    }
    return list;
}

}  // namespace zelva
