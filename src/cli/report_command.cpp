// zelva-cli report: the design report as a PDF. The page is drawn by Qt, which zelva-cli does
// without: zelva-cli checks the arguments and hands them to the report program beside it, which
// is the same command linked with the drawing.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "cli/catalogue_access.h"
#include "cli/commands.h"
#include "cli/model_options.h"
#include "cli/sheet_arguments.h"
#include "cli/sheet_source.h"
#include "design/report.h"
#include "files/safe_file.h"

#ifndef ZELVA_CLI_TO_REPORT
#define ZELVA_CLI_TO_REPORT "../libexec/zelvane"
#endif

namespace zelva::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReportProgram = "zelva-report";

struct ReportOptions {
    SheetSource source;
    ModelOptions model;
    std::string output;
};

// Today's date as the report is stamped with it, in the local time.
std::string Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The report program of this installation: where it is installed relative to this program
// (links to it resolved), or beside it as in the build tree.
fs::path ReportProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) throw Failure(kExitFile, "cannot tell where zelva-cli lies");
    for (const fs::path& place : {self.parent_path() / ZELVA_CLI_TO_REPORT / kReportProgram,
                                  self.parent_path() / kReportProgram}) {
        const fs::path program = place.lexically_normal();
        if (access(program.c_str(), X_OK) == 0) return program;
    }
    throw Failure(kExitFile, std::string("the report program ") + kReportProgram +
                                 " is not installed beside zelva-cli");
}

// Replaces this process by the report program with the same arguments (never through a shell).
[[noreturn]] void RunReportProgram(const std::vector<std::string>& arguments) {
    const fs::path program = ReportProgram();
    std::vector<char*> argv;
    std::string name = kReportProgram;
    argv.push_back(name.data());
    for (std::size_t a = 1; a < arguments.size(); ++a)
        argv.push_back(const_cast<char*>(arguments[a].c_str()));
    argv.push_back(nullptr);
    std::cout.flush();
    std::cerr.flush();
    execv(program.c_str(), argv.data());
    throw Failure(kExitFile, "cannot run '" + program.string() + "': " + std::strerror(errno));
}

void RunReport(const ReportOptions& options, ReportRenderer render) {
    PreparedSheet prepared = PrepareSheet(options.source);
    ReportRequest request;
    request.sheet = std::move(prepared.sheet);
    request.coreName = std::move(prepared.coreName);
    request.options = options.model.Maker();
    if (options.model.model && !options.model.Both()) request.drawnModel = options.model.Single();
    request.date = Today();
    request.program = std::string("Zelvane ") + ZELVA_VERSION;
    const Report report = BuildReport(request);
    if (!report.calculated) {
        throw Failure(kExitFile, "no report written: " + Cp1251ToUtf8(OneCell(report.refusal)));
    }
    const std::string pdf = render(report);
    if (pdf.empty()) throw Failure(kExitFile, "the report could not be drawn");
    const WriteResult written = WriteFileSafely(options.output, pdf);
    if (!written.ok()) {
        throw Failure(kExitFile, written.message.empty() ? "cannot write '" + options.output + "'"
                                                         : Cp1251ToUtf8(written.message));
    }
}

}  // namespace

void AddReportCommand(CLI::App& app, ReportRenderer render, std::vector<std::string> arguments) {
    auto options = std::make_shared<ReportOptions>();
    CLI::App* report = app.add_subcommand(
        "report", "Write the design report (both models, curves, the wound stack) as an A4 PDF");
    report->footer(FieldListHelp());
    AddSheetSourceOptions(*report, options->source);
    report->add_option("-o,--output", options->output, "The PDF file to write")->required();
    AddModelOptions(*report, options->model);
    report->callback([options, render, arguments] {
        // Checked here, so that a wrong option is told before the report program starts.
        options->model.Maker();
        if (render == nullptr) RunReportProgram(arguments);
        RunReport(*options, render);
    });
}

}  // namespace zelva::cli
