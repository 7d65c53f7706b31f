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
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "zelva-cli: " << zelva::cli::EscapeForMessage(e.what()) << '\n';
        return zelva::cli::kExitUsage;
    } catch (const zelva::cli::Failure& e) {
        std::cerr << "zelva-cli: " << zelva::cli::EscapeForMessage(e.what()) << '\n';
        return e.status;
    }
    return 0;
}
