/*
 * Starts the program: it checks for a display, creates the QApplication with nothing beyond the
 * program's name, sets it up and runs the main dialog once. RunMainDialog connects the dialog
 * logic to the window through handlers and launchers, runs the window modally, and afterwards
 * tears everything down in the reverse order.
 */
#include "ui/qt/zelva_app.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ui/qt/assistant_window.h"
#include "ui/qt/qt_translation.h"
#include "ui/qt/report_window.h"
#include "ui/qt/zelva_window.h"
#include "ui/zelva_dlg.h"

namespace zelva {

void RunMainDialog(ZelvaWindow& window) {
    auto dialog = std::make_unique<CZelvaDlg>(window);
    // The handlers capture the local unique_ptr by reference; they are cleared before the dialog
    // is reset, so no late call reaches a destroyed dialog.
    window.SetHandlers([&] { dialog->OnInitDialog(); },
                       [&](int id, Notification code) { dialog->OnCommand(id, code); });
    auto assistant = std::make_unique<AssistantLauncher>(window, *dialog);
    auto report = std::make_unique<ReportLauncher>(window, *dialog);
    window.RunModal();
    // The run has ended: the dialog goes, and nothing that the window still does reaches it.
    report.reset();
    assistant.reset();
    window.SetHandlers({}, {});
    dialog.reset();
}

bool CZelvaApp::InitInstance() {
    ZelvaWindow window;
    RunMainDialog(window);
    return false;
}

bool DisplayAvailable() {
    // Any one non-empty variable is enough, and a platform named in QT_QPA_PLATFORM counts even
    // without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

bool SetUpApplication() {
    QApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    return InstallQtTranslation();
}

int RunZelva(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fputs("Zelva needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set).\n",
                   stderr);
        return 1;
    }
    // The program reads no command line: Qt gets the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    SetUpApplication();
    CZelvaApp app;
    app.InitInstance();
    return 0;
}

}  // namespace zelva
