#pragma once

// What the design assistant's logic needs of its window, of the ranking that runs away from the
// window, and of the user's settings store. The Qt window implements them for people; fakes
// implement them for the tests. No toolkit type appears here: texts are Windows-1251.

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design_sheet.h"
#include "design/design_curves.h"
#include "design/finder_table.h"
#include "ui/window_interface.h"

namespace zelva {

enum class ChartFormat { Png, Svg };

// A name chosen in a Save dialog, and which of the request's filters was chosen with it.
struct SaveAnswer {
    std::filesystem::path path;
    std::size_t filter = 0;
};

// The comparison tab: a row of the quantity's label, the two models' texts and the difference.
using ComparisonLine = std::array<std::string, 4>;

class IAssistantView {
public:
    virtual ~IAssistantView() = default;

    virtual bool IsShown() = 0;
    // Calls AssistantPresenter::StartRanking once the events of the moment have been handled.
    virtual void ScheduleRanking() = 0;

    // The choice boxes and the sort indicator show these; no edit is reported back.
    virtual void ShowChoices(const FinderChoices& choices) = 0;
    // The presenter's table has been replaced (TableReset) or sorted anew (TableSorted).
    virtual void TableReset() = 0;
    virtual void TableSorted() = 0;
    // The highlighted row, -1 for none; setting it scrolls it into view.
    virtual int CurrentRow() = 0;
    virtual void SetCurrentRow(int row) = 0;

    virtual void SetStatus(std::string_view text) = 0;
    // The busy bar: asked for, it appears after a short delay unless it is hidden before.
    virtual void ShowBusy(bool busy) = 0;

    // The curves of a calculation of the named core, and the comparison tab's rows.
    virtual void ShowCurves(const CalculatedDesign& calculated, std::string_view coreName) = 0;
    virtual void ShowComparison(const std::vector<ComparisonLine>& lines) = 0;

    // Whether a chart is on screen (not the comparison), and its picture as a file's bytes;
    // nothing when it cannot be rendered.
    virtual bool ChartShown() = 0;
    virtual std::optional<std::string> ChartBytes(ChartFormat format) = 0;

    // The Save dialog, opened in `folder` (the dialog's own choice when empty); nothing when
    // cancelled.
    virtual std::optional<SaveAnswer> AskSaveFileName(const FileDialogRequest& request,
                                                      const std::filesystem::path& folder) = 0;
    // A failure, in a message box.
    virtual void ShowError(std::string_view text) = 0;
};

// One ranking: the inputs, choices and catalogue it ranks, and a flag that the presenter sets
// when the result is no longer wanted.
struct RankingJob {
    DesignSheet inputs;
    FinderChoices choices;
    std::shared_ptr<const std::string> catalogue;
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
};

class IRanker {
public:
    virtual ~IRanker() = default;
    // Ranks the job away from the caller and hands the table to `done` later, on the caller's
    // thread, never from within Start. A cancelled job may end early with an incomplete table.
    virtual void Start(RankingJob job, std::function<void(FinderTable)> done) = 0;
};

// The user's settings of the assistant, by key; nothing for a key not stored or not readable.
class IAssistantSettings {
public:
    virtual ~IAssistantSettings() = default;
    virtual std::optional<long long> ReadNumber(std::string_view key) = 0;
    virtual std::optional<bool> ReadFlag(std::string_view key) = 0;
    virtual void WriteNumber(std::string_view key, int value) = 0;
    virtual void WriteFlag(std::string_view key, bool value) = 0;
    virtual std::optional<std::filesystem::path> ReadPath(std::string_view key) = 0;
    virtual void WritePath(std::string_view key, const std::filesystem::path& value) = 0;
};

}  // namespace zelva
