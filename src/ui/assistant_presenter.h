#pragma once

// The design assistant "Подбор сердечника": the core finder's table for the main dialog's
// inputs, kept up to date by rankings that run away from the window (a newer one supersedes
// and cancels an older one), the user's choices and sort, the curves and the model comparison
// of the dialog's last calculation, a row applied to the dialog through its own handlers, and
// the exports. It reaches its window, the ranking and the settings store only through the
// interfaces of assistant_view.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/material_model.h"
#include "design/finder_table.h"
#include "ui/assistant_view.h"

namespace zelva {

class CZelvaDlg;

// The material models the assistant offers, in the order of its choice box.
std::span<const MaterialModelInfo* const> AssistantModels();

// The finder's warnings, short, for a cell: "Кзап больше заданного; ..." (Windows-1251).
std::string FinderWarningsText(const std::vector<CalculationWarning>& warnings);

// Bounds of the choice boxes; settings outside them are brought inside on reading.
inline constexpr int kMostRiseBound = 999;  // degrees; 0 stands for "any"
inline constexpr int kMostRingsBound = 5;
inline constexpr int kLowestAmbient = -60;  // °C
inline constexpr int kHighestAmbient = 200;

class AssistantPresenter {
public:
    // Reads the settings and shows the choices; ranks nothing before the window is opened.
    AssistantPresenter(IAssistantView& view, CZelvaDlg& dialog, IRanker& ranker,
                       IAssistantSettings& settings);
    // A ranking still running is cancelled; its result is not waited for.
    ~AssistantPresenter();
    AssistantPresenter(const AssistantPresenter&) = delete;
    AssistantPresenter& operator=(const AssistantPresenter&) = delete;

    // The window has just been opened: the first row becomes current, also after the ranking
    // that follows, and the curves and the table follow the dialog.
    void Opened();
    // The window has been closed: a running ranking is cancelled, the choices are stored.
    void Closed();
    // The main dialog has shown a calculation: the curves follow it, the table its inputs.
    void OnCalculated();
    // The inputs or the catalogue may have changed: ranks again once the events of the moment
    // have been handled, when anything the table depends on differs from what it shows.
    void ScheduleRanking();
    // The view's scheduled call: starts a ranking of the present inputs unless the table or the
    // running ranking is of them already; a running ranking of other inputs is cancelled.
    void StartRanking();

    // The user's edits of the choices. The ring counts keep their order: the other follows.
    void SetMaxRise(int degrees);  // 0: any
    void SetFewestRings(int rings);
    void SetMostRings(int rings);
    void SetOnlyClean(bool onlyClean);
    void SetModel(std::size_t index);  // into AssistantModels()
    void SetAmbient(int degrees);      // the maker's model's air temperature
    void SetWorstCase(bool worstCase);
    // Sorts by a column (-1: the finder's own order); the highlight stays on its design.
    void SortBy(int column, bool descending);
    // A click on a column header: ascending by it, then descending, then the finder's own order.
    void HeaderClicked(int column);
    // The user has moved the highlight: the curves and the comparison follow its design.
    void HighlightMoved();

    // Applies a row of the table to the main dialog; false when the dialog could not take it
    // (the reason is shown in the status line).
    bool ApplyRow(int row);
    // Enter: applies the highlighted row, if any.
    bool ApplyHighlighted();
    // The table as CSV, the chart on screen as PNG or SVG, through the Save dialog. A file is
    // written whole or left as it was; a failure is shown in a message box.
    void ExportTable();
    void ExportChart();

    const FinderTable& Table() const { return table_; }
    const FinderChoices& Choices() const { return choices_; }
    // A ranking has been started and its result has not reached the table yet.
    bool Ranking() const { return running_.has_value(); }
    // Nothing scheduled and no ranking running: the table shows the present inputs.
    bool Idle() const { return !scheduled_ && !running_; }

private:
    // A design of the table: its core's name and ring count.
    using DesignKey = std::pair<std::string, int>;
    std::optional<DesignKey> Highlighted();
    // Highlights the row of that design, or none when the table has it not.
    void Highlight(const std::optional<DesignKey>& design);
    // The curves and the comparison of the highlighted design, unless they show it already.
    void ShowHighlighted(bool always);
    void ShowComparisonOf(const DesignSheet& sheet, std::string_view coreName);
    MakerOptions Maker() const;
    void RestoreSettings();
    void SaveSettings();
    void ChoicesChanged();
    void RankingDone(std::uint64_t ticket, FinderTable table);
    void CancelRunning();
    // The Save dialog with two filters (description, pattern); nothing when cancelled.
    using FilterText = std::pair<std::string_view, std::string_view>;
    std::optional<SaveAnswer> AskExportName(std::string_view title, FilterText first,
                                            FilterText second, std::string_view initialName);
    void WriteExport(const std::filesystem::path& path, const std::string& bytes);
    std::vector<CsvAbout> CsvHeading() const;

    IAssistantView& view_;
    CZelvaDlg& dialog_;
    IRanker& ranker_;
    IAssistantSettings& settings_;
    FinderChoices choices_;
    FinderTable table_;

    // The catalogue as the ranking reads it: a copy, made again only when the dialog's changes.
    std::shared_ptr<const std::string> catalogue_;
    // What the table shows, and what the running ranking computes.
    std::optional<RankingJob> shown_;
    std::optional<RankingJob> running_;
    std::uint64_t ticket_ = 0;  // of the running ranking; a result of another is dropped
    bool scheduled_ = false;
    bool firstRowCurrent_ = false;
    // The design whose curves and comparison are shown; none for the dialog's calculation.
    std::optional<DesignKey> curvesOf_;
    // The folder the last export was saved in; empty for the Save dialog's own choice.
    std::filesystem::path exportFolder_;
};

}  // namespace zelva
