#include "calc/design_sheet.h"

#include <array>

#include "calc/cp1251.h"

namespace zelva {
namespace {

using G = SheetFieldGroup;
using S = DesignSheet;

constexpr std::array kFields = {
    SheetField{"InductanceUh", &S::InductanceUh, 1007, G::Input, "Индуктивность  дросселя, мкГн"_w1251},
    SheetField{"PulseVoltage", &S::PulseVoltage, 1004, G::Input, "Амплитуда импульса перед дросселем, В"_w1251},
    SheetField{"OutputVoltage", &S::OutputVoltage, 1005, G::Input, "Постоянное напряжение после дросселя, В"_w1251},
    SheetField{"OutputCurrent", &S::OutputCurrent, 1015, G::Input, "Номинальный выходной ток, А"_w1251},
    SheetField{"FrequencyKhz", &S::FrequencyKhz, 1006, G::Input, "Частота, кГц"_w1251},
    SheetField{"CurrentDensity", &S::CurrentDensity, 1009, G::Input, "Плотность тока, А/мм2"_w1251},
    SheetField{"FillFactorLimit", &S::FillFactorLimit, 1035, G::Input, "Коэффициент заполнения окна"_w1251},
    SheetField{"WireDiameter", &S::WireDiameter, 1036, G::Input, "Диаметр провода, мм"_w1251},
    SheetField{"RingCount", &S::RingCount, 1010, G::Input, "x"_w1251},
    SheetField{"OuterDiameter", &S::OuterDiameter, 1120, G::Dimension, "Наружный диаметр, мм"_w1251},
    SheetField{"InnerDiameter", &S::InnerDiameter, 1021, G::Dimension, "Внутренний диаметр, мм"_w1251},
    SheetField{"RingHeight", &S::RingHeight, 1022, G::Dimension, "Высота кольца, мм"_w1251},
    SheetField{"CoreArea", &S::CoreArea, 1028, G::CoreData, "Площадь сечения магнитопровода, Ae, мм2"_w1251},
    SheetField{"WindowArea", &S::WindowArea, 1029, G::CoreData, "Площадь окна магнитопровода, An, мм2"_w1251},
    SheetField{"PathLength", &S::PathLength, 1030, G::CoreData, "Длина средней линии, le, мм"_w1251},
    SheetField{"CoreVolume", &S::CoreVolume, 1031, G::CoreData, "Объем, Ve, см3"_w1251},
    SheetField{"InductanceFactor", &S::InductanceFactor, 1051, G::Result, "Индуктивность сердечника, нГн/виток^2"_w1251},
    SheetField{"EffectivePermeability", &S::EffectivePermeability, 1053, G::Result, "Эффективная магнитная проницаемость"_w1251},
    SheetField{"ResultInductance", &S::ResultInductance, 1048, G::Result, "Индуктивность дросселя"_w1251},
    SheetField{"ResultInductanceUnit", &S::ResultInductanceUnit, 1104, G::Result, ""},
    SheetField{"PeakInduction", &S::PeakInduction, 1052, G::Result, "Максимальная индукция, Т"_w1251},
    SheetField{"InductionLimitText", &S::InductionLimitText, 1096, G::Result, ""},
    SheetField{"TotalLoss", &S::TotalLoss, 1105, G::Result, "Полная мощность потерь, Вт"_w1251},
    SheetField{"TemperatureRise", &S::TemperatureRise, 1125, G::Result, "Ожидаемый перегрев магнитопровода, град."_w1251},
    SheetField{"Turns", &S::Turns, 1049, G::Result, "Число витков дросселя"_w1251},
    SheetField{"Strands", &S::Strands, 1050, G::Result, "Число жил в обмотке"_w1251},
    SheetField{"WireLength", &S::WireLength, 1054, G::Result, "Примерная длина провода, м"_w1251},
    SheetField{"WireResistance", &S::WireResistance, 1055, G::Result, "Примерное сопротивление провода"_w1251},
    SheetField{"WireResistanceUnit", &S::WireResistanceUnit, 1106, G::Result, ""},
    SheetField{"FillFactor", &S::FillFactor, 1002, G::Result, "Коэффициент заполнения окна"_w1251},
    SheetField{"MaxCurrentDensity", &S::MaxCurrentDensity, 1008, G::Result, "Плотность тока, максимальная, А/мм2"_w1251},
    SheetField{"PeakCurrent", &S::PeakCurrent, 1132, G::Result, "Амплитуда тока дросселя, А"_w1251},
    SheetField{"RippleCurrent", &S::RippleCurrent, 1148, G::Result, "Размах пульсации тока в дросселе, А"_w1251},
};

}  // namespace

std::span<const SheetField> SheetFields() { return kFields; }

const SheetField* FindSheetField(std::string_view name) {
    for (const SheetField& field : kFields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

}  // namespace zelva
