/*
 * Connects the assistant window's view to the main dialog, a background ranker and a settings
 * store. Choices are restored from the settings on construction and written back on every change,
 * on a sort and on close. A change schedules a ranking through the view; StartRanking sends the
 * ranker a RankingJob, unless an equal one is running or already shown. Each start takes a new
 * ticket, so a result that arrives after a cancel or a newer start is dropped. shown_ keeps the
 * job whose table is displayed, and the highlighted row decides which design's curves and model
 * comparison the view shows.
 */
#include "ui/assistant_presenter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "calc/cp1251.h"
#include "calc/number_text.h"
#include "calc/shown_figures.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/core_selection.h"
#include "design/model_comparison.h"
#include "files/safe_file.h"
#include "ui/zelva_dlg.h"

namespace zelva {
namespace {

// The settings' keys, as the window has always stored them.
constexpr std::string_view kMaxRiseKey = "maxRise";
constexpr std::string_view kFewestRingsKey = "fewestRings";
constexpr std::string_view kMostRingsKey = "mostRings";
constexpr std::string_view kOnlyCleanKey = "onlyClean";
constexpr std::string_view kModelKey = "model";
constexpr std::string_view kSortColumnKey = "sortColumn";
constexpr std::string_view kSortDescendingKey = "sortDescending";
constexpr std::string_view kAmbientKey = "ambient";
constexpr std::string_view kWorstCaseKey = "worstCase";
constexpr std::string_view kExportFolderKey = "exportFolder";

// A missing setting takes `fallback`, and either value is then clamped: with lowest 1 and highest
// 10, a stored 0 gives 1 and a stored 99 gives 10. The clamp runs in long long, so a stored number
// beyond int's range is clamped before it is narrowed.
int Clamped(std::optional<long long> value, int fallback, int lowest, int highest) {
    return static_cast<int>(std::clamp<long long>(value.value_or(fallback), lowest, highest));
}

// Only the characters of `text` are lowered, so `end` must be given in lower case: "chart.SVG"
// ends with ".svg", but no text ends with ".SVG".
bool EndsWithNoCase(const std::string& text, std::string_view end) {
    if (text.size() < end.size()) return false;
    return std::equal(
        end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string NotWrittenText(const std::filesystem::path& path) {
    return std::string("Не удалось записать файл "_w1251) + FullPathText(path);
}

}  // namespace

std::span<const MaterialModelInfo* const> AssistantModels() {
    return MaterialModels();
}

// Warnings are joined with "; ": two give "A; B", none gives an empty string.
std::string FinderWarningsText(const std::vector<CalculationWarning>& warnings) {
    std::string text;
    for (const CalculationWarning w : warnings) {
        if (!text.empty()) text += "; ";
        text += WarningBrief(w);
    }
    return text;
}

AssistantPresenter::AssistantPresenter(IAssistantView& view, CZelvaDlg& dialog, IRanker& ranker,
                                       IAssistantSettings& settings)
    : view_(view), dialog_(dialog), ranker_(ranker), settings_(settings) {
    RestoreSettings();
}

AssistantPresenter::~AssistantPresenter() {
    CancelRunning();
}

void AssistantPresenter::RestoreSettings() {
    FinderChoices c;
    // A stored 0, like a missing value, means no limit on the rise; only a positive value sets
    // maxRise.
    const int rise = Clamped(settings_.ReadNumber(kMaxRiseKey), 0, 0, kMostRiseBound);
    if (rise > 0) c.maxRise = rise;
    c.fewestRings =
        Clamped(settings_.ReadNumber(kFewestRingsKey), c.fewestRings, 1, kMostRingsBound);
    // The lower bound is the fewest count just restored, so a stored fewest of 4 and most of 2
    // restore as 4 and 4.
    c.mostRings =
        Clamped(settings_.ReadNumber(kMostRingsKey), c.mostRings, c.fewestRings, kMostRingsBound);
    c.onlyClean = settings_.ReadFlag(kOnlyCleanKey).value_or(c.onlyClean);
    // The maker's model unless another is stored: it knows the heat and the tolerances.
    c.model = MaterialModel::Maker;
    // A stored number counts only when it equals the id of a listed model; any other leaves the
    // maker's model.
    if (const std::optional<long long> model = settings_.ReadNumber(kModelKey)) {
        for (const MaterialModelInfo* m : AssistantModels()) {
            if (static_cast<long long>(m->id) == *model) c.model = m->id;
        }
    }
    // -1 stands for no sort column, the state a third click on a header returns to.
    c.sortColumn = Clamped(settings_.ReadNumber(kSortColumnKey), -1, -1, kFinderColumnCount - 1);
    c.sortDescending = settings_.ReadFlag(kSortDescendingKey).value_or(false);
    c.ambient = Clamped(settings_.ReadNumber(kAmbientKey), static_cast<int>(c.ambient),
                        kLowestAmbient, kHighestAmbient);
    c.worstCase = settings_.ReadFlag(kWorstCaseKey).value_or(false);
    choices_ = c;
    // A folder that is gone, or no folder, leaves the Save dialog its own choice.
    exportFolder_.clear();
    if (std::optional<std::filesystem::path> folder = settings_.ReadPath(kExportFolderKey)) {
        std::error_code error;
        // A relative path or a folder that no longer exists leaves exportFolder_ empty.
        if (folder->is_absolute() && std::filesystem::is_directory(*folder, error)) {
            exportFolder_ = std::move(*folder);
        }
    }
    table_.Sort(c.sortColumn, c.sortDescending);
    view_.ShowChoices(choices_);
}

void AssistantPresenter::SaveSettings() {
    // No limit is stored as 0, which RestoreSettings reads back as no limit.
    settings_.WriteNumber(kMaxRiseKey, choices_.maxRise ? static_cast<int>(*choices_.maxRise) : 0);
    settings_.WriteNumber(kFewestRingsKey, choices_.fewestRings);
    settings_.WriteNumber(kMostRingsKey, choices_.mostRings);
    settings_.WriteFlag(kOnlyCleanKey, choices_.onlyClean);
    settings_.WriteNumber(kModelKey, static_cast<int>(choices_.model));
    settings_.WriteNumber(kSortColumnKey, choices_.sortColumn);
    settings_.WriteFlag(kSortDescendingKey, choices_.sortDescending);
    settings_.WriteNumber(kAmbientKey, static_cast<int>(choices_.ambient));
    settings_.WriteFlag(kWorstCaseKey, choices_.worstCase);
    settings_.WritePath(kExportFolderKey, exportFolder_);
}

MakerOptions AssistantPresenter::Maker() const {
    // The maker's options depend here only on the choices, so an empty sheet is enough to build
    // the request.
    return MakeFinderRequest(DesignSheet{}, choices_).maker;
}

std::optional<AssistantPresenter::DesignKey> AssistantPresenter::Highlighted() {
    const int row = view_.CurrentRow();
    // A row outside the table, such as -1 for none, gives no design.
    if (row < 0 || static_cast<std::size_t>(row) >= table_.RowCount()) return std::nullopt;
    const auto r = static_cast<std::size_t>(row);
    return DesignKey(table_.CoreName(r), table_.Rings(r));
}

void AssistantPresenter::Highlight(const std::optional<DesignKey>& design) {
    int row = -1;
    // With no design given, or none matching, row stays -1 and the view clears its highlight.
    for (std::size_t r = 0; design && r < table_.RowCount(); ++r) {
        if (table_.Rings(r) == design->second && table_.CoreName(r) == design->first) {
            row = static_cast<int>(r);
            break;
        }
    }
    view_.SetCurrentRow(row);
}

void AssistantPresenter::HighlightMoved() {
    ShowHighlighted(false);
}

void AssistantPresenter::ShowHighlighted(bool always) {
    const std::optional<DesignKey> design = Highlighted();
    // Without a shown ranking there are no inputs to calculate from; without `always`, a design
    // whose curves are already shown is not calculated again.
    if (!design || !shown_ || (!always && design == curvesOf_)) return;
    curvesOf_ = design;
    // The design as choosing its core and ring count in the dialog would calculate it.
    DesignSheet sheet = shown_->inputs;
    ApplyCoreToSheet(*shown_->catalogue, design->first, sheet);
    sheet.RingCount = std::to_string(design->second);
    // CalculateDesign gets its own copy, so the comparison below works from the sheet as built
    // here.
    DesignSheet calculated = sheet;
    view_.ShowCurves(CalculateDesign(calculated, choices_.model, design->first, Maker()),
                     design->first);
    ShowComparisonOf(sheet, design->first);
}

void AssistantPresenter::ShowComparisonOf(const DesignSheet& sheet, std::string_view coreName) {
    const ModelComparison comparison = CompareModels(sheet, coreName, Maker());
    const auto warnings = [](const std::vector<CalculationWarning>& list) {
        return list.empty() ? std::string("нет"_w1251) : FinderWarningsText(list);
    };
    // The specified model's core loss is that of one ring, whatever the stack.
    const bool stack = NumberOf(comparison.runs[0].sheet.RingCount) > 1;
    std::vector<ComparisonLine> lines;
    // One line for each row and condition, and one for the warnings.
    lines.reserve(comparison.rows.size() + comparison.conditions.size() + 1);
    for (const ComparisonRow& r : comparison.rows) {
        std::string specified = r.specified;
        if (stack && r.name == "TotalLoss" && !specified.empty()) {
            specified += " (сердечник - одно кольцо)"_w1251;
        }
        lines.push_back({r.label, std::move(specified), r.maker, PercentText(r.percent)});
    }
    for (const ComparisonRow& r : comparison.conditions) {
        lines.push_back({r.label, r.specified, r.maker, std::string()});
    }
    lines.push_back({std::string("Предупреждения"_w1251), warnings(comparison.specifiedWarnings),
                     warnings(comparison.makerWarnings), std::string()});
    view_.ShowComparison(lines);
}

void AssistantPresenter::Opened() {
    // The next ranking result then highlights its first row instead of keeping a highlight from
    // before the window opened.
    firstRowCurrent_ = true;
    if (table_.RowCount() > 0) view_.SetCurrentRow(0);
    OnCalculated();
}

void AssistantPresenter::Closed() {
    CancelRunning();
    // A pending flag left set would make every later ScheduleRanking return early.
    scheduled_ = false;
    SaveSettings();
}

void AssistantPresenter::OnCalculated() {
    // The dialog's calculation, until the highlight moves to another design.
    curvesOf_.reset();
    view_.ShowCurves(dialog_.calculation(), dialog_.coreName());
    ShowComparisonOf(dialog_.sheet(), dialog_.coreName());
    ScheduleRanking();
}

void AssistantPresenter::ScheduleRanking() {
    // At most one ranking is pending, and a hidden window schedules none.
    if (scheduled_ || !view_.IsShown()) return;
    scheduled_ = true;
    view_.ScheduleRanking();
}

void AssistantPresenter::StartRanking() {
    scheduled_ = false;
    if (!view_.IsShown()) return;
    // A new shared copy is made only when the catalogue's text changed, so jobs built from the
    // same text share one pointer and compare equal by it below.
    if (!catalogue_ || *catalogue_ != dialog_.catalogueText()) {
        catalogue_ = std::make_shared<const std::string>(dialog_.catalogueText());
    }
    // The ranking sorts its table as chosen, away from the window; but a table sorted
    // otherwise is sorted again here, so the sort is no reason to rank again.
    RankingJob next{dialog_.SheetInControls(), choices_, catalogue_};
    // Two jobs count as the same when they differ at most in sort order, since the table is sorted
    // again on arrival.
    const auto same = [&](const std::optional<RankingJob>& job) {
        if (!job) return false;
        FinderChoices choices = job->choices;
        choices.sortColumn = next.choices.sortColumn;
        choices.sortDescending = next.choices.sortDescending;
        return job->inputs == next.inputs && choices == next.choices &&
               job->catalogue == next.catalogue;
    };
    // An equal job already running is left to finish; a different one is cancelled and replaced;
    // with nothing running, a job equal to the shown one is not started.
    if (same(running_)) return;
    if (running_) {
        // The newer inputs supersede the running ranking: it is cancelled, and its result
        // dropped should it still arrive.
        CancelRunning();
    } else if (same(shown_)) {
        return;
    }
    running_ = next;
    // The result carries this ticket, and RankingDone drops it unless it is still the latest.
    const std::uint64_t ticket = ++ticket_;
    view_.ShowBusy(true);
    ranker_.Start(std::move(next),
                  [this, ticket](FinderTable table) { RankingDone(ticket, std::move(table)); });
}

void AssistantPresenter::CancelRunning() {
    if (!running_) return;
    // The job's cancel flag is set; bumping the ticket drops its result should it still arrive.
    running_->cancel->store(true);
    running_.reset();
    ++ticket_;
    view_.ShowBusy(false);
}

void AssistantPresenter::RankingDone(std::uint64_t ticket, FinderTable table) {
    // Results of a cancelled or superseded job are ignored.
    if (!running_ || ticket != ticket_) return;  // superseded or cancelled
    view_.ShowBusy(false);
    // The design that was highlighted stays highlighted while it is there; none when it is gone.
    // Just opened, or with nothing highlighted, the first row is.
    const std::optional<DesignKey> current = firstRowCurrent_ ? std::nullopt : Highlighted();
    firstRowCurrent_ = false;
    shown_ = std::move(running_);
    running_.reset();
    table_ = std::move(table);
    // The sort may have changed while the ranking ran, as with a header click; the new table then
    // takes the present order.
    if (table_.SortColumn() != choices_.sortColumn ||
        table_.SortDescending() != choices_.sortDescending) {
        table_.Sort(choices_.sortColumn, choices_.sortDescending);
    }
    view_.TableReset();
    if (current) {
        Highlight(current);
    } else {
        view_.SetCurrentRow(table_.RowCount() > 0 ? 0 : -1);
    }
    // The highlighted design under the new inputs; the curves keep the dialog's calculation
    // while it is the dialog's that they show.
    if (curvesOf_) ShowHighlighted(true);
    view_.SetStatus(table_.RowCount() == 0
                        ? std::string("Ни один сердечник базы не подходит"_w1251)
                        : std::string("Вариантов: "_w1251) + std::to_string(table_.RowCount()));
}

void AssistantPresenter::ChoicesChanged() {
    view_.ShowChoices(choices_);
    // Each change is stored at once, not only on close.
    SaveSettings();
    ScheduleRanking();
}

void AssistantPresenter::SetMaxRise(int degrees) {
    degrees = std::clamp(degrees, 0, kMostRiseBound);
    choices_.maxRise = degrees > 0 ? std::optional<double>(degrees) : std::nullopt;
    ChoicesChanged();
}

void AssistantPresenter::SetFewestRings(int rings) {
    choices_.fewestRings = std::clamp(rings, 1, kMostRingsBound);
    // Fewest is kept at or below most: setting fewest to 5 while most is 3 raises most to 5.
    choices_.mostRings = std::max(choices_.mostRings, choices_.fewestRings);
    ChoicesChanged();
}

void AssistantPresenter::SetMostRings(int rings) {
    choices_.mostRings = std::clamp(rings, 1, kMostRingsBound);
    // Setting most to 2 while fewest is 4 lowers fewest to 2.
    choices_.fewestRings = std::min(choices_.fewestRings, choices_.mostRings);
    ChoicesChanged();
}

void AssistantPresenter::SetOnlyClean(bool onlyClean) {
    choices_.onlyClean = onlyClean;
    ChoicesChanged();
}

void AssistantPresenter::SetModel(std::size_t index) {
    // An index past the model list changes nothing.
    if (index >= AssistantModels().size()) return;
    choices_.model = AssistantModels()[index]->id;
    ChoicesChanged();
}

void AssistantPresenter::SetAmbient(int degrees) {
    choices_.ambient = std::clamp(degrees, kLowestAmbient, kHighestAmbient);
    ChoicesChanged();
}

void AssistantPresenter::SetWorstCase(bool worstCase) {
    choices_.worstCase = worstCase;
    ChoicesChanged();
}

void AssistantPresenter::SortBy(int column, bool descending) {
    column = std::clamp(column, -1, kFinderColumnCount - 1);
    // A re-sort needs no ranking, since the job comparison ignores the sort order.
    if (column == choices_.sortColumn && descending == choices_.sortDescending) return;
    const std::optional<DesignKey> highlighted = Highlighted();
    choices_.sortColumn = column;
    choices_.sortDescending = descending;
    table_.Sort(column, descending);
    view_.TableSorted();
    // The same design stays highlighted after the rows move.
    Highlight(highlighted);
    view_.ShowChoices(choices_);
    SaveSettings();
}

// A new column sorts ascending, a second click descending, a third returns to no sort.
void AssistantPresenter::HeaderClicked(int column) {
    if (column != choices_.sortColumn) {
        SortBy(column, false);
    } else if (!choices_.sortDescending) {
        SortBy(column, true);
    } else {
        SortBy(-1, false);
    }
}

bool AssistantPresenter::ApplyHighlighted() {
    return ApplyRow(view_.CurrentRow());
}

bool AssistantPresenter::ApplyRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= table_.RowCount()) return false;
    const auto r = static_cast<std::size_t>(row);
    using Choice = CZelvaDlg::CoreChoice;
    const Choice choice = dialog_.ChooseCoreAndRings(
        table_.CoreName(r), static_cast<int>(table_.CoreListIndex(r)), table_.Rings(r));
    if (choice == Choice::DimensionEntry) {
        view_.SetStatus("Сначала снимите флажок \"Добавление в базу (ввод размеров)\""_w1251);
    } else if (choice == Choice::NotListed) {
        view_.SetStatus("Этого сердечника уже нет в базе"_w1251);
    }
    // True only when the dialog took the core; the two refusals leave a status explaining why.
    return choice == Choice::Chosen;
}

std::optional<SaveAnswer> AssistantPresenter::AskExportName(std::string_view title,
                                                            FilterText first, FilterText second,
                                                            std::string_view initialName) {
    FileDialogRequest request;
    request.title = title;
    // The first filter is index 0 and the second index 1, as ExportChart's answer->filter expects.
    for (const FilterText& filter : {first, second}) {
        request.filters.push_back({std::string(filter.first), std::string(filter.second)});
    }
    request.initialName = initialName;
    std::optional<SaveAnswer> answer = view_.AskSaveFileName(request, exportFolder_);
    // An answer with an empty path is treated as a cancelled dialog.
    if (answer && answer->path.empty()) answer.reset();
    return answer;
}

void AssistantPresenter::WriteExport(const std::filesystem::path& path, const std::string& bytes) {
    const WriteResult result = WriteFileSafely(path, bytes);
    if (!result.ok()) {
        view_.ShowError(NotWrittenText(path) + "\n" + result.message);
        return;
    }
    // The next Save dialog opens where this file went.
    std::error_code error;
    // The folder is remembered only after a successful write; absolute turns a relative path into
    // the folder it named.
    const std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
    if (!error && !folder.empty()) {
        exportFolder_ = folder;
        settings_.WritePath(kExportFolderKey, exportFolder_);
    }
}

std::vector<CsvAbout> AssistantPresenter::CsvHeading() const {
    std::vector<CsvAbout> about;
    // The inputs are described only while a ranked table is shown, and they are the shown job's,
    // from which the table came.
    const RankingJob* job = shown_ ? &*shown_ : nullptr;
    const MaterialModelInfo& model = ModelInfo(choices_.model);
    about.emplace_back("Модель"_w1251,
                       std::string(model.label) + " (" + std::string(model.name) + ")");
    // Air temperature and the worst case are listed only for a model that has the heated flag.
    if (model.heated) {
        about.emplace_back("Температура воздуха, °C"_w1251, FormatFixed(choices_.ambient, 0));
        about.emplace_back("Наихудший случай"_w1251,
                           std::string(choices_.worstCase ? "да"_w1251 : "нет"_w1251));
    }
    about.emplace_back("База сердечников"_w1251,
                       FullPathText(std::filesystem::path(kCatalogueFileName)) + " (" +
                           std::to_string(table_.result().cores.size()) +
                           std::string(" шт.)"_w1251));
    if (job != nullptr) {
        for (const SheetField& field : SheetFields()) {
            // The ring count is the table's own, a range of the choices.
            if (field.group != SheetFieldGroup::Input || field.label.empty() ||
                field.member == &DesignSheet::RingCount) {
                continue;
            }
            about.emplace_back(std::string(field.label), job->inputs.*field.member);
        }
        about.emplace_back("Код материала (для сердечника без него в имени)"_w1251,
                           std::to_string(job->inputs.MaterialCode));
    }
    about.emplace_back("Число колец"_w1251, std::to_string(choices_.fewestRings) + "-" +
                                                std::to_string(choices_.mostRings));
    about.emplace_back("Перегрев не более, град."_w1251, choices_.maxRise
                                                             ? FormatFixed(*choices_.maxRise, 0)
                                                             : std::string("любой"_w1251));
    about.emplace_back("Только без предупреждений"_w1251,
                       std::string(choices_.onlyClean ? "да"_w1251 : "нет"_w1251));
    return about;
}

void AssistantPresenter::ExportTable() {
    const std::optional<SaveAnswer> answer =
        AskExportName("Сохранить таблицу"_w1251, {"Таблица CSV"_w1251, "*.csv"},
                      {"Все файлы"_w1251, "*.*"}, "cores.csv");
    // A cancelled dialog writes nothing.
    if (answer) WriteExport(answer->path, table_.Csv(CsvHeading()));
}

void AssistantPresenter::ExportChart() {
    // Without a chart shown there is nothing to save.
    if (!view_.ChartShown()) return;
    const std::optional<SaveAnswer> answer =
        AskExportName("Сохранить график"_w1251, {"Рисунок PNG"_w1251, "*.png"},
                      {"Рисунок SVG"_w1251, "*.svg"}, "chart.png");
    if (!answer) return;
    std::filesystem::path path = answer->path;
    // A name typed without an extension takes the chosen type's.
    if (!path.filename().has_extension()) path += answer->filter == 1 ? ".svg" : ".png";
    const ChartFormat format =
        EndsWithNoCase(path.string(), ".svg") ? ChartFormat::Svg : ChartFormat::Png;
    const std::optional<std::string> bytes = view_.ChartBytes(format);
    if (!bytes) {
        // Chart bytes that could not be made give only the not-written text, with no file message.
        view_.ShowError(NotWrittenText(path));
        return;
    }
    WriteExport(path, *bytes);
}

}  // namespace zelva
