// The design assistant window over the largest catalogue (999,999 bytes), under Qt's offscreen
// platform: from an input typed into the main window until the new table is shown, and the
// longest time the window's event loop was kept from running meanwhile (the ranking itself runs
// in a worker thread, so this should stay far below one frame).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "../generated_catalogue.h"
#include "ui/qt/assistant_window.h"
#include "ui/qt/finder_model.h"
#include "ui/qt/zelva_window.h"
#include "ui/zelva_dlg.h"

namespace {

namespace fs = std::filesystem;

void BM_TableOfLargestCatalogueInTheWindow(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("zelva-assistant-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    std::ofstream(folder / "BaseRingCores.txt", std::ios::binary) << zelva::bench::GeneratedCatalogue();
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder / "config").string()));
    // The dialog's warnings about the core it selects at start-up are answered at once.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    answer.start(10);
    {
        zelva::ZelvaWindow window;
        zelva::CZelvaDlg dialog(window);
        window.SetHandlers([&] { dialog.OnInitDialog(); },
                           [&](int id, zelva::Notification code) { dialog.OnCommand(id, code); });
        window.InitDialog();
        window.show();
        auto launcher = std::make_unique<zelva::AssistantLauncher>(window, dialog);
        launcher->Open();
        zelva::AssistantWindow& assistant = *launcher->Window();
        const auto waitShown = [&] {
            while (!assistant.Presenter().Idle()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        };
        waitShown();

        // The event loop's heartbeat: the longest gap between two ticks of a 1 ms timer.
        QElapsedTimer beat;
        qint64 longestGapNs = 0;
        QTimer heart;
        heart.setInterval(1);
        QObject::connect(&heart, &QTimer::timeout, [&] {
            longestGapNs = std::max(longestGapNs, beat.nsecsElapsed());
            beat.restart();
        });
        auto* inductance = qobject_cast<QLineEdit*>(window.Control(1007));
        int pass = 0;
        std::size_t rows = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            beat.start();
            heart.start();
            inductance->setText(QString::number(22 + pass++ % 50));
            waitShown();
            heart.stop();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            rows = static_cast<std::size_t>(assistant.Model().rowCount());
        }
        state.counters["rows"] = static_cast<double>(rows);
        state.counters["longest_ui_stall_ms"] = static_cast<double>(longestGapNs) / 1e6;
        launcher.reset();
        window.SetHandlers({}, {});
    }
    fs::current_path(previous);
    fs::remove_all(folder);
}
BENCHMARK(BM_TableOfLargestCatalogueInTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelva"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
