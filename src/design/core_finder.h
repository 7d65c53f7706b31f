#pragma once

// The core finder: every core of the catalogue with every ring count of a range, each design
// calculated exactly as choosing that core with that ring count in the dialog shows it, then
// filtered and ordered.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/choke.h"
#include "calc/choke_result.h"
#include "calc/design_sheet.h"
#include "calc/maker_model.h"

namespace zelva {

enum class RankOrder {
    Volume,  // stacked core volume: Ve times the ring count
    Loss,    // total loss
    Rise,    // temperature rise
};

struct RankRequest {
    // The inputs as typed; MaterialCode serves the cores whose name has no material suffix.
    DesignSheet inputs;
    int fewestRings = 1;
    int mostRings = 5;
    std::optional<double> maxRise;  // degrees, compared with the shown (rounded) figure
    RankOrder order = RankOrder::Volume;
    // The material model each design is calculated under, and its options.
    MaterialModel model = MaterialModel::Specified;
    MakerOptions maker;
    // Every design with its warnings, not only the usable ones.
    bool all = false;
    std::size_t top = 0;  // at most this many designs; 0 for no limit
    // Threads that calculate (at most 64); 0 for one per processor. The result does not depend
    // on it.
    unsigned threads = 0;
    // Set by whoever waits for the result when it is no longer wanted: the ranking stops at the
    // next core and returns what it has, which is then incomplete. None: it runs to the end.
    const std::atomic<bool>* cancel = nullptr;
};

// The result fields that the finder shows of each design, by their sheet names, and the
// decimals the dialog shows them with.
inline constexpr std::array<std::string_view, 7> kRankFigures = {
    "Turns",     "Strands",         "FillFactor", "PeakInduction",
    "TotalLoss", "TemperatureRise", "WireLength"};
inline constexpr std::array<int, kRankFigures.size()> kRankFigureDecimals = {0, 0, 3, 3, 3, 0, 3};

// One design, kept small: there are tens of thousands of them.
struct RankedDesign {
    double key = 0;        // the figure the designs are ordered by, as shown
    std::size_t core = 0;  // index into the core list (RankResult::cores)
    int rings = 0;
    std::uint8_t warnings = 0;  // WarningBits of the calculation
    // False where the material code has no material data: the figures are then empty texts.
    bool calculated = true;
    // The kRankFigures of the design as calculated (turns, strands, fill factor, T, W, degrees, m).
    std::array<double, kRankFigures.size()> figures{};
    double inductance = 0, ripple = 0;  // µH under load, A peak to peak: the finder's table
    // The core and the copper loss apart (W), under a model that has them as further figures
    // ("CoreLoss", "CopperLoss"); not a number under another.
    double coreLoss = std::numeric_limits<double>::quiet_NaN();
    double copperLoss = std::numeric_limits<double>::quiet_NaN();
};

struct RankResult {
    std::vector<std::string> cores;  // the core list: the catalogue's names in list order
    std::vector<RankedDesign> designs;

    // The text of kRankFigures[figure], exactly as the dialog shows it.
    std::string Figure(const RankedDesign& design, std::size_t figure) const;
    // The figure as shown, read back (RoundAsShown).
    double ShownFigure(const RankedDesign& design, std::size_t figure) const;
    // The calculation's warnings, in its order.
    std::vector<CalculationWarning> Warnings(const RankedDesign& design) const;
};

// Whether design a, by its figure valueA, comes before design b: ascending or descending by the
// figure, one that is not a number last either way; equal figures in the finder's order, by the
// core's place in the list, then the ring count.
bool OrderedBefore(double valueA, const RankedDesign& a, double valueB, const RankedDesign& b,
                   bool descending);

// Each design is the sheet of the inputs after choosing the core as the dialog does (its four
// data as FindCoreValue finds them, the material of its name's suffix, else the inputs'
// MaterialCode), with that ring count, calculated under the request's model with the core's name.
// Without `all`, a design is listed when its core's four data all read as positive numbers, it
// raises no warning and all its figures are finite numbers. With `maxRise`, its shown temperature
// rise must be at most the bound. Designs are ordered by the request's figure, then by their
// core's place in the list, then by the ring count.
RankResult RankCores(std::string_view catalogueText, const RankRequest& request);

}  // namespace zelva
