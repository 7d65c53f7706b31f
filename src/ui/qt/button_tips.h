#pragma once

// Tips for push buttons: resting the pointer on a button shows its text after 100 ms, for at
// most 30 s, in a pale yellow box at most 250 pixels wide (a longer text breaks onto further
// lines). Moving to another button shows its tip after the same 100 ms. Tips show only while
// the dialog is the active window; a click or leaving the button hides the tip. The buttons
// are watched through an event filter and not changed otherwise.

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace zelva {

struct TipTimings {
    int initialMs = 100;   // pointer at rest on a button until its tip shows
    int autoPopMs = 30000;  // longest time a tip stays up
    int reshowMs = 100;    // from one button's tip to the next
    int maxWidth = 250;    // pixels
    QColor background{255, 240, 160};
};

class ButtonTips : public QObject {
    Q_OBJECT
public:
    ButtonTips(QWidget& dialog, TipTimings timings = {});

    void Add(QWidget& button, const QString& text);
    // The tip window, for tests: visible while a tip is up.
    const QLabel& TipWindow() const { return tip_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arm(QWidget* button, int delayMs);
    void Show();
    void Hide();

    QWidget& dialog_;
    TipTimings timings_;
    QHash<QObject*, QString> texts_;
    QPointer<QWidget> pending_;  // the button under the pointer
    bool reshow_ = false;        // a tip was up when the pointer left its button
    QLabel tip_;
    QTimer showTimer_;
    QTimer popTimer_;
};

}  // namespace zelva
