#include "ui/qt/assistant_window.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "design/model_comparison.h"
#include "ui/qt/design_charts.h"
#include "ui/qt/finder_model.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/zelva_window.h"
#include "ui/zelva_dlg.h"

namespace zelva {
namespace {

// A ranking that takes longer than this shows the busy bar.
constexpr int kProgressDelayMs = 150;

QSettings Settings() {
    // Beside Zelvane.ini, whose format is fixed: the user's own settings of this program.
    return QSettings(QStringLiteral("Zelvane"), QCoreApplication::applicationName());
}

const QString kGroup = QStringLiteral("DesignAssistant");

QLabel* Label(std::string_view cp1251, QWidget* parent) {
    return new QLabel(ToQt(cp1251), parent);
}

}  // namespace

AssistantWindow::AssistantWindow(ZelvaWindow& main, CZelvaDlg& dialog)
    : QWidget(&main, Qt::Window), main_(main), dialog_(dialog) {
    setWindowTitle(ToQt("Подбор сердечника"_w1251));
    setWindowIcon(main.windowIcon());
    schedule_ = new QTimer(this);
    schedule_->setSingleShot(true);
    schedule_->setInterval(0);
    connect(schedule_, &QTimer::timeout, this, &AssistantWindow::StartRanking);
    progressDelay_ = new QTimer(this);
    progressDelay_->setSingleShot(true);
    progressDelay_->setInterval(kProgressDelayMs);
    connect(&watcher_, &QFutureWatcher<FinderTable>::finished, this, &AssistantWindow::RankingDone);

    BuildControls();
    RestoreSettings();

    // Whatever the user types into an input of the main dialog ranks again.
    for (const SheetField& field : SheetFields()) {
        if (field.group != SheetFieldGroup::Input) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(main.Control(field.controlId))) {
            connect(edit, &QLineEdit::textChanged, this, &AssistantWindow::ScheduleRanking);
        }
    }
}

AssistantWindow::~AssistantWindow() {
    SaveSettings();
    // A worker still running finishes on its own copies; its result is not waited for.
    watcher_.disconnect(this);
}

void AssistantWindow::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(Label("Перегрев не более, град.:"_w1251, this));
    maxRise_ = new QSpinBox(this);
    maxRise_->setRange(0, 999);
    maxRise_->setSpecialValueText(ToQt("любой"_w1251));
    maxRise_->setToolTip(
        ToQt("Наибольший ожидаемый перегрев магнитопровода; \"любой\" - без ограничения"_w1251));
    filters->addWidget(maxRise_);
    filters->addSpacing(12);
    filters->addWidget(Label("Число колец от"_w1251, this));
    fewestRings_ = new QSpinBox(this);
    fewestRings_->setRange(1, 5);
    filters->addWidget(fewestRings_);
    filters->addWidget(Label("до"_w1251, this));
    mostRings_ = new QSpinBox(this);
    mostRings_->setRange(1, 5);
    filters->addWidget(mostRings_);
    filters->addSpacing(12);
    onlyClean_ = new QCheckBox(ToQt("Только без предупреждений"_w1251), this);
    filters->addWidget(onlyClean_);
    filters->addSpacing(12);
    filters->addWidget(Label("Модель:"_w1251, this));
    modelChoice_ = new QComboBox(this);
    for (const MaterialModelInfo* model : MaterialModels()) {
        modelChoice_->addItem(ToQt(model->label), static_cast<int>(model->id));
    }
    modelChoice_->setToolTip(
        ToQt("Модель материала для таблицы: основная (таблица проницаемости) или по аппроксимациям "
             "производителя (при 25 °C)"_w1251));
    filters->addWidget(modelChoice_);
    filters->addStretch(1);
    layout->addLayout(filters);

    splitter_ = new QSplitter(Qt::Vertical, this);
    model_ = new FinderModel(this);
    table_ = new QTableView(splitter_);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // Columns fitted to their contents once, from the first rows: fitting every ranking of tens
    // of thousands of rows would hold up the window.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setResizeContentsPrecision(64);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->setToolTip(ToQt("Enter или двойной щелчок - взять сердечник в расчет"_w1251));
    connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                model_->SetSort(column, order == Qt::DescendingOrder);
            });
    connect(model_, &FinderModel::SortChanged, this, [this](int column, bool descending) {
        choices_.sortColumn = column;
        choices_.sortDescending = descending;
        SaveSettings();
    });
    connect(table_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { ApplyRow(index.row()); });

    tabs_ = new QTabWidget(splitter_);
    charts_ = std::make_unique<DesignCharts>(tabs_);
    tabs_->addTab(charts_->InductanceView(), ToQt("Индуктивность от тока"_w1251));
    tabs_->addTab(charts_->PermeabilityView(), ToQt("Проницаемость от поля"_w1251));
    comparison_ = new QTableWidget(0, 4, tabs_);
    comparison_->setHorizontalHeaderLabels({ToQt("Величина"_w1251), ToQt("Основная модель"_w1251),
                                            ToQt("Модель производителя"_w1251),
                                            ToQt("Разница"_w1251)});
    comparison_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    comparison_->setSelectionMode(QAbstractItemView::NoSelection);
    comparison_->verticalHeader()->setVisible(false);
    comparison_->verticalHeader()->setDefaultSectionSize(
        table_->verticalHeader()->defaultSectionSize());
    comparison_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    comparison_->setTabKeyNavigation(false);
    tabs_->addTab(comparison_, ToQt("Сравнение моделей"_w1251));
    splitter_->addWidget(table_);
    splitter_->addWidget(tabs_);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    layout->addWidget(splitter_, 1);

    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    bottom->addWidget(status_, 1);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 0);  // busy: the ranking does not report how far it has come
    progress_->setMaximumWidth(160);
    progress_->setFormat(ToQt("Идет подбор..."_w1251));
    progress_->setVisible(false);
    bottom->addWidget(progress_);
    auto* saveTable = new QPushButton(ToQt("Сохранить таблицу..."_w1251), this);
    auto* saveChart = new QPushButton(ToQt("Сохранить график..."_w1251), this);
    auto* close = new QPushButton(ToQt("Закрыть"_w1251), this);
    for (QPushButton* button : {saveTable, saveChart, close}) {
        button->setAutoDefault(false);
        bottom->addWidget(button);
    }
    connect(saveTable, &QPushButton::clicked, this, &AssistantWindow::ExportTable);
    connect(saveChart, &QPushButton::clicked, this, &AssistantWindow::ExportChart);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(progressDelay_, &QTimer::timeout, progress_, &QWidget::show);
    layout->addLayout(bottom);

    for (QSpinBox* box : {maxRise_, fewestRings_, mostRings_}) {
        connect(box, &QSpinBox::valueChanged, this, &AssistantWindow::ChoicesEdited);
    }
    connect(onlyClean_, &QCheckBox::toggled, this, &AssistantWindow::ChoicesEdited);
    connect(modelChoice_, &QComboBox::currentIndexChanged, this, &AssistantWindow::ChoicesEdited);
}

void AssistantWindow::RestoreSettings() {
    QSettings settings = Settings();
    settings.beginGroup(kGroup);
    FinderChoices c;
    const int rise = settings.value(QStringLiteral("maxRise"), 0).toInt();
    if (rise > 0) c.maxRise = rise;
    c.fewestRings =
        std::clamp(settings.value(QStringLiteral("fewestRings"), c.fewestRings).toInt(), 1, 5);
    c.mostRings = std::clamp(settings.value(QStringLiteral("mostRings"), c.mostRings).toInt(),
                             c.fewestRings, 5);
    c.onlyClean = settings.value(QStringLiteral("onlyClean"), c.onlyClean).toBool();
    const int model = settings.value(QStringLiteral("model"), 0).toInt();
    if (modelChoice_->findData(model) >= 0) c.model = static_cast<MaterialModel>(model);
    c.sortColumn = std::clamp(settings.value(QStringLiteral("sortColumn"), -1).toInt(), -1,
                              kFinderColumnCount - 1);
    c.sortDescending = settings.value(QStringLiteral("sortDescending"), false).toBool();
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    const QByteArray splitter = settings.value(QStringLiteral("splitter")).toByteArray();
    const int tab = settings.value(QStringLiteral("tab"), 0).toInt();
    settings.endGroup();

    {
        const QSignalBlocker b1(maxRise_), b2(fewestRings_), b3(mostRings_), b4(onlyClean_),
            b5(modelChoice_);
        maxRise_->setValue(c.maxRise ? static_cast<int>(*c.maxRise) : 0);
        fewestRings_->setValue(c.fewestRings);
        mostRings_->setValue(c.mostRings);
        onlyClean_->setChecked(c.onlyClean);
        modelChoice_->setCurrentIndex(modelChoice_->findData(static_cast<int>(c.model)));
    }
    choices_ = c;
    model_->SetSort(c.sortColumn, c.sortDescending);
    {
        const QSignalBlocker block(table_->horizontalHeader());
        table_->horizontalHeader()->setSortIndicator(
            c.sortColumn, c.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    tabs_->setCurrentIndex(std::clamp(tab, 0, tabs_->count() - 1));
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(980, 720);
        move(main_.frameGeometry().center() - rect().center());
    }
    if (!splitter.isEmpty()) splitter_->restoreState(splitter);
}

void AssistantWindow::SaveSettings() const {
    QSettings settings = Settings();
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("maxRise"),
                      choices_.maxRise ? static_cast<int>(*choices_.maxRise) : 0);
    settings.setValue(QStringLiteral("fewestRings"), choices_.fewestRings);
    settings.setValue(QStringLiteral("mostRings"), choices_.mostRings);
    settings.setValue(QStringLiteral("onlyClean"), choices_.onlyClean);
    settings.setValue(QStringLiteral("model"), static_cast<int>(choices_.model));
    settings.setValue(QStringLiteral("sortColumn"), choices_.sortColumn);
    settings.setValue(QStringLiteral("sortDescending"), choices_.sortDescending);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("splitter"), splitter_->saveState());
    settings.setValue(QStringLiteral("tab"), tabs_->currentIndex());
    settings.endGroup();
}

void AssistantWindow::ChoicesEdited() {
    // The two ring counts keep their order: the one not being changed follows.
    if (sender() == fewestRings_ && mostRings_->value() < fewestRings_->value()) {
        mostRings_->setValue(fewestRings_->value());
    } else if (sender() == mostRings_ && fewestRings_->value() > mostRings_->value()) {
        fewestRings_->setValue(mostRings_->value());
    }
    choices_.maxRise =
        maxRise_->value() > 0 ? std::optional<double>(maxRise_->value()) : std::nullopt;
    choices_.fewestRings = fewestRings_->value();
    choices_.mostRings = mostRings_->value();
    choices_.onlyClean = onlyClean_->isChecked();
    choices_.model = static_cast<MaterialModel>(modelChoice_->currentData().toInt());
    SaveSettings();
    ScheduleRanking();
}

void AssistantWindow::Present() {
    const bool wasVisible = isVisible();
    show();
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (!wasVisible) {
        // Opened: the table has the focus with its first row current, also after the ranking
        // that follows.
        firstRowCurrent_ = true;
        if (model_->rowCount() > 0) table_->setCurrentIndex(model_->index(0, 0));
        table_->setFocus(Qt::OtherFocusReason);
        OnCalculated();
    }
}

void AssistantWindow::OnCalculated() {
    charts_->Show(dialog_.sheet(), dialog_.coreName());
    ShowComparison();
    ScheduleRanking();
}

void AssistantWindow::ShowComparison() {
    const ModelComparison comparison = CompareModels(dialog_.sheet(), dialog_.coreName());
    const auto warnings = [](const std::vector<CalculationWarning>& list) {
        return list.empty() ? ToQt("нет"_w1251) : WarningsText(list);
    };
    comparison_->setRowCount(static_cast<int>(comparison.rows.size()) + 1);
    int row = 0;
    const auto put = [&](const QString& label, const QString& left, const QString& right,
                         const QString& difference) {
        const QString texts[4] = {label, left, right, difference};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight));
            comparison_->setItem(row, c, item);
        }
        ++row;
    };
    for (const ComparisonRow& r : comparison.rows) {
        put(ToQt(r.label), ToQt(r.specified), ToQt(r.maker), ToQt(PercentText(r.percent)));
    }
    put(ToQt("Предупреждения"_w1251), warnings(comparison.specifiedWarnings),
        warnings(comparison.makerWarnings), {});
}

bool AssistantWindow::Idle() const {
    return !schedule_->isActive() && !running_;
}

void AssistantWindow::ScheduleRanking() {
    if (isVisible()) schedule_->start();
}

void AssistantWindow::StartRanking() {
    if (!catalogue_ || *catalogue_ != dialog_.catalogueText()) {
        catalogue_ = std::make_shared<const std::string>(dialog_.catalogueText());
    }
    Ranked next{dialog_.SheetInControls(), choices_, catalogue_};
    const auto same = [&](const std::optional<Ranked>& r) {
        return r && r->inputs == next.inputs && r->choices == next.choices &&
               r->catalogue == next.catalogue;
    };
    if (running_) {
        // The newer inputs supersede the running ranking: it is dropped when it ends.
        rankAgain_ = !same(running_);
        return;
    }
    if (same(shown_)) return;
    running_ = next;
    rankAgain_ = false;
    progressDelay_->start();
    watcher_.setFuture(
        QtConcurrent::run([inputs = next.inputs, choices = next.choices, text = next.catalogue] {
            return RankForFinder(*text, inputs, choices);
        }));
}

void AssistantWindow::RankingDone() {
    if (rankAgain_) {
        running_.reset();
        StartRanking();
        return;
    }
    progressDelay_->stop();
    progress_->hide();
    // The row that was current stays current when it is still there.
    std::optional<std::pair<std::string, int>> current;
    if (const QModelIndex index = table_->currentIndex(); index.isValid() && !firstRowCurrent_) {
        const auto row = static_cast<std::size_t>(index.row());
        current.emplace(model_->Table().CoreName(row), model_->Table().Rings(row));
    }
    FinderTable table = watcher_.future().takeResult();
    firstRowCurrent_ = false;
    shown_ = std::move(running_);
    running_.reset();
    model_->SetTable(std::move(table));
    const FinderTable& shown = model_->Table();
    if (!columnsFitted_ && shown.RowCount() > 0) {
        table_->resizeColumnsToContents();
        columnsFitted_ = true;
    }
    int row = 0;
    for (std::size_t r = 0; current && r < shown.RowCount(); ++r) {
        if (shown.CoreName(r) == current->first && shown.Rings(r) == current->second) {
            row = static_cast<int>(r);
            break;
        }
    }
    if (shown.RowCount() > 0) {
        table_->setCurrentIndex(model_->index(row, 0));
        table_->scrollTo(table_->currentIndex());
    }
    status_->setText(shown.RowCount() == 0
                         ? ToQt("Ни один сердечник базы не подходит"_w1251)
                         : ToQt("Вариантов: "_w1251) + QString::number(shown.RowCount()));
    emit RankingShown();
}

bool AssistantWindow::ApplyRow(int row) {
    const FinderTable& table = model_->Table();
    if (row < 0 || static_cast<std::size_t>(row) >= table.RowCount()) return false;
    const auto r = static_cast<std::size_t>(row);
    using Choice = CZelvaDlg::CoreChoice;
    const Choice choice = dialog_.ChooseCoreAndRings(
        table.CoreName(r), static_cast<int>(table.CoreListIndex(r)), table.Rings(r));
    if (choice == Choice::DimensionEntry) {
        status_->setText(
            ToQt("Сначала снимите флажок \"Добавление в базу (ввод размеров)\""_w1251));
    } else if (choice == Choice::NotListed) {
        status_->setText(ToQt("Этого сердечника уже нет в базе"_w1251));
    }
    return choice == Choice::Chosen;
}

void AssistantWindow::ExportTable() {
    const QString path = QFileDialog::getSaveFileName(
        this, ToQt("Сохранить таблицу"_w1251), QStringLiteral("cores.csv"),
        ToQt("Таблица CSV (*.csv);;Все файлы (*.*)"_w1251));
    if (path.isEmpty()) return;
    QSaveFile file(path);
    const std::string csv = model_->Table().Csv();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(csv.data(), static_cast<qint64>(csv.size())) !=
            static_cast<qint64>(csv.size()) ||
        !file.commit()) {
        QMessageBox::critical(this, ToQt("Внимание!"_w1251),
                              ToQt("Не удалось записать файл "_w1251) + path +
                                  QStringLiteral("\n") + file.errorString());
    }
}

void AssistantWindow::ExportChart() {
    auto* view = qobject_cast<QChartView*>(tabs_->currentWidget());
    if (view == nullptr) return;
    QString selected;
    QString path = QFileDialog::getSaveFileName(
        this, ToQt("Сохранить график"_w1251), QStringLiteral("chart.png"),
        ToQt("Рисунок PNG (*.png);;Рисунок SVG (*.svg)"_w1251), &selected);
    if (path.isEmpty()) return;
    // A name typed without an extension takes the chosen type's.
    if (QFileInfo(path).suffix().isEmpty())
        path += selected.contains(QStringLiteral("*.svg")) ? ".svg" : ".png";
    if (!SaveChart(*view, path)) {
        QMessageBox::critical(this, ToQt("Внимание!"_w1251),
                              ToQt("Не удалось записать файл "_w1251) + path);
    }
}

void AssistantWindow::closeEvent(QCloseEvent* event) {
    SaveSettings();
    QWidget::closeEvent(event);
}

void AssistantWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AssistantWindow::changeEvent(QEvent* event) {
    // Back in the window after deleting or adding a core: the table follows the catalogue.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ScheduleRanking();
    QWidget::changeEvent(event);
}

AssistantLauncher::AssistantLauncher(ZelvaWindow& main, CZelvaDlg& dialog)
    : main_(main), dialog_(dialog) {
    connect(&main, &ZelvaWindow::FinderRequested, this, &AssistantLauncher::Open);
}

AssistantLauncher::~AssistantLauncher() {
    dialog_.SetCalculationListener({});
    delete window_.data();
}

void AssistantLauncher::Open() {
    if (window_ == nullptr) {
        window_ = new AssistantWindow(main_, dialog_);
        dialog_.SetCalculationListener([this] {
            if (window_->isVisible()) window_->OnCalculated();
        });
    }
    window_->Present();
}

}  // namespace zelva
