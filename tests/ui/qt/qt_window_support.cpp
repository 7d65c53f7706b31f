/*
 * Drives the Qt window as a user would and supplies the two fixtures. AnswerNextModal and
 * ModalWatchdog poll the active modal widget from timers parented to the application, so they
 * still fire inside the nested event loop of a modal box that blocks the test. The first answers a
 * box it finds, and the second closes one that stays unanswered. RecordingWindowTest wires the
 * window to a recorder of commands, QtDialogTest wires it to a real CZelvaDlg, and tests call
 * Start before they touch controls.
 */
#include "qt_window_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <ostream>

#include "ui/dialog_template.h"
#include "ui/qt/qt_text.h"

namespace zelva::test {

void AnswerNextModal(std::function<void(QWidget&)> answer, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    // The count lives in a shared int because the lambda is not mutable, so it could not change a
    // captured int from one tick to the next.
    auto waited = std::make_shared<int>(0);
    constexpr int kStepMs = 10;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, timeoutMs, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer is stopped before the answer runs. If the answer spins an event loop, the same
        // box is then not answered twice.
        if (modal != nullptr && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            answer(*modal);
            return;
        }
        *waited += kStepMs;
        // The timer ticks every 10 ms. With the default of 5000 ms, the failure comes on the 501st
        // tick without a visible modal, when the count reaches 5010.
        if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window opened";
        }
    });
    timer->start(kStepMs);
}

ModalWatchdog::ModalWatchdog() {
    auto* timer = new QTimer(qApp);
    timer_ = timer;
    // The pair holds the modal last seen and how long it has stayed. The QPointer turns null once
    // that widget is destroyed, so a later box is never taken for it.
    auto watched = std::make_shared<std::pair<QPointer<QWidget>, int>>();
    constexpr int kStepMs = 100;
    constexpr int kPatienceMs = 3000;
    QObject::connect(timer, &QTimer::timeout, timer, [watched] {
        QWidget* modal = QApplication::activeModalWidget();
        // A change of modal, or no modal at all, restarts the count at zero. Only a box that stays
        // the visible active modal accumulates time: 30 ticks of 100 ms reach the 3000 ms limit.
        if (modal == nullptr || !modal->isVisible() || modal != watched->first) {
            *watched = {modal, 0};
            return;
        }
        watched->second += kStepMs;
        if (watched->second >= kPatienceMs) {
            ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
            // Closing the box lets the blocked call return, so the test ends with the recorded
            // failure instead of hanging.
            modal->close();
        }
    });
    timer->start(kStepMs);
}

// The timer's parent is the application, so it is deleted here to stop the watch together with its
// fixture.
ModalWatchdog::~ModalWatchdog() { delete timer_; }

void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    // A failed ASSERT returns only from this helper, and the caller then carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void TypeText(QWidget& widget, const QString& text) {
    for (QChar c : text) {
        // ASCII characters become key codes that keyClick understands. Other characters are sent
        // as text with an unknown key.
        if (c.unicode() < 0x80) {
            QTest::keyClick(&widget, c.toLatin1());
        } else {  // no key code of its own: the text alone, as an input method gives it
            QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget, the helper records a fatal failure and returns without sending
    // anything.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

QString Qt1251(std::string_view cp1251) { return ToQt(cp1251); }

void PrintTo(const WindowEvent& event, std::ostream* os) {
    *os << "{" << event.id << ", " << static_cast<int>(event.code) << "}";
}

RecordingWindowTest::RecordingWindowTest() : window_(std::make_unique<ZelvaWindow>()) {
    window_->SetHandlers(
        [this] {
            window_->SetWindowIcons();
            window_->SetupTooltips();
        },
        [this](int id, Notification code) {
            events_.push_back({id, code});
            // The exit click ends the dialog only when endOnCancel_ is set. Otherwise it is only
            // recorded.
            if (endOnCancel_ && id == ctl::kExit && code == Notification::Clicked) window_->EndDialog();
        });
}

RecordingWindowTest::~RecordingWindowTest() = default;

void RecordingWindowTest::Start() {
    window_->InitDialog();
    ShowActive(*window_);
    // Commands raised during start-up are dropped, so a test sees only those its own actions
    // cause.
    events_.clear();
}

QLineEdit& RecordingWindowTest::Edit(int id) const {
    return *qobject_cast<QLineEdit*>(window_->Control(id));
}

// Members are built in declaration order, so the temporary folder exists before it becomes the
// current one. The catalogue is written here so that a test can replace it before Start.
QtDialogTest::QtDialogTest() : cwd_(dir_.path()) {
    WriteCatalogue(kOtherCore.Record() + kBigCore.Record());
}

QtDialogTest::~QtDialogTest() {
    // The window goes first: its last events must not reach a destroyed dialog.
    if (window_) window_->SetHandlers({}, {});
    // The window is destroyed before the dialog that its handlers call into.
    window_.reset();
    dialog_.reset();
}

void QtDialogTest::Start() {
    window_ = std::make_unique<ZelvaWindow>();
    dialog_ = std::make_unique<CZelvaDlg>(*window_);
    // The handlers are in place before InitDialog runs.
    window_->SetHandlers([this] { dialog_->OnInitDialog(); },
                         [this](int id, Notification code) { dialog_->OnCommand(id, code); });
    window_->InitDialog();
    ShowActive(*window_);
}

QLineEdit& QtDialogTest::Edit(int id) const { return *qobject_cast<QLineEdit*>(window_->Control(id)); }

std::string QtDialogTest::Shown(std::string_view field) const {
    // The field name must be a known sheet field. The name is mapped to its control, and that
    // control's displayed text is returned.
    return window_->GetControlText(ControlOfField(*FindSheetField(field)));
}

void QtDialogTest::Retype(int id, const QString& text) {
    QLineEdit& edit = Edit(id);
    edit.setFocus();
    // Ctrl+A followed by Delete clears the old text, so the typed text replaces it rather than
    // being added to it.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    TypeText(edit, text);
}

}  // namespace zelva::test
