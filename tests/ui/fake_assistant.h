#pragma once

// Stand-ins for the design assistant's window, its ranking and its settings store. The view
// records what the presenter shows and answers Save dialogs from a script; the ranker holds
// every ranking back until the test lets it finish, in any order.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/assistant_view.h"

namespace zelva::test {

class FakeAssistantView final : public IAssistantView {
public:
    bool shown = true;
    int schedules = 0;  // ScheduleRanking calls not yet run by the test
    std::optional<FinderChoices> choices;
    int resets = 0;
    int sorts = 0;
    int currentRow = -1;
    std::string status;
    bool busy = false;
    std::vector<bool> busyCalls;
    std::optional<std::pair<CalculatedDesign, std::string>> curves;
    std::vector<ComparisonLine> comparison;
    bool chartShown = true;
    std::optional<std::string> chartBytes = std::string("chart");
    std::vector<ChartFormat> chartFormats;  // asked for, in order
    std::deque<std::optional<SaveAnswer>> saveAnswers;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<std::filesystem::path> saveFolders;
    std::vector<std::string> errors;

    bool IsShown() override { return shown; }
    void ScheduleRanking() override { ++schedules; }
    void ShowChoices(const FinderChoices& c) override { choices = c; }
    void TableReset() override { ++resets; }
    void TableSorted() override { ++sorts; }
    int CurrentRow() override { return currentRow; }
    void SetCurrentRow(int row) override { currentRow = row; }
    void SetStatus(std::string_view text) override { status = text; }
    void ShowBusy(bool on) override {
        busy = on;
        busyCalls.push_back(on);
    }
    void ShowCurves(const CalculatedDesign& calculated, std::string_view coreName) override {
        curves.emplace(calculated, std::string(coreName));
    }
    void ShowComparison(const std::vector<ComparisonLine>& lines) override { comparison = lines; }
    bool ChartShown() override { return chartShown; }
    std::optional<std::string> ChartBytes(ChartFormat format) override {
        chartFormats.push_back(format);
        return chartBytes;
    }
    std::optional<SaveAnswer> AskSaveFileName(const FileDialogRequest& request,
                                              const std::filesystem::path& folder) override;
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
};

// Rankings held back: each is computed only when the test finishes it.
class FakeRanker final : public IRanker {
public:
    struct Held {
        RankingJob job;
        std::function<void(FinderTable)> done;
        bool finished = false;
    };
    std::vector<Held> held;

    void Start(RankingJob job, std::function<void(FinderTable)> done) override {
        held.push_back({std::move(job), std::move(done)});
    }
    // Ranks the job and hands the whole result over, cancelled or not.
    void Finish(std::size_t index);
    bool Cancelled(std::size_t index) const { return held.at(index).job.cancel->load(); }
};

class FakeAssistantSettings final : public IAssistantSettings {
public:
    std::map<std::string, long long> numbers;
    std::map<std::string, bool> flags;
    std::map<std::string, std::filesystem::path> paths;

    std::optional<long long> ReadNumber(std::string_view key) override;
    std::optional<bool> ReadFlag(std::string_view key) override;
    void WriteNumber(std::string_view key, int value) override {
        numbers[std::string(key)] = value;
    }
    void WriteFlag(std::string_view key, bool value) override { flags[std::string(key)] = value; }
    std::optional<std::filesystem::path> ReadPath(std::string_view key) override;
    void WritePath(std::string_view key, const std::filesystem::path& value) override {
        paths[std::string(key)] = value;
    }
};

}  // namespace zelva::test
