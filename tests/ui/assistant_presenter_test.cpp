// The design assistant's logic on a fake window, a ranker that holds every ranking back and a
// settings store in memory, beside a main dialog on its fake window.

#include "ui/assistant_presenter.h"

#include <memory>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "calc/number_text.h"
#include "design/finder_table.h"
#include "support/failing_fs.h"
#include "ui/dialog_fixture.h"
#include "ui/fake_assistant.h"

namespace zelva::test {
namespace {

class AssistantPresenterTest : public DialogTest {
protected:
    void Create() {
        presenter_ = std::make_unique<AssistantPresenter>(view_, *dialog_, ranker_, settings_);
    }
    // The dialog with the sample catalogue, the assistant opened, its first ranking shown.
    void Open() {
        StartWithSample();
        Create();
        presenter_->Opened();
        RunScheduled();
        ASSERT_EQ(ranker_.held.size(), 1u);
        ranker_.Finish(0);
        ASSERT_TRUE(presenter_->Idle());
    }
    // The view's timer fires.
    void RunScheduled() {
        if (view_.schedules == 0) return;
        view_.schedules = 0;
        presenter_->StartRanking();
    }
    // An input typed into the main dialog, which the window reports to the assistant.
    void Type(int control, const std::string& text) {
        window_.TypeText(control, text);
        presenter_->ScheduleRanking();
        RunScheduled();
    }
    static DesignSheet With(std::string inductance) {
        DesignSheet inputs;
        inputs.InductanceUh = std::move(inductance);
        return inputs;
    }
    FinderTable Expected(const DesignSheet& inputs, FinderChoices choices = {}) const {
        if (presenter_) choices = presenter_->Choices();
        return RankForFinder(SampleCatalogue(), inputs, choices);
    }

    FakeAssistantView view_;
    FakeRanker ranker_;
    FakeAssistantSettings settings_;
    std::unique_ptr<AssistantPresenter> presenter_;
};

TEST_F(AssistantPresenterTest, ARankingSupersededWhileItRunsIsDroppedAndTheNewerOneShown) {
    Open();
    const std::string first = presenter_->Table().Csv();
    ASSERT_EQ(first, Expected(DesignSheet{}).Csv());

    Type(1007, "33");  // ranking A starts
    ASSERT_EQ(ranker_.held.size(), 2u);
    EXPECT_TRUE(presenter_->Ranking());
    EXPECT_TRUE(view_.busy);
    Type(1007, "68");  // B supersedes A, which is cancelled
    ASSERT_EQ(ranker_.held.size(), 3u);
    EXPECT_TRUE(ranker_.Cancelled(1));
    EXPECT_FALSE(ranker_.Cancelled(2));
    EXPECT_EQ(ranker_.held[2].job.inputs.InductanceUh, "68");

    // A's result arrives late: the table keeps what it showed, B is still awaited.
    const int resets = view_.resets;
    ranker_.Finish(1);
    EXPECT_EQ(presenter_->Table().Csv(), first);
    EXPECT_EQ(view_.resets, resets);
    EXPECT_TRUE(presenter_->Ranking());
    EXPECT_TRUE(view_.busy);

    ranker_.Finish(2);
    EXPECT_EQ(presenter_->Table().Csv(), Expected(With("68")).Csv());
    EXPECT_EQ(view_.resets, resets + 1);
    EXPECT_TRUE(presenter_->Idle());
    EXPECT_FALSE(view_.busy);
    EXPECT_EQ(view_.status,
              std::string("Вариантов: "_w1251) + std::to_string(presenter_->Table().RowCount()));
}

TEST_F(AssistantPresenterTest, NothingIsRankedAgainForTheInputsShownOrRunning) {
    Open();
    // Asked again with the same inputs, choices and catalogue, or only sorted otherwise.
    presenter_->ScheduleRanking();
    RunScheduled();
    presenter_->SortBy(kFinderFirstFigureColumn, true);
    presenter_->ScheduleRanking();
    RunScheduled();
    EXPECT_EQ(ranker_.held.size(), 1u);

    // While B runs, asked again for B's inputs: B goes on.
    Type(1007, "47");
    ASSERT_EQ(ranker_.held.size(), 2u);
    presenter_->ScheduleRanking();
    RunScheduled();
    EXPECT_EQ(ranker_.held.size(), 2u);
    EXPECT_FALSE(ranker_.Cancelled(1));
    ranker_.Finish(1);
    EXPECT_TRUE(presenter_->Idle());
    // A ranking comes sorted as chosen; the table stays so.
    EXPECT_EQ(presenter_->Table().SortColumn(), kFinderFirstFigureColumn);
    EXPECT_EQ(presenter_->Table().Csv(), Expected(With("47")).Csv());

    // A catalogue changed by the dialog ranks again.
    window_.ClickCheckBox(ctl::kDataEntry);
    window_.TypeCoreName("New-26");
    window_.TypeText(ControlOf("CoreArea"), "50");
    window_.TypeText(ControlOf("WindowArea"), "100");
    window_.TypeText(ControlOf("PathLength"), "50");
    window_.TypeText(ControlOf("CoreVolume"), "2");
    window_.okCancelAnswers.push_back(true);
    window_.Click(ctl::kAddCore);
    ASSERT_NE(dialog_->catalogueText().find("New-26"), std::string::npos);
    presenter_->ScheduleRanking();
    RunScheduled();
    ASSERT_EQ(ranker_.held.size(), 3u);
    EXPECT_EQ(*ranker_.held[2].job.catalogue, dialog_->catalogueText());
}

TEST_F(AssistantPresenterTest, ClosingCancelsTheRankingAndHidesTheBusyBar) {
    Open();
    Type(1007, "33");
    ASSERT_TRUE(presenter_->Ranking());
    EXPECT_EQ(view_.busyCalls.back(), true);
    view_.shown = false;
    presenter_->Closed();
    EXPECT_TRUE(ranker_.Cancelled(1));
    EXPECT_TRUE(presenter_->Idle());
    EXPECT_FALSE(view_.busy);
    const std::string shown = presenter_->Table().Csv();
    ranker_.Finish(1);
    EXPECT_EQ(presenter_->Table().Csv(), shown);
    // Closed, nothing is ranked; opened again, the present inputs are.
    presenter_->ScheduleRanking();
    EXPECT_EQ(view_.schedules, 0);
    view_.shown = true;
    presenter_->Opened();
    RunScheduled();
    ASSERT_EQ(ranker_.held.size(), 3u);
    EXPECT_EQ(ranker_.held[2].job.inputs.InductanceUh, "33");

    // A presenter that goes cancels its ranking too.
    presenter_.reset();
    EXPECT_TRUE(ranker_.Cancelled(2));
}

TEST_F(AssistantPresenterTest, TheCurrentRowStaysOnItsDesignAndTheFirstIsCurrentOnOpening) {
    Open();
    EXPECT_EQ(view_.currentRow, 0);
    const FinderTable& table = presenter_->Table();
    ASSERT_GT(table.RowCount(), 4u);
    view_.currentRow = 3;
    const std::string core = table.CoreName(3);
    const int rings = table.Rings(3);
    // Every design, not only those without warnings: the design stays, maybe at another row.
    presenter_->SetOnlyClean(false);
    RunScheduled();
    ranker_.Finish(1);
    ASSERT_GT(table.RowCount(), 4u);
    ASSERT_GE(view_.currentRow, 0);
    const auto row = static_cast<std::size_t>(view_.currentRow);
    EXPECT_EQ(table.CoreName(row), core);
    EXPECT_EQ(table.Rings(row), rings);

    // Opened again: the first row, also after the ranking that follows.
    view_.currentRow = 3;
    presenter_->Opened();
    EXPECT_EQ(view_.currentRow, 0);
    view_.currentRow = 3;
    Type(1007, "47");
    ranker_.Finish(ranker_.held.size() - 1);
    EXPECT_EQ(view_.currentRow, 0);
}

// The highlighted design: its core and ring count, read from the fake view's row.
std::optional<std::pair<std::string, int>> HighlightedOf(const FakeAssistantView& view,
                                                         const FinderTable& table) {
    if (view.currentRow < 0 || static_cast<std::size_t>(view.currentRow) >= table.RowCount())
        return std::nullopt;
    const auto r = static_cast<std::size_t>(view.currentRow);
    return std::make_pair(table.CoreName(r), table.Rings(r));
}

TEST_F(AssistantPresenterTest, TheHighlightStaysOnItsDesignAcrossSortsRankingsAndEnterAppliesIt) {
    Open();
    const FinderTable& table = presenter_->Table();
    ASSERT_GT(table.RowCount(), 6u);
    // A design in the middle of the finder's order, chosen by the user.
    view_.currentRow = 5;
    presenter_->HighlightMoved();
    const auto chosen = HighlightedOf(view_, table);
    ASSERT_TRUE(chosen);

    // Each header clicked three times: ascending, descending, the finder's own order again.
    for (int column = 0; column < kFinderColumnCount; ++column) {
        const std::pair<int, bool> states[] = {{column, false}, {column, true}, {-1, false}};
        for (const auto& [sortColumn, descending] : states) {
            presenter_->HeaderClicked(column);
            EXPECT_EQ(table.SortColumn(), sortColumn) << FinderColumnName(column);
            EXPECT_EQ(table.SortDescending(), descending) << FinderColumnName(column);
            EXPECT_EQ(view_.choices->sortColumn, sortColumn);
            EXPECT_EQ(HighlightedOf(view_, table), chosen) << FinderColumnName(column);
        }
        EXPECT_EQ(view_.currentRow, 5);  // back in the finder's order, back at its row
    }

    // Ranked anew with other inputs, sorted by the turns: still that design, at its new row.
    presenter_->HeaderClicked(kFinderFirstFigureColumn);
    Type(1007, "22");  // the inductance
    ranker_.Finish(ranker_.held.size() - 1);
    ASSERT_TRUE(presenter_->Idle());
    EXPECT_EQ(HighlightedOf(view_, table), chosen);
    // The curves follow the highlighted design under the new inputs.
    ASSERT_TRUE(view_.curves);
    EXPECT_EQ(view_.curves->second, chosen->first);
    EXPECT_EQ(view_.curves->first.stack.rings, chosen->second);
    EXPECT_EQ(FormatFixed(view_.curves->first.result.turns, 0),
              table.Text(static_cast<std::size_t>(view_.currentRow), kFinderFirstFigureColumn));

    // Enter applies the highlighted design and nothing else; the dialog's calculation that
    // follows is of the same design.
    EXPECT_TRUE(presenter_->ApplyHighlighted());
    EXPECT_EQ(dialog_->coreName(), chosen->first);
    EXPECT_EQ(Shown("RingCount"), std::to_string(chosen->second));
    presenter_->OnCalculated();
    EXPECT_EQ(view_.curves->second, chosen->first);
    EXPECT_EQ(view_.curves->first.stack.rings, chosen->second);

    // A design that is gone after a ranking leaves nothing highlighted, and Enter does nothing.
    presenter_->SetMostRings(chosen->second > 1 ? chosen->second - 1 : 1);
    if (chosen->second == 1) presenter_->SetFewestRings(2), presenter_->SetMostRings(2);
    RunScheduled();
    ranker_.Finish(ranker_.held.size() - 1);
    ASSERT_GT(table.RowCount(), 0u);
    EXPECT_EQ(view_.currentRow, -1);
    const std::string before = dialog_->coreName();
    EXPECT_FALSE(presenter_->ApplyHighlighted());
    EXPECT_EQ(dialog_->coreName(), before);
}

TEST_F(AssistantPresenterTest, TheCurvesAndComparisonFollowTheHighlightedDesignUnderBothModels) {
    Open();
    const FinderTable& table = presenter_->Table();
    std::size_t row = 0;
    while (row < table.RowCount() && table.Rings(row) < 2) ++row;
    ASSERT_LT(row, table.RowCount());
    view_.currentRow = static_cast<int>(row);
    presenter_->HighlightMoved();
    ASSERT_TRUE(view_.curves);
    const std::optional<CurveDesign> shown =
        CurveDesignOf(view_.curves->first, view_.curves->second);
    ASSERT_TRUE(shown);
    EXPECT_EQ(view_.curves->second, table.CoreName(row));
    EXPECT_EQ(shown->stack.rings, table.Rings(row));
    EXPECT_EQ(FormatFixed(shown->turns, 0), table.Text(row, kFinderFirstFigureColumn));
    // The stack's loss under the specified model counts the core loss of one ring, and says so.
    bool said = false;
    for (const ComparisonLine& line : view_.comparison) {
        said = said || line[1].find("одно кольцо"_w1251) != std::string::npos;
    }
    EXPECT_TRUE(said);

    // The same row again shows nothing anew; the dialog's calculation takes the curves over.
    view_.curves.reset();
    presenter_->HighlightMoved();
    EXPECT_FALSE(view_.curves);
    presenter_->OnCalculated();
    ASSERT_TRUE(view_.curves);
    EXPECT_EQ(view_.curves->second, dialog_->coreName());
}

TEST_F(AssistantPresenterTest, RingCountsKeepTheirOrderAndEditsAreStoredAndRanked) {
    Open();
    presenter_->SetMostRings(2);
    presenter_->SetFewestRings(4);  // the most follows
    EXPECT_EQ(presenter_->Choices().fewestRings, 4);
    EXPECT_EQ(presenter_->Choices().mostRings, 4);
    presenter_->SetMostRings(3);  // the fewest follows
    EXPECT_EQ(presenter_->Choices().fewestRings, 3);
    EXPECT_EQ(presenter_->Choices().mostRings, 3);
    EXPECT_EQ(view_.choices, presenter_->Choices());
    presenter_->SetMaxRise(40);
    presenter_->SetOnlyClean(false);
    presenter_->SetModel(1);
    presenter_->SortBy(kFinderRingsColumn, true);
    EXPECT_EQ(view_.choices, presenter_->Choices());
    EXPECT_EQ(view_.sorts, 1);

    const std::map<std::string, long long> numbers = {
        {"maxRise", 40},
        {"fewestRings", 3},
        {"mostRings", 3},
        {"model", static_cast<long long>(MaterialModel::Maker)},
        {"sortColumn", kFinderRingsColumn},
        {"ambient", 25}};
    EXPECT_EQ(settings_.numbers, numbers);
    const std::map<std::string, bool> flags = {
        {"onlyClean", false}, {"sortDescending", true}, {"worstCase", false}};
    EXPECT_EQ(settings_.flags, flags);

    RunScheduled();
    ASSERT_EQ(ranker_.held.size(), 2u);
    ranker_.Finish(1);
    EXPECT_EQ(presenter_->Table().Csv(), Expected(DesignSheet{}).Csv());
    EXPECT_EQ(presenter_->Table().SortColumn(), kFinderRingsColumn);
}

TEST_F(AssistantPresenterTest, StoredChoicesAreBroughtIntoTheBoxesRangesOnReading) {
    struct Case {
        std::map<std::string, long long> stored;
        FinderChoices expected;
    };
    FinderChoices defaults;
    defaults.model = MaterialModel::Maker;  // the assistant's own default
    const auto choices = [&](auto change) {
        FinderChoices c = defaults;
        change(c);
        return c;
    };
    const std::vector<Case> cases = {
        {{}, defaults},
        {{{"maxRise", 1'000'000'000'000}}, choices([](FinderChoices& c) { c.maxRise = 999; })},
        {{{"maxRise", -5}}, defaults},
        {{{"maxRise", 35}}, choices([](FinderChoices& c) { c.maxRise = 35; })},
        {{{"fewestRings", 9}, {"mostRings", 2}},
         choices([](FinderChoices& c) { c.fewestRings = c.mostRings = 5; })},
        {{{"fewestRings", -4}, {"mostRings", 1'000'000'000'000}}, choices([](FinderChoices& c) {
             c.fewestRings = 1;
             c.mostRings = 5;
         })},
        {{{"fewestRings", 3}, {"mostRings", 0}},
         choices([](FinderChoices& c) { c.fewestRings = c.mostRings = 3; })},
        {{{"model", 7}}, defaults},
        {{{"model", 1}}, choices([](FinderChoices& c) { c.model = MaterialModel::Maker; })},
        {{{"model", 0}}, choices([](FinderChoices& c) { c.model = MaterialModel::Specified; })},
        {{{"ambient", 1000}}, choices([](FinderChoices& c) { c.ambient = kHighestAmbient; })},
        {{{"ambient", -1'000'000'000'000}},
         choices([](FinderChoices& c) { c.ambient = kLowestAmbient; })},
        {{{"ambient", 40}}, choices([](FinderChoices& c) { c.ambient = 40; })},
        {{{"sortColumn", 99}},
         choices([](FinderChoices& c) { c.sortColumn = kFinderColumnCount - 1; })},
        {{{"sortColumn", -7}}, defaults},
    };
    StartWithSample();
    for (const Case& c : cases) {
        settings_.numbers = c.stored;
        Create();
        EXPECT_EQ(presenter_->Choices(), c.expected) << testing::PrintToString(c.stored);
        // The boxes show what filters.
        EXPECT_EQ(view_.choices, c.expected);
    }
}

// A row applied while a new core is typed in by its dimensions changes nothing and says why.
TEST_F(AssistantPresenterTest, NoRowIsAppliedWhileANewCoreIsTypedInByItsDimensions) {
    Open();
    window_.ClickCheckBox(ctl::kDimensionEntry);
    window_.TypeText(1120, "20");
    EXPECT_FALSE(presenter_->ApplyRow(0));
    EXPECT_EQ(window_.Text(1120), "20");
    EXPECT_FALSE(view_.status.empty());
}

TEST_F(AssistantPresenterTest, ARowIsAppliedThroughTheDialogOrSaysItsCoreIsGone) {
    Open();
    const FinderTable& table = presenter_->Table();
    std::size_t row = 0;
    while (row < table.RowCount() && (table.Rings(row) < 2 || table.CoreName(row) == "T68-26"))
        ++row;
    ASSERT_LT(row, table.RowCount());
    const std::string core = table.CoreName(row);
    const int rings = table.Rings(row);
    EXPECT_TRUE(presenter_->ApplyRow(static_cast<int>(row)));
    EXPECT_EQ(window_.SelectedCore(), core);
    EXPECT_EQ(Shown("RingCount"), std::to_string(rings));
    EXPECT_EQ(dialog_->coreName(), core);
    EXPECT_FALSE(presenter_->ApplyRow(-1));
    EXPECT_FALSE(presenter_->ApplyRow(static_cast<int>(table.RowCount())));

    // The core deleted from the dialog's list since the ranking.
    window_.SetListItems(ctl::kCoreList, {});
    EXPECT_FALSE(presenter_->ApplyRow(0));
    EXPECT_EQ(view_.status, "Этого сердечника уже нет в базе"_w1251);
}

TEST_F(AssistantPresenterTest, CurvesAndComparisonFollowTheDialogsCalculation) {
    Open();
    ASSERT_TRUE(view_.curves);
    window_.ChooseCore("T50-8");
    presenter_->OnCalculated();
    ASSERT_TRUE(view_.curves);
    const std::optional<CurveDesign> shown = CurveDesignOf(view_.curves->first, "T50-8");
    const std::optional<CurveDesign> calculated = CurveDesignOf(dialog_->calculation(), "T50-8");
    ASSERT_TRUE(shown && calculated);
    EXPECT_EQ(shown->turns, calculated->turns);
    EXPECT_EQ(shown->current, calculated->current);
    EXPECT_EQ(shown->stack.materialCode, calculated->stack.materialCode);
    EXPECT_EQ(shown->stack.rings, calculated->stack.rings);
    EXPECT_EQ(shown->stack.coreArea, calculated->stack.coreArea);
    EXPECT_EQ(shown->stack.pathLength, calculated->stack.pathLength);
    EXPECT_EQ(FormatFixed(shown->turns, 0), Shown("Turns"));
    EXPECT_EQ(view_.curves->second, "T50-8");
    ASSERT_GT(view_.comparison.size(), 2u);
    EXPECT_EQ(view_.comparison[0][0], "Индуктивность сердечника, нГн/виток^2"_w1251);
    EXPECT_EQ(view_.comparison[0][1], Shown("InductanceFactor"));
    const ComparisonLine& warnings = view_.comparison.back();
    EXPECT_EQ(warnings[0], "Предупреждения"_w1251);
    EXPECT_EQ(warnings[1], "нет"_w1251);  // the sample's cores do not warn
    EXPECT_EQ(warnings[3], "");
}

TEST_F(AssistantPresenterTest, ExportsWriteTheFileWholeOrReportTheFailure) {
    Open();
    // The table as CSV; a cancelled dialog writes nothing.
    view_.saveAnswers = {SaveAnswer{dir_ / "cores.csv", 0}, std::nullopt};
    presenter_->ExportTable();
    presenter_->ExportTable();
    // The table below a heading of what it was ranked for: the model, the catalogue, the inputs.
    const std::string csv = ReadFileBytes(dir_ / "cores.csv");
    const std::string table = presenter_->Table().Csv().substr(3);  // after the BOM
    ASSERT_GT(csv.size(), table.size());
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csv.substr(csv.size() - table.size()), table);
    const std::string heading = csv.substr(0, csv.size() - table.size());
    EXPECT_TRUE(heading.ends_with("\r\n\r\n"));
    for (const std::string& line :
         {Cp1251ToUtf8("Модель,Производителя (maker)\r\n"_w1251),
          Cp1251ToUtf8("\"Частота, кГц\",100\r\n"_w1251),
          Cp1251ToUtf8("База сердечников,"_w1251) + (dir_ / "BaseRingCores.txt").string()}) {
        EXPECT_NE(heading.find(line), std::string::npos) << line;
    }
    ASSERT_EQ(view_.saveRequests.size(), 2u);
    EXPECT_EQ(view_.saveRequests[0].initialName, "cores.csv");
    // The second dialog opens in the folder of the first file, and the settings keep it.
    EXPECT_EQ(view_.saveFolders[1], dir_.path());
    EXPECT_EQ(settings_.paths["exportFolder"], dir_.path());
    EXPECT_TRUE(view_.errors.empty());

    // A chart: a name without an extension takes the chosen type's, the type follows the name.
    struct Case {
        std::string name;
        std::size_t filter;
        std::string written;
        ChartFormat format;
    };
    const std::vector<Case> cases = {{"a", 0, "a.png", ChartFormat::Png},
                                     {"b", 1, "b.svg", ChartFormat::Svg},
                                     {"c.SVG", 0, "c.SVG", ChartFormat::Svg},
                                     {"d.png", 1, "d.png", ChartFormat::Png}};
    for (const Case& c : cases) {
        view_.chartFormats.clear();
        view_.chartBytes = "picture " + c.name;
        view_.saveAnswers = {SaveAnswer{dir_ / c.name, c.filter}};
        presenter_->ExportChart();
        EXPECT_EQ(ReadFileBytes(dir_ / c.written), "picture " + c.name) << c.name;
        EXPECT_EQ(view_.chartFormats, std::vector<ChartFormat>{c.format}) << c.name;
    }
    // The comparison tab has no chart: no dialog.
    view_.chartShown = false;
    presenter_->ExportChart();
    EXPECT_EQ(view_.saveRequests.size(), 2u + cases.size());
    EXPECT_TRUE(view_.errors.empty());

    // A chart that cannot be drawn, a folder that does not exist: reported, nothing written.
    view_.chartShown = true;
    view_.chartBytes.reset();
    view_.saveAnswers = {SaveAnswer{dir_ / "e.png", 0}};
    presenter_->ExportChart();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "e.png"));
    view_.saveAnswers = {SaveAnswer{dir_ / "none" / "cores.csv", 0}};
    presenter_->ExportTable();
    ASSERT_EQ(view_.errors.size(), 2u);
    for (const std::string& error : view_.errors) {
        EXPECT_EQ(error.rfind("Не удалось записать файл "_w1251, 0), 0u) << error;
    }
    EXPECT_NE(view_.errors[1].find("cores.csv\n"), std::string::npos);
}

TEST_F(AssistantPresenterTest, ExportsOntoAFullDiskLeaveTheOldFile) {
    const std::string old = "the old file, whole";
    FullFileSystem disk({{"cores.csv", old}, {"chart.png", old}});
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    Open();
    view_.chartBytes = std::string(256 * 1024, 'p');
    view_.saveAnswers = {SaveAnswer{disk / "cores.csv", 0}, SaveAnswer{disk / "chart.png", 0}};
    presenter_->ExportTable();
    presenter_->ExportChart();
    EXPECT_EQ(ReadFileBytes(disk / "cores.csv"), old);
    EXPECT_EQ(ReadFileBytes(disk / "chart.png"), old);
    EXPECT_EQ(view_.errors.size(), 2u);
}

}  // namespace
}  // namespace zelva::test
