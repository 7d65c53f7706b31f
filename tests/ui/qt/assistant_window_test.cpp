// The design assistant window beside the real main dialog: opened from the menu bar and by
// Ctrl+F, its table equal to the core finder's for the dialog's inputs, a row applied through
// the dialog's own handlers, the curves of the dialog's calculation, the choices remembered.

#include "ui/qt/assistant_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>

#include "calc/cp1251.h"
#include "calc/number_text.h"
#include "design/core_finder.h"
#include "design/design_curves.h"
#include "files/calculation_file.h"
#include "qt_window_support.h"
#include "support/failing_fs.h"
#include "support/run_process.h"
#include "ui/dialog_template.h"
#include "ui/qt/design_charts.h"
#include "ui/qt/finder_model.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/zelva_app.h"

namespace zelva::test {
namespace {

class AssistantTest : public QtDialogTest {
protected:
    AssistantTest() {
        // The window's own settings go to a folder of the test, never the user's.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(config_.path().string()));
        WriteCatalogue(SampleCatalogue());
    }
    ~AssistantTest() override { launcher_.reset(); }

    void StartWithAssistant() {
        Start();
        launcher_ = std::make_unique<AssistantLauncher>(*window_, *dialog_);
    }
    AssistantWindow& Open() {
        window_->FinderAction().trigger();
        EXPECT_NE(launcher_->Window(), nullptr);
        WaitIdle();
        return *launcher_->Window();
    }
    void WaitIdle() {
        for (int i = 0;
             i < 1000 && !(launcher_->Window() && launcher_->Window()->Presenter().Idle()); ++i)
            QTest::qWait(5);
        ASSERT_TRUE(launcher_->Window()->Presenter().Idle());
    }
    AssistantWindow& Assistant() const { return *launcher_->Window(); }

    // The finder's designs for these inputs under the assistant's default, the maker's model,
    // as (core, rings) pairs with their figures.
    static std::vector<std::vector<std::string>> FinderRows(const DesignSheet& inputs) {
        RankRequest request;
        request.inputs = inputs;
        request.model = MaterialModel::Maker;
        const RankResult result = RankCores(SampleCatalogue(), request);
        std::vector<std::vector<std::string>> rows;
        for (const RankedDesign& d : result.designs) {
            std::vector<std::string> row = {result.cores[d.core], std::to_string(d.rings)};
            for (std::size_t f = 0; f < kRankFigures.size(); ++f)
                row.emplace_back(result.Figure(d, f));
            rows.push_back(row);
        }
        return rows;
    }
    // What the table shows, cell by cell, in the same shape.
    std::vector<std::vector<std::string>> ShownRows() const {
        const FinderModel& model = Assistant().Model();
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < model.rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < kFinderInductanceColumn; ++c) {
                row.push_back(FromQt(model.data(model.index(r, c), Qt::DisplayRole).toString()));
            }
            rows.push_back(row);
        }
        return rows;
    }

    TempDir config_;
    std::unique_ptr<AssistantLauncher> launcher_;
};

TEST_F(AssistantTest, MenuCommandAndCtrlFOpenOneWindowAndBringItToTheFront) {
    StartWithAssistant();
    EXPECT_EQ(launcher_->Window(), nullptr);
    AssistantWindow& assistant = Open();
    EXPECT_TRUE(assistant.isVisible());
    EXPECT_EQ(assistant.windowTitle(), Qt1251("Подбор сердечника"_w1251));
    EXPECT_TRUE(assistant.isWindow());
    EXPECT_FALSE(assistant.isModal());
    EXPECT_TRUE(window_->isVisible());
    // The table has the focus, with its first row current.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&assistant));
    EXPECT_EQ(QApplication::focusWidget(), &assistant.Table());
    EXPECT_EQ(assistant.Table().currentIndex().row(), 0);

    assistant.close();
    EXPECT_FALSE(assistant.isVisible());
    ShowActive(*window_);
    window_->SetFocus(ctl::kCalculate);
    PressKey(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(launcher_->Window(), &assistant);  // the same window, again
    EXPECT_TRUE(assistant.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&assistant));
    // A second command with the window open brings it to the front: still one window.
    window_->activateWindow();
    window_->FinderAction().trigger();
    EXPECT_EQ(launcher_->Window(), &assistant);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&assistant));
}

TEST_F(AssistantTest, TableIsTheFindersOutputForTheDialogsInputsAndFollowsThem) {
    StartWithAssistant();
    AssistantWindow& assistant = Open();
    EXPECT_EQ(ShownRows(), FinderRows(DesignSheet{}));
    ASSERT_FALSE(ShownRows().empty());

    // Typed into the main dialog, not yet calculated: the table follows what the boxes hold.
    Retype(1007, "47");
    Retype(1015, "3,5");
    WaitIdle();
    DesignSheet inputs;
    inputs.InductanceUh = "47";
    inputs.OutputCurrent = "3,5";
    EXPECT_EQ(ShownRows(), FinderRows(inputs));

    // Every design, with the warnings; at most a rise of 40 degrees; two or three rings.
    assistant.OnlyClean().setChecked(false);
    assistant.MaxRise().setValue(40);
    assistant.FewestRings().setValue(2);
    assistant.MostRings().setValue(3);
    WaitIdle();
    RankRequest request;
    request.inputs = inputs;
    request.all = true;
    request.maxRise = 40;
    request.fewestRings = 2;
    request.mostRings = 3;
    const RankResult all = RankCores(SampleCatalogue(), request);
    const FinderModel& model = assistant.Model();
    ASSERT_EQ(model.rowCount(), static_cast<int>(all.designs.size()));
    for (int r = 0; r < model.rowCount(); ++r) {
        const RankedDesign& d = all.designs[static_cast<std::size_t>(r)];
        EXPECT_EQ(FromQt(model.data(model.index(r, 0), Qt::DisplayRole).toString()),
                  all.cores[d.core]);
        EXPECT_EQ(model.Table().Warnings(static_cast<std::size_t>(r)), all.Warnings(d));
    }

    // The maker's model: the finder's designs under it.
    assistant.ModelChoice().setCurrentIndex(1);
    WaitIdle();
    EXPECT_EQ(assistant.Presenter().Choices().model, MaterialModel::Maker);
    request.model = MaterialModel::Maker;
    const RankResult maker = RankCores(SampleCatalogue(), request);
    ASSERT_EQ(model.rowCount(), static_cast<int>(maker.designs.size()));
    for (int r = 0; r < model.rowCount(); ++r) {
        const RankedDesign& d = maker.designs[static_cast<std::size_t>(r)];
        EXPECT_EQ(model.Table().CoreName(static_cast<std::size_t>(r)), maker.cores[d.core]);
        EXPECT_EQ(model.Table().Text(static_cast<std::size_t>(r), kFinderFirstFigureColumn),
                  maker.Figure(d, 0));
    }
}

TEST_F(AssistantTest, ALaterInputSupersedesARunningRankingAndReopeningShowsTheFirstRow) {
    StartWithAssistant();
    AssistantWindow& assistant = Open();
    Retype(1007, "33");
    // The ranking of 33 µH has started and its result has not been taken yet.
    for (int i = 0; i < 1000 && !assistant.Presenter().Ranking(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(assistant.Presenter().Ranking());
    Retype(1007, "68");
    WaitIdle();
    DesignSheet inputs;
    inputs.InductanceUh = "68";
    EXPECT_EQ(ShownRows(), FinderRows(inputs));

    // Another row current, the window closed and opened again: the first row is current.
    assistant.Table().setCurrentIndex(assistant.Model().index(3, 0));
    assistant.close();
    Retype(1007, "10");
    window_->FinderAction().trigger();
    WaitIdle();
    EXPECT_EQ(ShownRows(), FinderRows(DesignSheet{}));
    EXPECT_EQ(assistant.Table().currentIndex().row(), 0);
}

TEST_F(AssistantTest, EnterAppliesTheRowAsZelvaCliCalcWithThatCoreAndRingCount) {
    StartWithAssistant();
    Retype(1007, "47");
    Retype(1015, "3");
    AssistantWindow& assistant = Open();
    // A row of another core than the dialog's, with more than one ring.
    const FinderTable& table = assistant.Model().Table();
    int row = -1;
    for (std::size_t r = 0; r < table.RowCount() && row < 0; ++r) {
        if (table.Rings(r) > 1 && table.CoreName(r) != dialog_->coreName())
            row = static_cast<int>(r);
    }
    ASSERT_GE(row, 0);
    const std::string core = table.CoreName(static_cast<std::size_t>(row));
    const int rings = table.Rings(static_cast<std::size_t>(row));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&assistant));
    assistant.Table().setCurrentIndex(assistant.Model().index(row, 0));
    PressKey(Qt::Key_Return);

    const ProcessResult cli =
        RunProcess(ZELVA_CLI,
                   {"calc", "--core", Cp1251ToUtf8(core), "RingCount=" + std::to_string(rings),
                    "InductanceUh=47", "OutputCurrent=3", "--json"},
                   dir_.path());
    ASSERT_EQ(cli.status, 0) << cli.err;
    const nlohmann::json expected = nlohmann::json::parse(cli.out);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), core);
    for (const SheetField& field : SheetFields()) {
        EXPECT_EQ(Cp1251ToUtf8(window_->GetControlText(ControlOfField(field))),
                  expected.at(std::string(field.name)))
            << field.name;
    }
    EXPECT_EQ(dialog_->sheet().MaterialCode, expected.at("MaterialCode"));

    // The curves follow the calculation: the working point is the shown inductance, the curve the
    // model's values at its currents.
    const CurveDesign design = *CurveDesignOf(dialog_->calculation(), core);
    const QList<QPointF> working = assistant.Charts().InductanceWorkingPoints();
    ASSERT_EQ(working.size(), 2);
    EXPECT_DOUBLE_EQ(working[0].x(), 3.0);
    EXPECT_EQ(FormatFixed(working[0].y(), 3), Shown("ResultInductance"));
    const MaterialModel models[2] = {MaterialModel::Specified, MaterialModel::Maker};
    for (int m = 0; m < 2; ++m) {
        const QList<QPointF> curve = assistant.Charts().InductancePoints(m);
        ASSERT_GT(curve.size(), 100);
        for (const qsizetype k :
             {qsizetype{0}, curve.size() / 3, curve.size() / 2, curve.size() - 1}) {
            EXPECT_DOUBLE_EQ(curve[k].y(),
                             InductanceAt(models[m], design.Core(), design.turns, curve[k].x()))
                << k;
        }
        EXPECT_DOUBLE_EQ(curve.back().x(), 6.0);
        EXPECT_DOUBLE_EQ(working[m].y(), InductanceAt(models[m], design.Core(), design.turns, 3.0));
    }
    const QList<QPointF> mu = assistant.Charts().PermeabilityWorkingPoints();
    ASSERT_EQ(mu.size(), 2);
    EXPECT_EQ(FormatFixed(mu[0].y(), 1), Shown("EffectivePermeability"));
    // Side by side: the dialog's inductance, and the maker's calculation of the same sheet.
    DesignSheet maker = dialog_->sheet();
    CalculateChokeMaker(maker, core);
    const QTableWidget& comparison = assistant.Comparison();
    ASSERT_GT(comparison.rowCount(), 2);
    EXPECT_EQ(comparison.item(0, 0)->text(), Qt1251("Индуктивность сердечника, нГн/виток^2"_w1251));
    EXPECT_EQ(comparison.item(0, 1)->text(), Qt1251(Shown("InductanceFactor")));
    EXPECT_EQ(comparison.item(0, 2)->text(), Qt1251(maker.InductanceFactor));

    // Escape in the main dialog stores that core and ring count.
    window_->activateWindow();
    for (int i = 0; i < 200 && QApplication::activeWindow() != window_.get(); ++i) QTest::qWait(5);
    ASSERT_EQ(QApplication::activeWindow(), window_.get());
    window_->SetFocus(ctl::kCalculate);
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
    DesignSheet stored;
    std::string storedCore;
    ASSERT_TRUE(ReadCalculationFile(dir_ / "Zelvane.ini", stored, storedCore).opened);
    EXPECT_EQ(storedCore, core);
    EXPECT_EQ(stored.RingCount, std::to_string(rings));
}

// A mouse click on a column's header.
void ClickHeader(AssistantWindow& assistant, int column) {
    QHeaderView& header = *assistant.Table().horizontalHeader();
    const QPoint middle(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                        header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

TEST_F(AssistantTest, AHeaderClickCyclesTheOrderAndTheHighlightFollowsItsDesignToEnter) {
    StartWithAssistant();
    AssistantWindow& assistant = Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&assistant));
    const FinderTable& table = assistant.Model().Table();
    ASSERT_GT(table.RowCount(), 4u);
    // The user moves down to the fourth design with the keyboard.
    for (int i = 0; i < 3; ++i) QTest::keyClick(&assistant.Table(), Qt::Key_Down);
    ASSERT_EQ(assistant.Table().currentIndex().row(), 3);
    const std::string core = table.CoreName(3);
    const int rings = table.Rings(3);
    const auto highlighted = [&] {
        const int row = assistant.Table().currentIndex().row();
        EXPECT_GE(row, 0);
        return std::make_pair(table.CoreName(static_cast<std::size_t>(row)),
                              table.Rings(static_cast<std::size_t>(row)));
    };
    const QHeaderView& header = *assistant.Table().horizontalHeader();
    const int turns = kFinderFirstFigureColumn;
    ClickHeader(assistant, turns);
    EXPECT_EQ(header.sortIndicatorSection(), turns);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(highlighted(), std::make_pair(core, rings));
    ClickHeader(assistant, turns);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(table.SortDescending(), true);
    EXPECT_EQ(highlighted(), std::make_pair(core, rings));
    // The curves show the highlighted design.
    EXPECT_NE(assistant.Charts().InductanceView()->chart()->title().indexOf(Qt1251(core)), -1);
    // Enter applies it.
    QTest::keyClick(&assistant.Table(), Qt::Key_Return);
    EXPECT_EQ(window_->GetListEditText(ctl::kCoreList), core);
    EXPECT_EQ(Shown("RingCount"), std::to_string(rings));
    // A third click: the finder's own order, the design back at its row.
    ClickHeader(assistant, turns);
    EXPECT_EQ(table.SortColumn(), -1);
    EXPECT_EQ(assistant.Table().currentIndex().row(), 3);
}

TEST_F(AssistantTest, ChoicesSortAndPlaceAreRememberedOutsideTheSettingsFile) {
    StartWithAssistant();
    AssistantWindow& first = Open();
    first.MaxRise().setValue(35);
    first.FewestRings().setValue(2);
    first.OnlyClean().setChecked(false);
    first.Ambient().setValue(40);
    first.WorstCase().setChecked(true);
    ClickHeader(first, kFinderFirstFigureColumn + 4);
    ClickHeader(first, kFinderFirstFigureColumn + 4);
    first.setGeometry(QRect(40, 50, 900, 640));
    WaitIdle();
    const FinderChoices chosen = first.Presenter().Choices();
    EXPECT_EQ(chosen.sortColumn, kFinderFirstFigureColumn + 4);
    EXPECT_TRUE(chosen.sortDescending);
    const QRect place = first.geometry();
    first.close();
    launcher_.reset();

    launcher_ = std::make_unique<AssistantLauncher>(*window_, *dialog_);
    AssistantWindow& second = Open();
    EXPECT_EQ(second.Presenter().Choices(), chosen);
    EXPECT_EQ(second.MaxRise().value(), 35);
    EXPECT_EQ(second.FewestRings().value(), 2);
    EXPECT_FALSE(second.OnlyClean().isChecked());
    EXPECT_EQ(second.Ambient().value(), 40);
    EXPECT_TRUE(second.WorstCase().isChecked());
    EXPECT_EQ(second.geometry().size(), place.size());
    EXPECT_EQ(second.Model().SortColumn(), kFinderFirstFigureColumn + 4);
    // Not in the program's own settings file, whose format is fixed.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Zelvane.ini"));
    EXPECT_TRUE(std::filesystem::exists(config_.path() / "Zelvane"));
}

// Answers the next Save dialog with this file; the dialog opens in `folder` when one is given.
void SaveAs(const std::filesystem::path& file, const std::filesystem::path& folder = {}) {
    AnswerNextModal([file, folder](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        if (!folder.empty()) {
            EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(folder.string()));
        }
        dialog->findChild<QLineEdit*>("fileNameEdit")
            ->setText(QString::fromStdString(file.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST_F(AssistantTest, TableAndChartsAreSavedThroughTheSaveDialog) {
    WriteCatalogue(SampleCatalogue() +
                   CoreRecord("Кольцо 20,5-26"_w1251, "25", "78.54", "47.1", "1.178"));
    StartWithAssistant();
    AssistantWindow& assistant = Open();
    SaveAs(dir_ / "cores.csv");
    assistant.Presenter().ExportTable();
    const std::string csv = ReadFileBytes(dir_ / "cores.csv");
    const std::string rows = assistant.Model().Table().Csv().substr(3);  // after the BOM
    ASSERT_GT(csv.size(), rows.size());
    EXPECT_EQ(csv.substr(csv.size() - rows.size()), rows);
    EXPECT_NE(csv.find("\"Кольцо 20,5-26\""), std::string::npos);  // UTF-8, quoted

    // The next dialogs open where the table went, also in a new window.
    const std::filesystem::path pictures = dir_ / "pictures";
    std::filesystem::create_directory(pictures);
    assistant.Tabs().setCurrentIndex(0);
    SaveAs(pictures / "inductance", dir_.path());  // no extension: the chosen type's
    assistant.Presenter().ExportChart();
    QImage image;
    EXPECT_TRUE(image.load(QString::fromStdString((pictures / "inductance.png").string()), "PNG"));
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 1600);  // at print resolution
    {
        // The whole chart, not a corner of it enlarged: brought back to the size on screen, the
        // picture is what the screen shows, but for the smoothing of the lines and letters.
        auto& view = *assistant.Charts().InductanceView();
        const QImage screen = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage small =
            image.scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        long long difference = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                difference += std::abs(qGray(screen.pixel(x, y)) - qGray(small.pixel(x, y)));
            }
        }
        EXPECT_LT(difference / (screen.width() * screen.height()), 12);
    }
    assistant.Tabs().setCurrentIndex(1);
    SaveAs(dir_ / "permeability.svg", pictures);
    assistant.Presenter().ExportChart();
    const std::string svg = ReadFileBytes(dir_ / "permeability.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
}

// Answers the next message box to open; windows that are up before it are left alone.
void AnswerNextMessageBox(std::function<void(QMessageBox&)> answer) {
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, answer = std::move(answer)] {
        QMessageBox* box = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* b = qobject_cast<QMessageBox*>(widget); b != nullptr && b->isVisible())
                box = b;
        }
        if (box != nullptr) {
            timer->stop();
            timer->deleteLater();
            answer(*box);
        } else if ((*waited += 10) > 5000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no message box opened";
        }
    });
    timer->start(10);
}

// Answers the next Save dialog with this file, which exists, the question whether to replace it
// with Yes, and the error box that follows, whose text goes to `error`.
void SaveAsAndAnswerError(const std::filesystem::path& file, QString& error) {
    SaveAs(file);
    AnswerNextMessageBox([&error](QMessageBox& replace) {
        AnswerNextMessageBox([&error](QMessageBox& box) {
            error = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        replace.button(QMessageBox::Yes)->click();
    });
}

TEST_F(AssistantTest, ExportsOntoAFullDiskKeepTheOldFileAndSaySo) {
    const std::string old = "a good old file";
    FullFileSystem disk({{"cores.csv", old}, {"chart.svg", old}, {"chart.png", old}});
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    StartWithAssistant();
    AssistantWindow& assistant = Open();
    struct Export {
        std::string name;
        int tab;
        bool table;
    };
    for (const Export& e : {Export{"cores.csv", 0, true}, Export{"chart.svg", 0, false},
                            Export{"chart.png", 1, false}}) {
        assistant.Tabs().setCurrentIndex(e.tab);
        QString error;
        SaveAsAndAnswerError(disk / e.name, error);
        if (e.table) {
            assistant.Presenter().ExportTable();
        } else {
            assistant.Presenter().ExportChart();
        }
        EXPECT_EQ(ReadFileBytes(disk / e.name), old) << e.name;
        EXPECT_TRUE(error.startsWith(Qt1251("Не удалось записать файл "_w1251)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromStdString(e.name))) << error.toStdString();
    }
    // No temporary file is left beside them.
    EXPECT_EQ(FolderEntries(disk.path()),
              (std::vector<std::string>{"chart.png", "chart.svg", "cores.csv",
                                        FullFileSystem::kFillerName}));
}

TEST_F(AssistantTest, AStoredPlaceOffTheScreenIsBroughtOntoIt) {
    StartWithAssistant();
    AssistantWindow& first = Open();
    first.setGeometry(QRect(30000, -20000, 900, 640));
    first.close();
    launcher_.reset();
    {
        // A size larger than any screen, stored by hand.
        QSettings settings(QStringLiteral("Zelvane"), QCoreApplication::applicationName());
        QWidget huge;
        huge.setGeometry(QRect(-9000, 9000, 20000, 15000));
        settings.setValue(QStringLiteral("DesignAssistant/geometry"), huge.saveGeometry());
        settings.setValue(QStringLiteral("DesignAssistant/maxRise"), 1'000'000);
        settings.setValue(QStringLiteral("DesignAssistant/mostRings"), 12);
    }
    launcher_ = std::make_unique<AssistantLauncher>(*window_, *dialog_);
    AssistantWindow& second = Open();
    const QRect room = second.screen()->availableGeometry();
    // On the screen, and no larger than it unless the window cannot be made smaller.
    const QRect place = second.geometry();
    EXPECT_TRUE(room.contains(place.topLeft())) << place.x() << "," << place.y();
    EXPECT_LE(place.height(), room.height());
    EXPECT_LE(place.width(), std::max(room.width(), second.minimumSizeHint().width()));
    // The boxes show what filters.
    EXPECT_EQ(second.MaxRise().value(), 999);
    EXPECT_EQ(second.Presenter().Choices().maxRise, 999);
    EXPECT_EQ(second.MostRings().value(), 5);
    EXPECT_EQ(second.Presenter().Choices().mostRings, 5);
}

// "Выход" while a ranking of a catalogue that takes minutes runs: the program ends within a
// second. Run in a child process, which ends as the program does; it tells its parent when it
// pressed the button.
TEST_F(AssistantTest, ExitDuringALongRankingEndsTheProgramWithinASecond) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string slow;
    for (int i = 0; i < 40000; ++i) slow += "[]\r\n";
    WriteCatalogue(slow);
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const auto endedWithinASecond = [&now](const std::string& err) {
        std::smatch match;
        if (!std::regex_search(err, match, std::regex("exit pressed at (\\d+)"))) return false;
        const long long pressed = std::stoll(match[1].str());
        std::fprintf(stderr, "ended %lld ms after the exit was pressed\n", now() - pressed);
        return now() - pressed < 1000;
    };
    EXPECT_EXIT(
        {
            StartWithAssistant();
            window_->FinderAction().trigger();
            for (int i = 0; i < 1000 && !launcher_->Window()->Presenter().Ranking(); ++i) {
                QCoreApplication::processEvents();
            }
            if (!launcher_->Window()->Presenter().Ranking()) std::_Exit(3);
            QTest::qWait(100);
            std::fprintf(stderr, "exit pressed at %lld\n", static_cast<long long>(now()));
            QTest::mouseClick(window_->Control(ctl::kExit), Qt::LeftButton);
            // As the program ends: the assistant goes with the dialog, its ranker cancelling the
            // ranking and waiting for its thread. Then the process ends at once: the fixture's
            // application is still up in this child, and tearing it down is not what is timed.
            launcher_.reset();
            dialog_.reset();
            std::fflush(nullptr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), testing::Truly(endedWithinASecond));
}

}  // namespace
}  // namespace zelva::test
