#pragma once

// A calculated choke as plain numbers, under whichever material model solved it, with the
// model's own further figures. Texts are made from it once, where a face shows it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zelva {

// The ways of calculating a design. The list of models (material_model.h) says what each is.
enum class MaterialModel {
    Specified,  // the permeability table and the ten-pass iteration
    Maker,      // the maker's curve fits and published AL
};

enum class CalculationWarning {
    FillFactorExceeded,
    InductionExceeded,
    WindingDoesNotFit,  // the layers through the hole cannot take every turn
    OutsideFitRange,    // the peak force lies beyond the last point of the permeability data
    ThermalRunaway,     // the core temperature does not settle below kRunawayTemperature
};
inline constexpr std::size_t kWarningCount = 5;

// The warning's name ("FillFactorExceeded") and its message text (Windows-1251).
std::string_view WarningName(CalculationWarning warning);
std::string_view WarningText(CalculationWarning warning);
// A few words of it for a table's cell (Windows-1251).
std::string_view WarningBrief(CalculationWarning warning);

// Warnings as bits, bit k for the warning of value k: the list in the warnings' own order.
using WarningBits = std::uint32_t;
inline constexpr WarningBits WarningBit(CalculationWarning warning) {
    return WarningBits{1} << static_cast<int>(warning);
}
std::vector<CalculationWarning> WarningList(WarningBits bits);

// What a model is solved at beyond the sheet.
struct MakerOptions {
    // °C. Given: the design is solved at this core temperature, turns and copper alike. Absent:
    // the turns are chosen at the ambient and the core temperature is solved from the ambient and
    // the design's own temperature rise.
    std::optional<double> coreTemperature;
    double ambient = 25.0;   // °C, the air around the choke
    bool worstCase = false;  // AL at its lowest and core loss at its highest tolerance
};

// Where a further figure came from, where that matters ("published"): a name for zelva-cli and
// JSON, a text for the window (Windows-1251).
struct FigureNote {
    std::string_view name;
    std::string_view text;
};

enum class FigureRole {
    Condition,      // what the design was solved at, echoed (a temperature given)
    Result,         // a figure of the solution
    ComparisonOnly  // shown only beside another model's figure of the same name
};

// A further figure of a model, beyond the sheet's results.
struct ModelFigure {
    std::string_view name;    // its JSON name, and what figures of two models are matched by
    std::string_view label;   // Windows-1251
    std::string_view symbol;  // written after the label in zelva-cli's table; may be empty
    int decimals = 3;         // as shown
    FigureRole role = FigureRole::Result;
    bool jsonNumber = false;  // a JSON number rather than the text as shown
};

struct FigureValue {
    double value = 0;
    const FigureNote* note = nullptr;
};

inline constexpr std::size_t kMostModelFigures = 20;

// One calculated design. Units: µH, A, T, W, m, Ω, degrees.
struct ChokeResult {
    MaterialModel model = MaterialModel::Specified;
    // False when the material code has no material data: the results are then empty.
    bool calculated = false;
    double permeability = 0;      // effective permeability
    double inductanceFactor = 0;  // AL at the working point, nH per turn²
    double turns = 0;
    double inductance = 0;      // µH
    double peakInduction = 0;   // T
    double inductionLimit = 0;  // T, the material's
    double peakCurrent = 0;     // A
    double ripple = 0;          // A, peak to peak
    double strands = 0;
    double maxCurrentDensity = 0;  // A/mm²
    double fillFactor = 0;
    double temperatureRise = 0;  // degrees
    double totalLoss = 0;        // W
    double wireLength = 0;       // m
    double wireResistance = 0;   // Ω
    WarningBits warnings = 0;
    // The model's further figures, in the order of its list of figures.
    std::array<FigureValue, kMostModelFigures> figures{};

    std::vector<CalculationWarning> Warnings() const { return WarningList(warnings); }
};

// A stack of rings as the curves see it.
struct WoundCore {
    int materialCode = 1;
    int rings = 1;
    double coreArea = 0;    // Ae of one ring, mm²
    double pathLength = 0;  // le, mm
    double frequencyKhz = 100;
    double coreTemperature = 25;  // °C, maker's model only
    std::string_view coreName;    // for the published AL, maker's model only
};

}  // namespace zelva
