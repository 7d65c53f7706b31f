#pragma once

// The design assistant window "Подбор сердечника": the widgets of the assistant's presenter,
// which holds its logic. It sits beside the main dialog, which stays exactly as it is. Rankings
// run in a worker thread: the window never waits for one.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/assistant_presenter.h"
#include "ui/assistant_view.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;

namespace zelva {

class CZelvaDlg;
class DesignCharts;
class FinderModel;
class ThreadRanker;
class QtAssistantSettings;
class ZelvaWindow;

class AssistantWindow : public QWidget, public IAssistantView {
    Q_OBJECT
public:
    // A window of its own, owned by the main window so that the main dialog's modal run does
    // not shut it out.
    AssistantWindow(ZelvaWindow& main, CZelvaDlg& dialog);
    ~AssistantWindow() override;

    // Shows the window with the focus on the table, or brings it to the front.
    void Present();
    AssistantPresenter& Presenter() { return *presenter_; }

    // The widgets, for the tests of what the window shows.
    QTableView& Table() const { return *table_; }
    FinderModel& Model() const { return *model_; }
    DesignCharts& Charts() const { return *charts_; }
    QSpinBox& MaxRise() const { return *maxRise_; }
    QSpinBox& FewestRings() const { return *fewestRings_; }
    QSpinBox& MostRings() const { return *mostRings_; }
    QCheckBox& OnlyClean() const { return *onlyClean_; }
    QComboBox& ModelChoice() const { return *modelChoice_; }
    QSpinBox& Ambient() const { return *ambient_; }
    QCheckBox& WorstCase() const { return *worstCase_; }
    QTabWidget& Tabs() const { return *tabs_; }
    QTableWidget& Comparison() const { return *comparison_; }

    // IAssistantView
    bool IsShown() override;
    void ScheduleRanking() override;
    void ShowChoices(const FinderChoices& choices) override;
    void TableReset() override;
    void TableSorted() override;
    int CurrentRow() override;
    void SetCurrentRow(int row) override;
    void SetStatus(std::string_view text) override;
    void ShowBusy(bool busy) override;
    void ShowCurves(const CalculatedDesign& calculated, std::string_view coreName) override;
    void ShowComparison(const std::vector<ComparisonLine>& lines) override;
    bool ChartShown() override;
    std::optional<std::string> ChartBytes(ChartFormat format) override;
    std::optional<SaveAnswer> AskSaveFileName(const FileDialogRequest& request,
                                              const std::filesystem::path& folder) override;
    void ShowError(std::string_view text) override;

signals:
    // A ranking's thread has a table ready: the window's thread takes it (a queued connection).
    void RankingReady();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void RestoreLayout();
    void SaveLayout() const;

    ZelvaWindow& main_;
    bool columnsFitted_ = false;
    QTimer* schedule_;
    QTimer* progressDelay_;

    FinderModel* model_;
    QTableView* table_;
    std::unique_ptr<DesignCharts> charts_;
    QSpinBox* maxRise_;
    QSpinBox* fewestRings_;
    QSpinBox* mostRings_;
    QCheckBox* onlyClean_;
    QComboBox* modelChoice_;
    QLabel* ambientLabel_;
    QSpinBox* ambient_;
    QCheckBox* worstCase_;
    QSplitter* splitter_;
    QTabWidget* tabs_;
    QTableWidget* comparison_;
    QLabel* status_;
    QProgressBar* progress_;

    // Declared last: the presenter goes first, cancelling its ranking, then the ranker.
    std::unique_ptr<ThreadRanker> ranker_;
    std::unique_ptr<QtAssistantSettings> settings_;
    std::unique_ptr<AssistantPresenter> presenter_;
};

// Opens the design assistant from the main window's menu command and keeps it for as long as
// the launcher lives, which must end before the dialog does.
class AssistantLauncher : public QObject {
    Q_OBJECT
public:
    AssistantLauncher(ZelvaWindow& main, CZelvaDlg& dialog);
    ~AssistantLauncher() override;

    // Opens the window, or brings it to the front.
    void Open();
    AssistantWindow* Window() const { return window_; }

private:
    ZelvaWindow& main_;
    CZelvaDlg& dialog_;
    QPointer<AssistantWindow> window_;
};

}  // namespace zelva
