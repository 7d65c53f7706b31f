/*
 * Holds the two dialog templates as compile-time tables and answers lookups into them. Each
 * TemplateControl row gives a control's id, kind, text, place and size, and style flags, and for
 * edits and result labels it also gives the DesignSheet field the control shows.
 * FindTemplateControl searches a template by id. ControlOfField maps a sheet field to the main
 * dialog control bound to its name, building that map once from SheetFields() and the main
 * template.
 */
#include "ui/dialog_template.h"

#include <array>
#include <vector>

#include "calc/cp1251.h"

namespace zelva {
namespace {

using K = ControlKind;
// Short names for the alignment flags; left alignment is the absence of any flag, so kLeft adds
// nothing when or'ed in.
constexpr unsigned kLeft = style::kNone;
constexpr unsigned kCentre = style::kCentred;
constexpr unsigned kRight = style::kRight;
constexpr unsigned kVCentre = style::kVerticallyCentred;

// The size must match the rows: more initializers fail to compile, and fewer would leave trailing
// controls value-initialized with id 0 and kind PushButton. Controls without an id use -1, so
// several rows share it; the field names must match SheetFields() names for ControlOfField to find
// them.
constexpr std::array<TemplateControl, 83> kMainControls = {{
    {1, K::PushButton, "Рассчитать!"_w1251, 236, 220, 50, 16, style::kDefault, {}},
    {2, K::PushButton, "Выход"_w1251, 331, 220, 50, 16, style::kNone, {}},
    {6, K::PushButton, "Добавить в базу"_w1251, 440, 220, 65, 16, style::kMultiLine, {}},
    {7, K::PushButton, "Удалить из базы"_w1251, 515, 220, 65, 16, style::kMultiLine, {}},
    {1034, K::ComboBox, {}, 440, 15, 110, 14, style::kSorted, {}},
    {1032, K::CheckBox, "Добавление в базу (ввод размеров)"_w1251, 440, 195, 150, 8, kVCentre, {}},
    {1033, K::CheckBox, "Добавление в базу (ввод данных)"_w1251, 440, 205, 150, 8, kVCentre, {}},
    {1120, K::Edit, {}, 445, 89, 30, 12, kCentre, "OuterDiameter"},
    {1021, K::Edit, {}, 495, 89, 30, 12, kCentre, "InnerDiameter"},
    {1022, K::Edit, {}, 545, 89, 30, 12, kCentre, "RingHeight"},
    {1028, K::Edit, {}, 515, 123, 30, 12, kCentre, "CoreArea"},
    {1029, K::Edit, {}, 515, 141, 30, 12, kCentre, "WindowArea"},
    {1030, K::Edit, {}, 515, 159, 30, 12, kCentre, "PathLength"},
    {1031, K::Edit, {}, 515, 177, 30, 12, kCentre, "CoreVolume"},
    {-1, K::Label, "Наружный диаметр, мм"_w1251, 439, 70, 42, 16, kCentre, {}},
    {-1, K::Label, "Внутренний диаметр, мм"_w1251, 489, 70, 42, 16, kCentre, {}},
    {-1, K::Label, "Высота кольца, мм"_w1251, 540, 70, 40, 16, kCentre, {}},
    {1060, K::Label, "Размеры кольца:"_w1251, 480, 60, 60, 8, kLeft, {}},
    {-1, K::Label, "Площадь окна магнитопровода"_w1251, 450, 139, 55, 16, kLeft, {}},
    {-1, K::Label, "Площадь сечения магнитопровода"_w1251, 450, 121, 63, 16, kLeft, {}},
    {-1, K::Label, "Данные магнитопровода:"_w1251, 465, 110, 90, 8, kLeft, {}},
    {-1, K::Label, "Ae, мм2"_w1251, 547, 124, 25, 8, kLeft, {}},
    {-1, K::Label, "An, мм2"_w1251, 547, 141, 25, 8, kLeft, {}},
    {-1, K::Label, "le, мм"_w1251, 547, 160, 25, 8, kLeft, {}},
    {-1, K::Label, "Ve, см3"_w1251, 547, 177, 25, 8, kLeft, {}},
    {-1, K::Label, "Длина средней линии"_w1251, 450, 157, 55, 16, kLeft, {}},
    {-1, K::Label, "Объем"_w1251, 450, 177, 55, 8, kLeft, {}},
    {-1, K::Label, "Материал кольца"_w1251, 440, 30, 60, 8, kCentre, {}},
    {3, K::PushButton, "Сохранить"_w1251, 46, 220, 50, 16, style::kNone, {}},
    {4, K::PushButton, "Загрузить"_w1251, 141, 220, 50, 16, style::kNone, {}},
    {-1, K::Label, "Амплитуда импульса перед дросселем, В"_w1251, 14, 36, 140, 10, kLeft | kVCentre, {}},
    {1004, K::Edit, {}, 165, 36, 24, 12, kCentre, "PulseVoltage"},
    {-1, K::Label, "Постоянное напряжение после дросселя, В"_w1251, 14, 52, 150, 10, kLeft | kVCentre, {}},
    {1005, K::Edit, {}, 165, 52, 24, 12, kCentre, "OutputVoltage"},
    {-1, K::Label, "Плотность тока, А/мм2"_w1251, 14, 100, 150, 10, kLeft | kVCentre, {}},
    {1009, K::Edit, {}, 165, 100, 24, 12, kCentre, "CurrentDensity"},
    {-1, K::Label, "Частота, кГц"_w1251, 14, 84, 150, 10, kLeft | kVCentre, {}},
    {1006, K::Edit, {}, 165, 84, 24, 12, kCentre, "FrequencyKhz"},
    {-1, K::Label, "Индуктивность  дросселя, мкГн"_w1251, 14, 20, 150, 8, kLeft, {}},
    {1007, K::Edit, {}, 165, 20, 24, 12, kCentre, "InductanceUh"},
    {-1, K::Label, "Коэффициент заполнения окна"_w1251, 14, 116, 150, 8, kLeft, {}},
    {1035, K::Edit, {}, 165, 116, 25, 12, kCentre, "FillFactorLimit"},
    {-1, K::Label, "Диаметр провода, мм"_w1251, 14, 132, 150, 8, kLeft, {}},
    {1036, K::Edit, {}, 165, 132, 25, 12, kCentre, "WireDiameter"},
    {-1, K::Label, "Номинальный выходной ток, А"_w1251, 14, 68, 150, 8, kLeft, {}},
    {1015, K::Edit, {}, 165, 68, 25, 12, kCentre, "OutputCurrent"},
    {1002, K::ResultLabel, {}, 380, 140, 20, 8, kRight | kVCentre, "FillFactor"},
    {-1, K::Label, "Число витков дросселя"_w1251, 225, 100, 80, 8, kLeft | kVCentre, {}},
    {-1, K::Label, "Число жил в обмотке"_w1251, 225, 110, 75, 8, kLeft | kVCentre, {}},
    {1132, K::ResultLabel, {}, 370, 165, 30, 8, kRight | kVCentre, "PeakCurrent"},
    {-1, K::Label, "Индуктивность дросселя"_w1251, 225, 45, 110, 8, kLeft | kVCentre, {}},
    {1048, K::ResultLabel, {}, 370, 45, 30, 8, kRight | kVCentre, "ResultInductance"},
    {1104, K::ResultLabel, {}, 402, 45, 18, 8, kLeft | kVCentre, "ResultInductanceUnit"},
    {1049, K::ResultLabel, {}, 380, 100, 20, 8, kRight | kVCentre, "Turns"},
    {1050, K::ResultLabel, {}, 380, 110, 20, 8, kRight | kVCentre, "Strands"},
    {-1, K::Label, "Индуктивность сердечника, нГн/виток^2"_w1251, 225, 20, 145, 8, kLeft | kVCentre, {}},
    {1051, K::ResultLabel, {}, 370, 20, 30, 8, kRight | kVCentre, "InductanceFactor"},
    {1052, K::ResultLabel, {}, 380, 60, 20, 8, kRight | kVCentre, "PeakInduction"},
    {1008, K::ResultLabel, {}, 380, 150, 20, 8, kRight | kVCentre, "MaxCurrentDensity"},
    {-1, K::Label, "Плотность тока, максимальная, А/мм2"_w1251, 225, 150, 130, 8, kLeft | kVCentre, {}},
    {-1, K::Label, "Максимальная индукция, Т"_w1251, 225, 60, 95, 8, kLeft | kVCentre, {}},
    {-1, K::Label, "Коэффициент заполнения окна"_w1251, 225, 140, 105, 8, kLeft | kVCentre, {}},
    {-1, K::Label, "Амплитуда тока дросселя, А"_w1251, 225, 165, 100, 8, kLeft | kVCentre, {}},
    {1148, K::ResultLabel, {}, 370, 175, 30, 8, kRight | kVCentre, "RippleCurrent"},
    {-1, K::Label, "Эффективная магнитная проницаемость"_w1251, 225, 30, 140, 8, kLeft | kVCentre, {}},
    {1053, K::ResultLabel, {}, 375, 30, 25, 8, kRight | kVCentre, "EffectivePermeability"},
    {-1, K::Label, "Размах пульсации тока в дросселе, А"_w1251, 225, 175, 130, 8, kLeft | kVCentre, {}},
    {1096, K::ResultLabel, {}, 320, 60, 56, 8, kLeft, "InductionLimitText"},
    {1010, K::Edit, {}, 560, 15, 24, 12, kCentre | style::kDigitsOnly, "RingCount"},
    {-1, K::Label, "x", 552, 15, 8, 10, kCentre | kVCentre, {}},
    {-1, K::Label, "Полная мощность потерь, Вт"_w1251, 225, 75, 140, 8, kLeft, {}},
    {1105, K::ResultLabel, {}, 370, 75, 30, 8, kRight, "TotalLoss"},
    {-1, K::Label, "Ожидаемый перегрев магнитопровода, град."_w1251, 225, 85, 155, 8, kLeft, {}},
    {1125, K::ResultLabel, {}, 380, 85, 20, 8, kRight, "TemperatureRise"},
    {1037, K::ComboBox, {}, 440, 40, 140, 14, style::kNone, {}},
    {-1, K::GroupBox, "Магнитопровод"_w1251, 427, 3, 166, 237, kCentre, {}},
    {-1, K::Label, "Примерная длина провода, м"_w1251, 225, 120, 130, 8, kLeft | kVCentre, {}},
    {-1, K::Label, "Примерное сопротивление провода"_w1251, 225, 130, 130, 8, kLeft | kVCentre, {}},
    {-1, K::GroupBox, "Результаты расчета"_w1251, 217, 3, 205, 185, kCentre, {}},
    {1054, K::ResultLabel, {}, 375, 120, 25, 8, kRight | kVCentre, "WireLength"},
    {1106, K::ResultLabel, {}, 402, 130, 18, 8, kLeft | kVCentre, "WireResistanceUnit"},
    {1055, K::ResultLabel, {}, 370, 130, 30, 8, kRight | kVCentre, "WireResistance"},
    {-1, K::GroupBox, "Исходные данные"_w1251, 7, 3, 205, 185, kCentre, {}},
}};

// About box labels are centred and show an ampersand as itself instead of as an accelerator mark.
constexpr unsigned kAboutText = kCentre | style::kNoPrefix;

// Five rows; the only button has id 1 and is the default one.
constexpr std::array<TemplateControl, 5> kAboutControls = {{
    {-1, K::Icon, {}, 11, 17, 20, 20, style::kNone, {}},
    {-1, K::Label, "Zelvane - Программа расчета дросселя на кольцах"_w1251, 45, 10, 190, 16, kAboutText, {}},
    {1, K::PushButton, "OK", 115, 72, 50, 16, style::kDefault, {}},
    {-1, K::Label, "Версия 1.0.0.1"_w1251, 105, 25, 70, 8, kAboutText, {}},
    {-1, K::Label, "8 апреля 2011 г."_w1251, 105, 40, 70, 8, kAboutText, {}},
}};

// Resource id 102 with a client area of 600 × 247 dialog units; the controls span views
// kMainControls, which lives as long as the program.
constexpr DialogTemplate kMainDialog = {
    102, "Zelvane - Расчет дросселя на кольцах (Версия Тест2)"_w1251, 600, 247, kMainControls};
// Resource id 100, 280 × 95 dialog units, over the About rows.
constexpr DialogTemplate kAboutDialog = {100, "О програме"_w1251, 280, 95, kAboutControls};

}  // namespace

// Both return references to namespace-scope constants, so callers may keep them.
const DialogTemplate& MainDialogTemplate() { return kMainDialog; }
const DialogTemplate& AboutDialogTemplate() { return kAboutDialog; }

const TemplateControl* FindTemplateControl(const DialogTemplate& dialog, int id) {
    // -1 names no single control, since every unnumbered row carries it, so it never matches.
    if (id == -1) return nullptr;
    // Linear search in template order: the first row with the id wins, and a dialog without it
    // gives nullptr.
    for (const TemplateControl& control : dialog.controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

int ControlOfField(const SheetField& field) {
    // One id per sheet field, in the order of SheetFields(), looked up once.
    static const std::vector<int> ids = [] {
        std::vector<int> found;
        for (const SheetField& each : SheetFields()) {
            int id = -1;
            for (const TemplateControl& control : MainDialogTemplate().controls) {
                // No break: if several controls carry the same field name, the last in template
                // order gives the id.
                if (control.field == each.name) id = control.id;
            }
            // One entry per sheet field, -1 for a field no control is bound to, so the vector
            // parallels SheetFields().
            found.push_back(id);
        }
        return found;
    }();
    // Only the name of the argument counts: it is looked up again, so any SheetField with a listed
    // name finds its slot.
    const SheetField* listed = FindSheetField(field.name);
    // A name not in SheetFields() has no slot and gives -1.
    if (listed == nullptr) return -1;
    // The slot is the found field's offset from SheetFields().data(), valid as long as
    // FindSheetField returns an element of that same sequence. That offset equals the position at
    // which the vector was filled.
    return ids[static_cast<std::size_t>(listed - SheetFields().data())];
}

}  // namespace zelva
