/*
 * Provides the Qt widgets of the core-picking assistant, as the view an AssistantPresenter drives
 * through IAssistantView. Rankings run on a ThreadRanker worker: its callback only emits
 * RankingReady, and a queued connection delivers the table on the window's thread. Edits in the
 * main dialog's input fields, filter changes and window activation all go to the presenter.
 * Requested rankings are coalesced by a zero-interval single-shot timer into one StartRanking
 * call. Window layout and presenter settings persist under one QSettings group. AssistantLauncher
 * creates the window on first use and forwards the dialog's calculations to it while it is
 * visible.
 */
#include "ui/qt/assistant_window.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/dialog_template.h"
#include "ui/qt/design_charts.h"
#include "ui/qt/finder_model.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/zelva_window.h"
#include "ui/thread_ranker.h"
#include "ui/zelva_dlg.h"

namespace zelva {
namespace {

// A ranking that takes longer than this shows the busy bar.
constexpr int kProgressDelayMs = 150;

// Each call opens its own QSettings object, so readers and writers share no state beyond the
// stored values.
QSettings Settings() {
    // Beside Zelvane.ini, whose format is fixed: the user's own settings of this program.
    return QSettings(QStringLiteral("Zelvane"), QCoreApplication::applicationName());
}

const QString kGroup = QStringLiteral("DesignAssistant");

QLabel* Label(std::string_view cp1251, QWidget* parent) {
    return new QLabel(ToQt(cp1251), parent);
}

// Keys are converted as Latin-1, so they must be plain ASCII to round-trip.
QString Key(std::string_view key) {
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

// The group "DesignAssistant" of the user's QSettings.
class QtAssistantSettings : public IAssistantSettings {
public:
    // Gives no number when the key is absent or its value does not convert, so the presenter can
    // fall back to its default.
    std::optional<long long> ReadNumber(std::string_view key) override {
        const QVariant value = Read(key);
        bool ok = false;
        const long long number = value.toLongLong(&ok);
        return value.isValid() && ok ? std::optional<long long>(number) : std::nullopt;
    }
    // Any stored value counts, converted to bool; only a missing key gives nothing.
    std::optional<bool> ReadFlag(std::string_view key) override {
        const QVariant value = Read(key);
        return value.isValid() ? std::optional<bool>(value.toBool()) : std::nullopt;
    }
    void WriteNumber(std::string_view key, int value) override { Write(key, value); }
    void WriteFlag(std::string_view key, bool value) override { Write(key, value); }
    // Only a stored string is accepted. It is converted with the platform's file-name encoding,
    // the inverse of WritePath.
    std::optional<std::filesystem::path> ReadPath(std::string_view key) override {
        const QVariant value = Read(key);
        if (!value.isValid() || value.typeId() != QMetaType::QString) return std::nullopt;
        return std::filesystem::path(QFile::encodeName(value.toString()).toStdString());
    }
    void WritePath(std::string_view key, const std::filesystem::path& value) override {
        Write(key, QFile::decodeName(QByteArray::fromStdString(value.string())));
    }

private:
    // Keys are stored as "DesignAssistant/<key>", the same group RestoreLayout and SaveLayout use
    // for geometry.
    static QVariant Read(std::string_view key) {
        QSettings settings = Settings();
        return settings.value(kGroup + QLatin1Char('/') + Key(key));
    }
    static void Write(std::string_view key, const QVariant& value) {
        QSettings settings = Settings();
        settings.setValue(kGroup + QLatin1Char('/') + Key(key), value);
    }
};

// The order matters: the ranker and settings must exist before the presenter that takes them. The
// widgets must exist before RestoreLayout, and the model can show the presenter's table only once
// the presenter exists.
AssistantWindow::AssistantWindow(ZelvaWindow& main, CZelvaDlg& dialog)
    : QWidget(&main, Qt::Window), main_(main) {
    setWindowTitle(ToQt("Подбор сердечника"_w1251));
    setWindowIcon(main.windowIcon());
    // The table passes from a ranking's thread under the ranker's own lock; the signal only
    // wakes this thread.
    ranker_ = std::make_unique<ThreadRanker>([this] { emit RankingReady(); });
    // Queued, so Deliver always runs on the window's thread, whichever thread emitted.
    connect(
        this, &AssistantWindow::RankingReady, this, [this] { ranker_->Deliver(); },
        Qt::QueuedConnection);
    settings_ = std::make_unique<QtAssistantSettings>();
    // Zero interval and single shot: several ScheduleRanking calls in one pass of the event loop
    // restart the timer, and the result is one StartRanking.
    schedule_ = new QTimer(this);
    schedule_->setSingleShot(true);
    schedule_->setInterval(0);
    // Started by ShowBusy; the busy bar appears only if the ranking is still running when this
    // fires.
    progressDelay_ = new QTimer(this);
    progressDelay_->setSingleShot(true);
    progressDelay_->setInterval(kProgressDelayMs);

    BuildControls();
    RestoreLayout();
    presenter_ = std::make_unique<AssistantPresenter>(*this, dialog, *ranker_, *settings_);
    model_->Show(presenter_->Table());
    // Connected only after the presenter exists, since the lambda dereferences it.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { presenter_->HighlightMoved(); });
    connect(schedule_, &QTimer::timeout, this, [this] { presenter_->StartRanking(); });

    // Whatever the user types into an input of the main dialog ranks again.
    for (const SheetField& field : SheetFields()) {
        if (field.group != SheetFieldGroup::Input) continue;
        // Fields whose control is not a line edit are skipped.
        if (auto* edit = qobject_cast<QLineEdit*>(main.Control(ControlOfField(field)))) {
            connect(edit, &QLineEdit::textChanged, this, [this] { presenter_->ScheduleRanking(); });
        }
    }
}

// SaveLayout runs here as well as in closeEvent, so the layout is kept even when the window is
// destroyed without being closed.
AssistantWindow::~AssistantWindow() {
    SaveLayout();
    // The table's model reads the presenter's table: it shows none before the presenter goes.
    model_->Show(FinderModel::Empty());
    presenter_.reset();
}

void AssistantWindow::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(Label("Перегрев не более, град.:"_w1251, this));
    maxRise_ = new QSpinBox(this);
    // Zero shows the special text and means no limit; ShowChoices maps an absent limit to 0.
    maxRise_->setRange(0, kMostRiseBound);
    maxRise_->setSpecialValueText(ToQt("любой"_w1251));
    maxRise_->setToolTip(
        ToQt("Наибольший ожидаемый перегрев магнитопровода; \"любой\" - без ограничения"_w1251));
    filters->addWidget(maxRise_);
    filters->addSpacing(12);
    filters->addWidget(Label("Число колец от"_w1251, this));
    fewestRings_ = new QSpinBox(this);
    fewestRings_->setRange(1, kMostRingsBound);
    filters->addWidget(fewestRings_);
    filters->addWidget(Label("до"_w1251, this));
    mostRings_ = new QSpinBox(this);
    mostRings_->setRange(1, kMostRingsBound);
    filters->addWidget(mostRings_);
    filters->addSpacing(12);
    onlyClean_ = new QCheckBox(ToQt("Только без предупреждений"_w1251), this);
    filters->addWidget(onlyClean_);
    filters->addSpacing(12);
    filters->addWidget(Label("Модель:"_w1251, this));
    modelChoice_ = new QComboBox(this);
    // The combo's indexes follow AssistantModels' order, which SetModel and ShowChoices rely on.
    for (const MaterialModelInfo* model : AssistantModels())
        modelChoice_->addItem(ToQt(model->label));
    modelChoice_->setToolTip(
        ToQt("Модель материала для таблицы: основная (таблица проницаемости) или по аппроксимациям "
             "производителя"_w1251));
    filters->addWidget(modelChoice_);
    ambientLabel_ = Label("Воздух, °C:"_w1251, this);
    filters->addWidget(ambientLabel_);
    ambient_ = new QSpinBox(this);
    ambient_->setRange(kLowestAmbient, kHighestAmbient);
    ambient_->setToolTip(ToQt("Температура воздуха вокруг дросселя (модель производителя)"_w1251));
    filters->addWidget(ambient_);
    worstCase_ = new QCheckBox(ToQt("Наихудший случай"_w1251), this);
    worstCase_->setToolTip(
        ToQt("AL на нижнем пределе допуска, потери в сердечнике на верхнем (модель "
             "производителя)"_w1251));
    filters->addWidget(worstCase_);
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
    // Rows get a fixed height from the font, which avoids measuring each row of a large table.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // Columns fitted to their contents once, from the first rows: fitting every ranking of tens
    // of thousands of rows would hold up the window.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Fitting measures only 64 rows, which keeps resizeColumnsToContents cheap on large tables.
    table_->horizontalHeader()->setResizeContentsPrecision(64);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    // Column -1 shows no sort indicator: the finder's own order.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->setToolTip(ToQt("Enter или двойной щелчок - взять сердечник в расчет"_w1251));
    // A click sorts ascending, then descending, then in the finder's own order; the presenter
    // sets the indicator after the header's own flip.
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { presenter_->HeaderClicked(column); });
    // Activation, by Enter or a double click, hands the row to the presenter to apply.
    connect(table_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { presenter_->ApplyRow(index.row()); });

    tabs_ = new QTabWidget(splitter_);
    charts_ = std::make_unique<DesignCharts>(tabs_);
    tabs_->addTab(charts_->InductanceView(), ToQt("Индуктивность от тока"_w1251));
    tabs_->addTab(charts_->PermeabilityView(), ToQt("Проницаемость от поля"_w1251));
    // The four columns match the four texts of each ComparisonLine that ShowComparison reads.
    comparison_ = new QTableWidget(0, 4, tabs_);
    comparison_->setHorizontalHeaderLabels({ToQt("Величина"_w1251), ToQt("Основная модель"_w1251),
                                            ToQt("Модель производителя"_w1251),
                                            ToQt("Разница"_w1251)});
    comparison_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    comparison_->setSelectionMode(QAbstractItemView::NoSelection);
    comparison_->verticalHeader()->setVisible(false);
    // The comparison uses the same fixed row height as the ranking table.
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
    connect(saveTable, &QPushButton::clicked, this, [this] { presenter_->ExportTable(); });
    connect(saveChart, &QPushButton::clicked, this, [this] { presenter_->ExportChart(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Showing waits for the delay timer, so a ranking shorter than kProgressDelayMs never flashes
    // the bar.
    connect(progressDelay_, &QTimer::timeout, progress_, &QWidget::show);
    layout->addLayout(bottom);

    // ShowChoices blocks these signals, so only the user's own changes reach the presenter.
    connect(maxRise_, &QSpinBox::valueChanged, this, [this](int v) { presenter_->SetMaxRise(v); });
    connect(fewestRings_, &QSpinBox::valueChanged, this,
            [this](int v) { presenter_->SetFewestRings(v); });
    connect(mostRings_, &QSpinBox::valueChanged, this,
            [this](int v) { presenter_->SetMostRings(v); });
    connect(onlyClean_, &QCheckBox::toggled, this,
            [this](bool on) { presenter_->SetOnlyClean(on); });
    connect(modelChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1, given when the combo has no current item, is ignored.
        if (index >= 0) presenter_->SetModel(static_cast<std::size_t>(index));
    });
    connect(ambient_, &QSpinBox::valueChanged, this, [this](int v) { presenter_->SetAmbient(v); });
    connect(worstCase_, &QCheckBox::toggled, this,
            [this](bool on) { presenter_->SetWorstCase(on); });
}

// Reads everything first and closes the group before touching widgets. The stored tab is clamped,
// so a stored 5 with three tabs gives 2. A missing or unusable geometry gives 980 by 720, centred
// on the main window.
void AssistantWindow::RestoreLayout() {
    QSettings settings = Settings();
    settings.beginGroup(kGroup);
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    const QByteArray splitter = settings.value(QStringLiteral("splitter")).toByteArray();
    const int tab = settings.value(QStringLiteral("tab"), 0).toInt();
    settings.endGroup();

    tabs_->setCurrentIndex(std::clamp(tab, 0, tabs_->count() - 1));
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(980, 720);
        move(main_.frameGeometry().center() - rect().center());
    }
    // The window lies on a screen, whatever the stored place: on the screen it overlaps most,
    // no larger than that screen's room and wholly inside it.
    const QRect frame = frameGeometry();
    QScreen* best = QGuiApplication::primaryScreen();
    // Starting at -1 lets the first screen win even when no screen overlaps the frame.
    // primaryScreen stays the choice only when there are no screens.
    long long bestArea = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(frame);
        const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (best != nullptr) {
        const QRect room = best->availableGeometry();
        // frameExtra is the title bar and borders. For example, a 2000 by 1100 window with 16 by
        // 39 of frame on a 1920 by 1040 screen is bounded to 1904 by 1001.
        const QSize frameExtra = frame.size() - size();
        const QSize fitted = size().boundedTo(room.size() - frameExtra);
        if (fitted != size()) resize(fitted);
        QRect placed = frameGeometry();
        // The left edge is clamped into [room.left, room.right - width + 1]. With a room from 0 to
        // 1919 and a width of 1000, any left edge ends in [0, 920]. The max keeps the range valid
        // when the frame is still wider than the room, pinning it to the left.
        placed.moveLeft(std::clamp(placed.left(), room.left(),
                                   std::max(room.left(), room.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), room.top(),
                                  std::max(room.top(), room.bottom() - placed.height() + 1)));
        if (placed.topLeft() != frameGeometry().topLeft()) move(placed.topLeft());
    }
    // Restored after the window's size is settled, so the splitter's stored sizes apply to the
    // final size.
    if (!splitter.isEmpty()) splitter_->restoreState(splitter);
}

void AssistantWindow::SaveLayout() const {
    QSettings settings = Settings();
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("splitter"), splitter_->saveState());
    settings.setValue(QStringLiteral("tab"), tabs_->currentIndex());
    settings.endGroup();
}

// Only a window that was hidden gets the table focus and Opened, so bringing an open window
// forward leaves its current row alone.
void AssistantWindow::Present() {
    const bool wasVisible = isVisible();
    show();
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (!wasVisible) {
        // Opened: the table has the focus with its first row current, also after the ranking
        // that follows.
        table_->setFocus(Qt::OtherFocusReason);
        presenter_->Opened();
    }
}

bool AssistantWindow::IsShown() {
    return isVisible();
}

// Restarting the single-shot timer is what merges a burst of requests into one ranking.
void AssistantWindow::ScheduleRanking() {
    schedule_->start();
}

// The blockers stop these programmatic changes, including the header's sort indicator, from
// echoing back into the presenter. An absent rise limit shows as 0, the "any" text. When no model
// id matches, the combo keeps its current item.
void AssistantWindow::ShowChoices(const FinderChoices& c) {
    const QSignalBlocker b1(maxRise_), b2(fewestRings_), b3(mostRings_), b4(onlyClean_),
        b5(modelChoice_), b6(table_->horizontalHeader()), b7(ambient_), b8(worstCase_);
    maxRise_->setValue(c.maxRise ? static_cast<int>(*c.maxRise) : 0);
    fewestRings_->setValue(c.fewestRings);
    mostRings_->setValue(c.mostRings);
    onlyClean_->setChecked(c.onlyClean);
    const auto models = AssistantModels();
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (models[i]->id == c.model) modelChoice_->setCurrentIndex(static_cast<int>(i));
    }
    ambient_->setValue(static_cast<int>(c.ambient));
    worstCase_->setChecked(c.worstCase);
    // The ambient and the worst case are those of a model solved from the air around the choke.
    const bool heated = ModelInfo(c.model).heated;
    for (QWidget* w : std::initializer_list<QWidget*>{ambientLabel_, ambient_, worstCase_}) {
        w->setEnabled(heated);
    }
    table_->horizontalHeader()->setSortIndicator(
        c.sortColumn, c.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Fits the columns at most once, on the first reset that has rows. Later rankings keep the user's
// column widths.
void AssistantWindow::TableReset() {
    model_->Reset();
    // Columns fitted to their contents once, from the first rows: fitting every ranking of tens
    // of thousands of rows would hold up the window.
    if (!columnsFitted_ && model_->rowCount() > 0) {
        table_->resizeColumnsToContents();
        columnsFitted_ = true;
    }
}

void AssistantWindow::TableSorted() {
    model_->Sorted();
}

// Gives -1 when the table has no current row.
int AssistantWindow::CurrentRow() {
    const QModelIndex index = table_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// A negative row gives an invalid index, which clears the current row; only a real row is scrolled
// into view.
void AssistantWindow::SetCurrentRow(int row) {
    table_->setCurrentIndex(model_->index(row, 0));
    if (row >= 0) table_->scrollTo(table_->currentIndex());
}

void AssistantWindow::SetStatus(std::string_view text) {
    status_->setText(ToQt(text));
}

// Calling with true again restarts the delay. Calling with false both cancels a pending show and
// hides a visible bar.
void AssistantWindow::ShowBusy(bool busy) {
    if (busy) {
        progressDelay_->start();
    } else {
        progressDelay_->stop();
        progress_->hide();
    }
}

void AssistantWindow::ShowCurves(const CalculatedDesign& calculated, std::string_view coreName) {
    charts_->Show(calculated, coreName);
}

// Every call replaces all rows with new items. Column 0 is left-aligned and the others are
// right-aligned.
void AssistantWindow::ShowComparison(const std::vector<ComparisonLine>& lines) {
    comparison_->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < comparison_->rowCount(); ++row) {
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(ToQt(lines[static_cast<std::size_t>(row)][c]));
            item->setTextAlignment(Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight));
            comparison_->setItem(row, c, item);
        }
    }
}

// True only while a chart tab is current; the comparison table is not a chart view.
bool AssistantWindow::ChartShown() {
    return qobject_cast<QChartView*>(tabs_->currentWidget()) != nullptr;
}

// Gives nothing on the comparison tab or when ChartImage fails. SVG is requested only for
// ChartFormat::Svg.
std::optional<std::string> AssistantWindow::ChartBytes(ChartFormat format) {
    auto* view = qobject_cast<QChartView*>(tabs_->currentWidget());
    if (view == nullptr) return std::nullopt;
    const std::optional<QByteArray> bytes = ChartImage(*view, format == ChartFormat::Svg);
    if (!bytes) return std::nullopt;
    return bytes->toStdString();
}

// Each filter reads "description (pattern)", joined with ";;" as QFileDialog expects. A given
// folder is prefixed to the initial name. An empty path means the user cancelled. A selected
// filter not found in the list (indexOf -1) is reported as filter 0.
std::optional<SaveAnswer> AssistantWindow::AskSaveFileName(const FileDialogRequest& request,
                                                           const std::filesystem::path& folder) {
    QStringList filters;
    for (const FileFilter& f : request.filters) {
        filters.append(ToQt(f.description) + QStringLiteral(" (") +
                       QString::fromStdString(f.pattern) + QStringLiteral(")"));
    }
    QString selected;
    QString initial = ToQt(request.initialName);
    if (!folder.empty()) {
        initial =
            QDir(QFile::decodeName(QByteArray::fromStdString(folder.string()))).filePath(initial);
    }
    const QString path = QFileDialog::getSaveFileName(
        this, ToQt(request.title), initial, filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty()) return std::nullopt;
    SaveAnswer answer{std::filesystem::path(QFile::encodeName(path).toStdString()), 0};
    answer.filter = static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(selected)));
    return answer;
}

void AssistantWindow::ShowError(std::string_view text) {
    QMessageBox::critical(this, ToQt("Внимание!"_w1251), ToQt(text));
}

// Stopping the timer first keeps a pending ranking from starting after the presenter is told the
// window closed.
void AssistantWindow::closeEvent(QCloseEvent* event) {
    schedule_->stop();
    presenter_->Closed();
    SaveLayout();
    QWidget::closeEvent(event);
}

void AssistantWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes; Escape with modifiers goes to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AssistantWindow::changeEvent(QEvent* event) {
    // Back in the window after deleting or adding a core: the table follows the catalogue.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && presenter_) {
        presenter_->ScheduleRanking();
    }
    QWidget::changeEvent(event);
}

AssistantLauncher::AssistantLauncher(ZelvaWindow& main, CZelvaDlg& dialog)
    : main_(main), dialog_(dialog) {
    // The window is created only when the main window first asks for the finder.
    connect(&main, &ZelvaWindow::FinderRequested, this, &AssistantLauncher::Open);
}

AssistantLauncher::~AssistantLauncher() {
    // The listener is cleared before the window goes, so the dialog cannot call into a deleted
    // window. The QPointer is null if the window is already gone, and deleting null does nothing.
    dialog_.SetCalculationListener({});
    delete window_.data();
}

// Creates the window and the listener once. Later calls only present the window, and calculations
// reach the presenter only while it is visible.
void AssistantLauncher::Open() {
    if (window_ == nullptr) {
        window_ = new AssistantWindow(main_, dialog_);
        dialog_.SetCalculationListener([this] {
            if (window_->isVisible()) window_->Presenter().OnCalculated();
        });
    }
    window_->Present();
}

}  // namespace zelva
