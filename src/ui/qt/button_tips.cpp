/*
 * Shows delayed tips for the push buttons of one dialog through one shared QLabel tool-tip window.
 * Add stores a button's text and filters its events. An Enter arms a single-shot timer with that
 * button; when the timer fires, Show sizes, places and shows the label and starts the auto-pop
 * timer, which hides it. Leave, a press, hiding or an enable change stops the show timer and hides
 * the tip, as does the dialog's own deactivation or hiding. reshow_ carries from a Leave to the
 * next Enter whether a tip was up, so the next tip uses the reshow delay.
 */
#include "ui/qt/button_tips.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zelva {

ButtonTips::ButtonTips(QWidget& dialog, TipTimings timings)
    : QObject(&dialog), dialog_(dialog), timings_(timings), tip_(&dialog, Qt::ToolTip) {
    tip_.setWordWrap(true);
    tip_.setMargin(3);
    tip_.setFrameStyle(QFrame::Box | QFrame::Plain);
    tip_.setAutoFillBackground(true);
    QPalette palette = tip_.palette();
    palette.setColor(QPalette::Window, timings_.background);
    palette.setColor(QPalette::WindowText, Qt::black);
    tip_.setPalette(palette);
    showTimer_.setSingleShot(true);
    popTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, &ButtonTips::Show);
    connect(&popTimer_, &QTimer::timeout, this, &ButtonTips::Hide);
    dialog_.installEventFilter(this);
}

void ButtonTips::Add(QWidget& button, const QString& text) {
    texts_.insert(&button, text);
    button.installEventFilter(this);
}

bool ButtonTips::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &dialog_) {
        if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide) {
            showTimer_.stop();
            Hide();
        }
        // Every event goes on to its target; the filter only watches.
        return false;
    }
    switch (event->type()) {
        case QEvent::Enter:
            Arm(static_cast<QWidget*>(watched), reshow_ ? timings_.reshowMs : timings_.initialMs);
            reshow_ = false;
            break;
        case QEvent::Leave:
            // Read before the Hide below, which makes the tip invisible.
            reshow_ = tip_.isVisible();
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
        case QEvent::EnabledChange:
            showTimer_.stop();
            pending_ = nullptr;
            Hide();
            break;
        default:
            break;
    }
    return false;
}

void ButtonTips::Arm(QWidget* button, int delayMs) {
    pending_ = button;
    showTimer_.start(delayMs);
}

void ButtonTips::Show() {
    // While the timer ran, the button may have been disabled or destroyed (the QPointer then reads
    // null), or the dialog may have lost activation.
    if (!pending_ || !dialog_.isActiveWindow() || !pending_->isEnabled()) return;
    tip_.setText(texts_.value(pending_));
    // As wide as the text on one line, up to the greatest width; longer texts break.
    const int frame = 2 * (tip_.frameWidth() + tip_.margin());
    const int width = std::min(tip_.fontMetrics().horizontalAdvance(tip_.text()) + frame + 1,
                               timings_.maxWidth);
    tip_.resize(width, tip_.heightForWidth(width));
    // Below the pointer, kept on the screen.
    QPoint where = QCursor::pos() + QPoint(2, 20);
    // e.g. with the pointer 10 px from the screen's right edge, the x is pulled left so the tip's
    // right edge meets the available area's edge.
    if (const QScreen* screen = pending_->screen()) {
        const QRect area = screen->availableGeometry();
        where.setX(std::min(where.x(), area.right() - tip_.width()));
        where.setY(std::min(where.y(), area.bottom() - tip_.height()));
    }
    tip_.move(where);
    tip_.show();
    popTimer_.start(timings_.autoPopMs);
}

void ButtonTips::Hide() {
    popTimer_.stop();
    tip_.hide();
}

}  // namespace zelva
