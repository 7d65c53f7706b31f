// Every sheet field against the main dialog control that shows it.

#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "calc/design_sheet.h"
#include "ui/dialog_template.h"

namespace zelva::test {
namespace {

// The size check comes first, so a field missing from the map or a stale entry fails before the
// lookups.
TEST(ControlOfField, EverySheetFieldHasItsOwnControl) {
    const std::map<std::string_view, int> expected = {
        {"InductanceUh", 1007},
        {"PulseVoltage", 1004},
        {"OutputVoltage", 1005},
        {"OutputCurrent", 1015},
        {"FrequencyKhz", 1006},
        {"CurrentDensity", 1009},
        {"FillFactorLimit", 1035},
        {"WireDiameter", 1036},
        {"RingCount", 1010},
        {"OuterDiameter", 1120},
        {"InnerDiameter", 1021},
        {"RingHeight", 1022},
        {"CoreArea", 1028},
        {"WindowArea", 1029},
        {"PathLength", 1030},
        {"CoreVolume", 1031},
        {"InductanceFactor", 1051},
        {"EffectivePermeability", 1053},
        {"ResultInductance", 1048},
        {"ResultInductanceUnit", 1104},
        {"PeakInduction", 1052},
        {"InductionLimitText", 1096},
        {"TotalLoss", 1105},
        {"TemperatureRise", 1125},
        {"Turns", 1049},
        {"Strands", 1050},
        {"WireLength", 1054},
        {"WireResistance", 1055},
        {"WireResistanceUnit", 1106},
        {"FillFactor", 1002},
        {"MaxCurrentDensity", 1008},
        {"PeakCurrent", 1132},
        {"RippleCurrent", 1148},
    };
    ASSERT_EQ(SheetFields().size(), expected.size());
    for (const SheetField& field : SheetFields()) {
        // ASSERT stops at an unknown name before at() could throw.
        ASSERT_TRUE(expected.contains(field.name)) << field.name;
        EXPECT_EQ(ControlOfField(field), expected.at(field.name)) << field.name;
    }
    // A copy of a field finds the same control as the listed one.
    const SheetField copy = *FindSheetField("Turns");
    // The lookup does not depend on the field being the very entry inside SheetFields.
    EXPECT_EQ(ControlOfField(copy), 1049);
    // An unknown name with a null member finds no control and gives -1.
    EXPECT_EQ(ControlOfField(SheetField{"NoSuchField", nullptr, SheetFieldGroup::Result, {}}), -1);
}

}  // namespace
}  // namespace zelva::test
