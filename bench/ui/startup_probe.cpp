// The Zelva program's start-up and nothing more: the same window and dialog, ended as soon as
// the window has been shown and painted (the start-up has calculated by then). The start-up
// benchmark times this program as a process.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "ui/qt/zelva_app.h"
#include "ui/qt/zelva_window.h"

namespace {

// Ends the dialog after the window's first paint.
class EndAfterFirstPaint : public QObject {
public:
    explicit EndAfterFirstPaint(zelva::ZelvaWindow& window) : window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !ending_) {
            ending_ = true;
            QTimer::singleShot(0, &window_, [this] { window_.EndDialog(); });
        }
        return false;
    }

private:
    zelva::ZelvaWindow& window_;
    bool ending_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (!zelva::DisplayAvailable()) {
        std::fputs("zelva_startup_probe needs a display or QT_QPA_PLATFORM (offscreen).\n", stderr);
        return 1;
    }
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    zelva::SetUpApplication();
    // A box that nobody answers would hold the probe for ever.
    QTimer::singleShot(20000, [] {
        std::fputs("zelva_startup_probe: the window did not show within 20 s\n", stderr);
        std::_Exit(2);
    });
    zelva::ZelvaWindow window;
    EndAfterFirstPaint end(window);
    zelva::RunMainDialog(window);
    return 0;
}
