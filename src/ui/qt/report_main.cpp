// zelva-report: zelva-cli's report command with the page drawn by Qt. It needs no display: Qt
// draws on its offscreen platform. zelva-cli runs it for `zelva-cli report`.

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <iostream>
#include <string>

#include "cli/catalogue_access.h"
#include "cli/commands.h"
#include "ui/qt/report_pdf.h"

namespace {

// Qt's notes on its set-up (no runtime folder and the like) mean nothing to the user of a
// command; only its fatal errors are let through.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "zelva-report: " << message.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietMessages);
    // The page is only drawn, never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    CLI::App app{"Zelvane: the design report as a PDF"};
    app.require_subcommand(1);
    zelva::cli::AddReportCommand(app, &zelva::RenderReportPdf, {});
    return zelva::cli::RunCommandLine(app, argc, argv);
}
