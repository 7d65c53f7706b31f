#include "design/finder_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "calc/cp1251.h"

namespace zelva {
namespace {

constexpr int kMostRings = 5;

std::string CsvField(std::string text) {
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
    if (column >= kFinderFirstFigureColumn && column < kFinderWarningsColumn) {
        return kRankFigures[static_cast<std::size_t>(column - kFinderFirstFigureColumn)];
    }
    return {};
}

RankRequest MakeFinderRequest(const DesignSheet& inputs, const FinderChoices& choices) {
    RankRequest request;
    request.inputs = inputs;
    request.fewestRings = std::clamp(choices.fewestRings, 1, kMostRings);
    request.mostRings = std::clamp(choices.mostRings, request.fewestRings, kMostRings);
    request.maxRise = choices.maxRise;
    request.all = !choices.onlyClean;
    request.order = RankOrder::Volume;
    request.model = choices.model;
    return request;
}

FinderTable::FinderTable(RankResult result)
    : result_(std::move(result)), order_(result_.designs.size()) {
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
            list += (list.empty() ? "" : ",") + std::string(WarningName(w));
        }
        return list;
    }
    if (column > kFinderCoreColumn && column < kFinderColumnCount) {
        return result_.Figure(design, static_cast<std::size_t>(column - kFinderFirstFigureColumn));
    }
    return {};
}

double FinderTable::SortValue(const RankedDesign& design, int column) const {
    // The core list is in alphabetical order: a core's place there sorts by name.
    if (column == kFinderCoreColumn) return static_cast<double>(design.core);
    if (column == kFinderRingsColumn) return design.rings;
    if (column == kFinderWarningsColumn) return design.warnings;
    return result_.ShownFigure(design, static_cast<std::size_t>(column - kFinderFirstFigureColumn));
}

void FinderTable::Sort(int column, bool descending) {
    std::iota(order_.begin(), order_.end(), 0u);
    if (column < 0 || column >= kFinderColumnCount) column = -1;
    sortColumn_ = column;
    descending_ = descending;
    if (column < 0) return;
    std::vector<double> values(result_.designs.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = SortValue(result_.designs[i], column);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return OrderedBefore(values[a], result_.designs[a], values[b], result_.designs[b],
                             descending);
    });
}

std::string FinderTable::Csv() const {
    std::string csv;
    for (int c = 0; c < kFinderColumnCount; ++c) {
        csv += (c == 0 ? "" : ",") + std::string(FinderColumnName(c));
    }
    csv += "\r\n";
    for (std::size_t row = 0; row < RowCount(); ++row) {
        for (int c = 0; c < kFinderColumnCount; ++c) {
            if (c != 0) csv += ',';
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
    table.Sort(choices.sortColumn, choices.sortDescending);
    return table;
}

}  // namespace zelva
