/*
 * Ties each text field of DesignSheet to its name, its group and the dialog's Windows-1251 label,
 * and lets callers walk that table or look a field up by name. The _w1251 literal converts the
 * labels from UTF-8 while compiling. The table is constexpr, so its labels are views into static
 * byte arrays and nothing is converted at run time.
 */
#include "calc/design_sheet.h"

#include <array>

#include "calc/cp1251.h"

namespace zelva {
namespace {

using G = SheetFieldGroup;
using S = DesignSheet;

// Holds one entry for each of the 33 string members, in declaration order, so SheetFields keeps
// the header's promised order. MaterialCode is an int and has no entry, which lets every entry use
// a std::string DesignSheet::* pointer. Each name matches its member's spelling, so a field found
// by name reaches the same member through the pointer.
constexpr std::array kFields = {
    SheetField{"InductanceUh", &S::InductanceUh, G::Input, "Индуктивность  дросселя, мкГн"_w1251},
    SheetField{"PulseVoltage", &S::PulseVoltage, G::Input,
               "Амплитуда импульса перед дросселем, В"_w1251},
    SheetField{"OutputVoltage", &S::OutputVoltage, G::Input,
               "Постоянное напряжение после дросселя, В"_w1251},
    SheetField{"OutputCurrent", &S::OutputCurrent, G::Input, "Номинальный выходной ток, А"_w1251},
    SheetField{"FrequencyKhz", &S::FrequencyKhz, G::Input, "Частота, кГц"_w1251},
    SheetField{"CurrentDensity", &S::CurrentDensity, G::Input, "Плотность тока, А/мм2"_w1251},
    SheetField{"FillFactorLimit", &S::FillFactorLimit, G::Input,
               "Коэффициент заполнения окна"_w1251},
    SheetField{"WireDiameter", &S::WireDiameter, G::Input, "Диаметр провода, мм"_w1251},
    SheetField{"RingCount", &S::RingCount, G::Input, "x"_w1251},
    SheetField{"OuterDiameter", &S::OuterDiameter, G::Dimension, "Наружный диаметр, мм"_w1251},
    SheetField{"InnerDiameter", &S::InnerDiameter, G::Dimension, "Внутренний диаметр, мм"_w1251},
    SheetField{"RingHeight", &S::RingHeight, G::Dimension, "Высота кольца, мм"_w1251},
    SheetField{"CoreArea", &S::CoreArea, G::CoreData,
               "Площадь сечения магнитопровода, Ae, мм2"_w1251},
    SheetField{"WindowArea", &S::WindowArea, G::CoreData,
               "Площадь окна магнитопровода, An, мм2"_w1251},
    SheetField{"PathLength", &S::PathLength, G::CoreData, "Длина средней линии, le, мм"_w1251},
    SheetField{"CoreVolume", &S::CoreVolume, G::CoreData, "Объем, Ve, см3"_w1251},
    SheetField{"InductanceFactor", &S::InductanceFactor, G::Result,
               "Индуктивность сердечника, нГн/виток^2"_w1251},
    SheetField{"EffectivePermeability", &S::EffectivePermeability, G::Result,
               "Эффективная магнитная проницаемость"_w1251},
    SheetField{"ResultInductance", &S::ResultInductance, G::Result, "Индуктивность дросселя"_w1251},
    SheetField{"ResultInductanceUnit", &S::ResultInductanceUnit, G::Result, ""},
    SheetField{"PeakInduction", &S::PeakInduction, G::Result, "Максимальная индукция, Т"_w1251},
    SheetField{"InductionLimitText", &S::InductionLimitText, G::Result, ""},
    SheetField{"TotalLoss", &S::TotalLoss, G::Result, "Полная мощность потерь, Вт"_w1251},
    SheetField{"TemperatureRise", &S::TemperatureRise, G::Result,
               "Ожидаемый перегрев магнитопровода, град."_w1251},
    SheetField{"Turns", &S::Turns, G::Result, "Число витков дросселя"_w1251},
    SheetField{"Strands", &S::Strands, G::Result, "Число жил в обмотке"_w1251},
    SheetField{"WireLength", &S::WireLength, G::Result, "Примерная длина провода, м"_w1251},
    SheetField{"WireResistance", &S::WireResistance, G::Result,
               "Примерное сопротивление провода"_w1251},
    SheetField{"WireResistanceUnit", &S::WireResistanceUnit, G::Result, ""},
    SheetField{"FillFactor", &S::FillFactor, G::Result, "Коэффициент заполнения окна"_w1251},
    SheetField{"MaxCurrentDensity", &S::MaxCurrentDensity, G::Result,
               "Плотность тока, максимальная, А/мм2"_w1251},
    SheetField{"PeakCurrent", &S::PeakCurrent, G::Result, "Амплитуда тока дросселя, А"_w1251},
    SheetField{"RippleCurrent", &S::RippleCurrent, G::Result,
               "Размах пульсации тока в дросселе, А"_w1251},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const SheetField> SheetFields() { return kFields; }

// Scans the entries in order and compares names exactly, case included; an unknown name gives
// nullptr. Every name in the table is distinct, so the match is unique. Lookup has to go by name,
// not label: FillFactorLimit and FillFactor share one label.
const SheetField* FindSheetField(std::string_view name) {
    for (const SheetField& field : kFields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

}  // namespace zelva
