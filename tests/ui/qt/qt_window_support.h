#pragma once

// Helpers for driving the Qt window in tests: the window with a recording stand-in for the
// dialog logic, the window with the real dialog in a fresh folder, and answers to modal boxes.

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/cp1251.h"
#include "calc/design_sheet.h"
#include "support/temp_dir.h"
#include "ui/dialog_fixture.h"
#include "ui/qt/zelva_window.h"
#include "ui/zelva_dlg.h"

class QLineEdit;

// Readable Qt texts in the messages of failed expectations.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace zelva::test {

// Runs `answer` on the next modal window (message box, file dialog, About box) once it is up.
// Fails the test when none opens within `timeoutMs`.
void AnswerNextModal(std::function<void(QWidget&)> answer, int timeoutMs = 5000);

// Closes a modal window that no answer has taken within three seconds, as a test failure, so
// that a box nobody expected cannot hang the test.
class ModalWatchdog {
public:
    ModalWatchdog();
    ~ModalWatchdog();
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    QObject* timer_;
};

// Shows the window and waits until it is active with the focus in it.
void ShowActive(QWidget& window);

// Types into the focused widget as the user would.
void TypeText(QWidget& widget, const QString& text);
// Sends one key press to the widget that has the focus.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

QString Qt1251(std::string_view cp1251);

// A command that the window handed to the dialog logic.
struct WindowEvent {
    int id;
    Notification code;
    bool operator==(const WindowEvent&) const = default;
};
void PrintTo(const WindowEvent& event, std::ostream* os);

// The window with a stand-in for the dialog logic that records every command and whose
// start-up only sets the icons and the tips. The cancel command ends the dialog when
// `endOnCancel` is set.
class RecordingWindowTest : public ::testing::Test {
protected:
    using Event = WindowEvent;

    RecordingWindowTest();
    ~RecordingWindowTest() override;
    void Start();
    QLineEdit& Edit(int id) const;

    ModalWatchdog watchdog_;
    std::unique_ptr<ZelvaWindow> window_;
    std::vector<Event> events_;
    bool endOnCancel_ = false;
};

// The window with the real dialog logic, started in a fresh temporary folder that is the
// current folder, with a catalogue of two cores unless told otherwise.
class QtDialogTest : public ::testing::Test {
protected:
    QtDialogTest();
    ~QtDialogTest() override;

    void WriteCatalogue(const std::string& text) { WriteFileBytes(dir_ / "BaseRingCores.txt", text); }
    void Start();
    QLineEdit& Edit(int id) const;
    std::string Shown(std::string_view field) const;
    // Replaces the text of an input box as the user would: select all, type.
    void Retype(int id, const QString& text);

    TempDir dir_;
    CurrentDirGuard cwd_;
    ModalWatchdog watchdog_;
    std::unique_ptr<ZelvaWindow> window_;
    std::unique_ptr<CZelvaDlg> dialog_;
};

// The catalogue of QtDialogTest: its first core in sorted order, which calculates without a
// warning, and a second one.
inline const SampleCore kBigCore{"T157-26", "106", "777", "100", "10.6"};
inline const SampleCore kOtherCore{"T184-52", "205", "960", "112", "23"};

}  // namespace zelva::test
