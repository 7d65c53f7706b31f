#pragma once

// One choke design exactly as the dialog shows it: every input, ring dimension, core datum
// and result as a Windows-1251 text, plus the material code.

#include <span>
#include <string>
#include <string_view>

namespace zelva {

struct DesignSheet {
    // Electrical and winding inputs.
    std::string InductanceUh = "10";
    std::string PulseVoltage = "24";
    std::string OutputVoltage = "12";
    std::string OutputCurrent = "10";
    std::string FrequencyKhz = "100";
    std::string CurrentDensity = "7";
    std::string FillFactorLimit = "0,4";
    std::string WireDiameter = "0,63";
    std::string RingCount = "1";

    // Ring dimensions, used only when a core is added by its dimensions.
    std::string OuterDiameter;
    std::string InnerDiameter;
    std::string RingHeight;

    // Core data of one ring.
    std::string CoreArea;
    std::string WindowArea;
    std::string PathLength;
    std::string CoreVolume;

    // Results, written only by the calculation.
    std::string InductanceFactor;
    std::string EffectivePermeability;
    std::string ResultInductance;
    std::string ResultInductanceUnit;
    std::string PeakInduction;
    std::string InductionLimitText;
    std::string TotalLoss;
    std::string TemperatureRise;
    std::string Turns;
    std::string Strands;
    std::string WireLength;
    std::string WireResistance;
    std::string WireResistanceUnit;
    std::string FillFactor;
    std::string MaxCurrentDensity;
    std::string PeakCurrent;
    std::string RippleCurrent;

    int MaterialCode = 1;

    bool operator==(const DesignSheet&) const = default;
};

enum class SheetFieldGroup { Input, Dimension, CoreData, Result };

// One text field of the sheet with the dialog's label for it.
struct SheetField {
    std::string_view name;            // the field's name, as in DesignSheet
    std::string DesignSheet::*member;
    SheetFieldGroup group;
    std::string_view label;           // Windows-1251; empty where the control has no label
};

// All text fields, in the order of DesignSheet.
std::span<const SheetField> SheetFields();
const SheetField* FindSheetField(std::string_view name);

}  // namespace zelva
