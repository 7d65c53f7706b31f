// zelva-cli: the choke calculation and the core catalogue from the command line.

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "cli/catalogue_access.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Zelvane: output choke on stacked powdered-iron ring cores"};
    // The version the About box of the window shows.
    app.set_version_flag("--version", std::string("zelva-cli ") + ZELVA_VERSION);
    app.require_subcommand(1);
    zelva::cli::AddCalcCommand(app);
    zelva::cli::AddCatalogueCommands(app);
    zelva::cli::AddRankCommand(app);
    zelva::cli::AddReportCommand(app, nullptr, std::vector<std::string>(argv, argv + argc));
    return zelva::cli::RunCommandLine(app, argc, argv);
}
