#pragma once

// The subcommands of zelva-cli. Each registers itself on the application; its callback throws
// Failure to end the program with a message and an exit status.

#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace zelva {
struct Report;
}

namespace zelva::cli {

inline constexpr int kExitFile = 1;   // a file that cannot be read or written, a core not found
inline constexpr int kExitUsage = 2;  // an argument that is not understood

// A one-line message for stderr (UTF-8) and the exit status.
struct Failure : std::runtime_error {
    Failure(int status, const std::string& message) : std::runtime_error(message), status(status) {}
    int status;
};

void AddCalcCommand(CLI::App& app);
void AddCatalogueCommands(CLI::App& app);  // cores, ring, add, delete
void AddRankCommand(CLI::App& app);

// Parses the command line and runs the command: help and version on stdout, a message on stderr
// for an argument not understood or a Failure; the exit status.
int RunCommandLine(CLI::App& app, int argc, char** argv);

// The report's PDF (bytes; empty when it could not be drawn).
using ReportRenderer = std::string (*)(const Report& report);
// report: with a renderer, writes the PDF; without one (zelva-cli, which has no Qt), runs the
// report program beside it with `arguments` (the program's own, argv[0] first) once they check.
void AddReportCommand(CLI::App& app, ReportRenderer render, std::vector<std::string> arguments);

}  // namespace zelva::cli
