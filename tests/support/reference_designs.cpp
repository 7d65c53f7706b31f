/*
 * Holds the three reference designs as constant data and turns one into an input sheet.
 * ReferenceDesigns builds the table once, in a function-local static, and returns a reference to
 * it. Each entry pairs a material code and input texts, typed with decimal commas, with the texts
 * the dialog should show, written with decimal points, and the warnings expected; only design2
 * expects one. SheetFor copies the material code and the inputs into a fresh DesignSheet,
 * converting each text from UTF-8 to Windows-1251.
 */
#include "support/reference_designs.h"

#include "calc/cp1251.h"

namespace zelva::test {

const std::vector<ReferenceDesign>& ReferenceDesigns() {
    // Built on the first call and kept until the program exits, so the reference returned stays
    // valid for every test.
    static const std::vector<ReferenceDesign> designs = {
        {"design1", 0,
         {{"InductanceUh", "10"}, {"PulseVoltage", "24"}, {"OutputVoltage", "12"},
          {"OutputCurrent", "10"}, {"FrequencyKhz", "100"}, {"CurrentDensity", "7"},
          {"FillFactorLimit", "0,4"}, {"WireDiameter", "0,63"}, {"RingCount", "1"},
          {"CoreArea", "68,8"}, {"WindowArea", "165,1"}, {"PathLength", "65"},
          {"CoreVolume", "4,47"}},
         {{"InductanceFactor", "76.151"}, {"EffectivePermeability", "57.3"},
          {"ResultInductance", "10.966"}, {"ResultInductanceUnit", "мкГн"},
          {"PeakInduction", "0.169"}, {"InductionLimitText", "(не более 1.380)"},
          {"TotalLoss", "3.366"}, {"TemperatureRise", "48"}, {"Turns", "12"}, {"Strands", "5"},
          {"WireLength", "0.557"}, {"WireResistance", "6.258"}, {"WireResistanceUnit", "мОм"},
          {"FillFactor", "0.113"}, {"MaxCurrentDensity", "6.495"}, {"PeakCurrent", "12.736"},
          {"RippleCurrent", "5.472"}, {"FillFactorLimit", "0.4"}, {"WireDiameter", "0.63"},
          {"CoreArea", "68.8"}, {"WindowArea", "165.1"}, {"CoreVolume", "4.47"},
          {"RingCount", "1"}},
         {}},
        {"design2", 2,
         {{"InductanceUh", "1500"}, {"PulseVoltage", "50"}, {"OutputVoltage", "12"},
          {"OutputCurrent", "1,5"}, {"FrequencyKhz", "50"}, {"CurrentDensity", "5"},
          {"FillFactorLimit", "0,3"}, {"WireDiameter", "0,5"}, {"RingCount", "2"},
          {"CoreArea", "33,2"}, {"WindowArea", "85,5"}, {"PathLength", "50,5"},
          {"CoreVolume", "1,68"}},
         {{"InductanceFactor", "49.305"}, {"EffectivePermeability", "29.8"},
          {"ResultInductance", "1.510"}, {"ResultInductanceUnit", "мГн"},
          {"PeakInduction", "0.203"}, {"InductionLimitText", "(не более 1.400)"},
          {"TotalLoss", "0.807"}, {"TemperatureRise", "18"}, {"Turns", "175"}, {"Strands", "2"},
          {"WireLength", "7.986"}, {"WireResistance", "355.867"}, {"WireResistanceUnit", "мОм"},
          {"FillFactor", "0.804"}, {"MaxCurrentDensity", "3.821"}, {"PeakCurrent", "1.560"},
          {"RippleCurrent", "0.121"}, {"OutputCurrent", "1.5"}, {"PathLength", "50.5"},
          {"RingCount", "2"}},
         {CalculationWarning::FillFactorExceeded}},
        {"design3", 0,
         {{"InductanceUh", "10000"}, {"PulseVoltage", "24"}, {"OutputVoltage", "12"},
          {"OutputCurrent", "0,1"}, {"FrequencyKhz", "100"}, {"CurrentDensity", "7"},
          {"FillFactorLimit", "0,4"}, {"WireDiameter", "0,2"}, {"RingCount", "3"},
          {"CoreArea", "68,8"}, {"WindowArea", "165,1"}, {"PathLength", "65"},
          {"CoreVolume", "4,47"}},
         {{"InductanceFactor", "296.076"}, {"EffectivePermeability", "74.2"},
          {"ResultInductance", "10.024"}, {"ResultInductanceUnit", "мГн"},
          {"PeakInduction", "0.027"}, {"InductionLimitText", "(не более 1.380)"},
          {"TotalLoss", "0.083"}, {"TemperatureRise", "1"}, {"Turns", "184"}, {"Strands", "1"},
          {"WireLength", "14.803"}, {"WireResistance", "8.246"}, {"WireResistanceUnit", "Ом"},
          {"FillFactor", "0.035"}, {"MaxCurrentDensity", "3.184"}, {"PeakCurrent", "0.103"},
          {"RippleCurrent", "0.006"}, {"OutputCurrent", "0.1"}, {"RingCount", "3"}},
         {}},
    };
    return designs;
}

DesignSheet SheetFor(const ReferenceDesign& design) {
    DesignSheet sheet;
    // The material code is a number, not a typed text, so it is set directly.
    sheet.MaterialCode = design.materialCode;
    // Only the inputs are copied; the expected texts and warnings stay for the tests to compare.
    for (const auto& [name, text] : design.inputs) {
        // FindSheetField's result is used without a check, so every input name must be one it
        // knows; the texts keep their commas, so "0,4" goes in as typed.
        sheet.*FindSheetField(name)->member = Utf8ToCp1251(text);
    }
    return sheet;
}

}  // namespace zelva::test
