/*
 * Turns a RankResult into the finder's table of rows and columns, and builds the request it is
 * ranked from. The table keeps the designs in RankCores order and a permutation, order_, that maps
 * each shown row to a design, so sorting only rewrites order_. Text formats each cell as the
 * dialog shows it. SortValue gives the number a column sorts by, rounded to the shown decimals,
 * and Sort orders rows through OrderedBefore. Csv writes the rows in their present order.
 * RankForFinder chains MakeFinderRequest, RankCores, the constructor and Sort.
 */
#include "design/finder_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "calc/cp1251.h"
#include "calc/number_text.h"
#include "catalogue/name_order.h"

namespace zelva {
namespace {

// The upper bound MakeFinderRequest clamps both ring counts to.
constexpr int kMostRings = 5;

// The columns after the finder's figures: name, unit, decimals as shown.
struct ExtraColumn {
    std::string_view name;
    std::string_view unit;
    int decimals;
};
constexpr std::array<ExtraColumn, 5> kExtraColumns = {{
    {"Inductance", "µH", 3},
    {"RippleCurrent", "A", 3},
    {"StackVolume", "cm³", 3},
    {"CoreLoss", "W", 3},
    {"CopperLoss", "W", 3},
}};
// Adding an extra column here without moving the header's column constants, or the reverse, fails
// to compile.
static_assert(kFinderInductanceColumn + kExtraColumns.size() == kFinderWarningsColumn);
// The units of kRankFigures.
constexpr std::array<std::string_view, kRankFigures.size()> kRankFigureUnits = {"",  "",   "", "T",
                                                                                "W", "°C", "m"};

const ExtraColumn* Extra(int column) {
    // Null outside the extra span, so callers fall through to their other column cases.
    if (column < kFinderInductanceColumn || column >= kFinderWarningsColumn) return nullptr;
    return &kExtraColumns[static_cast<std::size_t>(column - kFinderInductanceColumn)];
}

// The extra column's figure as calculated: the stacked core volume is the finder's key (its
// order is by that volume).
double ExtraValue(const RankedDesign& design, int column) {
    if (column == kFinderInductanceColumn) return design.inductance;
    if (column == kFinderRippleColumn) return design.ripple;
    if (column == kFinderCoreLossColumn) return design.coreLoss;
    if (column == kFinderCopperLossColumn) return design.copperLoss;
    // Only the volume column reaches here. The key is the volume only because MakeFinderRequest
    // always asks for RankOrder::Volume.
    return design.key;
}

std::string CsvField(std::string text) {
    // Fields without a comma, quote, CR or LF pass unchanged. Otherwise the field is wrapped in
    // quotes and each inner quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + '"';
}

}  // namespace

std::string_view FinderColumnName(int column) {
    if (column == kFinderCoreColumn) return "Core";
    if (column == kFinderRingsColumn) return "RingCount";
    if (column == kFinderWarningsColumn) return "warnings";
    if (const ExtraColumn* extra = Extra(column)) return extra->name;
    if (column >= kFinderFirstFigureColumn && column < kFinderInductanceColumn) {
        return kRankFigures[static_cast<std::size_t>(column - kFinderFirstFigureColumn)];
    }
    // A column outside 0..kFinderColumnCount-1 has no name; FinderColumnUnit behaves the same way.
    return {};
}

std::string_view FinderColumnUnit(int column) {
    if (const ExtraColumn* extra = Extra(column)) return extra->unit;
    if (column >= kFinderFirstFigureColumn && column < kFinderInductanceColumn) {
        return kRankFigureUnits[static_cast<std::size_t>(column - kFinderFirstFigureColumn)];
    }
    return {};
}

RankRequest MakeFinderRequest(const DesignSheet& inputs, const FinderChoices& choices) {
    RankRequest request;
    request.inputs = inputs;
    // Example: fewestRings 0 becomes 1, and 7 becomes 5. mostRings is then held at least at
    // fewestRings, so choices of 3 and 2 give 3..3.
    request.fewestRings = std::clamp(choices.fewestRings, 1, kMostRings);
    request.mostRings = std::clamp(choices.mostRings, request.fewestRings, kMostRings);
    request.maxRise = choices.maxRise;
    // Showing only clean designs means not asking for all of them.
    request.all = !choices.onlyClean;
    request.order = RankOrder::Volume;
    request.model = choices.model;
    request.maker.ambient = choices.ambient;
    request.maker.worstCase = choices.worstCase;
    return request;
}

FinderTable::FinderTable(RankResult result)
    : result_(std::move(result)), order_(result_.designs.size()) {
    // The identity permutation: row i shows design i, in RankCores order.
    std::iota(order_.begin(), order_.end(), 0u);
}

const std::string& FinderTable::CoreName(std::size_t row) const {
    return result_.cores[Design(row).core];
}

std::vector<CalculationWarning> FinderTable::Warnings(std::size_t row) const {
    return result_.Warnings(Design(row));
}

std::string FinderTable::Text(std::size_t row, int column) const {
    const RankedDesign& design = Design(row);
    if (column == kFinderCoreColumn) return result_.cores[design.core];
    if (column == kFinderRingsColumn) return std::to_string(design.rings);
    if (column == kFinderWarningsColumn) {
        std::string list;
        for (const CalculationWarning w : result_.Warnings(design)) {
            // Names are joined by bare commas, so Csv quotes this field whenever it holds more
            // than one warning.
            list += (list.empty() ? "" : ",") + std::string(WarningName(w));
        }
        return list;
    }
    if (const ExtraColumn* extra = Extra(column)) {
        const double value = ExtraValue(design, column);
        // A loss the model does not tell apart is no figure at all.
        const bool apart = column != kFinderCoreLossColumn && column != kFinderCopperLossColumn;
        // A design that was not calculated shows empty text in every extra column. The two losses
        // are also empty when NaN, which is how a model that cannot separate them leaves them.
        return design.calculated && (apart || !std::isnan(value))
                   ? FormatFixed(value, extra->decimals)
                   : std::string();
    }
    // By this point every other column has been handled, so only the figure columns remain; the
    // index counts from the first of them.
    if (column > kFinderCoreColumn && column < kFinderColumnCount) {
        return result_.Figure(design, static_cast<std::size_t>(column - kFinderFirstFigureColumn));
    }
    return {};
}

double FinderTable::SortValue(const RankedDesign& design, int column) const {
    // coreRanks_ must already be filled; Sort builds it before it calls this for the core column.
    if (column == kFinderCoreColumn) return static_cast<double>(coreRanks_[design.core]);
    if (column == kFinderRingsColumn) return design.rings;
    if (column == kFinderWarningsColumn) return design.warnings;
    if (const ExtraColumn* extra = Extra(column)) {
        // As shown; a design not calculated shows an empty text, read as 0.
        return design.calculated ? RoundAsShown(ExtraValue(design, column), extra->decimals) : 0.0;
    }
    return result_.ShownFigure(design, static_cast<std::size_t>(column - kFinderFirstFigureColumn));
}

void FinderTable::Sort(int column, bool descending) {
    // Every sort starts from the identity order, so column -1 restores the RankCores order
    // exactly.
    std::iota(order_.begin(), order_.end(), 0u);
    // Any column out of range is treated as -1.
    if (column < 0 || column >= kFinderColumnCount) column = -1;
    sortColumn_ = column;
    descending_ = descending;
    if (column < 0) return;
    // Built once per table, since its cores never change. stable_sort keeps list order for names
    // that CompareCoreNames treats as equal.
    if (column == kFinderCoreColumn && coreRanks_.size() != result_.cores.size()) {
        // Each core's place in the order of names as read.
        std::vector<std::uint32_t> byName(result_.cores.size());
        std::iota(byName.begin(), byName.end(), 0u);
        std::stable_sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
            return CompareCoreNames(result_.cores[a], result_.cores[b]) < 0;
        });
        coreRanks_.assign(byName.size(), 0);
        for (std::size_t i = 0; i < byName.size(); ++i) {
            coreRanks_[byName[i]] = static_cast<std::uint32_t>(i);
        }
    }
    // Each value is computed once per design instead of once per comparison.
    std::vector<double> values(result_.designs.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = SortValue(result_.designs[i], column);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        // OrderedBefore puts NaN last and breaks ties by the core's place, then the ring count.
        return OrderedBefore(values[a], result_.designs[a], values[b], result_.designs[b],
                             descending);
    });
}

std::string FinderTable::Csv(const std::vector<CsvAbout>& about) const {
    std::string csv = "\xEF\xBB\xBF";  // UTF-8, said so to spreadsheets
    for (const CsvAbout& line : about) {
        csv +=
            CsvField(Cp1251ToUtf8(line.first)) + "," + CsvField(Cp1251ToUtf8(line.second)) + "\r\n";
    }
    // The blank separating row appears only when there are about lines.
    if (!about.empty()) csv += "\r\n";
    for (int c = 0; c < kFinderColumnCount; ++c) {
        const std::string_view unit = FinderColumnUnit(c);
        // Names and units are already UTF-8, so the heading is not converted. Example: the
        // inductance column reads "Inductance (µH)".
        csv += (c == 0 ? "" : ",") + std::string(FinderColumnName(c)) +
               (unit.empty() ? std::string() : " (" + std::string(unit) + ")");
    }
    csv += "\r\n";
    for (std::size_t row = 0; row < RowCount(); ++row) {
        for (int c = 0; c < kFinderColumnCount; ++c) {
            if (c != 0) csv += ',';
            // Cell texts are Windows-1251 and are converted to UTF-8 one by one.
            csv += CsvField(Cp1251ToUtf8(Text(row, c)));
        }
        csv += "\r\n";
    }
    return csv;
}

FinderTable RankForFinder(std::string_view catalogueText, const DesignSheet& inputs,
                          const FinderChoices& choices, const std::atomic<bool>* cancel) {
    RankRequest request = MakeFinderRequest(inputs, choices);
    request.cancel = cancel;
    FinderTable table(RankCores(catalogueText, request));
    // With the default sortColumn of -1 this only resets to the RankCores order.
    table.Sort(choices.sortColumn, choices.sortDescending);
    return table;
}

}  // namespace zelva
