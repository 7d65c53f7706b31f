#pragma once

// The design assistant window "Подбор сердечника": the core finder's table for the main
// dialog's inputs, the curves of its last calculated design, and the export of both. It sits
// beside the main dialog, which stays exactly as it is; a row is applied through the dialog's
// own handlers. Ranking runs in a worker thread: the window never waits for it.

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "calc/design_sheet.h"
#include "design/finder_table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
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
class ZelvaWindow;

class AssistantWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by the main window so that the main dialog's modal run does
    // not shut it out.
    AssistantWindow(ZelvaWindow& main, CZelvaDlg& dialog);
    ~AssistantWindow() override;

    // Shows the window with the focus on the table, or brings it to the front.
    void Present();
    // The main dialog has shown a calculation: the curves follow it, the table its inputs.
    void OnCalculated();
    // The inputs or the catalogue may have changed: ranks again once the events of the moment
    // have been handled, when anything the table depends on differs from its last ranking.
    void ScheduleRanking();
    // Applies a row of the table to the main dialog; false when the dialog could not take it.
    bool ApplyRow(int row);
    // The table as CSV, the chart on screen as PNG or SVG, through the Save dialog.
    void ExportTable();
    void ExportChart();

    // For the tests.
    QTableView& Table() const { return *table_; }
    FinderModel& Model() const { return *model_; }
    DesignCharts& Charts() const { return *charts_; }
    const FinderChoices& Choices() const { return choices_; }
    // A ranking has been started and its result has not reached the table yet.
    bool Ranking() const { return running_.has_value(); }
    // Nothing scheduled and no ranking running: the table shows the present inputs.
    bool Idle() const;
    QProgressBar& Progress() const { return *progress_; }
    QLabel& Status() const { return *status_; }
    QSpinBox& MaxRise() const { return *maxRise_; }
    QSpinBox& FewestRings() const { return *fewestRings_; }
    QSpinBox& MostRings() const { return *mostRings_; }
    QCheckBox& OnlyClean() const { return *onlyClean_; }
    QComboBox& ModelChoice() const { return *modelChoice_; }
    QTabWidget& Tabs() const { return *tabs_; }
    QTableWidget& Comparison() const { return *comparison_; }

signals:
    // A ranking has reached the table.
    void RankingShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void RestoreSettings();
    void SaveSettings() const;
    void ChoicesEdited();
    void StartRanking();
    void RankingDone();
    void ShowComparison();

    ZelvaWindow& main_;
    CZelvaDlg& dialog_;
    FinderChoices choices_;

    // The catalogue as the worker reads it: a copy, made again only when the dialog's changes.
    std::shared_ptr<const std::string> catalogue_;
    // What the table shows, and what the running worker computes.
    struct Ranked {
        DesignSheet inputs;
        FinderChoices choices;
        std::shared_ptr<const std::string> catalogue;
    };
    std::optional<Ranked> shown_;
    std::optional<Ranked> running_;
    bool rankAgain_ = false;
    bool firstRowCurrent_ = false;
    bool columnsFitted_ = false;  // the next ranking shows its first row current
    QFutureWatcher<FinderTable> watcher_;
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
    QSplitter* splitter_;
    QTabWidget* tabs_;
    QTableWidget* comparison_;
    QLabel* status_;
    QProgressBar* progress_;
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
