#pragma once

// The core finder's table in the design assistant window: every core of the catalogue with the
// chosen ring counts for the main dialog's inputs, ranked as `zelva-cli rank` ranks them, then
// sorted by whichever column the user clicked. No toolkit type appears here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/choke.h"
#include "calc/choke_result.h"
#include "calc/design_sheet.h"
#include "calc/maker_model.h"
#include "design/core_finder.h"

namespace zelva {

// What the user chose in the finder. The defaults are those of `zelva-cli rank`.
struct FinderChoices {
    std::optional<double> maxRise;  // degrees; none: no bound
    int fewestRings = 1;
    int mostRings = 5;
    bool onlyClean = true;  // only designs without warnings
    MaterialModel model = MaterialModel::Specified;
    // The maker's model's air around the choke (°C) and its worst case (MakerOptions).
    double ambient = MakerOptions{}.ambient;
    bool worstCase = false;
    int sortColumn = -1;  // -1: the finder's own order, smallest stacked core first
    bool sortDescending = false;

    bool operator==(const FinderChoices&) const = default;
};

// The columns: the core, the ring count, the finder's figures, the inductance under load, the
// ripple, the stacked core volume, the core and the copper loss apart (empty under a model that
// does not tell them apart), the warnings.
inline constexpr int kFinderCoreColumn = 0;
inline constexpr int kFinderRingsColumn = 1;
inline constexpr int kFinderFirstFigureColumn = 2;
inline constexpr int kFinderInductanceColumn =
    kFinderFirstFigureColumn + static_cast<int>(kRankFigures.size());
inline constexpr int kFinderRippleColumn = kFinderInductanceColumn + 1;
inline constexpr int kFinderVolumeColumn = kFinderRippleColumn + 1;
inline constexpr int kFinderCoreLossColumn = kFinderVolumeColumn + 1;    // the maker's model only
inline constexpr int kFinderCopperLossColumn = kFinderCoreLossColumn + 1;  // the maker's model only
inline constexpr int kFinderWarningsColumn = kFinderCopperLossColumn + 1;
inline constexpr int kFinderColumnCount = kFinderWarningsColumn + 1;

// The column's name as `zelva-cli rank --json` names it (the sheet's field names; the stacked
// core volume is "StackVolume").
std::string_view FinderColumnName(int column);
// The column's unit ("µH", "cm³", UTF-8); empty for a count, a ratio or a name.
std::string_view FinderColumnUnit(int column);

// A line of the CSV's heading: what the table was ranked for, as key and value (Windows-1251).
using CsvAbout = std::pair<std::string, std::string>;

// The finder's request for these inputs (the sheet as the next calculation reads it) and choices;
// out-of-range ring counts are brought into 1..5.
RankRequest MakeFinderRequest(const DesignSheet& inputs, const FinderChoices& choices);

class FinderTable {
public:
    FinderTable() = default;
    explicit FinderTable(RankResult result);

    std::size_t RowCount() const { return order_.size(); }
    // The core's name (Windows-1251) and its place in the core list.
    const std::string& CoreName(std::size_t row) const;
    std::size_t CoreListIndex(std::size_t row) const { return Design(row).core; }
    int Rings(std::size_t row) const { return Design(row).rings; }
    std::vector<CalculationWarning> Warnings(std::size_t row) const;
    // The cell's text as the main dialog would show it (Windows-1251); the warnings column
    // holds the warnings' names, comma-separated.
    std::string Text(std::size_t row, int column) const;

    // Sorts by a column, ascending or descending; ties, and column -1, keep the finder's order
    // for that figure: the place in the core list, then the ring count. A value that is not a
    // number comes last either way. Core names sort as a person reads them (CompareCoreNames).
    void Sort(int column, bool descending);
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return descending_; }

    // The rows in their present order as CSV that spreadsheets open as they are (RFC 4180,
    // commas, UTF-8 with a byte order mark, CR LF): the `about` lines as key,value rows, a blank
    // row, then the column names with their units, "Inductance (µH)", and the rows.
    std::string Csv(const std::vector<CsvAbout>& about = {}) const;

    const RankResult& result() const { return result_; }

private:
    const RankedDesign& Design(std::size_t row) const { return result_.designs[order_[row]]; }
    double SortValue(const RankedDesign& design, int column) const;

    RankResult result_;
    std::vector<std::uint32_t> order_;  // rows: indices into result_.designs
    // Each core's place among the names as read; made at the first sort by the core.
    std::vector<std::uint32_t> coreRanks_;
    int sortColumn_ = -1;
    bool descending_ = false;
};

// RankCores for these inputs and choices, sorted as chosen; `cancel` as RankRequest's.
FinderTable RankForFinder(std::string_view catalogueText, const DesignSheet& inputs,
                          const FinderChoices& choices, const std::atomic<bool>* cancel = nullptr);

}  // namespace zelva
